/*
 * Finds certificates by issuer and serial, key identifier or SHA-1 thumbprint through hash maps
 * filled lazily: every look-up first runs takeInNew, which indexes the certificates appended since
 * the last call, counted by indexed_.
 */
#include "documents/cert_index.h"

#include <functional>

namespace zentrova {

size_t TCertIndex::IssuerAndSerialHash::operator()(const IssuerAndSerial& key) const {
  const std::hash<std::wstring_view> hash;
  // The arithmetic is on size_t, so the product and sum wrap rather than overflow.
  return hash(key.issuer) * 31 + hash(key.serial);
}

void TCertIndex::takeInNew() {
  for (; indexed_ < certs_.size(); ++indexed_) {
    TCert* cert = certs_[indexed_].get();
    byIssuerAndSerial_[{cert->IssuerStr, cert->SerialNumber}].push_back(cert);
    if (!cert->KeyIdentifier.empty()) byKeyIdentifier_[cert->KeyIdentifier].push_back(cert);
    // emplace keeps the first certificate with a thumbprint and skips later duplicates; empty
    // texts never become keys here or for key identifiers.
    if (!cert->SHA1HASH.empty()) firstBySHA1_.emplace(cert->SHA1HASH, cert);
  }
}

const TCertIndex::Named* TCertIndex::ByIssuerAndSerial(const std::wstring& issuerStr,
                                                       const std::wstring& serialNumber) {
  takeInNew();
  const auto found = byIssuerAndSerial_.find({issuerStr, serialNumber});
  return found == byIssuerAndSerial_.end() ? nullptr : &found->second;
}

const TCertIndex::Named* TCertIndex::ByKeyIdentifier(const std::wstring& keyIdentifier) {
  takeInNew();
  const auto found = byKeyIdentifier_.find(keyIdentifier);
  return found == byKeyIdentifier_.end() ? nullptr : &found->second;
}

TCert* TCertIndex::FirstBySHA1(const std::wstring& sha1) {
  takeInNew();
  const auto found = firstBySHA1_.find(sha1);
  return found == firstBySHA1_.end() ? nullptr : found->second;
}

}  // namespace zentrova
