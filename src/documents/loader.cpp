#include "documents/loader.h"

#include <algorithm>
#include <cwctype>
#include <functional>
#include <string>
#include <string_view>

#include "crypto/base64.h"
#include "crypto/classify.h"
#include "crypto/pfx.h"
#include "crypto/signed_message.h"
#include "decoding/hex_format.h"
#include "decoding/names.h"
#include "decoding/oid_descriptions.h"
#include "decoding/text_file.h"
#include "documents/document_lists.h"
#include "documents/message_documents.h"
#include "documents/text.h"

namespace zentrova {

namespace {

enum BlockKind { kCertificateBlock = 1, kCrlBlock = 2, kRequestBlock = 4, kPrivateKeyBlock = 5, kRsaKeyBlock = 6,
                 kPublicKeyBlock = 7, kTrustedCertificateBlock = 8 };

struct PemLabel {
  const wchar_t* label;
  BlockKind kind;
};

const PemLabel kPemLabels[] = {
    {L"CERTIFICATE", kCertificateBlock},     {L"TRUSTED CERTIFICATE", kTrustedCertificateBlock},
    {L"X509 CRL", kCrlBlock},                {L"CERTIFICATE REQUEST", kRequestBlock},
    {L"NEW CERTIFICATE REQUEST", kRequestBlock}, {L"PRIVATE KEY", kPrivateKeyBlock},
    {L"RSA PRIVATE KEY", kRsaKeyBlock},      {L"PUBLIC KEY", kPublicKeyBlock},
};

// The kind of a boundary line "-----BEGIN label-----" (or END), or nothing.
std::optional<BlockKind> boundaryKind(const std::wstring& line, const wchar_t* word) {
  const std::wstring head = std::wstring(L"-----") + word + L" ";
  if (line.size() < head.size() + 5 || line.compare(0, head.size(), head) != 0 ||
      line.compare(line.size() - 5, 5, L"-----") != 0)
    return std::nullopt;
  const std::wstring label = line.substr(head.size(), line.size() - head.size() - 5);
  for (const PemLabel& known : kPemLabels)
    if (label == known.label) return known.kind;
  return std::nullopt;
}

std::u16string_view trimBlanksAndControls(std::u16string_view line) {
  while (!line.empty() && line.front() <= u' ') line.remove_prefix(1);
  while (!line.empty() && line.back() <= u' ') line.remove_suffix(1);
  return line;
}

std::wstring lowerAsciiExtension(const std::wstring& fileName) {
  const size_t slash = fileName.find_last_of(L"\\/");
  const size_t dot = fileName.find_last_of(L'.');
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
  std::wstring extension = fileName.substr(dot);
  for (wchar_t& c : extension)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return extension;
}

bool addRequest(TDocuments& documents, const crypto::CertificateRequest& request) {
  documents.CSRList.push_back(std::make_unique<TCSR>(request));
  return true;
}

}  // namespace

void LoadDocuments(TDocuments& documents, std::vector<uint8_t> fileBytes, LoadSettings& settings) {
  const std::wstring extension = lowerAsciiExtension(documents.FileName);
  if (extension == L".pfx" || extension == L".p12") {
    LoadPFX(documents, fileBytes, settings);
  } else {
    LoadCert(documents, std::move(fileBytes));
  }
}

namespace {

// The documents of what classification found (nothing when it found nothing);
// bytes are the file's, which a text file's blocks are read from.
void loadClassified(TDocuments& documents, std::optional<crypto::Classification>& found, std::vector<uint8_t>& bytes) {
  using crypto::ContentType;
  using crypto::FormatType;
  if (found) {
    documents.FormatType = static_cast<uint32_t>(found->formatType);
    const ContentType content = found->contentType;
    crypto::ParsedObject& parsed = found->parsed;
    if (content == ContentType::Pkcs7Signed || content == ContentType::Pkcs7Unsigned ||
        content == ContentType::Pkcs7SignedEmbedded) {
      // The message is read once for its certificates, its CRLs and its signers;
      // an unsigned message has none of them.
      if (parsed.message) LoadSignedMessage(documents, *parsed.message, static_cast<uint32_t>(content));
    } else if (found->formatType != FormatType::Base64 || content == ContentType::Ctl) {
      switch (content) {
        case ContentType::Crl:
          // The list (a million entries, perhaps) moves into its document.
          if (parsed.crl) documents.CRLList.push_back(std::make_unique<TCRL>(std::move(*parsed.crl)));
          break;
        case ContentType::Ctl:
          if (parsed.ctl) documents.CTLList.push_back(std::make_unique<TCTL>(*parsed.ctl, documents));
          break;
        case ContentType::Pkcs10:
          // A request whose fields cannot be shown is skipped like one that does not parse.
          try {
            if (parsed.request) addRequest(documents, *parsed.request);
          } catch (const asn::DerError&) {
          }
          break;
        case ContentType::Pfx:
          break;  // only the .pfx and .p12 extensions open a bundle
        case ContentType::Certificate:
          if (parsed.certificate) {
            documents.CertList.push_back(std::make_unique<TCert>(*parsed.certificate));
            break;
          }
          [[fallthrough]];
        default:
          for (const crypto::StoreItem& item : crypto::certificatesOf(*found))
            AddCertificate(documents, item.der, toWide(item.friendlyName));
          break;
      }
    } else {
      // Base64: the PEM blocks are read one by one.
      LoadPEM(documents, bytes);
    }
  } else {
    documents.FormatType = static_cast<uint32_t>(FormatType::Binary);
    // A key followed by other bytes is read as the key alone.
    const asn::ByteView key = crypto::firstObject(bytes);
    try {
      LoadPK(documents, key);
      if (documents.PKList.empty()) LoadPubKey(documents, key);
    } catch (const asn::DerError&) {
      // A key whose fields cannot be shown is no key to show.
    }
    if (documents.PKList.empty() && documents.PubKeyList.empty()) {
      documents.FormatType = static_cast<uint32_t>(FormatType::Base64);
      LoadPEM(documents, bytes);
    }
  }
}

}  // namespace

void LoadCert(TDocuments& documents, std::vector<uint8_t> bytes) {
  // Classification hands over what it parsed on the way: nothing is parsed
  // twice, and a revocation list takes the bytes over.
  std::optional<crypto::Classification> found = crypto::classify(bytes, &bytes);
  loadClassified(documents, found, bytes);
  if (!documents.HasDocuments()) throw SilentAbort();
}

void LoadEmbeddedSignature(TDocuments& documents, std::vector<uint8_t> signature) {
  std::optional<crypto::Classification> found = crypto::classifyEmbeddedSignature(std::move(signature));
  if (!found) throw SilentAbort();
  std::vector<uint8_t> noText;
  loadClassified(documents, found, noText);
  if (!documents.HasDocuments()) throw SilentAbort();
}

namespace {

// Whether a begin or an end line can be anywhere in the file, in 8-bit text or
// in UTF-16: a file with neither yields nothing, and then large files need not
// be read as lines at all. An end line alone is enough: the lines before the
// first begin line are read as a certificate.
bool mayHoldPemBlocks(const std::vector<uint8_t>& bytes) {
  auto contains = [&bytes](const std::string& pattern) {
    return std::search(bytes.begin(), bytes.end(),
                       std::boyer_moore_horspool_searcher(pattern.begin(), pattern.end())) != bytes.end();
  };
  for (const std::string ascii : {"-----BEGIN ", "-----END "}) {
    if (contains(ascii)) return true;
    std::string little, big;
    for (char c : ascii) {
      little += c;
      little += '\0';
      big += '\0';
      big += c;
    }
    if (contains(little) || contains(big)) return true;
  }
  return false;
}

// A trusted certificate block holds the certificate followed by its trust
// settings: the certificate is the first element.
std::optional<crypto::Bytes> certificateOfTrustedBlock(const crypto::Bytes& block) {
  try {
    asn::DerReader reader(block);
    const asn::Element first = reader.read();
    return crypto::Bytes(first.whole.begin(), first.whole.end());
  } catch (const asn::DerError&) {
    return std::nullopt;
  }
}

}  // namespace

void LoadPEM(TDocuments& documents, const std::vector<uint8_t>& fileBytes) {
  if (!mayHoldPemBlocks(fileBytes)) return;
  BlockKind kind = kCertificateBlock;
  std::wstring collected;
  for (const asn::Text& raw : asn::SplitLines(asn::DecodeTextFile(fileBytes))) {
    const std::u16string_view trimmed = trimBlanksAndControls(raw);
    if (trimmed.empty()) continue;
    // Most lines are Base64: they are appended where they stand, and only a
    // line that can be a boundary is copied to be looked at.
    if (trimmed.substr(0, 5) != u"-----") {
      if (!collected.empty()) collected += L"\r\n";
      collected.append(trimmed.begin(), trimmed.end());
      continue;
    }
    const std::wstring line(trimmed.begin(), trimmed.end());
    if (const auto begin = boundaryKind(line, L"BEGIN")) {
      kind = *begin;
      collected.clear();
      continue;
    }
    if (boundaryKind(line, L"END")) {
      // The end line need not match the begin line: the last begin decides.
      std::string ascii;
      ascii.reserve(collected.size());
      bool isAscii = true;
      for (wchar_t c : collected) {
        if (c > 0x7F) isAscii = false;
        ascii.push_back(static_cast<char>(c));
      }
      collected.clear();
      const std::optional<crypto::Bytes> der = isAscii ? crypto::base64Decode(ascii) : std::nullopt;
      if (!der) continue;
      switch (kind) {
        case kCertificateBlock: AddCertificate(documents, *der); break;
        case kTrustedCertificateBlock:
          if (const auto certificate = certificateOfTrustedBlock(*der)) AddCertificate(documents, *certificate);
          break;
        case kCrlBlock: AddCrl(documents, *der); break;
        case kRequestBlock: LoadCSR(documents, *der); break;
        case kPrivateKeyBlock: LoadPK(documents, *der); break;
        case kRsaKeyBlock: LoadRPK(documents, *der); break;
        case kPublicKeyBlock: LoadPubKey(documents, *der); break;
      }
      continue;
    }
    if (!collected.empty()) collected += L"\r\n";
    collected += line;
  }
}

bool LoadCSR(TDocuments& documents, asn::ByteView bytes) {
  std::optional<crypto::CertificateRequest> request;
  try {
    request = crypto::parseCertificateRequest(bytes);
  } catch (const asn::DerError&) {
    return false;
  }
  return addRequest(documents, *request);
}

bool LoadPK(TDocuments& documents, asn::ByteView bytes) {
  std::optional<crypto::PrivateKeyInfo> info;
  try {
    info = crypto::parsePrivateKeyInfo(bytes);
  } catch (const asn::DerError&) {
    return false;
  }
  documents.PKList.push_back(std::make_unique<TPK>(*info));
  return true;
}

bool LoadRPK(TDocuments& documents, asn::ByteView bytes) {
  try {
    (void)crypto::parseRsaPrivateKey(bytes);
  } catch (const asn::DerError&) {
    return false;
  }
  documents.PKList.push_back(std::make_unique<TPK>(bytes));
  return true;
}

bool LoadPubKey(TDocuments& documents, asn::ByteView bytes) {
  std::optional<crypto::SubjectPublicKeyInfo> key;
  try {
    key = crypto::parseSubjectPublicKeyInfo(bytes);
  } catch (const asn::DerError&) {
    return false;
  }
  documents.PubKeyList.push_back(std::make_unique<TPubKey>(*key));
  return true;
}

void LoadPFX(TDocuments& documents, const std::vector<uint8_t>& bytes, LoadSettings& settings) {
  std::wstring password = settings.LastPFXPassword;
  std::optional<crypto::PfxContents> contents;
  while (true) {
    try {
      contents = crypto::importPfx(bytes, std::u16string(password.begin(), password.end()),
                                   crypto::defaultPrimitives(), settings.PfxLimits);
      break;
    } catch (const crypto::PfxError& e) {
      if (e.failure() != crypto::PfxFailure::InvalidPassword || !settings.Prompt) break;
      const std::optional<std::wstring> entered = settings.Prompt(password);
      if (!entered) break;
      password = *entered;
    } catch (const asn::DerError&) {
      break;
    }
  }
  if (contents) {
    settings.LastPFXPassword = password;
    for (const crypto::PfxCertificate& certificate : contents->certificates)
      AddCertificate(documents, certificate.der, toWide(certificate.friendlyName));
  }
  documents.FormatType = 1;
  if (documents.CertList.empty()) throw SilentAbort();
}

}  // namespace zentrova
