#pragma once
// A PKCS #10 certificate request as the viewer shows it: every field formatted
// once, when the document is built.

#include <cstdint>
#include <string>
#include <vector>

#include "crypto/request.h"
#include "documents/document_records.h"

namespace zentrova {

class TCSR {
 public:
  explicit TCSR(const crypto::CertificateRequest& request);
  virtual ~TCSR() = default;

  uint32_t ContentType = 11;
  std::wstring Version;  // "V1" for version 0; empty for any other
  TKey PublicKey;
  std::vector<std::wstring> Subject;
  std::wstring SubjectStr;
  std::wstring SubjectShort;
  std::vector<TAttrs> Attrs;
};

}  // namespace zentrova
