// Documents whose fields are read only as far as their tabs need them.

#include "documents/crl.h"
#include "documents/ctl.h"

#include "decoding/names.h"
#include "decoding/time_format.h"
#include "documents/text.h"

namespace zentrova {

TCRL::TCRL(const crypto::Crl& crl) {
  IssuerShort = toWide(asn::BuildNameForms(crl.issuer, false).shortName);
  if (const auto local = asn::UtcToLocal(crl.thisUpdate)) ThisUpdate = asn::ToDateTime(*local).value_or(0);
}

TCTL::TCTL(const crypto::Ctl&) {}

}  // namespace zentrova
