/*
 * Starts the viewer's background checks for documents. TCheckPrc validates one certificate's chain
 * on a module thread and publishes its status text in a ValidationHandOver. TWindowWorkers
 * implements TWorkers for one window: each check either starts at once or is queued in
 * DeferredWork, and startValidation serves both paths. The hand-over is created before anything
 * runs, so a document can set Terminated and stop a queued job before it starts. A queued job that
 * cannot start a thread still fills its hand-over and posts the same message a finished worker
 * would.
 */
#include "viewer/check_prc.h"

#include "documents/trust_status.h"
#include "platform/chain_engine.h"
#include "platform/module_reference.h"
#include "viewer/check_detached.h"
#include "viewer/check_win_trust.h"
#include "viewer/compute_thumbprints.h"
#include "viewer/worker_messages.h"

namespace zentrova {

namespace {

void startValidation(const std::shared_ptr<ValidationHandOver>& handOver, std::vector<uint8_t> der, HWND caller,
                     const void* certIdentity) {
  // der is moved into the thread; caller and certIdentity are copied as plain values.
  platform::StartModuleThread([handOver, der = std::move(der), caller, certIdentity] {
    std::wstring status = TCheckPrc::Execute(der);
    // The stop flag is read once, after the engine returns.
    if (handOver->Terminated.load()) return;
    handOver->Status = std::move(status);
    handOver->Finished.store(true, std::memory_order_release);
    // certIdentity rides in wParam so the window can tell which certificate this verdict belongs
    // to.
    PostMessageW(caller, WM_CERT_VALIDATED, reinterpret_cast<WPARAM>(certIdentity), 0);
  });
}

}  // namespace

std::wstring TCheckPrc::Execute(const std::vector<uint8_t>& der) {
  // ChainErrorStatus's result is passed straight to TrustStatusText, which also accepts nullopt,
  // as used below.
  return TrustStatusText(platform::ChainErrorStatus(der));
}

std::shared_ptr<ValidationHandOver> TCheckPrc::Start(std::vector<uint8_t> der, HWND caller, const void* certIdentity) {
  auto handOver = std::make_shared<ValidationHandOver>();
  startValidation(handOver, std::move(der), caller, certIdentity);
  return handOver;
}

std::shared_ptr<ValidationHandOver> TWindowWorkers::StartChainValidation(std::vector<uint8_t> der,
                                                                         const void* certIdentity) {
  // Without deferred work the thread starts now, and a start failure throws to the document.
  if (!deferred_) return TCheckPrc::Start(std::move(der), caller_, certIdentity);
  auto handOver = std::make_shared<ValidationHandOver>();
  // Runs later on the window's behalf. The lambda is mutable so der can be moved out when it
  // finally runs.
  deferred_->Add(caller_, [handOver, der = std::move(der), caller = caller_, certIdentity]() mutable {
    if (handOver->Terminated.load()) return;  // the certificate is gone
    try {
      startValidation(handOver, std::move(der), caller, certIdentity);
    } catch (...) {
      // No worker, no verdict, as when a start fails at once.
      handOver->Status = TrustStatusText(std::nullopt);
      handOver->Finished.store(true, std::memory_order_release);
      PostMessageW(caller, WM_CERT_VALIDATED, reinterpret_cast<WPARAM>(certIdentity), 0);
    }
  });
  return handOver;
}

std::shared_ptr<WinTrustHandOver> TWindowWorkers::StartFileHashCheck(std::wstring fileName) {
  // Same pattern as StartChainValidation, for the trust provider check of a file.
  if (!deferred_) return TCheckWinTrust::Start(caller_, std::move(fileName));
  auto handOver = std::make_shared<WinTrustHandOver>();
  deferred_->Add(caller_, [handOver, fileName = std::move(fileName), caller = caller_]() mutable {
    if (handOver->Terminated.load()) return;  // the signature is gone
    try {
      TCheckWinTrust::Run(handOver, caller, std::move(fileName));
    } catch (...) {
      // The code of a check that could not run, as when a start fails at once.
      handOver->Result = -1;
      handOver->Finished.store(true, std::memory_order_release);
      PostMessageW(caller, WM_WINTRUST_CHECKED, static_cast<WPARAM>(static_cast<intptr_t>(-1)), 0);
    }
  });
  return handOver;
}

std::shared_ptr<DetachedCheckHandOver> TWindowWorkers::StartDetachedCheck(std::wstring signatureFile,
                                                                          std::wstring signedFile) {
  if (!deferred_) return TCheckDetached::Start(caller_, std::move(signatureFile), std::move(signedFile));
  auto handOver = std::make_shared<DetachedCheckHandOver>();
  deferred_->Add(caller_, [handOver, caller = caller_, signatureFile = std::move(signatureFile),
                           signedFile = std::move(signedFile)]() mutable {
    // Terminated is read once here; after that the worker itself checks it between pieces.
    if (handOver->Terminated.load()) return;  // the signature is gone, or another file was chosen
    try {
      TCheckDetached::Run(handOver, caller, std::move(signatureFile), std::move(signedFile));
    } catch (...) {
      // No worker, no verdict, as when a start fails at once.
      handOver->Finished.store(true, std::memory_order_release);
      PostMessageW(caller, WM_DETACHED_CHECKED, 0, 0);
    }
  });
  return handOver;
}

std::shared_ptr<ThumbprintsHandOver> TWindowWorkers::StartThumbprints(SharedBytes encoding, const void* listIdentity) {
  // Always started at once; deferred work is not used for thumbprints.
  return TComputeThumbprints::Start(std::move(encoding), caller_, listIdentity);
}

}  // namespace zentrova
