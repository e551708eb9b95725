#pragma once
// Keeps a group of windows that live and die together (a form, its controls
// and their subclass procedures) alive while any of their calls is on the
// stack. A command may run a modal loop in which the form's window is
// destroyed; the command, and every window procedure it was called from, then
// still returns through the objects that started it. Freeing waits until the
// outermost of those calls has returned.

#include <functional>

namespace ui {

class KeepAlive {
 public:
  KeepAlive() = default;
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;

  // One call into the group, for as long as it lives; none for a null group.
  class Scope {
   public:
    explicit Scope(KeepAlive* group) : group_(group) {
      if (group_) ++group_->depth_;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope();

   private:
    KeepAlive* group_;
  };

  // Runs release now when no call of the group is on the stack, else once the
  // outermost one returns. release may free the group itself.
  void releaseWhenIdle(std::function<void()> release);
  bool busy() const { return depth_ > 0; }

 private:
  int depth_ = 0;
  std::function<void()> release_;
};

}  // namespace ui
