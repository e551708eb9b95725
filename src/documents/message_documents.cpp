/*
 * Builds certificate and CRL documents from DER, skipping any that fail to parse, and ties a
 * signed message's signers to them. LoadSignedMessage runs in order: LoadCertFromMsg fills the
 * lists, a TSign is built, then MatchCert. MatchCert looks signers up through a TCertIndex over
 * CertList, so it sees only the certificates loaded before it runs.
 */
#include "documents/message_documents.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "crypto/certificate.h"
#include "crypto/crl.h"
#include "decoding/hex_format.h"
#include "decoding/names.h"
#include "documents/cert_index.h"
#include "documents/document_lists.h"
#include "documents/text.h"

namespace zentrova {

std::wstring IssuerText(asn::ByteView issuerName) { return toWide(asn::BuildNameForms(issuerName, false).full); }

std::wstring SerialText(asn::ByteView serialNumber) { return HexText(serialNumber); }

void AddCertificate(TDocuments& documents, asn::ByteView der, const std::wstring& friendlyName) {
  std::optional<crypto::Certificate> certificate;
  try {
    certificate = crypto::parseCertificate(der);
  } catch (const asn::DerError&) {
    return;
  }
  documents.CertList.push_back(std::make_unique<TCert>(*certificate, friendlyName));
}

void AddCrl(TDocuments& documents, asn::ByteView der) {
  std::optional<crypto::Crl> crl;
  try {
    crl = crypto::parseCrl(der);
  } catch (const asn::DerError&) {
    return;
  }
  documents.CRLList.push_back(std::make_unique<TCRL>(std::move(*crl)));
}

void LoadCertFromMsg(TDocuments& documents, const crypto::SignedMessage& message) {
  // Each copy of a certificate the message repeats gets its tab, formatted once.
  std::unordered_map<std::string_view, const TCert*> formatted;
  for (const crypto::Bytes& certificate : message.certificates) {
    const std::string_view bytes(reinterpret_cast<const char*>(certificate.data()), certificate.size());
    if (const auto earlier = formatted.find(bytes); earlier != formatted.end()) {
      // A repeat skips AddCertificate and is made from the earlier document.
      documents.CertList.push_back(TCert::Repeat(*earlier->second, {}));
      continue;
    }
    const size_t before = documents.CertList.size();
    AddCertificate(documents, certificate);
    // Only a certificate that parsed is remembered, so an unparsable one is tried again at each of
    // its repeats.
    if (documents.CertList.size() > before) formatted.emplace(bytes, documents.CertList.back().get());
  }
  for (const crypto::Bytes& crl : message.crls) AddCrl(documents, crl);
}

void MatchCert(TDocuments& documents, TSign& sign) {
  TCertIndex certs(documents.CertList);
  // Each group of certificates is marked once, however many signers name it.
  std::unordered_set<const TCertIndex::Named*> signing;
  // Signers mostly repeat the one before them: its answer is taken again.
  const TSign::TSigner* previous = nullptr;
  const TCertIndex::Named* previousOwn = nullptr;
  for (TSign::TSigner& signer : sign.Signers) {
    const TCertIndex::Named* own = nullptr;
    // Equal issuer text, serial and key identifier reuse the previous answer, including a miss.
    if (previous && signer.IssuerStr == previous->IssuerStr && signer.SerialNumber == previous->SerialNumber &&
        signer.KeyIdentifier == previous->KeyIdentifier)
      own = previousOwn;
    else if (!signer.IssuerStr.empty())
      own = certs.ByIssuerAndSerial(signer.IssuerStr, signer.SerialNumber);
    else if (!signer.KeyIdentifier.empty())
      own = certs.ByKeyIdentifier(signer.KeyIdentifier);
    previous = &signer;
    previousOwn = own;
    if (own) {
      signing.insert(own);
      // back() is the group's last certificate, which is why the last match names the signer.
      signer.Signer = own->back()->SubjectShort;
    }
    // The counter-signer is looked up by issuer and serial only.
    if (!signer.TimeStampIssuerStr.empty())
      if (const TCertIndex::Named* stamp =
              certs.ByIssuerAndSerial(signer.TimeStampIssuerStr, signer.TimeStampSerialNumber))
        signer.TimeStampSigner = stamp->back()->SubjectShort;
  }
  // Marking after the loop sets Signing on every certificate of each matched group.
  for (const TCertIndex::Named* named : signing)
    for (TCert* cert : *named) cert->Signing = true;
}

void LoadSignedMessage(TDocuments& documents, const crypto::SignedMessage& message, uint32_t contentType) {
  LoadCertFromMsg(documents, message);
  try {
    documents.Sign = std::make_unique<TSign>(message, documents);
    documents.Sign->ContentType = contentType;
    MatchCert(documents, *documents.Sign);
  } catch (...) {
  }
}

}  // namespace zentrova
