#pragma once
// The window's certificates found by what signers and time stamps name them
// by: issuer and serial number (their texts, compared exactly), key
// identifier, SHA-1 thumbprint. A crafted message may carry thousands of
// certificates and tens of thousands of signers that name them; each look-up
// costs a hash, not a walk over the list.
//
// Certificates are only ever appended while the index lives (time-stamp tokens
// and nested signatures add theirs while the signers are read): the next
// look-up takes them in. The index holds views into the certificates' texts.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "documents/cert.h"

namespace zentrova {

class TCertIndex {
 public:
  // The certificates one name or key identifier picks, in list order.
  using Named = std::vector<TCert*>;

  explicit TCertIndex(const std::vector<std::unique_ptr<TCert>>& certs) : certs_(certs) {}
  TCertIndex(const TCertIndex&) = delete;
  TCertIndex& operator=(const TCertIndex&) = delete;

  // Null when no certificate is so named.
  const Named* ByIssuerAndSerial(const std::wstring& issuerStr, const std::wstring& serialNumber);
  const Named* ByKeyIdentifier(const std::wstring& keyIdentifier);
  // The first certificate with the thumbprint (FormatHex text); null when none.
  TCert* FirstBySHA1(const std::wstring& sha1);

 private:
  struct IssuerAndSerial {
    std::wstring_view issuer, serial;
    bool operator==(const IssuerAndSerial&) const = default;
  };
  struct IssuerAndSerialHash {
    size_t operator()(const IssuerAndSerial& key) const;
  };

  void takeInNew();

  const std::vector<std::unique_ptr<TCert>>& certs_;
  size_t indexed_ = 0;
  std::unordered_map<IssuerAndSerial, Named, IssuerAndSerialHash> byIssuerAndSerial_;
  std::unordered_map<std::wstring_view, Named> byKeyIdentifier_;
  std::unordered_map<std::wstring_view, TCert*> firstBySHA1_;
};

}  // namespace zentrova
