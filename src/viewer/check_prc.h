#pragma once
// The chain validation worker of one certificate, and the viewer's workers
// that the documents start: a thread of the module that posts to a window.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "documents/workers.h"
#include "viewer/deferred_work.h"

namespace zentrova {

class TCheckPrc {
 public:
  // Starts a worker at once; it posts WM_CERT_VALIDATED with certIdentity to
  // caller when done, unless terminated first. Throws when no thread starts.
  static std::shared_ptr<ValidationHandOver> Start(std::vector<uint8_t> der, HWND caller, const void* certIdentity);

  // The body: the status text of a DER certificate.
  static std::wstring Execute(const std::vector<uint8_t>& der);
};

// Workers that report to one window (none: the result is only handed over),
// started at once or, given the window's deferred work, once it has painted.
// The hand-over exists from the start either way: the document sees its
// worker as running, and a document that goes first stops it from starting.
class TWindowWorkers final : public TWorkers {
 public:
  explicit TWindowWorkers(HWND caller, DeferredWork* deferred = nullptr)
      : caller_(caller), deferred_(deferred) {}
  std::shared_ptr<ValidationHandOver> StartChainValidation(std::vector<uint8_t> der,
                                                           const void* certIdentity) override;
  std::shared_ptr<WinTrustHandOver> StartFileHashCheck(std::wstring fileName) override;
  std::shared_ptr<DetachedCheckHandOver> StartDetachedCheck(std::wstring signatureFile,
                                                            std::wstring signedFile) override;
  std::shared_ptr<ThumbprintsHandOver> StartThumbprints(SharedBytes encoding, const void* listIdentity) override;

 private:
  HWND caller_;
  DeferredWork* deferred_;
};

}  // namespace zentrova
