/*
 * Turns a viewed file's bytes into document lists. By extension, .pfx and .p12 go to LoadPFX,
 * which retries with a prompted password. Other files are classified. Signed messages, CRLs, CTLs,
 * requests and certificate stores are added from the classification. Unclassified bytes are tried
 * as a private key, then a public key, then PEM text. Each add helper parses one DER object and
 * appends a document, skipping what fails to parse, so a file yields whichever parts read; an
 * empty result ends in SilentAbort.
 */
#include "viewer/loader.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <functional>

#include "crypto/base64.h"
#include "crypto/classify.h"
#include "crypto/pfx.h"
#include "crypto/signed_message.h"
#include "decoding/hex_format.h"
#include "decoding/names.h"
#include "decoding/oid_descriptions.h"
#include "documents/document_lists.h"
#include "documents/text.h"
#include "platform/crypt_handles.h"
#include "viewer/main_form.h"
#include "viewer/module_state.h"

namespace zentrova {

namespace {

// LoadPEM starts from kCertificateBlock, so lines before any begin line are read as a certificate.
enum BlockKind { kCertificateBlock = 1, kCrlBlock = 2, kRequestBlock = 4, kPrivateKeyBlock = 5, kRsaKeyBlock = 6,
                 kPublicKeyBlock = 7, kTrustedCertificateBlock = 8 };

struct PemLabel {
  const wchar_t* label;
  BlockKind kind;
};

// Labels are compared whole and case-sensitively: "X509 CRL" is known, "x509 crl" or "CRL" are
// not.
const PemLabel kPemLabels[] = {
    {L"CERTIFICATE", kCertificateBlock},     {L"TRUSTED CERTIFICATE", kTrustedCertificateBlock},
    {L"X509 CRL", kCrlBlock},                {L"CERTIFICATE REQUEST", kRequestBlock},
    {L"NEW CERTIFICATE REQUEST", kRequestBlock}, {L"PRIVATE KEY", kPrivateKeyBlock},
    {L"RSA PRIVATE KEY", kRsaKeyBlock},      {L"PUBLIC KEY", kPublicKeyBlock},
};

// The kind of a boundary line "-----BEGIN label-----" (or END), or nothing.
std::optional<BlockKind> boundaryKind(const std::wstring& line, const wchar_t* word) {
  // For "-----BEGIN CERTIFICATE-----" (27 characters) the head "-----BEGIN " is 11 long, the
  // trailing dashes 5, and the label is substr(11, 11) = "CERTIFICATE"; an empty label passes the
  // length test but matches no entry.
  const std::wstring head = std::wstring(L"-----") + word + L" ";
  if (line.size() < head.size() + 5 || line.compare(0, head.size(), head) != 0 ||
      line.compare(line.size() - 5, 5, L"-----") != 0)
    return std::nullopt;
  const std::wstring label = line.substr(head.size(), line.size() - head.size() - 5);
  for (const PemLabel& known : kPemLabels)
    if (label == known.label) return known.kind;
  return std::nullopt;
}

std::wstring trimBlanksAndControls(const std::wstring& line) {
  // Every character up to and including the space counts, so tabs, CR and other control characters
  // are stripped from both ends.
  auto isTrimmed = [](wchar_t c) { return c <= L' '; };
  const auto first = std::find_if_not(line.begin(), line.end(), isTrimmed);
  const auto last = std::find_if_not(line.rbegin(), line.rend(), isTrimmed).base();
  // For an all-blank line the two iterators meet or cross, and the result is empty.
  return first < last ? std::wstring(first, last) : std::wstring();
}

std::wstring lowerAsciiExtension(const std::wstring& fileName) {
  const size_t slash = fileName.find_last_of(L"\\/");
  const size_t dot = fileName.find_last_of(L'.');
  // A dot before the last slash belongs to a folder, so "a.b\\file" has no extension.
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
  std::wstring extension = fileName.substr(dot);
  // Only ASCII A to Z is lowered, so the comparison with ".pfx" does not depend on locale.
  for (wchar_t& c : extension)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return extension;
}

// Certificates that do not parse are skipped, as the platform skips contexts
// it cannot create.
void addCertificate(TDocuments& documents, asn::ByteView der, const std::wstring& friendlyName = {}) {
  std::optional<crypto::Certificate> certificate;
  try {
    // Only DER errors are skipped; any other exception from parsing reaches the caller.
    certificate = crypto::parseCertificate(der);
  } catch (const asn::DerError&) {
    return;
  }
  documents.CertList.push_back(std::make_unique<TCert>(*certificate, friendlyName));
}

void addCrl(TDocuments& documents, asn::ByteView der) {
  std::optional<crypto::Crl> crl;
  try {
    crl = crypto::parseCrl(der);
  } catch (const asn::DerError&) {
    return;
  }
  documents.CRLList.push_back(std::make_unique<TCRL>(*crl));
}

void addCtl(TDocuments& documents, asn::ByteView der) {
  std::optional<crypto::Ctl> ctl;
  try {
    ctl = crypto::parseCtl(der);
  } catch (const asn::DerError&) {
    return;
  }
  documents.CTLList.push_back(std::make_unique<TCTL>(*ctl));
}

}  // namespace

// Opened with read, write and delete sharing so a file another program holds open can still be
// read. Sizes above the smaller of SIZE_MAX/2 and 0x7FFFFFFF are refused before anything is
// allocated.
std::vector<uint8_t> ReadWholeFile(const std::wstring& fileName) {
  HANDLE file = CreateFileW(fileName.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  const platform::KernelHandle owner(file);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open the file");
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) throw std::runtime_error("cannot read the file");
  if (static_cast<unsigned long long>(size.QuadPart) > std::min<unsigned long long>(SIZE_MAX / 2, 0x7FFFFFFF))
    throw std::runtime_error("the file is too large");
  std::vector<uint8_t> bytes(static_cast<size_t>(size.QuadPart));
  size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    // At most 1 << 24 bytes (16,777,216) per call, so each request fits a DWORD.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1 << 24));
    if (!ReadFile(file, bytes.data() + done, chunk, &read, nullptr)) throw std::runtime_error("cannot read the file");
    // A zero-byte read means the file ended early; the vector is then cut to what was read.
    if (read == 0) break;
    done += read;
  }
  bytes.resize(done);
  return bytes;
}

// Splits on CR, LF or CRLF, a CRLF pair counting as one break: "a\r\n\r\nb" gives "a", "", "b". A
// final break adds no empty line.
std::vector<std::wstring> ReadTextLines(const std::vector<uint8_t>& bytes) {
  const std::wstring text = toWide(asn::DecodeTextFile(bytes));
  std::vector<std::wstring> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n') ++end;
    start = end + 1;
  }
  return lines;
}

// Only the extension decides: .pfx or .p12 in any ASCII case goes to LoadPFX, everything else to
// LoadCert.
void LoadDocuments(TDocuments& documents, const PasswordPrompt& prompt) {
  const std::wstring extension = lowerAsciiExtension(documents.FileName);
  if (extension == L".pfx" || extension == L".p12") {
    LoadPFX(documents, prompt);
  } else {
    LoadCert(documents);
  }
}

void LoadCert(TDocuments& documents) {
  const std::vector<uint8_t> bytes = ReadWholeFile(documents.FileName);
  const std::optional<crypto::Classification> found = crypto::classify(bytes);
  if (found) {
    documents.FormatType = static_cast<uint32_t>(found->formatType);
    const uint32_t content = static_cast<uint32_t>(found->contentType);
    // Content types 8, 9 and 10 are read as a signed message; if it fails to parse, nothing is
    // added and the final check decides.
    if (content == 8 || content == 9 || content == 10) {
      // The message is read once for its certificates, its CRLs and its signers.
      std::optional<crypto::SignedMessage> message;
      try {
        message = crypto::parseSignedMessage(found->object);
      } catch (const asn::DerError&) {
      }
      if (message) {
        LoadCertFromMsg(documents, *message);
        // The signature document is built with its own class; a message without
        // signers (certificates only) has none. Matching is swallowed like it.
        try {
          MatchCert(documents, *message);
        } catch (...) {
        }
      }
    } else if (documents.FormatType != 2 || content == 2) {
      if (content == 3) {
        for (const crypto::StoreItem& crl : crypto::crlsOf(*found)) addCrl(documents, crl.der);
      } else if (content == 2) {
        addCtl(documents, found->object);
      } else if (content == 11) {
        try {
          LoadCSR(documents, found->object);
        } catch (...) {
        }
      } else if (content != 12) {
        for (const crypto::StoreItem& item : crypto::certificatesOf(*found))
          addCertificate(documents, item.der, toWide(item.friendlyName));
      }
    } else {
      LoadPEM(documents, bytes);
    }
  } else {
    // Format 1 while DER keys are tried; a public key is tried only when no private key was
    // loaded, and any exception from either is swallowed.
    documents.FormatType = 1;
    try {
      LoadPK(documents, bytes);
      if (documents.PKList.empty()) LoadPubKey(documents, bytes);
    } catch (...) {
    }
    if (documents.PKList.empty() && documents.PubKeyList.empty()) {
      // Neither key read: the format becomes 2 and the bytes are scanned as PEM text.
      documents.FormatType = 2;
      LoadPEM(documents, bytes);
    }
  }
  // Whichever branch ran, an empty result throws SilentAbort rather than an error.
  if (!documents.HasDocuments()) throw SilentAbort();
}

void LoadCertFromMsg(TDocuments& documents, const crypto::SignedMessage& message) {
  for (const crypto::Bytes& certificate : message.certificates) addCertificate(documents, certificate);
  for (const crypto::Bytes& crl : message.crls) addCrl(documents, crl);
}

// Whether a begin or an end line can be anywhere in the file, in 8-bit text or
// in UTF-16: a file with neither yields nothing, and then large files need not
// be read as lines at all. An end line alone is enough: the lines before the
// first begin line are read as a certificate.
bool mayHoldPemBlocks(const std::vector<uint8_t>& bytes) {
  // Searches the raw bytes, so the test needs no text decoding of the file.
  auto contains = [&bytes](const std::string& pattern) {
    return std::search(bytes.begin(), bytes.end(),
                       std::boyer_moore_horspool_searcher(pattern.begin(), pattern.end())) != bytes.end();
  };
  for (const std::string ascii : {"-----BEGIN ", "-----END "}) {
    if (contains(ascii)) return true;
    // UTF-16 forms of the same marker: little-endian puts a zero byte after each character,
    // big-endian before it.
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
    // Only the first element's whole encoding, header included, is kept; the trust settings after
    // it are not read.
    asn::DerReader reader(block);
    const asn::Element first = reader.read();
    return crypto::Bytes(first.whole.begin(), first.whole.end());
  } catch (const asn::DerError&) {
    return std::nullopt;
  }
}

void LoadPEM(TDocuments& documents, const std::vector<uint8_t>& fileBytes) {
  if (!mayHoldPemBlocks(fileBytes)) return;
  BlockKind kind = kCertificateBlock;
  std::wstring collected;
  for (const std::wstring& raw : ReadTextLines(fileBytes)) {
    const std::wstring line = trimBlanksAndControls(raw);
    if (line.empty()) continue;
    if (const auto begin = boundaryKind(line, L"BEGIN")) {
      kind = *begin;
      // A new begin line drops what was collected, so the body of a block with no end line is
      // lost.
      collected.clear();
      continue;
    }
    if (boundaryKind(line, L"END")) {
      // The end line need not match the begin line: the last begin decides.
      std::string ascii;
      ascii.reserve(collected.size());
      bool isAscii = true;
      // A character above 0x7F sets isAscii to false; later characters are still pushed, and the
      // block is not decoded.
      for (wchar_t c : collected) {
        if (c > 0x7F) isAscii = false;
        ascii.push_back(static_cast<char>(c));
      }
      collected.clear();
      const std::optional<crypto::Bytes> der = isAscii ? crypto::base64Decode(ascii) : std::nullopt;
      // A block that is not valid base64 is skipped and the scan goes on with the next line.
      if (!der) continue;
      switch (kind) {
        case kCertificateBlock: addCertificate(documents, *der); break;
        case kTrustedCertificateBlock:
          if (const auto certificate = certificateOfTrustedBlock(*der)) addCertificate(documents, *certificate);
          break;
        case kCrlBlock: addCrl(documents, *der); break;
        // The results of LoadCSR, LoadPK, LoadRPK and LoadPubKey are ignored: a block that fails
        // DER parsing adds nothing.
        case kRequestBlock: LoadCSR(documents, *der); break;
        case kPrivateKeyBlock: LoadPK(documents, *der); break;
        case kRsaKeyBlock: LoadRPK(documents, *der); break;
        case kPublicKeyBlock: LoadPubKey(documents, *der); break;
      }
      continue;
    }
    // Body lines are joined with CRLF and handed to base64Decode with those separators in place.
    if (!collected.empty()) collected += L"\r\n";
    collected += line;
  }
}

void MatchCert(TDocuments& documents, const crypto::SignedMessage& message) {
  for (const crypto::SignerInfo& signer : message.signers) {
    if (signer.issuer.empty()) continue;  // named by key identifier: no issuer and serial to compare
    // The formatted issuer and hex serial are compared with each certificate's IssuerStr and
    // SerialNumber; every match is marked, duplicates included.
    const std::wstring issuer = toWide(asn::BuildNameForms(signer.issuer, false).full);
    const std::wstring serial = toWide(asn::FormatHex(signer.serialNumber));
    for (const auto& cert : documents.CertList)
      if (cert->IssuerStr == issuer && cert->SerialNumber == serial) cert->Signing = true;
  }
}

bool LoadCSR(TDocuments& documents, asn::ByteView bytes) {
  std::optional<crypto::CertificateRequest> request;
  try {
    request = crypto::parseCertificateRequest(bytes);
  } catch (const asn::DerError&) {
    return false;
  }
  documents.CSRList.push_back(std::make_unique<TCSR>(*request));
  return true;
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
  // The RSA key is parsed only as a check; the document is built from the raw bytes.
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

// Starts from the last password that opened a PFX in this module. On an invalid-password failure
// it passes the password just tried to the prompt and retries. It stops on success, on any other
// failure, with no prompt set, or when the prompt returns nullopt.
void LoadPFX(TDocuments& documents, const PasswordPrompt& prompt) {
  const std::vector<uint8_t> bytes = ReadWholeFile(documents.FileName);
  std::wstring password = moduleState().LastPFXPassword;
  std::optional<crypto::PfxContents> contents;
  while (true) {
    try {
      // Each wchar_t is widened element by element into a char16_t.
      contents = crypto::importPfx(bytes, std::u16string(password.begin(), password.end()));
      break;
    } catch (const crypto::PfxError& e) {
      if (e.failure() != crypto::PfxFailure::InvalidPassword || !prompt) break;
      const std::optional<std::wstring> entered = prompt(password);
      if (!entered) break;
      password = *entered;
    } catch (const asn::DerError&) {
      break;
    }
  }
  if (contents) {
    // Only a password that opened the file is remembered for later files.
    moduleState().LastPFXPassword = password;
    for (const crypto::PfxCertificate& certificate : contents->certificates)
      addCertificate(documents, certificate.der, toWide(certificate.friendlyName));
  }
  // FormatType is set to 1 even when the import failed; with no certificate added, the load ends
  // in SilentAbort.
  documents.FormatType = 1;
  if (documents.CertList.empty()) throw SilentAbort();
}

}  // namespace zentrova
