/*
 * Implements the certificate list. Each row is fetched from TListSource::Row when the virtual tree
 * first initialises it and is stored as the node's TListRec, so texts, colours and sorting read
 * that copy. The window only calls back through the source: Row for data, Colorize for colouring,
 * and CurrentCertTab and ChooseTab to keep the list and the viewer's tabs in step. FocusFinding
 * stops FindFocus, which moves the focus on the viewer's behalf, from driving ChooseTab back.
 */
#include "dialogs/list.h"

#include <algorithm>

namespace dialogs {

namespace {

// COLORREF is laid out as 0x00BBGGRR, so kBlue is pure blue and kMaroon is dark red.
constexpr COLORREF kBlue = 0xFF0000, kAqua = 0xFFFF00, kMaroon = 0x000080, kLightPink = 0xFFDDFF;

// Only A to Z are folded; every other character keeps its code.
wchar_t asciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + 32) : c; }

}  // namespace

// Example: "abc" and "ABD" match on a and b, then c < d gives -1. "ab" against "Abc" ties over two
// characters, so the shorter text sorts first, giving -1.
int CompareListTexts(const std::wstring& a, const std::wstring& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const wchar_t x = asciiLower(a[i]), y = asciiLower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void TListForm::create(HWND viewer, const std::wstring& fileName, TListSource source, const std::wstring& fontName,
                       const Placement& placement) {
  source_ = std::move(source);
  createFrame(viewer, {.className = L"ZentrovaListForm", .caption = L"Certificate list - [" + fileName + L"]",
                       .client = {850, 761}, .sizable = true, .toolWindow = true});

  ListVT.columns = {{L"N", 40, ui::Alignment::Right, ui::Alignment::Right},
                    {L"Issuer", 400},
                    {L"Subject", 406}};
  ListVT.autoSizeColumn = 2;
  ListVT.textMargin = 2;
  ListVT.fontName = fontName;
  ListVT.fontHeight = 11;
  ListVT.headerFontHeight = 11;
  ListVT.options.fullRowSelect = true;
  ListVT.options.headerClickSorts = true;
  ListVT.options.showHints = true;
  ListVT.options.variableNodeHeight = false;
  ListVT.options.editable = false;
  ListVT.OnInitNode = [this](ui::VNode*, ui::VNode* node, ui::InitFlags&) {
    // Without a Row callback, the row gets an empty record, shown with number 0 and blank names.
    node->data() = source_.Row ? source_.Row(node->index()) : TListRec{};
  };
  ListVT.OnGetText = [this](ui::VNode* node, int column, ui::TextType type, std::wstring& text) {
    const TListRec* r = rec(node);
    if (!r || type != ui::TextType::Normal) return;
    // Column 0 shows CertIndex, column 1 shows Issuer, and any other column shows Subject.
    text = column == 0 ? std::to_wstring(r->CertIndex) : (column == 1 ? r->Issuer : r->Subject);
  };
  ListVT.OnPaintText = [this](ui::VNode* node, int, ui::TextType, ui::TextStyle& style) {
    const TListRec* r = rec(node);
    // Colorize is asked on every paint call, so a changed setting shows at the next redraw.
    if (!r || !source_.Colorize || !source_.Colorize()) return;
    const bool focusedActive = node == ListVT.focusedNode() && GetActiveWindow() == handle();
    // Signing takes precedence over self-signed. The focused row gets the light variants while
    // this window is active.
    if (r->Signing) style.color = focusedActive ? kAqua : kBlue;
    else if (r->SelfSigned) style.color = focusedActive ? kLightPink : kMaroon;
  };
  ListVT.OnCompareNodes = [this](ui::VNode* a, ui::VNode* b, int column) {
    const TListRec *x = rec(a), *y = rec(b);
    if (!x || !y) return 0;
    // Column 0 sorts by TabIndex; the other columns compare their texts with CompareListTexts.
    if (column == 0) return x->TabIndex == y->TabIndex ? 0 : (x->TabIndex < y->TabIndex ? -1 : 1);
    return column == 1 ? CompareListTexts(x->Issuer, y->Issuer) : CompareListTexts(x->Subject, y->Subject);
  };
  ListVT.OnHeaderClick = [this](int, int) {
    // After a header click, the focused row is scrolled back into view.
    if (ListVT.focusedNode()) ListVT.scrollIntoView(ListVT.focusedNode(), true);
  };
  ListVT.OnFocusChanged = [this](ui::VNode* node, int) { ListVTFocusChanged(node); };
  // Anywhere on the list, past the last row too; on a row, its tab is
  // brought forward first (the click focused it).
  ListVT.OnDblClick = [this] { onClose(); };
  ListVT.OnKeyDown = [this](WPARAM key, ui::ShiftState, bool& handled) {
    if (key == VK_RETURN || key == VK_ESCAPE) {
      handled = true;
      onClose();
    }
  };
  RECT client{};
  GetClientRect(handle(), &client);
  ListVT.create(handle(), client, 100);
  // Only the count is set here; records are fetched as rows are initialised.
  ListVT.setRootNodeCount(source_.Count);

  // Tall enough for the caption, the header and every row plus two, at most
  // half the viewer's tree; never wider than the viewer.
  RECT frame{};
  GetWindowRect(handle(), &frame);
  int width = frame.right - frame.left;
  // Example: a frame 866 wide and a viewer 800 wide give a width of 799.
  if (placement.viewerWidth > 0 && placement.viewerWidth < width) width = placement.viewerWidth - 1;
  // Example: 5 certificates take 7 row heights below the caption and the header.
  int height = GetSystemMetrics(SM_CYCAPTION) + ListVT.headerHeight() +
               static_cast<int>(source_.Count + 2) * ListVT.scaled(ListVT.defaultNodeHeight);
  if (placement.maxHeight > 0 && height > placement.maxHeight) height = placement.maxHeight;
  SetWindowPos(handle(), nullptr, placement.topLeft.x, placement.topLeft.y, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  GetClientRect(handle(), &client);
  // Issuer gets half of the window width left after column 0: a width of 799 and 40 for N give
  // 379. Subject, the auto-size column, takes the rest.
  ListVT.setColumnWidth(1, (width - ListVT.columns[0].width) / 2);
}

void TListForm::Show() {
  ShowWindow(handle(), SW_SHOW);
  SetFocus(ListVT.handle());
  FindFocus();
}

void TListForm::FindFocus() {
  FocusFinding = true;
  const std::optional<int32_t> tab = source_.CurrentCertTab ? source_.CurrentCertTab() : std::nullopt;
  ui::VNode* found = nullptr;
  if (tab) {
    // A linear walk over all rows that stops at the first row whose TabIndex is the current tab.
    for (ui::VNode* node = ListVT.getFirst(); node; node = ListVT.getNext(node)) {
      const TListRec* r = rec(node);
      if (r && r->TabIndex == *tab) {
        found = node;
        break;
      }
    }
  }
  // The old selection is cleared in both cases, and without a match no row keeps the focus.
  ListVT.clearSelection();
  if (found) {
    ListVT.setFocusedNode(found);
    ListVT.setSelected(found, true);
    ListVT.scrollIntoView(found);
  } else {
    ListVT.setFocusedNode(nullptr);
  }
  // Cleared before the repaint; the focus changes made above did not reach the viewer.
  FocusFinding = false;
  ListVT.invalidate();
}

void TListForm::ListVTFocusChanged(ui::VNode* node) {
  if (FocusFinding || !node) return;
  const TListRec* r = rec(node);
  // Without ChooseTab, the list never drives the viewer.
  if (!r || !source_.ChooseTab) return;
  const std::optional<int32_t> current = source_.CurrentCertTab ? source_.CurrentCertTab() : std::nullopt;
  if (current && *current == r->TabIndex) return;  // a change of column only
  source_.ChooseTab(r->TabIndex);
}

void TListForm::ClearRows() { ListVT.clear(); }

void TListForm::onResized(int width, int height) {
  // The tree fills the whole new client area; a resize can arrive before the tree is created.
  if (ListVT.handle()) ListVT.setBounds({0, 0, width, height});
}

// Enter, Esc and a double click all close the window through here.
void TListForm::onClose() { close(); }

}  // namespace dialogs
