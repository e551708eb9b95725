/*
 * Builds the settings dialog from plain Win32 controls and keeps a SettingsValues copy in step
 * with them. create lays out the controls and fills the font lists from the installed families.
 * TuneControls then selects the values with tuning_ set, so no change is reported. After that,
 * each notification handled in onCommand writes its field into Values and calls OnChange with what
 * the viewer must redo. The extensions edit reports nothing while typing; its text is read only in
 * onClose, or by ShowSettingsForm after the modal loop.
 */
#include "dialogs/options.h"

#include <commctrl.h>

#include "ui/centre.h"
#include "ui/font_families.h"

namespace dialogs {

namespace {

// Control IDs count up from 10; labels use -1, and the Close button uses IDOK.
enum : int {
  kMainFont = 10,
  kHexFont,
  kFontSize,
  kFontSizeSpin,
  kColorize,
  kSignExts,
  kHideOID,
  kShowSignValue,
  kShowStructureTab,
};

std::wstring windowText(HWND window) {
  // One extra character for the terminator, then cut to the count actually copied.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring selectedItem(HWND combo) {
  const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  // No selection gives an empty name.
  if (index == CB_ERR) return {};
  std::wstring text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
  text.resize(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// Whole names, case ignored (the list box's exact search is case-blind).
void selectName(HWND combo, const std::wstring& name) {
  // A start index of -1 searches the whole list. No match clears the selection, and Values keeps
  // its name, since CB_SETCURSEL sends no CBN_SELCHANGE.
  const LRESULT index = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(name.c_str()));
  SendMessageW(combo, CB_SETCURSEL, index == CB_ERR ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(index), 0);
}

bool checked(HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void setChecked(HWND box, bool on) { SendMessageW(box, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0); }

// A drop-down list showing 20 rows when open.
RECT comboBounds(int x, int y, int width, int rowHeight) { return {x, y, x + width, y + 22 + 20 * rowHeight}; }

}  // namespace

void TSettingsForm::create(HWND viewer) {
  createFrame(viewer, {.className = L"ZentrovaSettingsForm", .caption = L"Settings", .client = {286, 319}});
  addControl(L"STATIC", L"Text Font", SS_LEFT, {8, 11, 68, 25}, -1);
  // The text font list keeps the enumeration's order; the hex list below is sorted.
  cbMainFontName = addControl(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                              comboBounds(71, 8, 202, 14), kMainFont);
  addControl(L"STATIC", L"HEX Font", SS_LEFT, {8, 45, 68, 59}, -1);
  cbHexFontName = addControl(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
                             comboBounds(71, 42, 202, 14), kHexFont);
  addControl(L"STATIC", L"Font Size", SS_LEFT, {8, 81, 68, 95}, -1);
  // Read-only with at most two digits, so the size changes only through the up-down arrows, within
  // 1 to 99.
  edFontSize = addControl(WC_EDITW, L"1", ES_NUMBER | ES_READONLY | WS_TABSTOP, {71, 78, 71 + 42, 78 + 22},
                          kFontSize, WS_EX_CLIENTEDGE);
  SendMessageW(edFontSize, EM_LIMITTEXT, 2, 0);
  spin_ = addControl(UPDOWN_CLASSW, L"", UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                     {0, 0, 0, 0}, kFontSizeSpin);
  // The up-down is bound to the edit and writes its position there as an integer.
  SendMessageW(spin_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edFontSize), 0);
  SendMessageW(spin_, UDM_SETRANGE32, 1, 99);
  // Starts at 1; TuneControls moves it to Values.FontSize once the lists are filled.
  SendMessageW(spin_, UDM_SETPOS32, 0, 1);
  chColorize = addControl(L"BUTTON", L"Colorize", BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP,
                          {216, 80, 216 + 57, 80 + 17}, kColorize);
  addControl(L"STATIC", L"Signature file extensions", SS_LEFT, {8, 120, 273, 134}, -1);
  edSignExts = addControl(WC_EDITW, L"", ES_AUTOHSCROLL | WS_TABSTOP, {8, 139, 8 + 265, 139 + 21}, kSignExts,
                          WS_EX_CLIENTEDGE);
  chHideOID = addControl(L"BUTTON", L"Hide [OID] if there is a description of it*", BS_AUTOCHECKBOX | WS_TABSTOP,
                         {8, 176, 8 + 265, 176 + 17}, kHideOID);
  chShowSignValue = addControl(L"BUTTON", L"Show signature value (encrypted hash)*", BS_AUTOCHECKBOX | WS_TABSTOP,
                               {8, 204, 8 + 265, 204 + 17}, kShowSignValue);
  chShowStructureTab = addControl(L"BUTTON", L"Show ASN.1 structure tab*", BS_AUTOCHECKBOX | WS_TABSTOP,
                                  {8, 232, 8 + 265, 232 + 17}, kShowStructureTab);
  btnClose = addControl(L"BUTTON", L"Close", BS_DEFPUSHBUTTON | WS_TABSTOP, {105, 272, 105 + 75, 272 + 25}, IDOK);

  // Every family goes into the text font list; only fixed-pitch families go into the hex list,
  // each name once.
  for (const ui::FontFamily& family : ui::installedFontFamilies()) {
    SendMessageW(cbMainFontName, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(family.name.c_str()));
    if (family.fixedPitch &&
        SendMessageW(cbHexFontName, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(family.name.c_str())) == CB_ERR)
      SendMessageW(cbHexFontName, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(family.name.c_str()));
  }
  // Runs last, so the names it selects are already in the lists.
  TuneControls();
}

void TSettingsForm::TuneControls() {
  // While this is set, changed() reports nothing, even though setting the controls raises their
  // own notifications.
  tuning_ = true;
  selectName(cbMainFontName, Values.MainFontName);
  selectName(cbHexFontName, Values.HexFontName);
  // The up-down writes the size into the edit, and that edit's EN_CHANGE puts the clamped value
  // back into Values.FontSize.
  SendMessageW(spin_, UDM_SETPOS32, 0, Values.FontSize);
  setChecked(chColorize, Values.Colorize);
  SetWindowTextW(edSignExts, Values.SignExts.c_str());
  setChecked(chHideOID, Values.HideOID);
  setChecked(chShowSignValue, Values.ShowSignValue);
  setChecked(chShowStructureTab, Values.ShowStructureTab);
  tuning_ = false;
}

void TSettingsForm::changed(SettingsChange change) {
  if (!tuning_ && OnChange) OnChange(change);
}

bool TSettingsForm::onCommand(int id, int code, HWND control) {
  switch (id) {
    case kMainFont:
      // Returning false leaves other combo notifications unhandled.
      if (code != CBN_SELCHANGE) return false;
      Values.MainFontName = selectedItem(cbMainFontName);
      changed(SettingsChange::Fonts);
      return true;
    case kHexFont:
      if (code != CBN_SELCHANGE) return false;
      Values.HexFontName = selectedItem(cbHexFontName);
      changed(SettingsChange::Fonts);
      return true;
    case kFontSize: {
      if (code != EN_CHANGE) return false;
      // An emptied edit is reset to 1 before the position is read.
      if (windowText(edFontSize).empty()) SendMessageW(spin_, UDM_SETPOS32, 0, 1);
      BOOL failed = FALSE;
      const int value = static_cast<int>(SendMessageW(spin_, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
      // Clamped to 1..99: 0 becomes 1 and 150 becomes 99.
      Values.FontSize = value < 1 ? 1 : (value > 99 ? 99 : value);
      changed(SettingsChange::Fonts);
      return true;
    }
    case kColorize:
      // Any notification from the box re-reads its state and reports Colors rather than Fonts.
      Values.Colorize = checked(chColorize);
      changed(SettingsChange::Colors);
      return true;
    case kHideOID:
      Values.HideOID = checked(chHideOID);
      // These options ask the viewer to redo nothing now; Values still carries the new state.
      changed(SettingsChange::Nothing);
      return true;
    case kShowSignValue:
      Values.ShowSignValue = checked(chShowSignValue);
      changed(SettingsChange::Nothing);
      return true;
    case kShowStructureTab:
      Values.ShowStructureTab = checked(chShowStructureTab);
      changed(SettingsChange::Nothing);
      return true;
    default:
      // Other IDs, IDOK included, go to the dialog frame.
      return DialogWindow::onCommand(id, code, control);
  }
}

void TSettingsForm::onClose() {
  // The extensions are read before closing, because their edit reports no change while it is
  // edited.
  Values.SignExts = windowText(edSignExts);
  close();
}

void ShowSettingsForm(HWND viewer, SettingsValues& values, const std::function<void(SettingsChange)>& onChange) {
  TSettingsForm form;
  // The form edits a copy. OnChange writes it back into the caller's values before calling
  // onChange, so the caller sees the new settings while the dialog is still open.
  form.Values = values;
  form.OnChange = [&](SettingsChange change) {
    values = form.Values;
    if (onChange) onChange(change);
  };
  form.create(viewer);
  ui::centreOver(form.handle(), viewer);
  form.showModal();
  // Esc, Enter, the close box or a closing viewer: the extensions are taken.
  if (form.handle()) form.Values.SignExts = windowText(form.edSignExts);
  // Copied back last, so the caller also gets the extensions even when no other setting changed.
  values = form.Values;
}

}  // namespace dialogs
