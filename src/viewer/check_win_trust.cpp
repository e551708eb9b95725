/*
 * Runs the platform trust provider's file-hash check on a module thread. Run gives the thread its
 * own copy of the path and a shared WinTrustHandOver. Unless Terminated is set, the thread stores
 * the result code and posts it to the caller as WM_WINTRUST_CHECKED.
 */
#include "viewer/check_win_trust.h"

#include "platform/module_reference.h"
#include "platform/trust_provider.h"
#include "viewer/worker_messages.h"

namespace zentrova {

int32_t TCheckWinTrust::Execute(const std::wstring& fileName) { return platform::VerifyFileHash(fileName); }

std::shared_ptr<WinTrustHandOver> TCheckWinTrust::Start(HWND caller, std::wstring fileName) {
  auto handOver = std::make_shared<WinTrustHandOver>();
  Run(handOver, caller, std::move(fileName));
  return handOver;
}

void TCheckWinTrust::Run(const std::shared_ptr<WinTrustHandOver>& handOver, HWND caller, std::wstring fileName) {
  // The path is moved into the thread, and the shared hand-over keeps the result alive past the
  // window.
  platform::StartModuleThread([handOver, fileName = std::move(fileName), caller] {
    const int32_t result = Execute(fileName);
    // The stop flag is read once, after the provider returns.
    if (handOver->Terminated.load()) return;
    handOver->Result = result;
    handOver->Finished.store(true, std::memory_order_release);
    // The signed result code is widened through intptr_t, so -1 arrives as an all-ones wParam.
    PostMessageW(caller, WM_WINTRUST_CHECKED, static_cast<WPARAM>(static_cast<intptr_t>(result)), 0);
  });
}

}  // namespace zentrova
