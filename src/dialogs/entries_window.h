#pragma once
// What the CRL and CTL entries windows share: a sizeable tool window filled by
// a virtual tree of one row per entry (children on first expansion, texts only
// for the rows drawn), sorting by a permutation of entry indexes, the popup
// menu, expand and collapse all, and the modal loop.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "ui/popup_menu.h"
#include "ui/virtual_tree.h"
#include "ui/window.h"
#include "documents/entries_order.h"

namespace dialogs {

using zentrova::EntryOrder;

class EntriesWindow : public ui::Window {
 public:
  EntriesWindow() = default;
  ~EntriesWindow() override;

  // Set by the opener before create.
  std::wstring HexFontName = L"Courier New";
  std::wstring TreeFontName = L"Tahoma";

  ui::VirtualTree EntryVT;
  ui::PopupMenu MenuTree;
  ui::MenuItem mnCopy, mnCopyAllXML, N1, mnExpandAll, mnCollapseAll, N2, mnClose;

  // Creates the window hidden, owned by the viewer's top-level window, no
  // larger than the viewer and centred over it.
  void CreateFor(HWND viewer);
  // Shows the window and returns when it is closed; the owner is disabled
  // meanwhile. Also returns when the window is destroyed from outside.
  void ShowModal();
  void Close();
  bool IsOpen() const { return handle() != nullptr; }

  // The entry shown at a row (top-level rows only).
  uint32_t EntryAt(const ui::VNode* root) const;
  // The entries in the rows' order; empty while that is the list's own.
  const EntryOrder& Order() const { return order_; }
  // Sorts as a click on the column's header does: a second click on the same
  // column reverses the order. Expanded entries stay expanded.
  void SortByColumn(int column);

  void mnCopyClick();
  void mnExpandAllClick() { EntryVT.fullExpand(); }
  void mnCollapseAllClick() { EntryVT.fullCollapse(); }
  void mnCloseClick() { Close(); }

 protected:
  struct ColumnSpec {
    const wchar_t* caption;
    int width;
    bool sortable;
  };
  // The window's columns; column 0 is "N". fillColumn takes the width left.
  void SetUpColumns(const std::vector<ColumnSpec>& columns, int fillColumn);

  virtual size_t EntryCount() const = 0;
  virtual std::wstring EntryText(uint32_t entry, int column) const = 0;
  virtual uint32_t ChildCount(uint32_t entry) const = 0;
  virtual std::wstring ChildText(uint32_t entry, uint32_t child, int column) const = 0;
  // Whether the cell is drawn in the hex font.
  virtual bool IsHexCell(uint32_t entry, const ui::VNode* node, int column) const = 0;
  virtual EntryOrder SortedBy(int column, bool descending) const = 0;
  // Keys beyond those every entries window knows; true when handled.
  virtual bool ExtraKey(WPARAM, ui::ShiftState) { return false; }
  // Items of this window's menu, in order.
  virtual std::vector<ui::MenuItem*> MenuItems() = 0;

  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Runs an action that may fail and reports the failure; the window stays.
  void Guarded(const std::function<void()>& action);

 private:
  void ApplyOrder(EntryOrder order);
  void OnKey(WPARAM key, ui::ShiftState shift, bool& handled);
  void AppendKeyTexts();

  // Empty until the rows are sorted: a window on a million entries opens
  // without building the list's own order.
  EntryOrder order_;
  std::unordered_set<uint32_t> expanded_;  // entries, not positions
  HWND owner_ = nullptr;
  bool closing_ = false;
  std::vector<ColumnSpec> columns_;
};

}  // namespace dialogs
