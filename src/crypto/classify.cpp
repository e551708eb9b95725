#include "crypto/classify.h"

#include <string_view>

#include "crypto/base64.h"
#include "crypto/certificate.h"
#include "crypto/crl.h"
#include "crypto/ctl.h"
#include "crypto/pe_signature.h"
#include "crypto/pfx.h"
#include "crypto/request.h"
#include "decoding/trim.h"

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

ContentType serializedItemType(const SerializedItem& item) {
  switch (item.kind) {
    case SerializedKind::Certificate: return ContentType::SerializedCertificate;
    case SerializedKind::Crl: return ContentType::SerializedCrl;
    case SerializedKind::Ctl: return ContentType::SerializedCtl;
  }
  return ContentType::SerializedCertificate;
}

// The parse of the bytes, or nothing when they are not that object.
template <typename Parse>
auto tryParse(Parse parse) -> std::optional<decltype(parse())> {
  try {
    return parse();
  } catch (const asn::DerError&) {
    return std::nullopt;
  }
}

// Control characters other than blanks and line breaks make a file binary (a
// DER object always has some: every INTEGER and OID tag is one). Bytes above
// 0x7F do not: a Latin-1 or UTF-8 comment beside a Base64 block is still text,
// and as no such byte is Base64 or hex, the text readers skip it outside a
// block and refuse it inside one.
bool isText(ByteView bytes) {
  if (bytes.empty()) return false;
  for (uint8_t b : bytes)
    if (b < 0x20 && b != '\r' && b != '\n' && b != '\t' && b != '\f' && b != '\v') return false;
  return true;
}


// Bytes that start with an object followed by other bytes (a line break,
// padding to a block size, a second object): the platform's query decodes the
// first object and ignores the rest. nullopt also when nothing follows.
std::optional<Classification> fromFirstObject(ByteView bytes, FormatType format) {
  const ByteView first = firstObject(bytes);
  if (first.size() == bytes.size()) return std::nullopt;
  if (auto found = classifyBinaryParsed(first))
    return Classification{found->contentType, format, toBytes(first), std::move(found->parsed), {}};
  return std::nullopt;
}

std::optional<Classification> fromDecoded(std::optional<Bytes> bytes, FormatType format) {
  if (!bytes) return std::nullopt;
  return classifyDecoded(std::move(*bytes), format);
}

// PEM text is what its first block is, as the platform's query reads it.
std::optional<Classification> fromPem(std::string_view text) {
  std::vector<PemBlock> blocks = readPemBlocks(text);
  if (blocks.empty()) return std::nullopt;
  std::optional<Classification> found = classifyDecoded(blocks.front().der, FormatType::Base64);
  if (found) found->pemBlocks = std::move(blocks);
  return found;
}

// What classification parsed, or, for a classification made by hand, the
// parse of its object (kept in scratch).
template <typename T, typename Parse>
const T& parsedOr(const std::optional<T>& parsed, std::optional<T>& scratch, Parse parse) {
  if (parsed) return *parsed;
  scratch = parse();
  return *scratch;
}

const SignedMessage& messageOf(const Classification& object, std::optional<SignedMessage>& scratch) {
  if (object.parsed.ctl) return object.parsed.ctl->message;
  return parsedOr(object.parsed.message, scratch, [&] { return parseSignedMessage(object.object); });
}

}  // namespace

std::optional<std::string> fileText(ByteView file) {
  const bool utf16 = file.size() >= 2 && ((file[0] == 0xFF && file[1] == 0xFE) || (file[0] == 0xFE && file[1] == 0xFF));
  if (utf16) {
    if (file.size() % 2) return std::nullopt;
    std::string text = textCharacters(file);
    if (!isText(ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) return std::nullopt;
    return text;
  }
  // Checked before copying: most files that get here are large binaries.
  const bool utf8Mark = file.size() >= 3 && file[0] == 0xEF && file[1] == 0xBB && file[2] == 0xBF;
  if (!isText(utf8Mark ? file.subspan(3) : file)) return std::nullopt;
  return textCharacters(file);
}

std::optional<Classification> classifyDecoded(Bytes bytes, FormatType format) {
  if (auto found = classifyBinaryParsed(bytes))
    return Classification{found->contentType, format, std::move(bytes), std::move(found->parsed), {}};
  return fromFirstObject(bytes, format);
}

std::optional<BinaryClassification> classifyBinaryParsed(ByteView bytes, Bytes* owner) {
  if (bytes.empty()) return std::nullopt;
  BinaryClassification found{ContentType::Certificate, {}, std::nullopt};
  if ((found.parsed.certificate = tryParse([&] { return parseCertificate(bytes); }))) return found;
  std::optional<SignedMessage> message = tryParse([&] { return parseSignedMessage(bytes); });
  if (message && message->contentType == kOidCtl) {
    if ((found.parsed.ctl = tryParse([&] { return parseCtl(*message); }))) {
      found.contentType = ContentType::Ctl;
      return found;
    }
  }
  // A trust list whose signer infos cannot be read is still a trust list.
  if (!message) {
    if ((found.parsed.ctl = tryParse([&] { return parseCtl(bytes); }))) {
      found.contentType = ContentType::Ctl;
      return found;
    }
  }
  // Taken over only once the bytes parse as a list; otherwise the owner keeps them.
  if ((found.parsed.crl = tryParse([&] { return owner ? parseCrl(std::move(*owner)) : parseCrl(bytes); }))) {
    found.contentType = ContentType::Crl;
    return found;
  }
  if ((found.parsed.store = tryParse([&] { return parseSerializedStore(bytes); }))) {
    found.contentType = ContentType::SerializedStore;
    return found;
  }
  if ((found.parsed.item = tryParse([&] { return parseSerializedItem(bytes); }))) {
    found.contentType = serializedItemType(*found.parsed.item);
    return found;
  }
  if (message) {
    found.contentType = ContentType::Pkcs7Signed;
    found.parsed.message = std::move(message);
    return found;
  }
  if (isUnsignedMessage(bytes)) {
    found.contentType = ContentType::Pkcs7Unsigned;
    return found;
  }
  if (auto signature = embeddedSignature(bytes)) {
    if ((found.parsed.message = tryParse([&] { return parseSignedMessage(*signature); }))) {
      found.contentType = ContentType::Pkcs7SignedEmbedded;
      found.embeddedSignature = std::move(signature);
      return found;
    }
  }
  if ((found.parsed.request = tryParse([&] { return parseCertificateRequest(bytes); }))) {
    found.contentType = ContentType::Pkcs10;
    return found;
  }
  if (looksLikePfx(bytes)) {
    found.contentType = ContentType::Pfx;
    return found;
  }
  if (parses([&] { certificatePair(bytes); })) {
    found.contentType = ContentType::CertificatePair;
    return found;
  }
  return std::nullopt;
}

std::optional<ContentType> classifyBinary(ByteView bytes) {
  if (auto found = classifyBinaryParsed(bytes)) return found->contentType;
  return std::nullopt;
}

ByteView firstObject(ByteView bytes) {
  if (bytes.empty() || bytes[0] != asn::kTagSequence) return bytes;
  try {
    return bytes.first(elementLength(bytes));
  } catch (const asn::DerError&) {
    return bytes;
  }
}

std::optional<Classification> classify(ByteView file, Bytes* owner) {
  if (auto found = classifyBinaryParsed(file, owner)) {
    const bool taken = owner && found->parsed.crl;
    // The owner's bytes are the object's as they stand: moved, not copied
    // (file still views them where they are).
    Bytes object = found->embeddedSignature ? std::move(*found->embeddedSignature)
                   : taken                  ? Bytes()
                   : owner                  ? std::move(*owner)
                                            : toBytes(file);
    return Classification{found->contentType, FormatType::Binary, std::move(object), std::move(found->parsed), {}};
  }
  if (auto found = fromFirstObject(file, FormatType::Binary)) return found;
  const std::optional<std::string> text = fileText(file);
  if (!text) return std::nullopt;
  const std::string_view body = asn::trimmed(*text);
  constexpr std::string_view kHexPrefix = "{ASN}";
  if (body.substr(0, kHexPrefix.size()) == kHexPrefix) return fromDecoded(hexDecode(body.substr(kHexPrefix.size())), FormatType::AsciiHex);
  if (mayHoldPemBlocks(ByteView(reinterpret_cast<const uint8_t*>(body.data()), body.size()))) return fromPem(body);
  if (auto result = fromDecoded(base64Decode(body), FormatType::Base64)) return result;
  if (auto result = fromDecoded(hexDecode(body), FormatType::AsciiHex)) return result;
  return fromDecoded(hexDumpDecode(body), FormatType::AsciiHex);
}

std::optional<Classification> classifyEmbeddedSignature(Bytes signature) {
  Classification found{ContentType::Pkcs7SignedEmbedded, FormatType::Binary, {}, {}, {}};
  found.parsed.message = tryParse([&] { return parseSignedMessage(signature); });
  if (!found.parsed.message) return std::nullopt;
  found.object = std::move(signature);
  return found;
}

bool mayHoldObjects(ByteView head) {
  if (head.empty()) return false;
  if (head[0] == asn::kTagSequence) return true;
  // A serialized store starts with a zero, an item with a small element id;
  // both are little-endian 32-bit numbers.
  if (head.size() >= 4 && head[2] == 0 && head[3] == 0) return true;
  const bool byteOrderMark = head.size() >= 2 && ((head[0] == 0xFF && head[1] == 0xFE) || (head[0] == 0xFE && head[1] == 0xFF));
  if (byteOrderMark) return true;
  if (head.size() >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) head = head.subspan(3);
  return head.empty() || isText(head);
}

std::vector<StoreItem> certificatesOf(const Classification& object) {
  std::vector<StoreItem> items;
  std::optional<SerializedStore> store;
  std::optional<SerializedItem> item;
  std::optional<SignedMessage> message;
  switch (object.contentType) {
    case ContentType::Certificate:
      items.push_back({object.object, {}});
      break;
    case ContentType::SerializedStore:
      return parsedOr(object.parsed.store, store, [&] { return parseSerializedStore(object.object); }).certificates;
    case ContentType::SerializedCertificate:
      items.push_back(parsedOr(object.parsed.item, item, [&] { return parseSerializedItem(object.object); }).item);
      break;
    case ContentType::CertificatePair:
      for (Bytes& der : certificatePair(object.object)) items.push_back({std::move(der), {}});
      break;
    case ContentType::Ctl:
      for (Bytes& der : parseCtl(object.object).message.certificates) items.push_back({std::move(der), {}});
      break;
    case ContentType::Pkcs7Signed:
    case ContentType::Pkcs7SignedEmbedded:
      for (const Bytes& der : messageOf(object, message).certificates) items.push_back({der, {}});
      break;
    default:
      break;
  }
  return items;
}

std::vector<StoreItem> crlsOf(const Classification& object) {
  std::vector<StoreItem> items;
  std::optional<SerializedStore> store;
  std::optional<SerializedItem> item;
  std::optional<SignedMessage> message;
  switch (object.contentType) {
    case ContentType::Crl:
      items.push_back({object.parsed.crl ? object.parsed.crl->der : object.object, {}});
      break;
    case ContentType::SerializedStore:
      return parsedOr(object.parsed.store, store, [&] { return parseSerializedStore(object.object); }).crls;
    case ContentType::SerializedCrl:
      items.push_back(parsedOr(object.parsed.item, item, [&] { return parseSerializedItem(object.object); }).item);
      break;
    case ContentType::Ctl:
      for (Bytes& der : parseCtl(object.object).message.crls) items.push_back({std::move(der), {}});
      break;
    case ContentType::Pkcs7Signed:
    case ContentType::Pkcs7SignedEmbedded:
      for (const Bytes& der : messageOf(object, message).crls) items.push_back({der, {}});
      break;
    default:
      break;
  }
  return items;
}

std::optional<SignedMessage> signedMessageOf(Classification object) {
  if (object.pemBlocks.empty()) {
    if (object.parsed.message) return std::move(object.parsed.message);
    return tryParse([&] { return parseSignedMessage(object.object); });
  }
  for (const PemBlock& block : object.pemBlocks) {
    std::optional<Classification> found = classifyDecoded(block.der, object.formatType);
    if (found && found->parsed.message && !found->parsed.message->signers.empty())
      return std::move(found->parsed.message);
  }
  return std::nullopt;
}

}  // namespace crypto
