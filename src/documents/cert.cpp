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

  SelfSigned = IssuerID == SubjectID && IssuerStr == SubjectStr;

  Date1 = LocalDate(c.notBefore);
  Date2 = LocalDate(c.notAfter);

  PublicKey = PublicKeyFields(c.publicKey);

  Exts.reserve(c.extensions.size());
  for (const crypto::Extension& extension : c.extensions)
    Exts.push_back(ExtensionProp(extension.oid, extension.critical, extension.value));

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
  copy->CheckPrc.reset();
  copy->Signing = false;
  copy->DisplayName = displayName;
  return copy;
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
  CheckPrc.reset();
  return true;
}

}  // namespace zentrova
