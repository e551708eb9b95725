/*
 * Builds Unicode text in a movable global block that grows as pieces are appended, then hands that
 * block to the clipboard, retrying while another program holds it open. Once SetClipboardData
 * succeeds the block belongs to the clipboard, so the destructor frees it only when publishing
 * never happened or failed. Reading copies the clipboard's text out into a std::wstring.
 */
#include "ui/clipboard.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace ui {

namespace {

// Opens the clipboard for the scope's lifetime and closes it only if opening succeeded, including
// when a throw leaves the scope.
struct OpenClipboardScope {
  bool open;
  explicit OpenClipboardScope(HWND owner) : open(OpenClipboard(owner) != FALSE) {}
  ~OpenClipboardScope() {
    if (open) CloseClipboard();
  }
};

}  // namespace

ClipboardText::~ClipboardText() {
  if (memory_) GlobalFree(memory_);
}

void ClipboardText::reserve(size_t characters) {
  if (memory_ && characters <= capacity_) return;
  // One more character is kept for the terminating zero, so (characters + 1) * sizeof(wchar_t)
  // must not overflow.
  if (characters > (SIZE_MAX / sizeof(wchar_t)) - 1) throw std::runtime_error("Not enough memory for the clipboard.");
  const SIZE_T bytes = (characters + 1) * sizeof(wchar_t);
  HGLOBAL grown = memory_ ? GlobalReAlloc(memory_, bytes, GMEM_MOVEABLE) : GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!grown) throw std::runtime_error("Not enough memory for the clipboard.");
  memory_ = grown;
  capacity_ = characters;
}

void ClipboardText::append(std::wstring_view text) {
  // The first piece allocates even when it is empty: an empty text is a text.
  const size_t needed = used_ + text.size();
  // Capacity doubles from 4096: with 4000 used, a 200-character piece needs 4200 and reserves
  // max(4200, 8192) = 8192, so a long export reallocates only a few times.
  if (!memory_ || needed > capacity_) reserve(std::max(needed, capacity_ ? capacity_ * 2 : size_t{4096}));
  auto* base = static_cast<wchar_t*>(GlobalLock(memory_));
  if (!base) throw std::runtime_error("Not enough memory for the clipboard.");
  std::memcpy(base + used_, text.data(), text.size() * sizeof(wchar_t));
  used_ += text.size();
  base[used_] = L'\0';
  GlobalUnlock(memory_);
}

void ClipboardText::publish(HWND owner) {
  if (!memory_) append(L"");
  if (capacity_ - used_ > 65536) {
    // Shrinking keeps the block where it is; should it fail, the larger one serves.
    if (HGLOBAL shrunk = GlobalReAlloc(memory_, (used_ + 1) * sizeof(wchar_t), GMEM_MOVEABLE)) {
      memory_ = shrunk;
      capacity_ = used_;
    }
  }
  constexpr int kAttempts = 3;
  for (int attempt = 1;; ++attempt) {
    {
      OpenClipboardScope clipboard(owner);
      if (clipboard.open && EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory_)) {
        memory_ = nullptr;  // the clipboard's now
        return;
      }
    }
    // The scope has already closed the clipboard before the wait, so the other program can finish
    // with it.
    if (attempt == kAttempts) throw std::runtime_error("Cannot open clipboard");
    Sleep(200);
  }
}

void CopyToClipboard(const std::wstring& Text, HWND owner) {
  ClipboardText clip;
  clip.append(Text);
  clip.publish(owner);
}

std::wstring clipboardText() {
  OpenClipboardScope clipboard(nullptr);
  if (!clipboard.open) return {};
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return {};
  const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
  if (!text) return {};
  // The copy stops at the first zero or at the block's end, whichever comes first, so text without
  // a terminator is not read past its memory.
  const size_t limit = GlobalSize(data) / sizeof(wchar_t);
  std::wstring result(text, wcsnlen(text, limit));
  GlobalUnlock(data);
  return result;
}

}  // namespace ui
