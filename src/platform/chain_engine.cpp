/*
 * Asks the platform's chain engine for the trust-error bits of one DER certificate. It decodes the
 * bytes into a certificate context, builds the chain with default parameters that include the
 * zeroed strong-signature members, and returns the chain's error status. Every failure on the way
 * gives nullopt.
 */
#include "platform/chain_engine.h"

#include "platform/crypt_handles.h"

#include <windows.h>
#include <wincrypt.h>

namespace platform {

namespace {

// CERT_CHAIN_PARA as current SDK headers declare it, up to and including the
// strong-signature members; older headers stop after RequestedUsage.
struct ChainParaWithStrongSign {
  DWORD cbSize;
  CERT_USAGE_MATCH RequestedUsage;
  CERT_USAGE_MATCH RequestedIssuancePolicy;
  DWORD dwUrlRetrievalTimeout;
  BOOL fCheckRevocationFreshnessTime;
  DWORD dwRevocationFreshnessTime;
  LPFILETIME pftCacheResync;
  void* pStrongSignPara;
  DWORD dwStrongSignFlags;
};

}  // namespace

std::optional<uint32_t> ChainErrorStatus(std::span<const uint8_t> der) {
  // Empty input is no certificate. Sizes above 0x7FFFFFFF are refused, so the cast to DWORD below
  // cannot truncate.
  if (der.empty() || der.size() > 0x7FFFFFFF) return std::nullopt;
  const CertContext certificate(CertCreateCertificateContext(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, der.data(),
                                                             static_cast<DWORD>(der.size())));
  if (!certificate) return std::nullopt;
  // Value-initialized, so every usage, timeout, freshness and strong-signature member is zero.
  // cbSize then tells the engine that the longer layout is present.
  ChainParaWithStrongSign para{};
  para.cbSize = sizeof para;
  PCCERT_CHAIN_CONTEXT built = nullptr;
  // A null engine and a null time select the default engine and the current time. No extra store
  // is searched.
  const BOOL ok = CertGetCertificateChain(nullptr, certificate.get(), nullptr, nullptr,
                                          reinterpret_cast<PCERT_CHAIN_PARA>(&para),
                                          CERT_CHAIN_REVOCATION_CHECK_END_CERT, nullptr, &built);
  // Wrapped before ok is tested, so whatever the call left in built is held by chain on either
  // path.
  const ChainContext chain(built);
  if (!ok || !chain) return std::nullopt;
  return chain->TrustStatus.dwErrorStatus;
}

}  // namespace platform
