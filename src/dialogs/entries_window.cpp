/*
 * Implements the shared entries window. CreateFor sizes a popup tool window to the viewer, wires
 * the virtual tree's callbacks and the popup menu, and only sets a root count, so row texts and
 * children come from the virtual EntryText, ChildCount and ChildText as rows are drawn or
 * expanded. Rows are positions: EntryAt maps a top-level row to an entry index through order_,
 * which stays empty until SortByColumn installs a permutation from SortedBy. ApplyOrder rebuilds
 * the rows after a sort and restores the expanded entries and the focus by entry index. ShowModal
 * runs its own message loop until Close sets closing_ or the window is destroyed, then re-enables
 * the owner and destroys the window.
 */
#include "dialogs/entries_window.h"

#include <windowsx.h>

#include <stdexcept>
#include <vector>

#include "ui/centre.h"
#include "ui/clipboard.h"
#include "ui/dpi.h"

namespace dialogs {

namespace {

// The client size before DPI scaling; CreateFor scales both values to the viewer's DPI and then
// lets AdjustWindowRectEx add the frame.
constexpr int kClientWidth = 829;
constexpr int kClientHeight = 635;
constexpr int kFontHeight = 11;  // Tahoma 8 pt

}  // namespace

// Destroys the window only if ShowModal has not already done so; a null handle() means it is gone.
EntriesWindow::~EntriesWindow() {
  if (handle()) DestroyWindow(handle());
}

// The specs are kept in columns_ so that SortByColumn can reject columns that are not sortable.
// Only column 0 is right-aligned, fixed and draggable, and a header is clickable exactly when its
// column is sortable.
void EntriesWindow::SetUpColumns(const std::vector<ColumnSpec>& columns, int fillColumn) {
  columns_ = columns;
  EntryVT.columns.clear();
  for (size_t i = 0; i < columns.size(); ++i) {
    ui::TreeColumn column;
    column.caption = columns[i].caption;
    column.width = columns[i].width;
    column.clickable = columns[i].sortable;
    column.draggable = i == 0;
    if (i == 0) {
      column.alignment = ui::Alignment::Right;
      column.fixed = true;
    }
    EntryVT.columns.push_back(column);
  }
  EntryVT.autoSizeColumn = fillColumn;
}

void EntriesWindow::CreateFor(HWND viewer) {
  // The owner is the viewer's root window, so the popup stays above it and ShowModal can disable
  // it; with no viewer there is no owner.
  HWND top = viewer ? GetAncestor(viewer, GA_ROOT) : nullptr;
  owner_ = top;
  // Its screen is the viewer's: laid out at that DPI from the start.
  const int dpi = ui::windowDpi(viewer);
  RECT bounds{0, 0, ui::scaled(kClientWidth, dpi), ui::scaled(kClientHeight, dpi)};
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_TOOLWINDOW;
  // Turns the scaled client rectangle into the window size for this style, so the tree gets the
  // whole scaled client area.
  AdjustWindowRectEx(&bounds, style, FALSE, exStyle);
  int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
  if (viewer) {
    // No larger than the viewer, centred over it.
    RECT outer{};
    GetWindowRect(viewer, &outer);
    // Each side is clamped separately: a viewer that is narrower but taller only narrows the
    // window.
    width = std::min<int>(width, outer.right - outer.left);
    height = std::min<int>(height, outer.bottom - outer.top);
    const POINT at = ui::centredPosition(viewer, {width, height});
    bounds.left = at.x;
    bounds.top = at.y;
  }
  bounds.right = bounds.left + width;
  bounds.bottom = bounds.top + height;

  CreateArgs args;
  args.className = L"ZentrovaEntries";
  args.title = L"CRL Entries";
  args.style = style;
  args.exStyle = exStyle;
  args.parent = top;
  args.bounds = bounds;
  // Win32 convention: a system colour index plus one stands for that colour's brush.
  args.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  create(args);

  EntryVT.fontName = TreeFontName;
  EntryVT.fontHeight = kFontHeight;
  EntryVT.headerFontName = TreeFontName;
  EntryVT.headerFontHeight = kFontHeight;
  EntryVT.defaultNodeHeight = 18;
  EntryVT.mainColumn = 1;
  EntryVT.options.showButtons = true;
  EntryVT.options.showRootButtons = true;
  EntryVT.options.toggleOnDblClick = true;
  EntryVT.options.rightClickSelect = true;
  EntryVT.options.extendedFocus = true;
  EntryVT.options.variableNodeHeight = false;
  EntryVT.options.headerClickSorts = false;
  EntryVT.options.showSortGlyphs = true;
  EntryVT.OnInitNode = [this](ui::VNode* parent, ui::VNode* node, ui::InitFlags& flags) {
    // Only top-level rows ask for children, so child rows are always leaves.
    if (!parent) flags.hasChildren = ChildCount(EntryAt(node)) > 0;
  };
  EntryVT.OnInitChildren = [this](ui::VNode* node) { return ChildCount(EntryAt(node)); };
  // The cells have no static part: the tree draws a static text after the
  // normal one, so answering that call too would show every text twice.
  EntryVT.OnGetText = [this](ui::VNode* node, int column, ui::TextType type, std::wstring& text) {
    if (type != ui::TextType::Normal) return;
    text = node->parent() ? ChildText(EntryAt(node->parent()), node->index(), column) : EntryText(EntryAt(node), column);
  };
  EntryVT.OnPaintText = [this](ui::VNode* node, int column, ui::TextType, ui::TextStyle& style) {
    // A child row's cells belong to its parent's entry, so IsHexCell always receives the entry of
    // the top-level row.
    const uint32_t entry = EntryAt(node->parent() ? node->parent() : node);
    if (IsHexCell(entry, node, column)) style.fontName = HexFontName;
  };
  // Sorting runs through Guarded, so an exception from SortedBy or EntryAt is shown in a message
  // box and the window stays open.
  EntryVT.OnHeaderClick = [this](int column, int) { Guarded([&] { SortByColumn(column); }); };
  EntryVT.OnExpandedChanged = [this](ui::VNode* node, bool expanded) {
    // Child rows are ignored. expanded_ holds entry indexes, so ApplyOrder can expand the same
    // entries again after their rows have moved.
    if (node->parent()) return;
    if (expanded)
      expanded_.insert(EntryAt(node));
    else
      expanded_.erase(EntryAt(node));
  };
  EntryVT.OnKeyDown = [this](WPARAM key, ui::ShiftState shift, bool& handled) { OnKey(key, shift, handled); };
  RECT client{};
  GetClientRect(handle(), &client);
  EntryVT.create(handle(), client);

  // Opening costs setting the row count: nothing is created per entry.
  order_.clear();
  EntryVT.setRootNodeCount(static_cast<uint32_t>(EntryCount()));

  // Copy is guarded because EntryAt can throw. Copy all as XML gets only its caption here; OnKey
  // calls its onClick only when one is set, and MenuItems decides which items appear and in what
  // order.
  mnCopy = {L"Copy", false, true, true, [this] { Guarded([this] { mnCopyClick(); }); }};
  mnCopyAllXML.caption = L"Copy all as XML";
  N1.separator = N2.separator = true;
  mnExpandAll = {L"Expand all", false, true, true, [this] { mnExpandAllClick(); }};
  mnCollapseAll = {L"Collapse all", false, true, true, [this] { mnCollapseAllClick(); }};
  mnClose = {L"Close", false, true, true, [this] { mnCloseClick(); }};
  MenuTree.items = MenuItems();
  // Each listed item gets a tab and its shortcut text, which Win32 menus show right-aligned.
  AppendKeyTexts();
  // With no entries every item except Close is greyed out, matching OnKey, which then ignores
  // every key except Esc.
  if (EntryCount() == 0)
    for (ui::MenuItem* item : MenuTree.items)
      if (item != &mnClose) item->enabled = false;
}

// Unsorted, the row index is the entry index, checked against EntryCount. Sorted, order_.at(row)
// throws out_of_range for a row past the end of the order.
uint32_t EntriesWindow::EntryAt(const ui::VNode* root) const {
  if (!order_.empty()) return order_.at(root->index());
  if (root->index() >= EntryCount()) throw std::out_of_range("no entry at this row");
  return root->index();
}

void EntriesWindow::AppendKeyTexts() {
  const std::pair<ui::MenuItem*, const wchar_t*> keys[] = {
      {&mnCopy, L"\tCtrl+C"},     {&mnCopyAllXML, L"\tCtrl+Alt+C"}, {&mnExpandAll, L"\tF4"},
      {&mnCollapseAll, L"\tF2"},  {&mnClose, L"\tEsc"}};
  for (const auto& [item, key] : keys) item->caption += key;
}

void EntriesWindow::ShowModal() {
  if (!handle()) return;
  // Remembers whether the owner was enabled, so an owner already disabled by another modal window
  // is not re-enabled at the end.
  const bool ownerEnabled = owner_ && IsWindowEnabled(owner_);
  if (ownerEnabled) EnableWindow(owner_, FALSE);
  ShowWindow(handle(), SW_SHOW);
  SetFocus(EntryVT.handle());
  MSG msg;
  // Ends when Close has set closing_, or when the window was destroyed from outside and handle()
  // became null.
  while (handle() && !closing_) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // A return of 0 means this loop took WM_QUIT from the queue.
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop that owns the thread
      break;
    }
    // A return of -1 is a GetMessageW error, and the loop stops.
    if (got < 0) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The owner first, so that the activation goes back to it.
  if (ownerEnabled && IsWindow(owner_)) EnableWindow(owner_, TRUE);
  if (handle()) DestroyWindow(handle());
}

void EntriesWindow::Close() {
  // Only the flag is set here; the loop checks it after its next message, and the posted WM_NULL
  // supplies one.
  closing_ = true;
  // Not hidden here: the owner is enabled first, so that the activation goes
  // back to it and not to another program. The modal loop may be waiting.
  if (handle()) PostMessageW(handle(), WM_NULL, 0, 0);
}

// Only std::exception is caught. Its what() text is widened and shown only while the window still
// exists.
void EntriesWindow::Guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    if (handle()) ui::showError(handle(), ui::widen(e.what()));
  }
}

// Example: when the rows are sorted ascending by column 2, a click on 2 gives descending, and a
// click on 3, or a third click on 2, gives ascending. Unknown or unsortable columns do nothing.
void EntriesWindow::SortByColumn(int column) {
  if (column < 0 || column >= static_cast<int>(columns_.size()) || !columns_[column].sortable) return;
  const bool descending =
      EntryVT.sortColumn == column && EntryVT.sortDirection == ui::SortDirection::Ascending;
  // The new order is applied before the sort column and direction are recorded; invalidate then
  // redraws the header glyphs.
  ApplyOrder(SortedBy(column, descending));
  EntryVT.sortColumn = column;
  EntryVT.sortDirection = descending ? ui::SortDirection::Descending : ui::SortDirection::Ascending;
  EntryVT.invalidate();
}

void EntriesWindow::ApplyOrder(EntryOrder order) {
  // The rows are positions: they are made again for the new order. The
  // entries that were expanded are expanded at their new places, and the
  // focused row (an entry or one of its children) stays focused, selected and
  // in view, so that what the keys and Copy act on stays where it was.
  struct FocusedRow {
    uint32_t entry;
    std::optional<uint32_t> child;
  };
  // The focus is saved as an entry index plus a child position, because row positions change with
  // the order.
  std::optional<FocusedRow> focused;
  if (const ui::VNode* node = EntryVT.focusedNode()) {
    const ui::VNode* root = node->parent() ? node->parent() : node;
    focused = FocusedRow{EntryAt(root), node->parent() ? std::optional<uint32_t>(node->index()) : std::nullopt};
  }
  const int column = EntryVT.focusedColumn();
  // Copied out before order_ changes, because the set holds entries and not rows.
  const std::vector<uint32_t> expanded(expanded_.begin(), expanded_.end());
  expanded_.clear();
  order_ = std::move(order);
  EntryVT.setRootNodeCount(static_cast<uint32_t>(EntryCount()));
  if (expanded.empty() && !focused) return;
  std::vector<uint32_t> position(EntryCount());
  // position is the inverse permutation, from entry to row. Example: order_ {2, 0, 1} shows entry
  // 2 in row 0, so position[2]=0, position[0]=1 and position[1]=2; with no order it is the
  // identity.
  for (uint32_t i = 0; i < position.size(); ++i) position.at(order_.empty() ? i : order_.at(i)) = i;
  for (uint32_t entry : expanded) EntryVT.expand(EntryVT.rootAt(position[entry]));
  // A saved entry index past the end of the list returns without focusing anything.
  if (!focused || focused->entry >= position.size()) return;
  ui::VNode* node = EntryVT.rootAt(position[focused->entry]);
  if (focused->child) {
    // Its parent was expanded, so it is again.
    ui::VNode* child = EntryVT.getFirstChild(node);
    // Walks to the same child index; if the entry now has fewer children, the parent row keeps the
    // focus.
    for (uint32_t i = 0; child && i < *focused->child; ++i) child = EntryVT.getNextSibling(child);
    if (child) node = child;
  }
  // The column is restored too, so Copy still copies the same cell.
  EntryVT.setFocus(node, column);
  EntryVT.setSelected(node, true);
  EntryVT.scrollIntoView(node);
}

void EntriesWindow::mnCopyClick() {
  // Copies the focused cell's text as the tree reports it; nothing is copied when there is no
  // focused row or column.
  ui::VNode* node = EntryVT.focusedNode();
  const int column = EntryVT.focusedColumn();
  if (!node || column < 0) return;
  ui::CopyToClipboard(EntryVT.text(node, column), handle());
}

void EntriesWindow::OnKey(WPARAM key, ui::ShiftState shift, bool& handled) {
  if (key == VK_ESCAPE) {
    handled = true;
    Close();
    return;
  }
  // After Esc, an empty list ignores every key and leaves handled false.
  if (EntryCount() == 0) return;
  const bool plain = !shift.ctrl && !shift.alt && !shift.shift;
  const bool ctrlOnly = shift.ctrl && !shift.alt && !shift.shift;
  // Set first; only the fallback branch replaces it with ExtraKey's answer.
  handled = true;
  if (key == 'C' && ctrlOnly) {
    Guarded([this] { mnCopyClick(); });
  } else if (key == 'C' && shift.ctrl && shift.alt && !shift.shift) {
    // Ctrl+Alt+C runs whatever action the Copy all as XML item carries, or nothing.
    if (mnCopyAllXML.onClick) mnCopyAllXML.onClick();
  } else if (key == VK_F2 && plain) {
    mnCollapseAllClick();
  } else if (key == VK_F4 && plain) {
    mnExpandAllClick();
  } else {
    handled = ExtraKey(key, shift);
  }
}

LRESULT EntriesWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The close box only asks to close; ShowModal destroys the window once its loop ends.
    case WM_CLOSE:
      Close();
      return 0;
    case WM_SIZE: {
      RECT client{};
      GetClientRect(handle(), &client);
      // WM_SIZE can arrive during create, before the tree exists.
      if (EntryVT.handle()) EntryVT.setBounds(client);
      return 0;
    }
    case ui::kDpiChangedMessage: {
      // The system's size for the new DPI; the tree follows by itself.
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SETFOCUS:
      if (EntryVT.handle()) SetFocus(EntryVT.handle());
      return 0;
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) == EntryVT.handle()) {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // -1,-1 means the menu was requested from the keyboard, so it opens at the mouse pointer
        // instead.
        if (at.x == -1 && at.y == -1) GetCursorPos(&at);
        MenuTree.popup(handle(), at);
        return 0;
      }
      // A context menu from any other window goes to the default handling.
      break;
    default:
      break;
  }
  return ui::Window::handleMessage(message, wParam, lParam);
}

}  // namespace dialogs
