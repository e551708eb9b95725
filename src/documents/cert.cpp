/*
 * Turns a parsed certificate into the viewer's texts: the constructor formats names, serial,
 * algorithm, thumbprints and key identifier at once, and keeps validity, key and extensions in a
 * DetailsSource that details() formats on first use. Repeat copies a built certificate with shared
 * lazy details but its own trust state. SetTrustStatus hands Data to a worker,
 * TakeValidationResult polls it, and the destructor flags a running worker as terminated.
 */
#include "documents/cert.h"

#include "crypto/key_identifier.h"
#include "crypto/thumbprint.h"
#include "decoding/attribute_value.h"
#include "decoding/hex_format.h"
#include "decoding/names.h"
#include "decoding/oid_format.h"
#include "documents/key_fields.h"
#include "documents/text.h"
#include "documents/trust_status.h"

namespace zentrova {

TCert::TCert(const crypto::Certificate& c, const std::wstring& displayName) {
  Data.assign(c.der.begin(), c.der.end());
  ContentType = 1;

  // Any version field is shown as it stands, not only the three that X.509 defines.
  if (c.version) Version = VersionText(std::to_string(*c.version));
  SerialNumber = HexText(c.serialNumber);
  SignAlgOID = std::wstring(c.signatureAlgorithm.oid.begin(), c.signatureAlgorithm.oid.end());
  SignAlgStr = toWide(asn::FormatOID(c.signatureAlgorithm.oid));
  SignAlgParam = HexText(c.signatureAlgorithm.parameters);

  const asn::NameForms issuer = asn::BuildNameForms(c.issuer, false);
  Issuer = WideLines(issuer.list);
  IssuerShort = toWide(issuer.shortName);
  IssuerStr = toWide(issuer.full);
  if (c.issuerUniqueId) IssuerID = HexText(*c.issuerUniqueId);

  const asn::NameForms subject = asn::BuildNameForms(c.subject, true);
  Subject = WideLines(subject.list);
  SubjectShort = toWide(subject.shortName);
  SubjectStr = toWide(subject.full);
  if (c.subjectUniqueId) SubjectID = HexText(*c.subjectUniqueId);

  // Judged by names and unique IDs only; two absent IDs are both empty strings, so equal names
  // alone make this true.
  SelfSigned = IssuerID == SubjectID && IssuerStr == SubjectStr;

  details_ = std::make_shared<LazyDetails>();
  details_->source = std::make_unique<const DetailsSource>(DetailsSource{c.notBefore, c.notAfter, c.publicKey, c.extensions});

  try {
    SHA1HASH = HexText(crypto::sha1Thumbprint(c.der));
    MD5HASH = HexText(crypto::md5Thumbprint(c.der));
  } catch (...) {
    // A digest the platform cannot compute leaves its row empty.
  }
  KeyIdentifier = HexText(crypto::keyIdentifier(c));
  DisplayName = displayName;
}

std::unique_ptr<TCert> TCert::Repeat(const TCert& earlier, const std::wstring& displayName) {
  auto copy = std::make_unique<TCert>(earlier, RepeatKey{});
  copy->TrustStatus.clear();
  // The copy would otherwise hold the earlier certificate's handover and, when destroyed, mark
  // that worker terminated.
  copy->CheckPrc.reset();
  copy->Signing = false;
  copy->DisplayName = displayName;
  return copy;
}

const TCert::Details& TCert::details() const {
  LazyDetails& lazy = *details_;
  // A non-null source means not yet formatted; resetting it below makes every later call, from any
  // copy sharing details_, skip straight to the result.
  if (lazy.source) {
    const DetailsSource& source = *lazy.source;
    Details& details = lazy.details;
    details.Date1 = LocalDate(source.notBefore);
    details.Date2 = LocalDate(source.notAfter);
    details.PublicKey = PublicKeyFields(source.publicKey);
    details.Exts.reserve(source.extensions.size());
    for (const crypto::Extension& extension : source.extensions)
      details.Exts.push_back(ExtensionProp(extension.oid, extension.critical, extension.value));
    lazy.source.reset();
  }
  return lazy.details;
}

TCert::Details& TCert::mutableDetails() {
  // Formats first, so a pending source cannot later append its extensions to ones a caller has
  // already edited.
  details();
  return details_->details;
}

TCert::~TCert() {
  if (CheckPrc) CheckPrc->Terminated.store(true);
}

void TCert::SetTrustStatus(TWorkers& Workers) {
  TrustStatus = kValidating;
  try {
    CheckPrc = Workers.StartChainValidation(Data, this);
  } catch (...) {
    // No worker, no verdict: the status must not stay "validating..." for good.
    TrustStatus = TrustStatusText(std::nullopt);
  }
}

bool TCert::TakeValidationResult() {
  if (!CheckPrc || !CheckPrc->Finished.load(std::memory_order_acquire)) return false;
  TrustStatus = CheckPrc->Status;
  // Dropping the handover makes later calls return false, so each finished run is taken only once.
  CheckPrc.reset();
  return true;
}

}  // namespace zentrova
