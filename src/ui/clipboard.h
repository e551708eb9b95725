#pragma once
// Unicode text onto the clipboard, with the retries a busy clipboard needs.

#include <windows.h>

#include <string>
#include <string_view>

namespace ui {

// Unicode text for the clipboard, written straight into the clipboard's own
// memory piece by piece: an export of a million entries is never held twice.
class ClipboardText {
 public:
  ClipboardText() = default;
  ~ClipboardText();
  ClipboardText(const ClipboardText&) = delete;
  ClipboardText& operator=(const ClipboardText&) = delete;

  // Makes room for at least this many characters at once: a text of a
  // hundred megabytes grown piece by piece is copied over and over. Room not
  // used is given back when the text is published.
  void reserve(size_t characters);
  void append(std::wstring_view text);
  size_t size() const { return used_; }
  // Puts the text on the clipboard: up to three attempts 200 ms apart
  // (another program may hold the clipboard open); throws when the third
  // fails. The memory then belongs to the clipboard.
  void publish(HWND owner);

 private:
  HGLOBAL memory_ = nullptr;
  size_t capacity_ = 0;  // characters, without the terminating zero
  size_t used_ = 0;
};

// Puts text on the clipboard as Unicode text, retrying as publish does;
// throws when it cannot.
void CopyToClipboard(const std::wstring& Text, HWND owner = nullptr);

// The clipboard's Unicode text; empty when it has none.
std::wstring clipboardText();

}  // namespace ui
