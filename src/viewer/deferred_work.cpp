#include "viewer/deferred_work.h"

namespace zentrova {

void DeferredWork::Add(HWND window, std::function<void()> work) {
  if (!window || !SetTimer(window, timerId_, USER_TIMER_MINIMUM, nullptr)) {
    work();
    return;
  }
  queued_.push_back(std::move(work));
}

void DeferredWork::RunAll(HWND window) {
  if (window) KillTimer(window, timerId_);
  // Taken out first: work may queue more, which waits for the next turn.
  std::vector<std::function<void()>> queued = std::move(queued_);
  queued_.clear();
  for (const auto& work : queued) work();
}

}  // namespace zentrova
