#include "documents/message_documents.h"

#include <optional>

#include "crypto/certificate.h"
#include "crypto/crl.h"
#include "documents/document_lists.h"

namespace zentrova {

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
  for (const crypto::Bytes& certificate : message.certificates) AddCertificate(documents, certificate);
  for (const crypto::Bytes& crl : message.crls) AddCrl(documents, crl);
}

void MatchCert(TDocuments& documents, TSign& sign) {
  for (TSign::TSigner& signer : sign.Signers) {
    for (const auto& cert : documents.CertList) {
      if (!signer.IssuerStr.empty() && cert->IssuerStr == signer.IssuerStr && cert->SerialNumber == signer.SerialNumber) {
        cert->Signing = true;
        signer.Signer = cert->SubjectShort;
      }
      if (!signer.TimeStampIssuerStr.empty() && cert->IssuerStr == signer.TimeStampIssuerStr &&
          cert->SerialNumber == signer.TimeStampSerialNumber)
        signer.TimeStampSigner = cert->SubjectShort;
    }
  }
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
