#pragma once
// A private key (PKCS #8, or a bare RSA key) as the viewer shows it: every
// field formatted once, when the document is built.

#include <cstdint>
#include <string>
#include <vector>

#include "crypto/keys.h"
#include "documents/document_records.h"

namespace zentrova {

class TPK {
 public:
  explicit TPK(const crypto::PrivateKeyInfo& info);
  // The raw bytes of an RSA private key; nothing in them is decoded.
  explicit TPK(asn::ByteView rsaKey);
  virtual ~TPK() = default;

  uint32_t ContentType = 101;
  std::wstring Version;
  std::wstring AlgOID;
  std::wstring AlgStr;
  std::wstring AlgParam;
  int32_t KeyLength = 0;  // octets of the key encoding shown in Key
  std::vector<TAttrs> Attrs;
  std::wstring Key;
};

}  // namespace zentrova
