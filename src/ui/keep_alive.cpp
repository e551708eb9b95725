#include "ui/keep_alive.h"

#include <utility>

namespace ui {

KeepAlive::Scope::~Scope() {
  if (!group_ || --group_->depth_ > 0 || !group_->release_) return;
  // Taken out first: the release may free the group, and nothing may touch it
  // afterwards.
  const std::function<void()> release = std::exchange(group_->release_, nullptr);
  try {
    release();
  } catch (...) {
  }
}

void KeepAlive::releaseWhenIdle(std::function<void()> release) {
  if (depth_ > 0) {
    release_ = std::move(release);
    return;
  }
  try {
    release();
  } catch (...) {
  }
}

}  // namespace ui
