#include "viewer/check_prc.h"

#include "documents/trust_status.h"
#include "platform/chain_engine.h"
#include "platform/module_reference.h"
#include "viewer/check_win_trust.h"
#include "viewer/compute_thumbprints.h"
#include "viewer/main_form.h"

namespace zentrova {

std::wstring TCheckPrc::Execute(const std::vector<uint8_t>& der) {
  return TrustStatusText(platform::ChainErrorStatus(der));
}

std::shared_ptr<ValidationHandOver> TCheckPrc::Start(std::vector<uint8_t> der, HWND caller, const void* certIdentity) {
  auto handOver = std::make_shared<ValidationHandOver>();
  platform::StartModuleThread([handOver, der = std::move(der), caller, certIdentity] {
    std::wstring status = Execute(der);
    // The stop flag is read once, after the engine returns.
    if (handOver->Terminated.load()) return;
    handOver->Status = std::move(status);
    handOver->Finished.store(true, std::memory_order_release);
    PostMessageW(caller, WM_CERT_VALIDATED, reinterpret_cast<WPARAM>(certIdentity), 0);
  });
  return handOver;
}

std::shared_ptr<WinTrustHandOver> TWindowWorkers::StartFileHashCheck(std::wstring fileName) {
  return TCheckWinTrust::Start(caller_, std::move(fileName));
}

std::shared_ptr<ThumbprintsHandOver> TWindowWorkers::StartThumbprints(SharedBytes encoding, const void* listIdentity) {
  return TComputeThumbprints::Start(std::move(encoding), caller_, listIdentity);
}

}  // namespace zentrova
