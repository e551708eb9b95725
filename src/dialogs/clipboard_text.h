#pragma once
// Unicode text for the clipboard, written straight into the clipboard's own
// memory piece by piece: an export of a million entries is never held twice.

#include <windows.h>

#include <string>
#include <string_view>

namespace dialogs {

class ClipboardText {
 public:
  ClipboardText() = default;
  ~ClipboardText();
  ClipboardText(const ClipboardText&) = delete;
  ClipboardText& operator=(const ClipboardText&) = delete;

  void append(std::wstring_view text);
  size_t size() const { return used_; }
  // Puts the text on the clipboard (three attempts 200 ms apart); throws when
  // the last attempt fails. The memory then belongs to the clipboard.
  void publish(HWND owner);

 private:
  HGLOBAL memory_ = nullptr;
  size_t capacity_ = 0;  // characters, without the terminating zero
  size_t used_ = 0;
};

// Puts the text on the clipboard; throws when it cannot.
void CopyToClipboard(HWND owner, std::wstring_view text);

}  // namespace dialogs
