/*
 * Collects text in a movable global memory block and hands that block to the clipboard as Unicode
 * text. append grows the block by doubling and keeps it zero-terminated. publish gives the block
 * to the clipboard, after which the destructor no longer frees it.
 */
#include "dialogs/clipboard_text.h"

#include <cstring>
#include <stdexcept>

namespace dialogs {

ClipboardText::~ClipboardText() {
  if (memory_) GlobalFree(memory_);
}

void ClipboardText::append(std::wstring_view text) {
  if (used_ + text.size() > capacity_) {
    size_t wanted = capacity_ ? capacity_ : 4096;
    while (wanted < used_ + text.size()) wanted *= 2;
    // One extra character for the terminating zero.
    const SIZE_T bytes = (wanted + 1) * sizeof(wchar_t);
    // If this fails, memory_ keeps the old block, and the destructor still frees it.
    HGLOBAL grown = memory_ ? GlobalReAlloc(memory_, bytes, GMEM_MOVEABLE) : GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!grown) throw std::runtime_error("Not enough memory for the clipboard.");
    memory_ = grown;
    capacity_ = wanted;
  }
  auto* base = static_cast<wchar_t*>(GlobalLock(memory_));
  if (!base) throw std::runtime_error("Not enough memory for the clipboard.");
  std::memcpy(base + used_, text.data(), text.size() * sizeof(wchar_t));
  used_ += text.size();
  base[used_] = L'\0';
  GlobalUnlock(memory_);
}

void ClipboardText::publish(HWND owner) {
  // An empty text still gets a block holding only the terminator.
  if (!memory_) append(L"");
  // Another program may hold the clipboard, so it is tried three times, 200 ms apart.
  for (int attempt = 1;; ++attempt) {
    if (OpenClipboard(owner)) {
      // If either call fails, the block stays ours and a later attempt reuses it.
      const bool done = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory_);
      CloseClipboard();
      if (done) {
        memory_ = nullptr;  // the clipboard's now
        return;
      }
    }
    if (attempt == 3) throw std::runtime_error("Cannot open clipboard.");
    Sleep(200);
  }
}

void CopyToClipboard(HWND owner, std::wstring_view text) {
  ClipboardText clip;
  clip.append(text);
  clip.publish(owner);
}

}  // namespace dialogs
