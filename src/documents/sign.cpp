#include "documents/sign.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "crypto/classify.h"
#include "crypto/signer_details.h"
#include "crypto/verify.h"
#include "decoding/attribute_value.h"
#include "decoding/hex_format.h"
#include "decoding/names.h"
#include "decoding/oid_format.h"
#include "decoding/time_format.h"
#include "decoding/time_stamp_token.h"
#include "documents/cert_index.h"
#include "documents/document_lists.h"
#include "documents/key_fields.h"
#include "documents/message_documents.h"
#include "documents/text.h"

namespace zentrova {

namespace {

std::wstring oidText(const std::string& oid) { return std::wstring(oid.begin(), oid.end()); }

std::wstring localTimeText(const asn::CivilTime& utc) {
  const std::optional<asn::CivilTime> local = asn::UtcToLocal(utc);
  return local ? toWide(asn::FormatDateTimePrecise(*local)) : std::wstring();
}

std::optional<crypto::SignedMessage> tokenMessage(asn::ByteView value) { return crypto::decodeNestedSignature(value); }

// Texts that the signers of a message repeat (they mostly share one issuer and
// one pair of algorithms), each made once. Bounded, so that a message of
// distinct names keeps no second copy of them all.
class RepeatedTexts {
 public:
  template <typename Make>
  const std::wstring& get(std::string_view key, Make make) {
    if (const auto found = texts_.find(key); found != texts_.end()) return found->second;
    if (texts_.size() >= kMaxEntries) {
      uncached_ = make();
      return uncached_;
    }
    return texts_.emplace(std::string(key), make()).first->second;
  }

 private:
  static constexpr size_t kMaxEntries = 256;
  std::map<std::string, std::wstring, std::less<>> texts_;
  std::wstring uncached_;
};

std::string_view keyOf(asn::ByteView bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

struct SignersReading {
  explicit SignersReading(TDocuments& documents) : documents(documents), certs(documents.CertList) {}

  // A signer the message repeats byte for byte: its record is made once, at
  // its index in Signers. Only the message's own signers qualify (it outlives
  // the reading, so the keys stay valid), and only those whose reading adds
  // no document (a time stamp's certificates are added for each copy).
  std::unordered_map<std::string_view, size_t> repeatable;

  const std::wstring& fullName(asn::ByteView name) {
    return fullNames.get(keyOf(name), [&] { return IssuerText(name); });
  }
  const std::wstring& signerIssuer(asn::ByteView name) {
    return signerIssuers.get(keyOf(name), [&] { return toWide(asn::SignerIssuerString(name)); });
  }
  const std::wstring& oidName(const std::string& oid) {
    return oidNames.get(oid, [&] { return toWide(asn::FormatOID(oid)); });
  }

  TDocuments& documents;
  TCertIndex certs;
  RepeatedTexts fullNames, signerIssuers, oidNames;
};

namespace {

// A content time stamp: the token's time and authority; a certificate of the
// window that issued the token's first signer names the authority instead.
std::pair<std::wstring, std::wstring> DecodeTimeStampAttribute(asn::ByteView value, SignersReading& reading) {
  const asn::TimeStampInfo info = asn::DecodeTimeStampToken(value, asn::NameEncoding::Ansi);
  std::wstring name = toWide(info.name);
  const std::optional<crypto::SignedMessage> token = tokenMessage(value);
  if (token) LoadCertFromMsg(reading.documents, *token);
  if (!info.time.empty() && token && !token->signers.empty() && !token->signers.front().issuer.empty()) {
    const crypto::SignerInfo& signer = token->signers.front();
    if (const TCertIndex::Named* named =
            reading.certs.ByIssuerAndSerial(reading.fullName(signer.issuer), SerialText(signer.serialNumber)))
      name = named->front()->SubjectShort;
  }
  return {toWide(info.time), name};
}

// An RFC 3161 time stamp among the unsigned attributes; a token without the
// authority's name is named by the certificate whose thumbprint it records.
std::pair<std::wstring, std::wstring> DecodeTimeStampSignature(asn::ByteView value, asn::NameEncoding encoding,
                                                               SignersReading& reading) {
  const asn::TimeStampInfo info = asn::DecodeTimeStampToken(value, encoding);
  std::wstring name = toWide(info.name);
  if (const std::optional<crypto::SignedMessage> token = tokenMessage(value))
    LoadCertFromMsg(reading.documents, *token);
  if (name.empty() && !info.certificateHash.empty()) {
    if (const TCert* cert = reading.certs.FirstBySHA1(toWide(info.certificateHash))) name = cert->SubjectShort;
  }
  return {toWide(info.time), name};
}

}  // namespace

std::wstring SigningTimeText(asn::ByteView value) {
  const std::optional<asn::CivilTime> utc = crypto::decodeSigningTime(value);
  return utc ? localTimeText(*utc) : std::wstring();
}

TSign::TSign(const crypto::SignedMessage& message, TDocuments& documents) {
  IsContent = message.content && !message.content->empty();
  if (message.signers.empty()) throw NoSigners();
  std::optional<crypto::SignerVerifier> verifier;
  if (IsContent) verifier.emplace(message);
  SignersReading reading(documents);
  Signers.reserve(message.signers.size());
  for (size_t index = 0; index < message.signers.size(); ++index)
    AddSigner(message, index, 0, reading, verifier ? &*verifier : nullptr);
  Version = VersionText(std::to_string(message.version));
}

TSign::~TSign() {
  if (CheckWinTrust) CheckWinTrust->Terminated.store(true);
  StopDetachedCheck();
}

std::wstring TSign::TSigner::SignatureText() const { return HexText(SignatureValue); }

std::wstring WinTrustText(int32_t result) { return result == 0 ? L"OK" : L"Failed"; }

bool TSign::IsEmbedded() const {
  return ContentType == static_cast<uint32_t>(crypto::ContentType::Pkcs7SignedEmbedded);
}

void TSign::StartFileHashCheck(TWorkers& Workers, const std::wstring& FileName) {
  if (!IsEmbedded() || !WinTrustStatus.empty()) return;
  WinTrustStatus = kChecking;
  try {
    CheckWinTrust = Workers.StartFileHashCheck(FileName);
  } catch (...) {
    // No worker, no verdict: the row must not stay "checking..." for good.
    WinTrustStatus = WinTrustText(-1);
  }
}

bool TSign::TakeWinTrustResult() {
  if (!CheckWinTrust || !CheckWinTrust->Finished.load(std::memory_order_acquire)) return false;
  WinTrustStatus = WinTrustText(CheckWinTrust->Result);
  CheckWinTrust.reset();
  return true;
}

namespace {

bool addsNoDocument(const crypto::SignerInfo& info) {
  if (!info.unsignedAttributes.empty()) return false;
  return std::none_of(info.signedAttributes.begin(), info.signedAttributes.end(),
                      [](const crypto::Attribute& attribute) { return attribute.oid == crypto::kOidContentTimeStamp; });
}

}  // namespace

void TSign::AddSigner(const crypto::SignedMessage& message, size_t index, uint32_t depth, SignersReading& reading,
                      const crypto::SignerVerifier* verifier) {
  const crypto::SignerInfo& info = message.signers[index];
  const bool repeatable = depth == 0 && addsNoDocument(info) && !info.der.empty();
  const std::string_view bytes = keyOf(info.der);
  if (repeatable) {
    // Same bytes in the same message: the same texts and the same verdict.
    if (const auto earlier = reading.repeatable.find(bytes); earlier != reading.repeatable.end()) {
      TSigner copy = Signers[earlier->second];
      copy.Index = index;
      Signers.push_back(std::move(copy));
      return;
    }
    reading.repeatable.emplace(bytes, Signers.size());
  }
  Signers.emplace_back();
  // Nested signers are appended below: the record is reached by its position.
  const size_t at = Signers.size() - 1;
  {
    TSigner& s = Signers[at];
    s.Depth = depth;
    s.Index = index;
    if (!info.issuer.empty()) {
      s.Issuer = reading.signerIssuer(info.issuer);
      s.IssuerStr = reading.fullName(info.issuer);
    } else if (!info.subjectKeyIdentifier.empty()) {
      s.KeyIdentifier = HexText(info.subjectKeyIdentifier);
      s.Issuer = L"Key ID=" + s.KeyIdentifier;
    }
    s.Attrs.reserve(info.signedAttributes.size());
    for (const crypto::Attribute& attribute : info.signedAttributes) {
      TAttrs attr;
      attr.AttrOID = oidText(attribute.oid);
      attr.AttrStr = reading.oidName(attribute.oid);
      if (!attribute.values.empty()) {
        const asn::ByteView value = attribute.values.front();
        if (attribute.oid == crypto::kOidSigningTime) {
          attr.AttrVal = SigningTimeText(value);
        } else if (attribute.oid == crypto::kOidContentTimeStamp) {
          std::tie(attr.AttrVal, attr.AttrDescr) = DecodeTimeStampAttribute(value, reading);
        } else {
          bool isHex = false;
          attr.AttrVal = toWide(asn::FormatAttributeValue(attribute.oid, value, isHex));
          attr.IsHEX = isHex;
        }
      }
      Signers[at].Attrs.push_back(std::move(attr));
    }
  }

  for (const crypto::Attribute& attribute : info.unsignedAttributes) {
    if (attribute.values.empty()) continue;
    const asn::ByteView first = attribute.values.front();
    if (attribute.oid == crypto::kOidCounterSignature) {
      Signers[at].TimeStampOID = oidText(attribute.oid);
      if (const auto counter = crypto::decodeCounterSignature(first)) {
        const std::wstring time = localTimeText(counter->signingTime);
        if (!time.empty()) {
          TSigner& s = Signers[at];
          s.TimeStampTime = time;
          s.TimeStampSerialNumber = SerialText(counter->serialNumber);
          s.TimeStampIssuerStr = reading.fullName(counter->issuer);
        }
      }
    } else if (attribute.oid == crypto::kOidMsTimeStampToken || attribute.oid == crypto::kOidTimeStampToken) {
      const asn::NameEncoding encoding =
          attribute.oid == crypto::kOidMsTimeStampToken ? asn::NameEncoding::Ansi : asn::NameEncoding::Utf8;
      Signers[at].TimeStampOID = oidText(attribute.oid);
      Signers[at].TimeStampTime.clear();
      Signers[at].TimeStampSigner.clear();
      auto [time, name] = DecodeTimeStampSignature(first, encoding, reading);
      Signers[at].TimeStampTime = std::move(time);
      Signers[at].TimeStampSigner = std::move(name);
    } else if (attribute.oid == crypto::kOidNestedSignature) {
      // Each nested value lies strictly inside the one that carries it, so no
      // message is reached again through itself; the bound keeps a crafted
      // file from nesting as deep as its size allows.
      if (depth >= kMaxNestingDepth) {
        NestingCut = true;
        continue;
      }
      for (const crypto::Bytes& value : attribute.values) {
        const std::optional<crypto::SignedMessage> nested = crypto::decodeNestedSignature(value);
        if (!nested) continue;
        LoadCertFromMsg(reading.documents, *nested);
        // Only when the outer message carries its content; a nested signature
        // is checked against its own.
        std::optional<crypto::SignerVerifier> nestedVerifier;
        if (verifier && nested->content && !nested->content->empty()) nestedVerifier.emplace(*nested);
        for (size_t nestedIndex = 0; nestedIndex < nested->signers.size(); ++nestedIndex)
          AddSigner(*nested, nestedIndex, depth + 1, reading, nestedVerifier ? &*nestedVerifier : nullptr);
      }
    }
  }

  TSigner& s = Signers[at];
  s.SerialNumber = SerialText(info.serialNumber);
  s.HashAlgOID = oidText(info.digestAlgorithm.oid);
  s.HashAlgStr = reading.oidName(info.digestAlgorithm.oid);
  s.HashEncAlgOID = oidText(info.signatureAlgorithm.oid);
  s.HashEncAlgStr = reading.oidName(info.signatureAlgorithm.oid);
  s.SignatureValue.assign(info.signature.begin(), info.signature.end());
  if (verifier) {
    try {
      s.Status = verifier->verify(index);
    } catch (...) {
      s.Status = false;
    }
  }
}

std::vector<bool> VerifyDetachedSigners(const crypto::SignedMessage& message, const crypto::ContentReader& read) {
  const crypto::SignerVerifier verifier(message, crypto::digestContent(message, read));
  std::vector<bool> verified(message.signers.size());
  for (size_t index = 0; index < verified.size(); ++index) {
    try {
      verified[index] = verifier.verify(index);
    } catch (...) {
      verified[index] = false;
    }
  }
  return verified;
}

void TSign::VerifyDetached(const crypto::SignedMessage& message, asn::ByteView content,
                           const std::wstring& signedFile) {
  StopDetachedCheck();
  SignedFile = signedFile;
  // The content in memory is read like a file, so that both take one path.
  asn::ByteView left = content;
  SetDetachedVerdicts(VerifyDetachedSigners(message, [&left](uint8_t* buffer, size_t size) {
    const size_t count = std::min(size, left.size());
    std::copy_n(left.begin(), count, buffer);
    left = left.subspan(count);
    return count;
  }));
}

void TSign::StartDetachedCheck(TWorkers& Workers, const std::wstring& signatureFile, const std::wstring& signedFile) {
  StopDetachedCheck();
  SignedFile = signedFile;
  for (TSigner& signer : Signers) signer.Status = false;
  DetachedCheck = TDetachedCheck::Running;
  try {
    CheckDetached = Workers.StartDetachedCheck(signatureFile, signedFile);
  } catch (...) {
    // No worker, no verdict: the rows must not read "checking..." for good.
    DetachedCheck = TDetachedCheck::NotChecked;
  }
}

bool TSign::TakeDetachedResult() {
  if (!CheckDetached || !CheckDetached->Finished.load(std::memory_order_acquire)) return false;
  const std::shared_ptr<DetachedCheckHandOver> done = std::move(CheckDetached);
  if (done->Checked)
    SetDetachedVerdicts(done->Verified);
  else
    DetachedCheck = TDetachedCheck::NotChecked;
  return true;
}

void TSign::SetDetachedVerdicts(const std::vector<bool>& verified) {
  for (TSigner& signer : Signers)
    signer.Status = signer.Depth == 0 && signer.Index < verified.size() && verified[signer.Index];
  DetachedCheck = TDetachedCheck::Done;
}

void TSign::StopDetachedCheck() {
  if (CheckDetached) CheckDetached->Terminated.store(true);
  CheckDetached.reset();
}

}  // namespace zentrova
