#pragma once
// A top-level window to host a control in tests, and the helpers that drive it.

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/virtual_tree.h"

namespace ui::testing {

class TestWindow {
 public:
  TestWindow(int width = 800, int height = 600) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZentrovaTreeTestHost";
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(0, wc.lpszClassName, L"test", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, width,
                            height, nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~TestWindow() { DestroyWindow(hwnd_); }
  TestWindow(const TestWindow&) = delete;
  TestWindow& operator=(const TestWindow&) = delete;
  HWND handle() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

inline void pumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A bitmap to paint a tree into and read pixels back from.
class Canvas {
 public:
  Canvas(int width, int height) : dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  HDC dc() const { return dc_; }
  COLORREF pixel(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// A text the tree put out, and where: the reference point of the text-output
// call (its top left with the default text alignment).
struct DrawnText {
  std::wstring text;
  POINT at{};
};

// Appends the text of a text-output record to the vector at out.
inline int CALLBACK collectDrawnText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM out) {
  if (record->iType != EMR_EXTTEXTOUTW) return 1;
  const auto* call = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
  if (call->emrtext.nChars == 0) return 1;
  const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) + call->emrtext.offString);
  reinterpret_cast<std::vector<DrawnText>*>(out)->push_back(
      {std::wstring(chars, call->emrtext.nChars), POINT{call->emrtext.ptlReference.x, call->emrtext.ptlReference.y}});
  return 1;
}

// Every text the tree's paint puts out, in order, read back from the
// text-output records of an enhanced metafile it paints into: what a screen
// would show, whichever GDI call drew it. Fills (text-output calls without
// characters) are left out.
inline std::vector<DrawnText> drawnTexts(VirtualTree& tree) {
  struct CloseRecorder {
    void operator()(HDC dc) const { DeleteEnhMetaFile(CloseEnhMetaFile(dc)); }
  };
  struct DeleteRecording {
    void operator()(HENHMETAFILE recording) const { DeleteEnhMetaFile(recording); }
  };
  std::unique_ptr<HDC__, CloseRecorder> recorder(CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr));
  if (!recorder) return {};
  tree.paintTo(recorder.get());
  const std::unique_ptr<HENHMETAFILE__, DeleteRecording> recording(CloseEnhMetaFile(recorder.release()));
  std::vector<DrawnText> texts;
  EnumEnhMetaFile(nullptr, recording.get(), collectDrawnText, &texts, nullptr);
  return texts;
}

// The texts drawn from inside the rectangle, line by line, left to right.
inline std::vector<std::wstring> textsIn(const std::vector<DrawnText>& drawn, const RECT& area) {
  std::vector<const DrawnText*> inside;
  for (const DrawnText& text : drawn)
    if (PtInRect(&area, text.at)) inside.push_back(&text);
  std::stable_sort(inside.begin(), inside.end(), [](const DrawnText* a, const DrawnText* b) {
    return a->at.y != b->at.y ? a->at.y < b->at.y : a->at.x < b->at.x;
  });
  std::vector<std::wstring> texts;
  for (const DrawnText* text : inside) texts.push_back(text->text);
  return texts;
}

// Whether a drawn text shows the text: the whole text, or its start cut off
// with an ellipsis where the cell is too narrow.
inline bool isShownAs(std::wstring_view text, std::wstring_view drawn) {
  constexpr std::wstring_view ellipsis = L"...";
  if (drawn == text) return true;
  if (drawn.size() < ellipsis.size() || drawn.substr(drawn.size() - ellipsis.size()) != ellipsis) return false;
  const std::wstring_view start = drawn.substr(0, drawn.size() - ellipsis.size());
  return text.substr(0, start.size()) == start;
}

// The cells in view whose drawn texts are not their own texts each drawn
// once, as "row R column C: drawn [..] texts [..]"; empty when every cell is
// right. A cell's texts are its normal text and, for a tree whose rows have
// static texts of their own (withStaticTexts), the static one after it.
inline std::vector<std::wstring> cellsNotDrawnOnce(VirtualTree& tree, bool withStaticTexts = false) {
  const std::vector<DrawnText> drawn = drawnTexts(tree);
  const RECT view = tree.clientArea();
  auto list = [](const std::vector<std::wstring>& texts) {
    std::wstring joined;
    for (const std::wstring& text : texts) joined += L"[" + text + L"]";
    return joined;
  };
  VNode* first = tree.nodeAt(POINT{view.left + 1, view.top});
  if (!first) return {L"no row in view"};
  std::vector<std::wstring> wrong;
  for (VNode* node = first; node; node = tree.getNextVisible(node)) {
    for (int column = 0; column < static_cast<int>(tree.columns.size()); ++column) {
      const RECT cell = tree.displayRect(node, column);
      if (cell.top >= view.bottom) return wrong;
      if (cell.left >= view.right) continue;
      std::vector<std::wstring> expected;
      for (TextType type : {TextType::Normal, TextType::Static}) {
        if (type == TextType::Static && !(withStaticTexts && tree.options.showStaticText)) continue;
        std::wstring text = tree.text(node, column, type);
        if (!text.empty()) expected.push_back(std::move(text));
      }
      const std::vector<std::wstring> texts = textsIn(drawn, cell);
      bool same = texts.size() == expected.size();
      for (size_t i = 0; same && i < texts.size(); ++i) same = isShownAs(expected[i], texts[i]);
      if (!same)
        wrong.push_back(L"row " + std::to_wstring(tree.absoluteIndex(node)) + L" column " + std::to_wstring(column) +
                        L": drawn " + list(texts) + L" texts " + list(expected));
    }
  }
  return wrong;
}

inline void sendKey(HWND hwnd, WPARAM key) {
  SendMessageW(hwnd, WM_KEYDOWN, key, 1);
  SendMessageW(hwnd, WM_KEYUP, key, 0xC0000001);
}

inline LPARAM point(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace ui::testing
