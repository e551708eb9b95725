#pragma once
// The viewer window: one per viewed file, a child of the host's Lister window.
// It owns the loaded documents, the tab strip and the field tree, and carries
// the user settings.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/list.h"
#include "documents/document_lists.h"
#include "documents/document_on_tab.h"
#include "documents/row_model.h"
#include "documents/tab_rows.h"
#include "documents/tabs.h"
#include "ui/dpi.h"
#include "ui/file_dialog.h"
#include "ui/font.h"
#include "ui/input_preview.h"
#include "ui/keep_alive.h"
#include "ui/modal_watch.h"
#include "ui/popup_menu.h"
#include "ui/tab_strip.h"
#include "ui/virtual_tree.h"
#include "ui/window.h"
#include "viewer/check_prc.h"
#include "viewer/file_loader.h"
#include "viewer/settings.h"
#include "viewer/tab_drawing.h"
#include "viewer/tree_rendering.h"
#include "viewer/worker_messages.h"

namespace dialogs {
class EntriesWindow;
}

namespace zentrova {

// Asks the window where it stands, for hosts and tests that drive it from the
// outside: wParam 0 the selected tab, 1 the focused row's index in pre-order
// (-1 for none), 2 the focused column (-1 without a focused row), 3 the number
// of selected rows; and how it is laid out: 4 its DPI, 5 the height of the
// tree's header, 6 that of the focused row (-1 without one).
UINT CellQueryMessage();

class TMainForm : public ui::Window, public TDocuments {
 public:
  // Loads the file, then creates the window as a child of the Lister window and
  // registers it. Throws when the file yields no document (no window then).
  TMainForm(HWND ListerHandle, const std::wstring& AFileName);
  ~TMainForm() override;

  // Fills the document lists; the real loader unless a test put another in.
  using Loader = void (*)(TDocuments& documents, const PasswordPrompt& prompt, bool ShowStructureTab);
  static void SetLoaderForTesting(Loader loader);

  // --- controls ---
  ui::TabStrip TabControl;
  ui::VirtualTree CertVT;
  ui::PopupMenu MenuTree;
  ui::MenuItem mnCopy, mnOpenInOS, mnOpenMSC, N1, mnCSPs, mnOIDs, mnSave, N2, mnAbout, mnSettings,
      mnSavePublicKeyPEM, mnSavePublicKeyDER, mnOpenLMSC, mnShowEntries, mnSignedFile;
  ui::FileDialog SaveDialog, SaveKeyDialog, SignedFileDialog;

  // --- documents: TDocuments ---
  bool flTreePainted = false;
  bool CanCloseOnEsc = true;
  std::unique_ptr<std::vector<std::wstring>> FilesToDelete;
  TSettings Settings;

  // --- fonts made from the settings, at the window's DPI ---
  ui::Font FormFont, TabFont;
  TabArrow ArrowInTabs;
  int Dpi() const { return dpi_; }

  void FormShow();
  void FormDestroy();
  void FormKeyDown(WPARAM Key);
  // True when the turn was used to scroll the tab row.
  bool FormMouseWheel(int WheelDelta);
  void LoadSettings();
  void SaveSettings();
  void UpdateFonts();
  // The window's DPI changed (moved to another screen, or the screen's
  // scale changed): fonts, tabs, header and rows are made again at the new one.
  void DpiChanged();
  void UpdateColors();

  // The tab strip and tree rebuilt from the documents; the first tab selected.
  void ShowCertList();
  // The selected tab changed: its tree is filled.
  void TabControlChange();
  // Fills the tree for the selected tab: starts the workers of its document,
  // then shows the rows the tab's builder makes (in pieces where it makes them
  // so). An empty tree without a tab.
  void fillShownTab();
  // The document of the selected tab; none without tabs.
  std::optional<TabDocument> shownDocument();
  std::optional<ConstTabDocument> shownDocument() const;
  // Selects a tab and fills the tree for it.
  void ChooseTab(int32_t TabIndex);
  void TabControlDrawTab(HDC dc, int32_t TabIndex, const RECT& Rect, bool Active);
  // The list sizes the tab arithmetic works on.
  TabCounts Counts() const;
  std::wstring TabCaption(int32_t TabIndex) const;
  TColor TabColor(int32_t TabIndex) const;
  // Replaces the tree's rows with those of a fill.
  void showRows(const RowList& rows);
  // The same for a fill made in pieces: the first piece now, each further one
  // after the window has painted, while nothing else waits.
  void showRowsInPieces(RowPieces pieces);
  // A worker's result or a verdict changed the shown document: its rows are
  // built again by the same builder, and the tree's rows take the texts that
  // changed, in place (open groups, focus and scrolling stay).
  void refreshShownRows(PendingThumbprints pending = PendingThumbprints::ShowComputing);
  // The certificate on display, or none.
  TCert* shownCertificate();
  void WMCertValidated(WPARAM certificate);
  // The thumbprints of a list arrived: taken into every list whose worker is
  // done, and into the rows when that list is on display.
  void WMThumbprintsComputed();
  // The thumbprint worker of the list on display, after its tree's first paint.
  void startShownThumbprints();
  // Before anything reads the tree's rows (a search, Copy, the editor): rows
  // still to come in pieces are added, and rows that still wait for a worker
  // get their texts now.
  void completeShownRows();
  // The entries window of the CRL or CTL on display, modal.
  void mnShowEntriesClick();
  void ShowCRLEntries();
  void ShowCTLEntries();
  // Lists a trust list's collapsed extensions when their row's caption is
  // double-clicked; that double-click opens no editor.
  void CertVTNodeDblClick(ui::VNode* node, int column);

  // Passes the keyboard focus on to the open editor, else to the tree.
  void FocusTreeOrEditor();
  void WMWinTrustChecked();
  // Starts verifying the detached signature against the file's bytes, on a
  // worker that starts once the window has painted; the "Verified" rows read
  // as being checked until WMDetachedChecked puts the result into them.
  void VerifyDetachSign(const std::wstring& ASignedFile);
  void WMDetachedChecked();
  // At show: a detached signature whose extension is listed in SignExts is
  // checked against the file named like it without that extension.
  void CheckDetachedSignAtShow();
  bool signTabShown() const;
  void mnSignedFileClick();
  void mnSaveClick();
  // Writes the message's content to ATarget; 0, or the system's error code.
  // A message without content writes nothing.
  DWORD SaveSignedContent(const std::wstring& ATarget);
  // Shows "Select signed file" and "Save signed content" where they apply.
  void UpdateSignMenuItems();
  // The host's search from the focused cell on, through the other tabs in the
  // search's direction; True when a hit was found and focused.
  bool Find(const std::wstring& SearchStr, bool flMatchCase, bool flWholeWord, bool flBackwards);
  LRESULT AnswerCellQuery(WPARAM what);

  // Asks the host's message loop to destroy the window later.
  void Release();
  // Runs a command's modal window (a dialog, a message box, a tool window).
  // The host may close the viewer inside it: the window is then destroyed,
  // the call returns false, and the caller returns at once, touching nothing
  // of this object. It is freed once the outermost call into the window has
  // returned (this one, when called from outside the window's procedures).
  [[nodiscard]] bool RunModal(const std::function<void()>& modal);
  // Runs a command of the menu, of a key or of the host; a failure is shown in
  // the window layer's error box, the same way for all. False when it failed.
  bool RunCommand(const std::function<void()>& command);
  // Positions the window's controls in its client area.
  void LayoutControls();
  HWND ListerWindow() const { return lister_; }

  // --- context menu and commands ---
  std::unique_ptr<dialogs::TListForm> ListForm;
  void MenuTreePopup();
  void CertVTKeyDown(WPARAM Key, ui::ShiftState Shift);
  void mnCopyClick();
  // The host's "select all": every row of the tree selected, the focus kept.
  void SelectAllRows();
  void mnOpenInOSClick();
  void mnOpenMSCClick();
  void mnOpenLMSCClick();
  void mnSavePublicKeyDERClick();
  void mnSavePublicKeyPEMClick();
  void SavePublicKey(bool PEM);
  void mnCSPsClick();
  void mnOIDsClick();
  void mnSettingsClick();
  void mnAboutClick();
  // The certificate list window, from a right click on the tab strip.
  void TabControlContextPopup();
  void CreateListForm();
  // The kind of the selected tab; none without tabs.
  std::optional<TDocType> currentDocType() const;
  // Deletes the temporary files written for the system's viewer.
  void DeleteTemporaryFiles() noexcept;

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void onDestroyed() override;

 private:
  void CreateControls();
  // The form's and the tab strip's fonts at the window's DPI.
  void CreateFonts();
  void SetUpMenu();
  // Focuses and selects the cell, expanding and scrolling to its row.
  void FocusFoundCell(ui::VNode* node, int column);
  void ConnectCommands();
  // The encoding of the certificate, CRL or CTL on display; empty for other tabs.
  std::vector<uint8_t> shownObjectDer() const;
  // Every call into the window, its controls and their subclass procedures
  // holds it: the window's destruction frees this object only once they have
  // all returned.
  ui::KeepAlive keepAlive_;
  // The modal calls in progress, innermost last.
  std::vector<const ui::ModalWatch*> modalWatches_;
  bool destroyed_ = false;
  // The entries window while one is open: closed before the documents go.
  dialogs::EntriesWindow* entries_ = nullptr;
  void ShowEntries(dialogs::EntriesWindow& window);
  bool suppressEditor_ = false;  // set by a double-click that was handled
  HWND lister_ = nullptr;
  int dpi_ = ui::kDesignDpi;
  ui::InputPreview preview_;
  // The text box of the latest in-place editor (it lives as long as its edit).
  HWND editorMemo_ = nullptr;
  // What the first picture does not need: the tabs beyond the visible row and
  // the workers that fills start.
  static constexpr UINT_PTR kDeferredWorkTimer = 1;
  // Starts the thumbprint worker of the list on display once its tree has been
  // painted: a timer comes after the paint, and the worker then does not
  // compete with the first paint for the processor.
  static constexpr UINT_PTR kThumbprintsTimer = 2;
  // Takes what the document's finished workers handed over, and starts those
  // its first fill starts (the certificate's chain, the file's hash check).
  void startWorkersFor(const TabDocument& shown);
  TabRowOptions shownRowOptions(PendingThumbprints pending) const;
  DeferredWork deferred_{kDeferredWorkTimer};
  // The rest of a fill made in pieces; empty once every row is in the tree.
  // A new fill changes the generation, so a piece queued for an older one is
  // dropped.
  RowPieces pendingRows_;
  uint64_t rowsGeneration_ = 0;
  void queuePendingRows();
  // Adds the next piece; false when none is left.
  bool addPendingRows();
  // After Settings and flTreePainted, which it refers to.
  FieldTreeRendering rendering_{CertVT, Settings.HexFontName, Settings.Colorize, flTreePainted};
};

}  // namespace zentrova
