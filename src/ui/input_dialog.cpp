/*
 * Shows a modal input box without a dialog resource: the template is written in memory as 16-bit
 * units, then run by DialogBoxIndirectParamW with a DialogState passed through lParam. The dialog
 * procedure fills the controls from that state on WM_INITDIALOG and copies the edit's text back
 * into it on OK. InputQuery returns that text for IDOK and nullopt for any other result, after
 * wiping its own copy.
 */
#include "ui/input_dialog.h"

#include <vector>

#include "ui/window.h"

namespace ui {

namespace {

constexpr WORD kEditId = 100;
constexpr WORD kPromptId = 101;

// Lives on InputQuery's stack for the whole modal call; the procedure reaches it through
// DWLP_USER.
struct DialogState {
  std::wstring caption, prompt, text;
  bool masked = false;
};

// A dialog template built in memory: DLGTEMPLATE, then each item, each DWORD-aligned.
class TemplateWriter {
 public:
  // bytes_ holds WORDs, so every value, a DWORD included, is written as 16-bit units.
  void word(WORD w) { bytes_.push_back(w); }
  void dword(DWORD d) {
    word(LOWORD(d));
    word(HIWORD(d));
  }
  void text(const std::wstring& s) {
    for (wchar_t c : s) word(static_cast<WORD>(c));
    word(0);
  }
  // With WORD storage an odd count means the end sits on a 2-byte but not a 4-byte boundary; one
  // zero WORD fixes that.
  void align() {
    if (bytes_.size() % 2) word(0);
  }
  // Each item is a DLGITEMTEMPLATE (style, extended style, x, y, cx, cy, id), then 0xFFFF and a
  // predefined class atom (0x0080 button, 0x0081 edit, 0x0082 static), the title, and a zero word
  // for no creation data.
  void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom, const std::wstring& title) {
    align();
    dword(style | WS_CHILD | WS_VISIBLE);
    dword(0);
    word(static_cast<WORD>(x));
    word(static_cast<WORD>(y));
    word(static_cast<WORD>(cx));
    word(static_cast<WORD>(cy));
    word(id);
    word(0xFFFF);
    word(classAtom);
    text(title);
    word(0);
  }
  const DLGTEMPLATE* data() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  std::vector<WORD> bytes_;
};

INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    // DWLP_USER is still zero for messages before WM_INITDIALOG, so state is null then; the IDOK
    // branch checks it.
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
      case WM_INITDIALOG: {
        state = reinterpret_cast<DialogState*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetWindowTextW(dialog, state->caption.c_str());
        SetDlgItemTextW(dialog, kPromptId, state->prompt.c_str());
        HWND edit = GetDlgItem(dialog, kEditId);
        if (state->masked) SendMessageW(edit, EM_SETPASSWORDCHAR, L'*', 0);
        SetWindowTextW(edit, state->text.c_str());
        SendMessageW(edit, EM_SETSEL, 0, -1);
        // Over the owner's centre, as the viewer's modal windows are.
        RECT owner{}, self{};
        HWND parent = GetWindow(dialog, GW_OWNER);
        // Without an owner, or when its rectangle cannot be read, the dialog is centred over the
        // work area.
        if (!parent || !GetWindowRect(parent, &owner)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &owner, 0);
        GetWindowRect(dialog, &self);
        // Example: an owner from x=100 to 900 (800 wide) and a 300-wide dialog give a left edge of
        // 100 + (800 - 300) / 2 = 350.
        SetWindowPos(dialog, nullptr, owner.left + ((owner.right - owner.left) - (self.right - self.left)) / 2,
                     owner.top + ((owner.bottom - owner.top) - (self.bottom - self.top)) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        SetFocus(edit);
        // FALSE tells the dialog manager that focus has already been set, so it leaves it on the
        // edit.
        return FALSE;
      }
      case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && state) {
          HWND edit = GetDlgItem(dialog, kEditId);
          // One extra character for the terminator; the resize then keeps only the count
          // GetWindowTextW actually copied.
          std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
          text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
          state->text = std::move(text);
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        }
        break;
    }
  } catch (...) {
    // The exception is reported and the message then counts as unhandled.
    reportCurrentException(dialog, message);
  }
  return FALSE;
}

}  // namespace

std::optional<std::wstring> InputQuery(HWND owner, const std::wstring& caption, const std::wstring& prompt,
                                       const std::wstring& initial, bool masked) {
  DialogState state{caption, prompt, initial, masked};
  TemplateWriter t;
  // The header: style, extended style, item count, x, y, cx and cy in dialog units, menu, class
  // and title; DS_SETFONT adds the point size and face that follow.
  t.dword(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  t.dword(0);
  t.word(4);  // items
  t.word(0);
  t.word(0);
  t.word(180);
  t.word(66);
  t.word(0);  // no menu
  t.word(0);  // default class
  t.text(caption);
  t.word(8);
  t.text(L"MS Shell Dlg");
  // Coordinates are dialog units, inside the 180 by 66 client area given above.
  t.item(SS_LEFT, 8, 8, 164, 10, kPromptId, 0x0082, prompt);
  t.item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 20, 164, 13, kEditId, 0x0081, L"");
  t.item(BS_DEFPUSHBUTTON | WS_TABSTOP, 66, 44, 50, 14, IDOK, 0x0080, L"OK");
  t.item(BS_PUSHBUTTON | WS_TABSTOP, 122, 44, 50, 14, IDCANCEL, 0x0080, L"Cancel");
  const INT_PTR result =
      DialogBoxIndirectParamW(moduleInstance(), t.data(), owner, &dialogProc, reinterpret_cast<LPARAM>(&state));
  // Wipe the copy we keep; the caller owns the returned one.
  std::wstring entered = state.text;
  SecureZeroMemory(state.text.data(), state.text.size() * sizeof(wchar_t));
  if (result != IDOK) return std::nullopt;
  return entered;
}

}  // namespace ui
