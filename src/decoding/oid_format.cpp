/*
 * Formats an OID for display from OidName's result and a module-wide atomic flag that hides the
 * dotted part.
 */
#include "decoding/oid_format.h"

#include <atomic>

#include "decoding/known_oids.h"
#include "decoding/text_convert.h"

namespace asn {

namespace {

std::atomic<bool> hideOid{false};

}  // namespace

void SetHideOID(bool hide) { hideOid.store(hide); }
bool HideOID() { return hideOid.load(); }

Text FormatOID(const std::string& dottedOid) {
  const Text name = OidName(dottedOid);
  const Text oid = AsciiToText(dottedOid);
  if (name.empty()) return oid;
  if (HideOID()) return name;
  return name + u" [" + oid + u"]";
}

}  // namespace asn
