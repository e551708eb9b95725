/*
 * Formats a certificate request's subject names, public key and attributes once, in the
 * constructor; Version is set only for version 0, as "V1".
 */
#include "documents/csr.h"

#include "decoding/names.h"
#include "documents/key_fields.h"
#include "documents/text.h"

namespace zentrova {

TCSR::TCSR(const crypto::CertificateRequest& request) {
  ContentType = 11;
  if (request.version == 0u) Version = L"V1";

  const asn::NameForms subject = asn::BuildNameForms(request.subject, true);
  Subject = WideLines(subject.list);
  SubjectShort = toWide(subject.shortName);
  SubjectStr = toWide(subject.full);

  PublicKey = PublicKeyFields(request.publicKey);
  Attrs = AttributeFields(request.attributes);
}

}  // namespace zentrova
