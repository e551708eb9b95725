#include "documents/loader.h"

#include <memory>
#include <string>

#include "crypto/classify.h"
#include "crypto/pem.h"
#include "crypto/pfx.h"
#include "crypto/signed_message.h"
#include "decoding/file_names.h"
#include "documents/document_lists.h"
#include "documents/message_documents.h"
#include "documents/structure_source.h"
#include "documents/text.h"

namespace zentrova {

namespace {

std::wstring lowerAsciiExtension(const std::wstring& fileName) {
  const size_t dot = asn::extensionDot(fileName);
  if (dot == std::wstring::npos) return {};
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

namespace {

void loadCertKeeping(TDocuments& documents, std::vector<uint8_t>& bytes, bool keepBytes);

}  // namespace

void loadDocumentsFromBytes(TDocuments& documents, std::vector<uint8_t> fileBytes, LoadSettings& settings) {
  const std::wstring extension = lowerAsciiExtension(documents.FileName);
  const std::wstring name = extension.empty() ? extension : extension.substr(1);
  const bool pfx = extension == L".pfx" || extension == L".p12";
  try {
    if (pfx) {
      LoadPFX(documents, fileBytes, settings);
    } else {
      // The bytes stay here unless a revocation list opens and takes them.
      loadCertKeeping(documents, fileBytes, settings.ShowStructureTab);
    }
  } catch (const SilentAbort&) {
    // A bundle that is one but does not open for its password is no broken file.
    if (pfx && crypto::looksLikePfx(fileBytes)) throw;
    std::unique_ptr<TStructure> structure = StructureOfFile(name, std::move(fileBytes), true);
    if (!structure) throw;
    documents.ClearLists();
    documents.FormatType = structure->FormatType;
    documents.Structure = std::move(structure);
    return;
  }
  if (settings.ShowStructureTab) documents.Structure = StructureOfFile(name, std::move(fileBytes), false);
}

namespace {

bool isMessage(crypto::ContentType content) {
  using crypto::ContentType;
  return content == ContentType::Pkcs7Signed || content == ContentType::Pkcs7Unsigned ||
         content == ContentType::Pkcs7SignedEmbedded;
}

// The documents of one classified object, from what classification parsed:
// nothing is parsed twice, and a revocation list takes its bytes over.
void LoadObject(TDocuments& documents, crypto::Classification& found) {
  using crypto::ContentType;
  const ContentType content = found.contentType;
  crypto::ParsedObject& parsed = found.parsed;
  if (isMessage(content)) {
    // The message is read once for its certificates, its CRLs and its signers;
    // an unsigned message has none of them. A window shows one signature: a
    // later message of the file adds its certificates and CRLs only.
    if (!parsed.message) return;
    if (documents.Sign)
      LoadCertFromMsg(documents, *parsed.message);
    else
      LoadSignedMessage(documents, *parsed.message, static_cast<uint32_t>(content));
    return;
  }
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
      for (const crypto::StoreItem& item : crypto::certificatesOf(found))
        AddCertificate(documents, item.der, toWide(item.friendlyName));
      break;
  }
}

bool LoadKey(TDocuments& documents, crypto::PemKind kind, asn::ByteView bytes) {
  switch (kind) {
    case crypto::PemKind::PrivateKey: return LoadPK(documents, bytes);
    case crypto::PemKind::RsaPrivateKey: return LoadRPK(documents, bytes);
    case crypto::PemKind::PublicKey: return LoadPubKey(documents, bytes);
    case crypto::PemKind::Object: break;
  }
  return false;
}

// Every block of a PEM text, in file order, each as what it is: a key as its
// label says, anything else as the same bytes in a binary file would open.
// first is classification's reading of the first block, when it made one.
void LoadPemBlocks(TDocuments& documents, std::vector<crypto::PemBlock>& blocks, crypto::Classification* first) {
  for (size_t index = 0; index < blocks.size(); ++index) {
    crypto::PemBlock& block = blocks[index];
    if (LoadKey(documents, block.kind, block.der)) continue;
    if (index == 0 && first) {
      LoadObject(documents, *first);
    } else if (std::optional<crypto::Classification> found =
                   crypto::classifyDecoded(std::move(block.der), crypto::FormatType::Base64)) {
      LoadObject(documents, *found);
    }
  }
  // A signer's certificate may come in a block after the message's.
  if (documents.Sign) MatchCert(documents, *documents.Sign);
}

}  // namespace

void LoadCert(TDocuments& documents, std::vector<uint8_t> bytes) { loadCertKeeping(documents, bytes, false); }

namespace {

// LoadCert, with the bytes left to the caller when no document results, or
// when keepBytes asks for them (they are then copied where a document keeps
// its own).
void loadCertKeeping(TDocuments& documents, std::vector<uint8_t>& bytes, bool keepBytes) {
  using crypto::ContentType;
  using crypto::FormatType;
  std::optional<crypto::Classification> found = crypto::classify(bytes, keepBytes ? nullptr : &bytes);
  if (found) {
    documents.FormatType = static_cast<uint32_t>(found->formatType);
    if (!found->pemBlocks.empty()) {
      LoadPemBlocks(documents, found->pemBlocks, &*found);
    } else if (found->formatType != FormatType::Base64 || isMessage(found->contentType) ||
               found->contentType == ContentType::Ctl) {
      LoadObject(documents, *found);
    }
    // Base64 without armour opens as a message or a trust list only.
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
  if (!documents.HasDocuments()) {
    // A binary object took the bytes as its own: they go back for the structure.
    if (found && bytes.empty()) bytes = std::move(found->object);
    throw SilentAbort();
  }
  if (found) documents.Leftovers.push_back(std::make_shared<crypto::Classification>(std::move(*found)));
  if (!keepBytes) documents.Leftovers.push_back(std::make_shared<std::vector<uint8_t>>(std::move(bytes)));
}

}  // namespace

void LoadEmbeddedSignature(TDocuments& documents, std::vector<uint8_t> signature) {
  std::optional<crypto::Classification> found = crypto::classifyEmbeddedSignature(std::move(signature));
  if (!found) throw SilentAbort();
  documents.FormatType = static_cast<uint32_t>(found->formatType);
  LoadObject(documents, *found);
  if (!documents.HasDocuments()) throw SilentAbort();
}

void LoadPEM(TDocuments& documents, const std::vector<uint8_t>& fileBytes) {
  std::vector<crypto::PemBlock> blocks = crypto::readPemFile(fileBytes);
  LoadPemBlocks(documents, blocks, nullptr);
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
