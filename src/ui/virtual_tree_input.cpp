// The tree's messages: scrolling, the mouse, the keyboard, the hint and the
// editors' release.

#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>

#include <algorithm>

#include "ui/text_layout.h"
#include "ui/tree_header.h"
#include "ui/virtual_tree.h"

namespace ui {

namespace {

// Private message that retireEditor posts to this window; dispatch answers it by clearing
// retiredLinks_.
constexpr UINT kReleaseEditors = WM_APP + 0x71;
// dispatch adds this to WM_CTLCOLOREDIT or WM_CTLCOLORSTATIC and sends the result to the child,
// which lets the editor supply its own brush.
constexpr UINT kReflectBase = 0x2000;  // the usual offset for reflected notifications

}  // namespace

// ---- Scrolling -------------------------------------------------------------

void VirtualTree::onVScroll(int code) {
  // One line step is one default row height scaled to the DPI.
  const int line = scaled(defaultNodeHeight);
  // A page keeps one row from the previous view in sight, but is never less than one line: with a
  // 100 px view and 20 px lines a page is 80; with a 15 px view it is 20.
  const int page = std::max<int>(static_cast<int>(viewHeight()) - line, line);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  // The scroll info is read only for nTrackPos, which the thumb cases need.
  GetScrollInfo(handle(), SB_VERT, &info);
  const int64_t offset = layout_.offset();
  switch (code) {
    case SB_LINEUP: setScrollTop(offset - line); break;
    case SB_LINEDOWN: setScrollTop(offset + line); break;
    case SB_PAGEUP: setScrollTop(offset - page); break;
    case SB_PAGEDOWN: setScrollTop(offset + page); break;
    case SB_TOP: setScrollTop(0); break;
    // A value past any real height stands for "as far down as possible".
    case SB_BOTTOM: setScrollTop(INT64_MAX / 2); break;
    case SB_THUMBTRACK:
    // Both dragging and releasing the thumb move to the position GetScrollInfo reports for the
    // thumb.
    case SB_THUMBPOSITION: setScrollTop(info.nTrackPos); break;
    default: break;
  }
}

void VirtualTree::onHScroll(int code) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(handle(), SB_HORZ, &info);
  switch (code) {
    // A horizontal line step is a fixed 16 px scaled to the DPI, whatever the row height.
    case SB_LINELEFT: setScrollLeft(offsetX_ - scaled(16)); break;
    case SB_LINERIGHT: setScrollLeft(offsetX_ + scaled(16)); break;
    // Horizontal page steps use the scroll bar's own page size.
    case SB_PAGELEFT: setScrollLeft(offsetX_ - static_cast<int>(info.nPage)); break;
    case SB_PAGERIGHT: setScrollLeft(offsetX_ + static_cast<int>(info.nPage)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: setScrollLeft(info.nTrackPos); break;
    default: break;
  }
}

void VirtualTree::onMouseWheel(int delta) {
  // Three lines is the fallback if SystemParametersInfoW leaves the value unset.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  // With page-wise wheel scrolling each notch moves one whole view height, up for a positive delta
  // and down for a negative one.
  if (lines == WHEEL_PAGESCROLL) {
    setScrollTop(layout_.offset() - (delta > 0 ? 1 : -1) * viewHeight());
    return;
  }
  // Multiplying before dividing keeps partial deltas from fine wheels: delta 120, 3 lines and 18
  // px rows move up 54 px, while delta 40 still moves 18 px.
  setScrollTop(layout_.offset() -
               static_cast<int64_t>(delta) * static_cast<int>(lines) * scaled(defaultNodeHeight) / WHEEL_DELTA);
}

void VirtualTree::onSize() {
  // Columns are laid out again first, then the scroll bars and the open editor's bounds are
  // updated, and the whole window is repainted.
  layoutColumns();
  updateScrollBars();
  updateEditBounds();
  invalidate();
}

// ---- Mouse -------------------------------------------------------------

void VirtualTree::onMouseDown(POINT pt, int button, bool doubleClick) {
  // Any click takes the keyboard focus, unless the tree already has it or it sits in an open
  // editor that is a child of the tree.
  if (handle() && GetFocus() != handle() && !(editLink_ && IsChild(handle(), GetFocus()))) SetFocus(handle());
  // Clicks in the header band go only to the header, and only a plain left click reaches it;
  // nothing below runs for them.
  if (pt.y < headerHeight()) {
    if (button == 0 && !doubleClick) header_->mouseDown(pt);
    return;
  }
  int column = -1;
  VNode* node = nodeAt(pt, &column);
  if (!node) return;
  // A left click in the main column, within one indent step left of where the content starts,
  // toggles the node instead of selecting it.
  if (button == 0 && options.showButtons && node->hasChildren() && column == mainColumn) {
    const CellBox box = cellBox(node, mainColumn);
    if (box.steps > 0 && pt.x >= box.contentLeft - scaled(indent) && pt.x < box.contentLeft) {
      toggle(node);
      return;
    }
  }
  // When the click is outside any column, or lands on an unfocusable column, or extendedFocus is
  // off, the focused column stays as it is.
  if (column < 0 || !columns[column].focusable || !options.extendedFocus) column = focusedColumn_;
  // Without rightClickSelect a right click only takes the focus.
  if (button == 1 && !options.rightClickSelect) return;
  // Clicking another node or column replaces the selection; clicking the focused cell again only
  // reselects it and leaves any other selected nodes alone.
  if (node != focused_ || column != focusedColumn_) {
    clearSelection();
    setSelected(node, true);
    setFocus(node, column);
  } else if (!node->isSelected()) {
    setSelected(node, true);
  }
  // A double click runs the callback first, then toggles the node, then opens the editor.
  if (button == 0 && doubleClick) {
    if (OnNodeDblClick) OnNodeDblClick(node, column);
    if (options.toggleOnDblClick && node->hasChildren()) toggle(node);
    if (options.editable && options.editOnDblClick) editNode(node, column);
  }
}

void VirtualTree::onMouseMove(POINT pt, WPARAM buttons) {
  // When the header reports that it handled the move, the hint is left unchanged; no hint is
  // updated while the left button is held.
  if (header_->mouseMove(pt, buttons)) return;
  if (options.showHints && !(buttons & MK_LBUTTON)) updateHint(pt);
}

void VirtualTree::onMouseUp(POINT pt) { header_->mouseUp(pt); }

// The hint shows a cell's full text only when single-line text is wider than the cell's text area,
// measured in the font the painter would use after OnPaintText has adjusted the style.
void VirtualTree::updateHint(POINT pt) {
  int column = -1;
  VNode* node = nodeAt(pt, &column);
  std::wstring hint;
  if (node && column >= 0 && !node->isMultiline()) {
    const std::wstring cellText = text(node, column);
    TextStyle style = defaultStyle(node, column, TextType::Normal);
    if (OnPaintText) OnPaintText(node, column, TextType::Normal, style);
    // Cut off exactly when the painted text is: the same text area.
    const int available = cellBox(node, column).text.width();
    SelectedObject font(measureDC_.get(), this->font(style.fontName, style.fontHeight, style.bold));
    if (textWidth(measureDC_.get(), cellText) > available) hint = cellText;
  }
  // An unchanged hint returns early, so ordinary mouse moves within one cell cost no tooltip
  // messages.
  if (hint == hintText_) return;
  hintText_ = hint;
  if (!hint_) {
    // The static local makes common-control initialisation run once per process.
    static const bool initialised = [] {
      INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
      return InitCommonControlsEx(&icc);
    }();
    (void)initialised;
    hint_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0,
                            0, 0, handle(), nullptr, moduleInstance(), nullptr);
    if (!hint_) return;
  }
  // One tool covers the whole tree; its text is the cut-off cell under the mouse.
  TTTOOLINFOW info{};
  info.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every version of the control
  // TTF_IDISHWND makes the tool the tree's whole window, and TTF_SUBCLASS lets the tooltip watch
  // the tree's mouse messages itself.
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = handle();
  info.uId = reinterpret_cast<UINT_PTR>(handle());
  info.lpszText = hintText_.empty() ? const_cast<LPWSTR>(L"") : hintText_.data();
  // The tool is removed and added again so that the new text takes effect; with empty text it
  // stays removed and the tooltip is deactivated.
  SendMessageW(hint_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  if (!hintText_.empty()) SendMessageW(hint_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  SendMessageW(hint_, TTM_ACTIVATE, !hintText_.empty(), 0);
}

// ---- Keyboard --------------------------------------------------------------

void VirtualTree::onKeyDown(WPARAM key) {
  bool handled = false;
  // A handler that sets handled stops all of the built-in key handling below.
  if (OnKeyDown) OnKeyDown(key, ShiftState::current(), handled);
  if (handled) return;
  const size_t rows = layout_.rowCount();
  // In an empty tree no key does anything, including F2.
  if (rows == 0) return;
  VNode* node = focused_;
  const int64_t view = viewHeight();
  // Walks columnOrder from the focused column's position in the given direction (-1 left, +1
  // right) and returns the first focusable column, or -1 at the edge.
  auto focusableColumn = [&](int step) -> int {
    auto it = std::find(columnOrder.begin(), columnOrder.end(), focusedColumn_);
    int position = static_cast<int>(it - columnOrder.begin());
    for (position += step; position >= 0 && position < static_cast<int>(columnOrder.size()); position += step)
      if (columns[columnOrder[position]].focusable) return columnOrder[position];
    return -1;
  };
  switch (key) {
    case VK_UP:
      // With no focused node, Up and Down both go to the first visible node.
      moveFocus(node ? getPreviousVisible(node) : getFirstVisible());
      break;
    case VK_DOWN:
      moveFocus(node ? getNextVisible(node) : getFirstVisible());
      break;
    case VK_HOME:
      moveFocus(getFirstVisible());
      break;
    case VK_END:
      moveFocus(getLastVisible());
      break;
    case VK_PRIOR:
    // Page keys walk whole rows while their summed heights still fit in the view: with a 100 px
    // view and 30 px rows the walk adds 30, 60, 90 and stops before 120, so focus moves three
    // rows.
    case VK_NEXT: {
      if (!node) {
        moveFocus(getFirstVisible());
        break;
      }
      size_t row = layout_.rowOf(node);
      int64_t walked = 0;
      if (key == VK_NEXT) {
        while (row + 1 < layout_.rowCount() && walked + layout_.measure(row + 1) <= view)
          walked += layout_.measure(++row);
      } else {
        while (row > 0 && walked + layout_.measure(row - 1) <= view) walked += layout_.measure(--row);
      }
      moveFocus(layout_.nodeAtRow(row));
      break;
    }
    case VK_LEFT: {
      // With extendedFocus, Left first moves to the previous focusable column; only when none is
      // left does it collapse an expanded node or move to the parent.
      const int column = options.extendedFocus ? focusableColumn(-1) : -1;
      if (column >= 0) {
        setFocusedColumn(column);
        if (focused_) scrollIntoView(focused_);
      } else if (node && node->isExpanded()) {
        collapse(node);
      } else if (node && node->parent()) {
        moveFocus(node->parent());
      }
      break;
    }
    case VK_RIGHT: {
      // Right mirrors Left but never moves into the children; it only expands a collapsed node
      // that has children.
      const int column = options.extendedFocus ? focusableColumn(1) : -1;
      if (column >= 0) {
        setFocusedColumn(column);
      } else if (node && node->hasChildren() && !node->isExpanded()) {
        expand(node);
      }
      break;
    }
    case VK_ADD:
      if (node) expand(node);
      break;
    case VK_SUBTRACT:
      if (node) collapse(node);
      break;
    case VK_MULTIPLY:
      if (node) fullExpand(node);
      break;
    case VK_F2:
      // F2 edits the focused node in the focused column.
      if (node && options.editable) editNode(node, focusedColumn_);
      break;
    default:
      break;
  }
}

// ---- Messages --------------------------------------------------------------

LRESULT VirtualTree::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // A failing handler is this tree's to swallow: the message gets the default
  // answer, and nothing is reported over the host.
  try {
    return dispatch(message, wParam, lParam);
  } catch (...) {
    return DefWindowProcW(handle(), message, wParam, lParam);
  }
}

LRESULT VirtualTree::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  // pt is decoded for every message but is meaningful only for the client-area mouse messages
  // below.
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT:
      onPaint();
      return 0;
    case WM_ERASEBKGND:
      // Reporting the background as erased avoids a flash, since painting fills the whole client
      // area in a memory canvas.
      return 1;
    case WM_SIZE:
      onSize();
      return 0;
    case kDpiChangedAfterParentMessage:
      setDpi(windowDpi(handle()));
      return 0;
    case WM_VSCROLL:
      onVScroll(LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      onHScroll(LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      onMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      return 0;
    case WM_KEYDOWN:
      onKeyDown(wParam);
      return 0;
    case WM_GETDLGCODE:
      // Inside a dialog, arrow keys and characters go to the tree instead of being taken for
      // dialog navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
      onMouseDown(pt, 0, false);
      return 0;
    case WM_LBUTTONDBLCLK:
      onMouseDown(pt, 0, true);
      // The plain double-click callback fires only below the header, after onMouseDown has handled
      // the click.
      if (OnDblClick && pt.y >= headerHeight()) OnDblClick();
      return 0;
    case WM_RBUTTONDOWN:
      onMouseDown(pt, 1, false);
      return 0;
    case WM_MOUSEMOVE:
      onMouseMove(pt, wParam);
      return 0;
    case WM_LBUTTONUP:
      onMouseUp(pt);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the mouse capture cancels whatever the header was doing with the mouse.
      header_->cancel();
      return 0;
    case WM_SETCURSOR:
      // Over header spots that ask for it the sizing cursor is shown; everywhere else default
      // processing sets the cursor.
      if (LOWORD(lParam) == HTCLIENT) {
        POINT cursor;
        GetCursorPos(&cursor);
        ScreenToClient(handle(), &cursor);
        if (header_->showsSizeCursor(cursor)) {
          SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
          return TRUE;
        }
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Selection colours depend on whether the tree has the keyboard focus, so gaining or losing
      // it repaints everything.
      invalidate();
      return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      // Editors colour themselves: hand the question back to the child.
      if (LRESULT brush = SendMessageW(reinterpret_cast<HWND>(lParam), message + kReflectBase, wParam, lParam))
        return brush;
      break;
    case kReleaseEditors:
      // Clearing the retired links releases the editors that retireEditor deferred.
      retiredLinks_.clear();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(handle(), message, wParam, lParam);
}

void VirtualTree::retireEditor() {
  // An editor may end itself from inside its own window procedure: it is
  // released once that call has returned.
  if (handle())
    PostMessageW(handle(), kReleaseEditors, 0, 0);
  else
    retiredLinks_.clear();
}

}  // namespace ui
