#pragma once
// Work that a window holds back until it has painted. A window opening a large
// file shows sooner when what its first picture does not need waits: the
// workers it starts compete with it for the processor and, the first time in
// a process, for the platform's own set-up (the chain engine reads its
// stores), and the tabs beyond the visible row cost a layout each. The
// window's timer runs the work: its message comes only once nothing is left
// to paint, and it comes also to a window that is never painted.

#include <windows.h>

#include <functional>
#include <vector>

namespace zentrova {

class DeferredWork {
 public:
  explicit DeferredWork(UINT_PTR timerId) : timerId_(timerId) {}
  DeferredWork(const DeferredWork&) = delete;
  DeferredWork& operator=(const DeferredWork&) = delete;

  // Queues the work and sets the window's timer; without a window or a timer
  // the work runs at once. Work must not throw.
  void Add(HWND window, std::function<void()> work);
  // At the window's timer (and whenever the work is needed sooner): stops the
  // timer and runs everything queued, in the order it was queued.
  void RunAll(HWND window);
  UINT_PTR TimerId() const { return timerId_; }

 private:
  UINT_PTR timerId_;
  std::vector<std::function<void()>> queued_;
};

}  // namespace zentrova
