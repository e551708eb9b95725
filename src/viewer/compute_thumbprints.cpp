/*
 * Runs on a module thread: it hashes a list's encoding into SHA-1 and MD5 texts, moves them into
 * the shared hand-over, and then posts WM_THUMBPRINTS_COMPUTED to the caller window with the
 * list's identity as the WPARAM.
 */
#include "viewer/compute_thumbprints.h"

#include "documents/list_thumbprints.h"
#include "platform/module_reference.h"
#include "viewer/worker_messages.h"

namespace zentrova {

std::shared_ptr<ThumbprintsHandOver> TComputeThumbprints::Start(SharedBytes encoding, HWND caller,
                                                                const void* listIdentity) {
  auto handOver = std::make_shared<ThumbprintsHandOver>();
  platform::StartModuleThread([handOver, encoding = std::move(encoding), caller, listIdentity] {
    ThumbprintTexts texts = ComputeThumbprintTexts(*encoding);
    // If the hand-over was terminated while hashing, nothing is written and no message is posted.
    if (handOver->Terminated.load()) return;
    handOver->SHA1HASH = std::move(texts.SHA1HASH);
    handOver->MD5HASH = std::move(texts.MD5HASH);
    // Released only after both texts are moved in, so a reader that acquires Finished as true also
    // sees both hashes.
    handOver->Finished.store(true, std::memory_order_release);
    PostMessageW(caller, WM_THUMBPRINTS_COMPUTED, reinterpret_cast<WPARAM>(listIdentity), 0);
  });
  return handOver;
}

}  // namespace zentrova
