/*
 * Decides whether a file claims to be an object and collects its DER encodings into a TStructure.
 * A text file yields its PEM blocks or, when it has none, one Base64 or hexadecimal decoding of
 * its body. A binary file yields itself only when its extension names a kind. Each part's kind
 * comes from its PEM label or from the extension. With withMarks set, addPart runs that kind's
 * parser over the part's first object and records where it failed.
 */
#include "documents/structure_source.h"

#include <string_view>

#include "crypto/base64.h"
#include "crypto/classify.h"
#include "crypto/pem.h"
#include "decoding/trim.h"

namespace zentrova {

namespace {

using crypto::ClaimedKind;

// Matches exactly, so the extension must already be lower case and without the dot; an unknown
// extension gives nullopt.
std::optional<ClaimedKind> kindOfExtension(const std::wstring& extension) {
  for (const ObjectExtension& known : ObjectExtensions())
    if (extension == known.extension) return known.kind;
  return std::nullopt;
}

// Every object this program reads is a SEQUENCE: bytes that start otherwise
// are not one, broken or whole.
bool startsAsDer(asn::ByteView bytes) { return bytes.size() >= 2 && bytes[0] == asn::kTagSequence; }

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The kind a PEM label names; the extension's when it names none.
ClaimedKind kindOfBlock(const crypto::PemBlock& block, ClaimedKind byExtension) {
  // The key kinds decide directly. Other labels are matched by substring in this order, so
  // "CERTIFICATE REQUEST" reads as a request because REQUEST is tested before CERTIFICATE.
  switch (block.kind) {
    case crypto::PemKind::PrivateKey:
    case crypto::PemKind::RsaPrivateKey:
      return ClaimedKind::PrivateKey;
    case crypto::PemKind::PublicKey:
      return ClaimedKind::PublicKey;
    case crypto::PemKind::Object:
      break;
  }
  const std::string_view label = block.label;
  if (contains(label, "CRL")) return ClaimedKind::Crl;
  if (contains(label, "REQUEST")) return ClaimedKind::Request;
  if (contains(label, "CERTIFICATE")) return ClaimedKind::Certificate;
  if (contains(label, "PKCS7") || contains(label, "PKCS #7") || contains(label, "CMS"))
    return ClaimedKind::SignedMessage;
  return byExtension;
}

// The DER of Base64 or hexadecimal text, in the order classification tries
// them, and the format it was in.
std::optional<asn::Bytes> decodedText(std::string_view text, crypto::FormatType& format) {
  using crypto::FormatType;
  const std::string_view body = asn::trimmed(text);
  constexpr std::string_view kHexPrefix = "{ASN}";
  std::optional<asn::Bytes> decoded;
  // The "{ASN}" prefix commits to hexadecimal: if that decoding fails, no other decoder is tried.
  if (body.substr(0, kHexPrefix.size()) == kHexPrefix) {
    format = FormatType::AsciiHex;
    decoded = crypto::hexDecode(body.substr(kHexPrefix.size()));
    return decoded && startsAsDer(*decoded) ? decoded : std::nullopt;
  }
  // Tried in order; the first result that decodes and starts as DER wins.
  const std::pair<std::optional<asn::Bytes> (*)(std::string_view), FormatType> decoders[] = {
      {&crypto::base64Decode, FormatType::Base64},
      {&crypto::hexDecode, FormatType::AsciiHex},
      {&crypto::hexDumpDecode, FormatType::AsciiHex},
  };
  for (const auto& [decode, decodedFormat] : decoders) {
    decoded = decode(body);
    // Set before the check, so that on success format names the decoder that worked.
    format = decodedFormat;
    if (decoded && startsAsDer(*decoded)) return decoded;
  }
  return std::nullopt;
}

void addPart(TStructure& structure, std::wstring caption, asn::Bytes der, ClaimedKind kind, bool withMarks) {
  TStructurePart& part = structure.Parts.emplace_back();
  part.Caption = std::move(caption);
  part.DER = std::move(der);
  // Without marks a part holds only its bytes.
  if (!withMarks) return;
  // The loader opens an object followed by other bytes as that object.
  if (std::optional<asn::DerError> error = crypto::parseFailure(crypto::firstObject(part.DER), kind))
    part.Mark = MarkOfError(*error, part.DER);
}

}  // namespace

// Built once, on the first call, and shared afterwards.
const std::vector<ObjectExtension>& ObjectExtensions() {
  static const std::vector<ObjectExtension> kExtensions = {
      {L"cer", ClaimedKind::Certificate},   {L"crt", ClaimedKind::Certificate},
      {L"der", ClaimedKind::Any},           {L"pem", ClaimedKind::Any},
      {L"sst", ClaimedKind::Any},           {L"p7s", ClaimedKind::SignedMessage},
      {L"p7b", ClaimedKind::SignedMessage}, {L"p7x", ClaimedKind::SignedMessage},
      {L"sig", ClaimedKind::SignedMessage}, {L"sgn", ClaimedKind::SignedMessage},
      {L"p10", ClaimedKind::Request},       {L"csr", ClaimedKind::Request},
      {L"p12", ClaimedKind::Pfx},           {L"pfx", ClaimedKind::Pfx},
      {L"crl", ClaimedKind::Crl},           {L"stl", ClaimedKind::TrustList},
      {L"cat", ClaimedKind::TrustList},     {L"key", ClaimedKind::AnyKey},
  };
  return kExtensions;
}

bool IsExecutableExtension(const std::wstring& extension) {
  for (const wchar_t* executable : {L"exe", L"dll", L"sys", L"ocx", L"cpl", L"scr", L"drv", L"efi", L"mui"})
    if (extension == executable) return true;
  return false;
}

std::unique_ptr<TStructure> StructureOfFile(const std::wstring& extension, std::vector<uint8_t> file,
                                            bool withMarks) {
  // Executables are turned away before any other test.
  if (IsExecutableExtension(extension)) return nullptr;
  const std::optional<ClaimedKind> claimed = kindOfExtension(extension);
  auto structure = std::make_unique<TStructure>();
  // A file read as text is searched for PEM blocks first.
  if (const std::optional<std::string> text = crypto::fileText(file)) {
    std::vector<crypto::PemBlock> blocks = crypto::readPemFile(file);
    structure->FormatType = static_cast<uint32_t>(crypto::FormatType::Base64);
    for (size_t index = 0; index < blocks.size(); ++index) {
      crypto::PemBlock& block = blocks[index];
      // Skipped blocks still count toward the index, so captions keep the file's numbering: if
      // block 1 is skipped, the next part is captioned "PEM block 2".
      if (!startsAsDer(block.der)) continue;
      // Without a known extension, an unlabelled block claims Any.
      const ClaimedKind kind = kindOfBlock(block, claimed.value_or(ClaimedKind::Any));
      std::wstring caption = L"PEM block " + std::to_wstring(index + 1);
      if (!block.label.empty()) caption += L": " + std::wstring(block.label.begin(), block.label.end());
      addPart(*structure, std::move(caption), std::move(block.der), kind, withMarks);
    }
    // The body is decoded only when there are no PEM blocks at all. A file whose blocks all fail
    // the DER test yields no part.
    if (blocks.empty()) {
      crypto::FormatType format = crypto::FormatType::Base64;
      if (std::optional<asn::Bytes> decoded = decodedText(*text, format)) {
        structure->FormatType = static_cast<uint32_t>(format);
        addPart(*structure, L"", std::move(*decoded), claimed.value_or(ClaimedKind::Any), withMarks);
      }
    }
  } else if (claimed && startsAsDer(file)) {
    addPart(*structure, L"", std::move(file), *claimed, withMarks);
  }
  // nullptr when not a single part was kept.
  if (structure->Parts.empty()) return nullptr;
  return structure;
}

}  // namespace zentrova
