#include "documents/message_documents.h"

#include <optional>

#include "crypto/certificate.h"
#include "crypto/crl.h"
#include "decoding/hex_format.h"
#include "decoding/names.h"
#include "documents/text.h"
#include "documents/document_lists.h"

namespace zentrova {

std::wstring IssuerText(asn::ByteView issuerName) { return toWide(asn::BuildNameForms(issuerName, false).full); }

std::wstring SerialText(asn::ByteView serialNumber) { return toWide(asn::FormatHex(serialNumber)); }

bool IsIssuedAs(const TCert& cert, const std::wstring& issuer, const std::wstring& serial) {
  return cert.IssuerStr == issuer && cert.SerialNumber == serial;
}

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
      if (!signer.IssuerStr.empty() && IsIssuedAs(*cert, signer.IssuerStr, signer.SerialNumber)) {
        cert->Signing = true;
        signer.Signer = cert->SubjectShort;
      }
      if (!signer.TimeStampIssuerStr.empty() &&
          IsIssuedAs(*cert, signer.TimeStampIssuerStr, signer.TimeStampSerialNumber))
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
