#include "platform/chain_engine.h"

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

struct CertificateContext {
  PCCERT_CONTEXT context;
  ~CertificateContext() {
    if (context) CertFreeCertificateContext(context);
  }
};

struct ChainContext {
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  ~ChainContext() {
    if (chain) CertFreeCertificateChain(chain);
  }
};

}  // namespace

std::optional<uint32_t> ChainErrorStatus(std::span<const uint8_t> der) {
  if (der.empty() || der.size() > 0x7FFFFFFF) return std::nullopt;
  const CertificateContext certificate{CertCreateCertificateContext(
      X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, der.data(), static_cast<DWORD>(der.size()))};
  if (!certificate.context) return std::nullopt;
  ChainParaWithStrongSign para{};
  para.cbSize = sizeof para;
  ChainContext chain;
  if (!CertGetCertificateChain(nullptr, certificate.context, nullptr, nullptr,
                               reinterpret_cast<PCERT_CHAIN_PARA>(&para), CERT_CHAIN_REVOCATION_CHECK_END_CERT,
                               nullptr, &chain.chain) ||
      !chain.chain)
    return std::nullopt;
  return chain.chain->TrustStatus.dwErrorStatus;
}

}  // namespace platform
