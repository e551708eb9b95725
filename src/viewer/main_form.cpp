#include "viewer/main_form.h"

#include "dialogs/entries_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "decoding/oid_format.h"
#include "documents/cert_rows.h"
#include "documents/list_rows.h"
#include "documents/tab_captions.h"
#include "documents/tab_rows.h"
#include "ui/input_dialog.h"
#include "viewer/check_prc.h"
#include "viewer/clock.h"
#include "viewer/module_state.h"
#include "viewer/tab_drawing.h"
#include "viewer/value_editor.h"

namespace zentrova {

namespace {

// ListCloseWindow's request, handled by the host's loop.
constexpr UINT kReleaseMessage = WM_USER + 100;
constexpr int kTabControlId = 1;
constexpr int kCertVTId = 2;
const wchar_t kFormClass[] = L"ZentrovaMainForm";

TMainForm::Loader& loaderSlot() {
  static TMainForm::Loader loader = &loadDocumentsFromFile;
  return loader;
}

bool isForwardedKey(WPARAM key) {
  return (key >= '1' && key <= '8') || key == 'F' || key == VK_F3 || key == VK_F7;
}

}  // namespace

void TMainForm::SetLoaderForTesting(Loader loader) { loaderSlot() = loader ? loader : static_cast<Loader>(&loadDocumentsFromFile); }

TMainForm::TMainForm(HWND ListerHandle, const std::wstring& AFileName)
    : TDocuments(AFileName), lister_(ListerHandle) {
  LoadSettings();
  // The password is typed into a masked field.
  const PasswordPrompt prompt = [ListerHandle](const std::wstring& lastTried) {
    return ui::InputQuery(ListerHandle, L"Password", L"Enter password:", lastTried, true);
  };
  try {
    loaderSlot()(*this, prompt, Settings.ShowStructureTab);
  } catch (...) {
    ClearLists();
    throw;
  }

  keepAliveWith(keepAlive_);
  create({.className = kFormClass,
          .title = L"Zentrova",
          .style = WS_CHILD | WS_CLIPCHILDREN,
          .parent = ListerHandle,
          .bounds = [ListerHandle] {
            RECT r{};
            GetClientRect(ListerHandle, &r);
            return r;
          }(),
          .background = GetSysColorBrush(COLOR_BTNFACE)});
  CreateControls();
  SetUpMenu();

  CanCloseOnEsc = true;
}

TMainForm::~TMainForm() {
  destroyed_ = true;  // onDestroyed must not free us again
  if (handle()) DestroyWindow(handle());
  DeleteTemporaryFiles();  // also when the window belonged to another thread
}

void TMainForm::CreateFonts() {
  dpi_ = ui::windowDpi(handle());
  const int pixels = ui::scaled(11, dpi_);
  ui::Font formFont = ui::Font::fromPixels(L"Tahoma", pixels);
  ui::Font tabFont = ui::Font::fromPixels(L"Tahoma", pixels, true);
  ArrowInTabs = chooseTabArrow(L"Tahoma", pixels, true);
  // The window and the strip take the new fonts before the old ones go.
  SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(formFont.handle()), FALSE);
  if (TabControl.handle()) TabControl.setFont(tabFont.handle());
  FormFont = std::move(formFont);
  TabFont = std::move(tabFont);
}

void TMainForm::CreateControls() {
  TabControl.create(handle(), kTabControlId);
  CreateFonts();
  TabControl.setDpi(dpi_);

  preview_.keepAlive = &keepAlive_;
  preview_.onKeyDown = [this](WPARAM key) { FormKeyDown(key); };
  preview_.onMouseWheel = [this](int delta) { return FormMouseWheel(delta); };
  ui::installInputPreview(TabControl.handle(), &preview_);

  configureFieldTree(CertVT, static_cast<int>(Settings.ColWidth));
  rendering_.connect();
  connectValueEditor(CertVT, Settings.HexFontName, CanCloseOnEsc,
                     [this](HWND memo) {
                       editorMemo_ = memo;
                       ui::installInputPreview(memo, &preview_);
                     });
  CertVT.OnNodeDblClick = [this](ui::VNode* node, int column) { CertVTNodeDblClick(node, column); };
  CertVT.OnCreateEditor = [this, create = CertVT.OnCreateEditor](ui::VNode* node,
                                                                  int column) -> std::unique_ptr<ui::EditLink> {
    const bool suppressed = std::exchange(suppressEditor_, false);
    if (suppressed || !create) return nullptr;
    completeShownRows();  // the editor shows the cell's text, not a placeholder
    return create(node, column);
  };
  CertVT.keepAliveWith(keepAlive_);
  CertVT.create(handle(), RECT{0, 0, 0, 0}, kCertVTId);
  // Above the tab control, which clips its siblings: the page area is the tree's.
  SetWindowPos(CertVT.handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ui::installInputPreview(CertVT.handle(), &preview_);

  SaveDialog.overwritePrompt = true;
  SaveDialog.hideReadOnly = true;
  SaveDialog.resizable = true;
  SaveKeyDialog.defaultExt = L"key";
  SaveKeyDialog.filter = L"Key files (*.key)|*.key|Any file (*.*)|*.*";
  SaveKeyDialog.overwritePrompt = true;
  SignedFileDialog.title = L"Signed File";
  SignedFileDialog.mustExist = true;

  LayoutControls();
}

void TMainForm::SetUpMenu() {
  mnCopy.caption = L"Copy";
  mnShowEntries.caption = L"Show Entries";
  mnOpenInOS.caption = L"Open certificate";
  mnSignedFile.caption = L"Select signed file";
  mnSave.caption = L"Save signed content";
  mnSavePublicKeyPEM.caption = L"Save public key in PEM";
  mnSavePublicKeyDER.caption = L"Save public key in DER";
  N1.separator = true;
  mnOpenMSC.caption = L"certmgr.msc";
  mnOpenLMSC.caption = L"certlm.msc";
  mnCSPs.caption = L"Registered CSPs";
  mnOIDs.caption = L"Known OIDs";
  N2.separator = true;
  mnSettings.caption = L"Settings";
  mnAbout.caption = L"About";
  MenuTree.items = {&mnCopy,     &mnShowEntries, &mnOpenInOS, &mnSignedFile, &mnSave,     &mnSavePublicKeyPEM,
                    &mnSavePublicKeyDER, &N1,    &mnOpenMSC,  &mnOpenLMSC,   &mnCSPs,     &mnOIDs,
                    &N2,         &mnSettings,    &mnAbout};
  ConnectCommands();
}

void TMainForm::LayoutControls() {
  if (!handle() || !TabControl.handle()) return;
  RECT client{};
  GetClientRect(handle(), &client);
  MoveWindow(TabControl.handle(), 0, 0, client.right, client.bottom, TRUE);
  if (CertVT.handle()) CertVT.setBounds(TabControl.displayRect());
}

void TMainForm::FormShow() {
  mnCopy.caption += L"\tCtrl+C";
  mnShowEntries.caption += L"\tCtrl+E";
  mnSignedFile.caption += L"\tCtrl+O";
  mnSavePublicKeyPEM.caption += L"\tCtrl+S";
  UpdateFonts();
  UpdateColors();
  CertVT.setColumnWidth(0, CertVT.scaled(static_cast<int>(Settings.ColWidth)));
  CheckDetachedSignAtShow();
  ShowCertList();
  deferred_.Add(handle(), [this] { Leftovers.clear(); });
  ShowWindow(handle(), SW_SHOW);
  SetFocus(CertVT.handle());
}

TabCounts TMainForm::Counts() const { return countTabs(*this); }

std::wstring TMainForm::TabCaption(int32_t TabIndex) const { return documentTabCaption(*this, TabIndex); }

TColor TMainForm::TabColor(int32_t TabIndex) const { return documentTabColor(*this, TabIndex); }

void TMainForm::ShowCertList() {
  TabControl.clear();
  std::vector<std::wstring> captions;
  for (int32_t tab = 0; tab < tabCount(Counts()); ++tab) captions.push_back(TabCaption(tab));
  TabControl.addTabs(std::move(captions));
  if (TabControl.hasHeldBackTabs()) deferred_.Add(handle(), [this] { TabControl.completeTabs(); });
  LayoutControls();  // the tab row's height decides where the page starts
  ChooseTab(0);
}

void TMainForm::ChooseTab(int32_t TabIndex) {
  TabControl.select(TabIndex);
  TabControlChange();
}

void TMainForm::TabControlDrawTab(HDC dc, int32_t TabIndex, const RECT& Rect, bool Active) {
  const std::optional<ConstTabDocument> drawn = documentOnTab(std::as_const(*this), TabIndex);
  if (!drawn) return;
  HGDIOBJ old = SelectObject(dc, TabFont.handle());
  drawDocumentTab(dc, Rect, TabControl.caption(TabIndex), drawn->type, TabColor(TabIndex), Active, &ArrowInTabs,
                  dpi_);
  SelectObject(dc, old);
}

void TMainForm::FormDestroy() {
  // A command's dialog over this window answers to no one now: it ends, and
  // so does every modal loop of the command. The tool windows end by
  // themselves once this window is gone.
  for (const ui::ModalWatch* watch : modalWatches_) watch->end();
  if (MenuTree.isOpen()) EndMenu();
  // An entries window shows a document about to be freed.
  if (entries_ && entries_->handle()) DestroyWindow(entries_->handle());
  SaveSettings();
  DeleteTemporaryFiles();
  if (ListForm) {
    ListForm->ClearRows();
    ListForm->destroy();
  }
  CertVT.clear();
  ClearLists();
}

void TMainForm::FormKeyDown(WPARAM Key) {
  HWND lister = GetParent(handle());
  if (!lister) return;
  if (isForwardedKey(Key)) PostMessageW(lister, WM_KEYDOWN, Key, 0);
  if (CanCloseOnEsc && Key == VK_ESCAPE) PostMessageW(lister, WM_KEYDOWN, VK_ESCAPE, 0);
}

bool TMainForm::FormMouseWheel(int WheelDelta) {
  HWND tabs = TabControl.handle();
  if (!tabs) return false;
  RECT client{};
  GetClientRect(tabs, &client);
  const RECT page = TabControl.displayRect();
  const int pageHeight = page.bottom - page.top;
  // The band of the tab row above the page; right and bottom exclusive.
  const RECT band{0, 0, client.right - 1, client.bottom - pageHeight - 1};
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(tabs, &cursor);
  if (!PtInRect(&band, cursor)) return false;
  TabControl.scrollTabs(WheelDelta > 0 ? -1 : (WheelDelta < 0 ? 1 : 0));
  return true;
}

void TMainForm::LoadSettings() {
  Settings = readSettingsFile(settingsFileToRead(settingsPlaces()));
  asn::SetHideOID(Settings.HideOID);
}

void TMainForm::SaveSettings() {
  // Kept at 96 dpi: the same width on the next screen, whatever its DPI.
  if (!CertVT.columns.empty() && CertVT.handle())
    Settings.ColWidth = static_cast<uint32_t>(ui::unscaled(CertVT.columns[0].width, CertVT.dpi()));
  try {
    writeSettings(settingsPlaces(), Settings);
  } catch (...) {
    // A settings file that cannot be written is not worth a message.
  }
}

void TMainForm::UpdateFonts() {
  CertVT.fontName = Settings.MainFontName;
  // At 96 dpi: the tree scales it to its window's.
  CertVT.fontHeight = ui::Font::pointsToPixels(Settings.FontSize, ui::kDesignDpi);
  CertVT.reinitHeights();
  CertVT.refresh();
  InvalidateRect(handle(), nullptr, TRUE);
}

void TMainForm::DpiChanged() {
  if (ui::windowDpi(handle()) == dpi_) return;
  CreateFonts();
  TabControl.setDpi(dpi_);
  CertVT.setDpi(dpi_);
  SendMessageW(TabControl.handle(), WM_SIZE, 0, 0);
  LayoutControls();
  InvalidateRect(handle(), nullptr, TRUE);
}

void TMainForm::UpdateColors() {
  TabControl.setOwnerDraw(Settings.Colorize);
  SendMessageW(TabControl.handle(), WM_SIZE, 0, 0);
  CertVT.colors.headerText =
      Settings.Colorize ? static_cast<COLORREF>(text_color::kNavy) : GetSysColor(COLOR_WINDOWTEXT);
  LayoutControls();
  CertVT.refresh();
  InvalidateRect(TabControl.handle(), nullptr, TRUE);
  if (ListForm && ListForm->handle()) ListForm->ListVT.invalidate();
}

void TMainForm::FocusTreeOrEditor() {
  HWND target = CertVT.handle();
  // The text box of an ended edit may stay behind hidden, or be gone.
  if (CertVT.isEditing() && editorMemo_ && IsChild(CertVT.handle(), editorMemo_) && IsWindowVisible(editorMemo_))
    target = editorMemo_;
  if (target) SetFocus(target);
}

void TMainForm::Release() { PostMessageW(handle(), kReleaseMessage, 0, 0); }

bool TMainForm::RunModal(const std::function<void()>& modal) {
  // Also when called from outside any of the window's procedures.
  ui::KeepAlive::Scope call(&keepAlive_);
  const ui::ModalWatch watch(handle());
  modalWatches_.push_back(&watch);
  try {
    modal();
  } catch (...) {
    modalWatches_.pop_back();
    throw;
  }
  modalWatches_.pop_back();
  // Decided before the call's scope ends, which frees a destroyed window.
  return handle() != nullptr;
}

bool TMainForm::RunCommand(const std::function<void()>& command) {
  // Also when called from outside the window's procedures (a host's command).
  ui::KeepAlive::Scope call(&keepAlive_);
  try {
    command();
    return true;
  } catch (...) {
    // A window closed under the command has no one left to tell.
    if (handle()) (void)RunModal([this] { ui::reportCurrentException(handle(), WM_COMMAND); });
    return false;
  }
}

LRESULT TMainForm::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CellQueryMessage()) return AnswerCellQuery(wParam);
  switch (message) {
    case kReleaseMessage:
      DestroyWindow(handle());
      return 0;
    case WM_DESTROY:
      FormDestroy();
      return 0;
    case WM_CERT_VALIDATED:
      WMCertValidated(wParam);
      return 0;
    case WM_WINTRUST_CHECKED:
      WMWinTrustChecked();
      return 0;
    case WM_THUMBPRINTS_COMPUTED:
      WMThumbprintsComputed();
      return 0;
    case WM_DETACHED_CHECKED:
      WMDetachedChecked();
      return 0;
    case WM_TIMER:
      if (wParam == deferred_.TimerId()) {
        deferred_.RunAll(handle());
        return 0;
      }
      if (wParam == kThumbprintsTimer) {
        startShownThumbprints();
        return 0;
      }
      break;
    case WM_CONTEXTMENU:
      if (reinterpret_cast<HWND>(wParam) == TabControl.handle()) {
        TabControlContextPopup();
        return 0;
      }
      if (reinterpret_cast<HWND>(wParam) == CertVT.handle()) {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (at.x == -1 && at.y == -1) GetCursorPos(&at);  // from the keyboard
        MenuTree.popup(handle(), at);
        return 0;
      }
      break;
    case WM_SIZE:
      LayoutControls();
      return 0;
    // A child window: the Lister window takes the new size, this one follows it.
    case ui::kDpiChangedMessage:
    case ui::kDpiChangedAfterParentMessage:
      DpiChanged();
      return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      FormKeyDown(wParam);
      break;
    case WM_MOUSEWHEEL:
      if (FormMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam))) return 0;
      break;
    case WM_SETFOCUS:
      // The host focuses our window after loading and on every activation of
      // its Lister window: the keys belong to the open editor, else the tree.
      FocusTreeOrEditor();
      return 0;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->hwndItem == TabControl.handle()) {
        TabControlDrawTab(item->hDC, static_cast<int32_t>(item->itemID), item->rcItem,
                          (item->itemState & ODS_SELECTED) != 0);
        return TRUE;
      }
      break;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->hwndFrom == TabControl.handle() && header->code == TCN_SELCHANGE) {
        TabControlChange();
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return ui::Window::handleMessage(message, wParam, lParam);
}

void TMainForm::onDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  // The module owns released and orphaned windows. A command that ran a modal
  // loop in which the window was destroyed, and the procedures it was called
  // from, still return through this object: it is freed after them. Nothing
  // may touch a member once the release has run.
  keepAlive_.releaseWhenIdle([this] { TakeOwnedForm(this).reset(); });
}

}  // namespace zentrova
