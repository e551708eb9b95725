#pragma once
// The viewer window: one per viewed file, a child of the host's Lister window.
// It owns the loaded documents, the tab strip and the field tree, and carries
// the user settings.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "documents/document_lists.h"
#include "documents/row_model.h"
#include "documents/tabs.h"
#include "ui/file_dialog.h"
#include "ui/font.h"
#include "ui/input_preview.h"
#include "ui/popup_menu.h"
#include "ui/tab_strip.h"
#include "ui/virtual_tree.h"
#include "ui/window.h"
#include "viewer/file_loader.h"
#include "viewer/settings.h"
#include "viewer/tree_rendering.h"

namespace zentrova {

// Messages the workers post to the window.
inline constexpr UINT WM_CERT_VALIDATED = WM_USER + 1;
inline constexpr UINT WM_WINTRUST_CHECKED = WM_USER + 2;
// Asks the window where it stands, for hosts and tests that drive it from the
// outside: wParam 0 the selected tab, 1 the focused row's index in pre-order
// (-1 for none), 2 the focused column (-1 without a focused row).
UINT CellQueryMessage();

class TMainForm : public ui::Window, public TDocuments {
 public:
  // Loads the file, then creates the window as a child of the Lister window and
  // registers it. Throws when the file yields no document (no window then).
  TMainForm(HWND ListerHandle, const std::wstring& AFileName);
  ~TMainForm() override;

  // Fills the document lists; the real loader unless a test put another in.
  using Loader = void (*)(TDocuments& documents, const PasswordPrompt& prompt);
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

  // --- fonts made from the settings ---
  ui::Font FormFont, TabFont;

  void FormShow();
  void FormDestroy();
  void FormKeyDown(WPARAM Key);
  // True when the turn was used to scroll the tab row.
  bool FormMouseWheel(int WheelDelta);
  void LoadSettings();
  void SaveSettings();
  void UpdateFonts();
  void UpdateColors();

  // The tab strip and tree rebuilt from the documents; the first tab selected.
  void ShowCertList();
  void TabControlChange();
  // Selects a tab and fills the tree for it.
  void ChooseTab(int32_t TabIndex);
  void TabControlDrawTab(HDC dc, int32_t TabIndex, const RECT& Rect, bool Active);
  // The list sizes the tab arithmetic works on.
  TabCounts Counts() const;
  std::wstring TabCaption(int32_t TabIndex) const;
  TColor TabColor(int32_t TabIndex) const;
  // Replaces the tree's rows with those of a fill.
  void ShowRows(const RowList& rows);
  void FillTreeForCert(TCert& Cert);
  // The certificate on display, or none.
  TCert* ShownCertificate() const;
  void WMCertValidated(WPARAM certificate);

  // The host's search from the focused cell on, through the other tabs in the
  // search's direction; True when a hit was found and focused.
  bool Find(const std::wstring& SearchStr, bool flMatchCase, bool flWholeWord, bool flBackwards);
  LRESULT AnswerCellQuery(WPARAM what);

  // Asks the host's message loop to destroy the window later.
  void Release();
  // Positions the window's controls in its client area.
  void LayoutControls();
  HWND ListerWindow() const { return lister_; }

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  void onDestroyed() override;

 private:
  void CreateControls();
  void SetUpMenu();
  // Focuses and selects the cell, expanding and scrolling to its row.
  void FocusFoundCell(ui::VNode* node, int column);
  bool destroyed_ = false;
  HWND lister_ = nullptr;
  ui::InputPreview preview_;
  // After Settings and flTreePainted, which it refers to.
  FieldTreeRendering rendering_{CertVT, Settings.HexFontName, Settings.Colorize, flTreePainted};
};

}  // namespace zentrova
