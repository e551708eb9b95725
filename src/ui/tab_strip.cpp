#include "ui/tab_strip.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "ui/dpi.h"
#include "ui/window.h"

namespace ui {

TabStrip::~TabStrip() {
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void TabStrip::create(HWND parent, int id) {
  static const bool initialised = [] {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
    return InitCommonControlsEx(&icc);
  }();
  (void)initialised;
  hwnd_ = CreateWindowExW(0, WC_TABCONTROLW, L"",
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_BUTTONS | TCS_FLATBUTTONS | TCS_RAGGEDRIGHT |
                              TCS_FOCUSNEVER,
                          0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), moduleInstance(),
                          nullptr);
  if (!hwnd_) throw std::runtime_error("cannot create the tab control");
}

void TabStrip::setFont(HFONT font) { SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

void TabStrip::setDpi(int dpi) {
  // The control's default padding: 6 pixels either side, 3 above and below.
  TabCtrl_SetPadding(hwnd_, scaled(6, dpi), scaled(3, dpi));
}

void TabStrip::clear() {
  heldBack_.clear();
  nextHeldBack_ = 0;
  TabCtrl_DeleteAllItems(hwnd_);
}

int TabStrip::addTab(const std::wstring& caption) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  std::wstring text = caption;
  item.pszText = text.data();
  return static_cast<int>(SendMessageW(hwnd_, TCM_INSERTITEMW, static_cast<WPARAM>(count()),
                                       reinterpret_cast<LPARAM>(&item)));
}

void TabStrip::addTabs(std::vector<std::wstring> captions) {
  completeTabs();
  heldBack_ = std::move(captions);
  nextHeldBack_ = 0;
  // Enough tabs to fill the visible row, found in growing batches (a row
  // seldom holds more than a dozen captions of certificates).
  for (size_t batch = 16; hasHeldBackTabs() && !rowOverflows(); batch *= 2) insertHeldBack(batch);
}

void TabStrip::completeTabs() {
  if (hasHeldBackTabs()) insertHeldBack(heldBack_.size());
}

void TabStrip::insertHeldBack(size_t count) {
  count = std::min(count, heldBack_.size() - nextHeldBack_);
  // Each insertion measures every caption and moves the scroll arrows: n tabs
  // would cost n * n measurements. Fixed-width multi-line tabs need neither,
  // so the tabs go in with those styles, and the real style is laid out once.
  constexpr LONG_PTR kBulkStyles = TCS_FIXEDWIDTH | TCS_MULTILINE;
  const LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  const bool restyle = count > 1 && (style & kBulkStyles) != kBulkStyles;
  if (restyle) SetWindowLongPtrW(hwnd_, GWL_STYLE, style | kBulkStyles);
  for (size_t i = 0; i < count; ++i) addTab(heldBack_[nextHeldBack_++]);
  if (restyle) {
    SetWindowLongPtrW(hwnd_, GWL_STYLE, style);
    SendMessageW(hwnd_, WM_SIZE, 0, 0);  // lays the tabs out in the real style
  }
  if (!hasHeldBackTabs()) {
    heldBack_.clear();
    nextHeldBack_ = 0;
  }
}

bool TabStrip::rowOverflows() const {
  const int tabs = count();
  if (tabs == 0) return false;
  RECT last{}, client{};
  GetClientRect(hwnd_, &client);
  // Some controls answer a tab wholly outside the row with a failure.
  return !TabCtrl_GetItemRect(hwnd_, tabs - 1, &last) || last.right > client.right;
}

int TabStrip::count() const { return TabCtrl_GetItemCount(hwnd_); }
int TabStrip::selected() const { return TabCtrl_GetCurSel(hwnd_); }
void TabStrip::select(int index) {
  if (index >= count()) completeTabs();
  TabCtrl_SetCurSel(hwnd_, index);
}

std::wstring TabStrip::caption(int index) const {
  std::vector<wchar_t> buffer(1024);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = buffer.data();
  item.cchTextMax = static_cast<int>(buffer.size());
  if (!SendMessageW(hwnd_, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return {};
  return item.pszText;
}

RECT TabStrip::displayRect() const {
  RECT rect{};
  GetClientRect(hwnd_, &rect);
  TabCtrl_AdjustRect(hwnd_, FALSE, &rect);
  return rect;
}

void TabStrip::setOwnerDraw(bool ownerDraw) {
  LONG_PTR style = GetWindowLongPtrW(hwnd_, GWL_STYLE);
  style = ownerDraw ? (style | TCS_OWNERDRAWFIXED) : (style & ~static_cast<LONG_PTR>(TCS_OWNERDRAWFIXED));
  SetWindowLongPtrW(hwnd_, GWL_STYLE, style);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

bool TabStrip::ownerDraw() const { return (GetWindowLongPtrW(hwnd_, GWL_STYLE) & TCS_OWNERDRAWFIXED) != 0; }

void TabStrip::scrollTabs(int delta) {
  if (delta == 0) return;
  completeTabs();
  // A single-line row that does not fit has an up-down child: move it and tell
  // the tab control, as a click on its arrows would.
  HWND upDown = FindWindowExW(hwnd_, nullptr, UPDOWN_CLASSW, nullptr);
  if (!upDown) return;
  int low = 0, high = 0;
  SendMessageW(upDown, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  BOOL failed = FALSE;
  int position = static_cast<int>(SendMessageW(upDown, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
  const int next = std::max(low, std::min(high, position + delta));
  if (next == position) return;
  SendMessageW(upDown, UDM_SETPOS32, 0, next);
  SendMessageW(hwnd_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, next), reinterpret_cast<LPARAM>(upDown));
}

}  // namespace ui
