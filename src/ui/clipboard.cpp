#include "ui/clipboard.h"

#include <cstring>
#include <stdexcept>

namespace ui {

namespace {

struct GlobalMemory {
  HGLOBAL memory = nullptr;
  ~GlobalMemory() {
    if (memory) GlobalFree(memory);
  }
};

struct OpenClipboardScope {
  bool open;
  explicit OpenClipboardScope(HWND owner) : open(OpenClipboard(owner) != FALSE) {}
  ~OpenClipboardScope() {
    if (open) CloseClipboard();
  }
};

bool tryCopy(const std::wstring& text, HWND owner) {
  GlobalMemory block;
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  block.memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!block.memory) return false;
  void* target = GlobalLock(block.memory);
  if (!target) return false;
  std::memcpy(target, text.c_str(), bytes);
  GlobalUnlock(block.memory);
  OpenClipboardScope clipboard(owner);
  if (!clipboard.open || !EmptyClipboard()) return false;
  if (!SetClipboardData(CF_UNICODETEXT, block.memory)) return false;
  block.memory = nullptr;  // the clipboard owns it now
  return true;
}

}  // namespace

void CopyToClipboard(const std::wstring& Text, HWND owner) {
  constexpr int kAttempts = 3;
  for (int attempt = 1;; ++attempt) {
    if (tryCopy(Text, owner)) return;
    if (attempt == kAttempts) throw std::runtime_error("Cannot open clipboard");
    Sleep(200);
  }
}

std::wstring clipboardText() {
  OpenClipboardScope clipboard(nullptr);
  if (!clipboard.open) return {};
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return {};
  const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
  if (!text) return {};
  const size_t limit = GlobalSize(data) / sizeof(wchar_t);
  std::wstring result(text, wcsnlen(text, limit));
  GlobalUnlock(data);
  return result;
}

}  // namespace ui
