#include "crypto/classify.h"

#include <string_view>

#include "crypto/base64.h"
#include "crypto/certificate.h"
#include "crypto/crl.h"
#include "crypto/ctl.h"
#include "crypto/pe_signature.h"
#include "crypto/pfx.h"
#include "crypto/request.h"

namespace crypto {

namespace {

template <typename Parse>
bool parses(Parse parse) {
  try {
    parse();
    return true;
  } catch (const asn::DerError&) {
    return false;
  }
}

bool isUnsignedMessage(ByteView bytes) {
  static const char* const kTypes[] = {
      "1.2.840.113549.1.7.1",  // data
      "1.2.840.113549.1.7.3",  // enveloped
      "1.2.840.113549.1.7.4",  // signed and enveloped
      "1.2.840.113549.1.7.5",  // digested
      "1.2.840.113549.1.7.6",  // encrypted
  };
  return parses([&] {
    const ContentInfo info = parseContentInfo(bytes);
    for (const char* type : kTypes)
      if (info.contentType == type) return;
    fail("not a message");
  });
}

// CertificatePair ::= SEQUENCE { forward [0] Certificate OPTIONAL, reverse [1] Certificate OPTIONAL }
std::vector<Bytes> certificatePair(ByteView bytes) {
  asn::DerReader outer(bytes);
  asn::DerReader seq = outer.readSequence();
  outer.expectEnd();
  std::vector<Bytes> certificates;
  for (unsigned number : {0u, 1u}) {
    if (auto element = seq.readOptional(asn::contextTag(number))) {
      asn::DerReader inner = element->reader();
      const asn::Element cert = inner.read(asn::kTagSequence);
      inner.expectEnd();
      (void)parseCertificate(cert.whole);
      certificates.push_back(toBytes(cert.whole));
    }
  }
  seq.expectEnd();
  if (certificates.empty()) fail("empty certificate pair");
  return certificates;
}

std::optional<ContentType> serializedItemType(ByteView bytes) {
  try {
    switch (parseSerializedItem(bytes).kind) {
      case SerializedKind::Certificate: return ContentType::SerializedCertificate;
      case SerializedKind::Crl: return ContentType::SerializedCrl;
      case SerializedKind::Ctl: return ContentType::SerializedCtl;
    }
  } catch (const asn::DerError&) {
  }
  return std::nullopt;
}

bool isText(ByteView bytes) {
  if (bytes.empty()) return false;
  for (uint8_t b : bytes)
    if (b == 0 || (b < 0x20 && b != '\r' && b != '\n' && b != '\t' && b != '\f' && b != '\v') || b >= 0x80) return false;
  return true;
}

// Text files saved as UTF-16 (with a byte-order mark) read as ASCII when they are ASCII.
std::optional<std::string> asciiText(ByteView file) {
  std::string text;
  if (file.size() >= 2 && ((file[0] == 0xFF && file[1] == 0xFE) || (file[0] == 0xFE && file[1] == 0xFF))) {
    const bool little = file[0] == 0xFF;
    if (file.size() % 2) return std::nullopt;
    for (size_t i = 2; i < file.size(); i += 2) {
      const unsigned c = little ? file[i] | file[i + 1] << 8 : file[i] << 8 | file[i + 1];
      if (c >= 0x80) return std::nullopt;
      text.push_back(static_cast<char>(c));
    }
  } else {
    ByteView body = file;
    if (body.size() >= 3 && body[0] == 0xEF && body[1] == 0xBB && body[2] == 0xBF) body = body.subspan(3);
    // Checked before copying: most files that get here are large binaries.
    if (!isText(body)) return std::nullopt;
    text.assign(body.begin(), body.end());
    return text;
  }
  if (!isText(ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) return std::nullopt;
  return text;
}

std::optional<Classification> fromDecoded(std::optional<Bytes> bytes, FormatType format) {
  if (!bytes) return std::nullopt;
  if (auto type = classifyBinary(*bytes)) return Classification{*type, format, std::move(*bytes)};
  return std::nullopt;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<ContentType> classifyBinary(ByteView bytes) {
  if (bytes.empty()) return std::nullopt;
  if (parses([&] { parseCertificate(bytes); })) return ContentType::Certificate;
  std::optional<SignedMessage> message;
  try {
    message = parseSignedMessage(bytes);
  } catch (const asn::DerError&) {
  }
  if (message && message->contentType == kOidCtl && parses([&] { parseCtl(*message); })) return ContentType::Ctl;
  // A trust list whose signer infos cannot be read is still a trust list.
  if (!message && parses([&] { parseCtl(bytes); })) return ContentType::Ctl;
  if (parses([&] { parseCrl(bytes); })) return ContentType::Crl;
  if (parses([&] { parseSerializedStore(bytes); })) return ContentType::SerializedStore;
  if (auto type = serializedItemType(bytes)) return type;
  if (message) return ContentType::Pkcs7Signed;
  if (isUnsignedMessage(bytes)) return ContentType::Pkcs7Unsigned;
  if (auto signature = embeddedSignature(bytes); signature && parses([&] { parseSignedMessage(*signature); }))
    return ContentType::Pkcs7SignedEmbedded;
  if (parses([&] { parseCertificateRequest(bytes); })) return ContentType::Pkcs10;
  if (looksLikePfx(bytes)) return ContentType::Pfx;
  if (parses([&] { certificatePair(bytes); })) return ContentType::CertificatePair;
  return std::nullopt;
}

std::optional<Classification> classify(ByteView file) {
  if (auto type = classifyBinary(file)) {
    Bytes object = *type == ContentType::Pkcs7SignedEmbedded ? *embeddedSignature(file) : toBytes(file);
    return Classification{*type, FormatType::Binary, std::move(object)};
  }
  const std::optional<std::string> text = asciiText(file);
  if (!text) return std::nullopt;
  const std::string_view body = trimmed(*text);
  constexpr std::string_view kHexPrefix = "{ASN}";
  if (body.substr(0, kHexPrefix.size()) == kHexPrefix) return fromDecoded(hexDecode(body.substr(kHexPrefix.size())), FormatType::AsciiHex);
  if (auto result = fromDecoded(base64DecodeAny(body), FormatType::Base64)) return result;
  if (body.find("-----BEGIN ") != std::string_view::npos) return std::nullopt;
  if (auto result = fromDecoded(hexDecode(body), FormatType::AsciiHex)) return result;
  return fromDecoded(hexDumpDecode(body), FormatType::AsciiHex);
}

std::vector<StoreItem> certificatesOf(const Classification& object) {
  std::vector<StoreItem> items;
  switch (object.contentType) {
    case ContentType::Certificate:
      items.push_back({object.object, {}});
      break;
    case ContentType::SerializedStore:
      return parseSerializedStore(object.object).certificates;
    case ContentType::SerializedCertificate:
      items.push_back(parseSerializedItem(object.object).item);
      break;
    case ContentType::CertificatePair:
      for (Bytes& der : certificatePair(object.object)) items.push_back({std::move(der), {}});
      break;
    case ContentType::Ctl:
      for (Bytes& der : parseCtl(object.object).message.certificates) items.push_back({std::move(der), {}});
      break;
    case ContentType::Pkcs7Signed:
    case ContentType::Pkcs7SignedEmbedded:
      for (Bytes& der : parseSignedMessage(object.object).certificates) items.push_back({std::move(der), {}});
      break;
    default:
      break;
  }
  return items;
}

std::vector<StoreItem> crlsOf(const Classification& object) {
  std::vector<StoreItem> items;
  switch (object.contentType) {
    case ContentType::Crl:
      items.push_back({object.object, {}});
      break;
    case ContentType::SerializedStore:
      return parseSerializedStore(object.object).crls;
    case ContentType::SerializedCrl:
      items.push_back(parseSerializedItem(object.object).item);
      break;
    case ContentType::Ctl:
      for (Bytes& der : parseCtl(object.object).message.crls) items.push_back({std::move(der), {}});
      break;
    case ContentType::Pkcs7Signed:
    case ContentType::Pkcs7SignedEmbedded:
      for (Bytes& der : parseSignedMessage(object.object).crls) items.push_back({std::move(der), {}});
      break;
    default:
      break;
  }
  return items;
}

}  // namespace crypto
