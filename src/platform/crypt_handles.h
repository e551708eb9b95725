#pragma once
// Owners for the CryptoAPI and kernel handles the modules hold: each closes its
// handle exactly once, with the call that matches how it was obtained.
//
//   platform::CertStore store(CertOpenStore(...));
//   if (!store) return;
//   platform::CertContext cert(CertEnumCertificatesInStore(store.get(), nullptr));

#include <windows.h>
#include <wincrypt.h>

#include <memory>
#include <type_traits>

namespace platform {

namespace detail {

struct CloseStore {
  void operator()(void* store) const { CertCloseStore(static_cast<HCERTSTORE>(store), 0); }
};
struct FreeCertificate {
  void operator()(const CERT_CONTEXT* cert) const { CertFreeCertificateContext(cert); }
};
struct FreeCrl {
  void operator()(const CRL_CONTEXT* crl) const { CertFreeCRLContext(crl); }
};
struct FreeCtl {
  void operator()(const CTL_CONTEXT* ctl) const { CertFreeCTLContext(ctl); }
};
struct FreeChain {
  void operator()(const CERT_CHAIN_CONTEXT* chain) const { CertFreeCertificateChain(chain); }
};
struct CloseMessage {
  void operator()(void* message) const { CryptMsgClose(static_cast<HCRYPTMSG>(message)); }
};
struct FreeLocal {
  void operator()(void* memory) const { LocalFree(memory); }
};
struct CloseKernelHandle {
  void operator()(void* handle) const {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

}  // namespace detail

using CertStore = std::unique_ptr<std::remove_pointer_t<HCERTSTORE>, detail::CloseStore>;
using CertContext = std::unique_ptr<const CERT_CONTEXT, detail::FreeCertificate>;
using CrlContext = std::unique_ptr<const CRL_CONTEXT, detail::FreeCrl>;
using CtlContext = std::unique_ptr<const CTL_CONTEXT, detail::FreeCtl>;
using ChainContext = std::unique_ptr<const CERT_CHAIN_CONTEXT, detail::FreeChain>;
using CryptMessage = std::unique_ptr<std::remove_pointer_t<HCRYPTMSG>, detail::CloseMessage>;
// Buffers the platform allocates for us (CRYPT_DECODE_ALLOC_FLAG and the like).
template <typename T>
using LocalBuffer = std::unique_ptr<T, detail::FreeLocal>;
// Files, threads, events; INVALID_HANDLE_VALUE counts as none.
using KernelHandle = std::unique_ptr<void, detail::CloseKernelHandle>;

// A provider handle is an integer, not a pointer, so it gets a small class.
class CryptProvider {
 public:
  CryptProvider() = default;
  explicit CryptProvider(HCRYPTPROV provider) : provider_(provider) {}
  CryptProvider(const CryptProvider&) = delete;
  CryptProvider& operator=(const CryptProvider&) = delete;
  CryptProvider(CryptProvider&& other) noexcept : provider_(other.release()) {}
  CryptProvider& operator=(CryptProvider&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  ~CryptProvider() { reset(); }

  HCRYPTPROV get() const { return provider_; }
  explicit operator bool() const { return provider_ != 0; }
  HCRYPTPROV release() {
    const HCRYPTPROV provider = provider_;
    provider_ = 0;
    return provider;
  }
  void reset(HCRYPTPROV provider = 0) {
    if (provider_ != 0) CryptReleaseContext(provider_, 0);
    provider_ = provider;
  }
  // For calls that fill a handle: CryptAcquireContextW(provider.receive(), ...).
  HCRYPTPROV* receive() {
    reset();
    return &provider_;
  }

 private:
  HCRYPTPROV provider_ = 0;
};

}  // namespace platform
