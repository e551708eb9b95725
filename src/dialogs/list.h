#pragma once
// The certificate list window: every certificate of the viewer's file with its
// number, issuer and subject. It floats over the viewer (not modal); moving the
// focus in the list brings that certificate's tab forward, and a tab change in
// the viewer moves the list's focus to the matching row.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/dialog_window.h"
#include "ui/virtual_tree.h"

namespace dialogs {

// One row (the list's own record).
struct TListRec {
  std::wstring Issuer;   // IssuerShort, or IssuerStr when that is empty
  std::wstring Subject;  // likewise
  bool SelfSigned = false;
  bool Signing = false;
  int32_t TabIndex = 0;   // the viewer's tab of this certificate
  int32_t CertIndex = 0;  // position in the certificate list, from 1
};

// What the list asks of its viewer.
struct TListSource {
  uint32_t Count = 0;
  std::function<TListRec(uint32_t index)> Row;
  // The viewer's selected tab when it shows a certificate; none otherwise.
  std::function<std::optional<int32_t>()> CurrentCertTab;
  // Selects the tab and fills the viewer's tree.
  std::function<void(int32_t tab)> ChooseTab;
  std::function<bool()> Colorize;
};

// Compares two cell texts: case-blind for the ASCII letters, otherwise by
// character code.
int CompareListTexts(const std::wstring& a, const std::wstring& b);

class TListForm : public ui::DialogWindow {
 public:
  struct Placement {
    POINT topLeft{0, 0};
    int maxHeight = 0;    // half of the viewer's field tree
    int viewerWidth = 0;  // the list is never wider than the viewer - 1
  };

  void create(HWND viewer, const std::wstring& fileName, TListSource source, const std::wstring& fontName,
              const Placement& placement);
  // Focuses the row of the viewer's current tab, or none; without driving the
  // viewer back.
  void FindFocus();
  // Shows the window (not modally) and follows the viewer's tab.
  void Show();
  void ClearRows();
  bool FocusFinding = false;
  ui::VirtualTree ListVT;

 protected:
  void onResized(int width, int height) override;
  void onClose() override;

 private:
  TListRec* rec(ui::VNode* node) { return ListVT.getData<TListRec>(node); }
  void ListVTFocusChanged(ui::VNode* node);
  TListSource source_;
};

}  // namespace dialogs
