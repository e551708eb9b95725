/*
 * Verifies a detached signature on a worker thread. Execute reads the signed message, then streams
 * the data file through a callback, so the data is never loaded whole. Run starts the thread with
 * copies of both paths and a shared hand-over; the thread publishes its verdict there unless
 * Terminated is set. It then posts WM_DETACHED_CHECKED to the caller.
 */
#include "viewer/check_detached.h"

#include "documents/sign.h"
#include "platform/module_reference.h"
#include "platform/sequential_file.h"
#include "viewer/file_loader.h"
#include "viewer/worker_messages.h"

namespace zentrova {

namespace {

// Thrown from the read callback to leave VerifyDetachedSigners; the catch-all below turns it into
// nullopt.
struct Stopped {};

}  // namespace

std::optional<std::vector<bool>> TCheckDetached::Execute(const std::wstring& signatureFile,
                                                         const std::wstring& signedFile,
                                                         const std::atomic<bool>& stop) {
  try {
    const std::optional<crypto::SignedMessage> message = ReadSignedMessage(signatureFile);
    if (!message) return std::nullopt;
    platform::SequentialFile content(signedFile);
    // The callback fills each piece the verifier asks for. The stop flag is checked before every
    // read, so a stop takes effect at the next piece.
    return VerifyDetachedSigners(*message, [&](uint8_t* buffer, size_t size) {
      if (stop.load()) throw Stopped();
      return content.read(buffer, size);
    });
  } catch (...) {
    // Unreadable, gone, or no longer wanted: no verdict.
    return std::nullopt;
  }
}

std::shared_ptr<DetachedCheckHandOver> TCheckDetached::Start(HWND caller, std::wstring signatureFile,
                                                             std::wstring signedFile) {
  auto handOver = std::make_shared<DetachedCheckHandOver>();
  // If Run throws, the exception passes to the caller and the hand-over is dropped.
  Run(handOver, caller, std::move(signatureFile), std::move(signedFile));
  return handOver;
}

void TCheckDetached::Run(const std::shared_ptr<DetachedCheckHandOver>& handOver, HWND caller,
                         std::wstring signatureFile, std::wstring signedFile) {
  platform::StartModuleThread(
      [handOver, caller, signatureFile = std::move(signatureFile), signedFile = std::move(signedFile)] {
        std::optional<std::vector<bool>> verified = Execute(signatureFile, signedFile, handOver->Terminated);
        // Once terminated, nothing is written and nothing is posted.
        if (handOver->Terminated.load()) return;
        handOver->Checked = verified.has_value();
        if (verified) handOver->Verified = std::move(*verified);
        // The release store follows the writes of Checked and Verified, so a reader that acquires
        // Finished sees both.
        handOver->Finished.store(true, std::memory_order_release);
        PostMessageW(caller, WM_DETACHED_CHECKED, 0, 0);
      });
}

}  // namespace zentrova
