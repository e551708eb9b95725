#include "viewer/value_editor.h"

#include <commctrl.h>

#include <algorithm>

#include "documents/document_records.h"
#include "viewer/tree_rendering.h"

namespace zentrova {

namespace {

constexpr UINT kReflectBase = 0x2000;  // the tree hands WM_CTLCOLOR* back with this offset
constexpr COLORREF kEditorText = RGB(128, 128, 128);
constexpr UINT_PTR kSubclassId = 0x5A45;
// The edit control measures the rest of a paragraph again for every line it
// wraps, so wrapping costs the square of the paragraph's length: a 32,000
// character hex value took seconds under Wine, a megabyte would take hours.
// Longer lines stay unwrapped (the caret scrolls along them), still whole.
constexpr size_t kLongestWrappedLine = 4096;

size_t longestLine(const std::wstring& text) {
  size_t longest = 0, start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(L"\r\n", start);
    if (end == std::wstring::npos) end = text.size();
    longest = std::max(longest, end - start);
    start = end + 1;
  }
  return longest;
}

}  // namespace

TEditor::~TEditor() { destroyMemo(); }

void TEditor::destroyMemo() {
  if (FEdit) {
    RemoveWindowSubclass(FEdit, &TEditor::memoProc, kSubclassId);
    DestroyWindow(FEdit);
    FEdit = nullptr;
  }
  if (brush_) {
    DeleteObject(brush_);
    brush_ = nullptr;
  }
}

bool TEditor::prepareEdit(ui::VirtualTree& tree, ui::VNode* node, int column) {
  FTree = &tree;
  FNode = node;
  FColumn = column;
  destroyMemo();
  const TNodeRec* rec = tree.getData<TNodeRec>(node);
  fontName_ = column == 1 && NodeIsHEX(rec) ? HexFontName : tree.fontName;
  background_ = rec ? static_cast<COLORREF>(rec->Color) : RGB(255, 255, 255);
  brush_ = CreateSolidBrush(background_);
  const std::wstring text = rec ? cellText(*rec, column, ui::TextType::Normal) : std::wstring();
  // No WS_VISIBLE, no border, no scroll bars; no ES_AUTOHSCROLL, so it wraps,
  // unless a line is too long to wrap in reasonable time.
  const DWORD wrap = longestLine(text) > kLongestWrappedLine ? ES_AUTOHSCROLL : 0;
  // Created empty: a long text as the window's title can make creation fail.
  FEdit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | ES_MULTILINE | ES_READONLY | ES_NOHIDESEL | wrap, 0, 0, 0, 0,
                          tree.handle(), nullptr, nullptr, nullptr);
  // No text box, no edit: the tree then cancels and Esc goes to the host again.
  if (!FEdit) {
    destroyMemo();
    return false;
  }
  // The control's default limit (about 32 K characters) would cut a long value.
  SendMessageW(FEdit, EM_SETLIMITTEXT, text.size() + 1, 0);
  if (!SetWindowTextW(FEdit, text.c_str()) && !text.empty()) {
    destroyMemo();
    return false;
  }
  SendMessageW(FEdit, WM_SETFONT, reinterpret_cast<WPARAM>(tree.font(fontName_, tree.fontHeight, false)), FALSE);
  SetWindowSubclass(FEdit, &TEditor::memoProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  if (OnMemoCreated) OnMemoCreated(FEdit);
  return true;
}

void TEditor::setBounds(RECT) {
  if (!FEdit || !FTree) return;
  RECT r = FTree->displayRect(FNode, FColumn);
  r.bottom -= 1;
  int d = FTree->scaled(FTree->textMargin);
  if (FColumn == 0) d += FTree->nodeLevel(FNode) * FTree->scaled(FTree->indent);
  r.left += d;
  r.right -= d;
  MoveWindow(FEdit, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

bool TEditor::beginEdit() {
  if (FEdit) {
    ShowWindow(FEdit, SW_SHOW);
    SetFocus(FEdit);
  }
  return true;
}

bool TEditor::endEdit() {
  if (FEdit) ShowWindow(FEdit, SW_HIDE);
  return true;
}

bool TEditor::cancelEdit() {
  if (FEdit) ShowWindow(FEdit, SW_HIDE);
  return true;
}

void TEditor::processMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (FEdit) SendMessageW(FEdit, message, wParam, lParam);
}

LRESULT CALLBACK TEditor::memoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<TEditor*>(data);
  try {
    switch (message) {
      case WM_GETDLGCODE:
        return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
      case WM_KEYDOWN:
        switch (wParam) {
          case VK_RETURN:
            if (self->FTree) self->FTree->endEditNode();
            return 0;
          case VK_ESCAPE:
            return 0;  // the key-up cancels: the host must not see a closing Esc now
          case VK_UP:
          case VK_DOWN:
            if (self->FTree) PostMessageW(self->FTree->handle(), WM_KEYDOWN, wParam, 0);
            return 0;
          default:
            break;
        }
        break;
      case WM_KEYUP:
        if (wParam == VK_ESCAPE) {
          if (self->FTree) self->FTree->cancelEditNode();
          return 0;
        }
        break;
      case WM_CHAR:
        if (wParam == L'\r' || wParam == 0x1B) return 0;
        break;
      case WM_CTLCOLORSTATIC + kReflectBase:
      case WM_CTLCOLOREDIT + kReflectBase: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, kEditorText);
        SetBkColor(dc, self->background_);
        return reinterpret_cast<LRESULT>(self->brush_);
      }
      default:
        break;
    }
  } catch (...) {
    return 0;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

void connectValueEditor(ui::VirtualTree& tree, const std::wstring& hexFontName, bool& canCloseOnEsc,
                        std::function<void(HWND memo)> onMemoCreated) {
  tree.OnCreateEditor = [&hexFontName, &canCloseOnEsc, onMemoCreated](ui::VNode*, int) {
    auto editor = std::make_unique<TEditor>();
    editor->HexFontName = hexFontName;
    editor->OnMemoCreated = onMemoCreated;
    canCloseOnEsc = false;
    return std::unique_ptr<ui::EditLink>(std::move(editor));
  };
  tree.OnEdited = [&canCloseOnEsc](ui::VNode*, int) { canCloseOnEsc = true; };
  tree.OnEditCancelled = [&canCloseOnEsc](int) { canCloseOnEsc = true; };
}

}  // namespace zentrova
