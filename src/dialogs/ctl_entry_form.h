#pragma once
// The entries of a trust list (catalog members included): number and subject
// identifier, the entry's attributes as child rows; copy and copy all as XML.

#include "dialogs/entries_window.h"
#include "documents/ctl.h"

namespace dialogs {

class TCTLEntryForm : public EntriesWindow {
 public:
  explicit TCTLEntryForm(const zentrova::TCTL& ACTL);

  const zentrova::TCTL& CTL;

  void mnCopyAllXMLClick();

 protected:
  size_t EntryCount() const override { return CTL.Entries.size(); }
  std::wstring EntryText(uint32_t entry, int column) const override;
  uint32_t ChildCount(uint32_t entry) const override;
  std::wstring ChildText(uint32_t entry, uint32_t child, int column) const override;
  bool IsHexCell(uint32_t entry, const ui::VNode* node, int column) const override;
  EntryOrder SortedBy(int column, bool descending) const override;
  std::vector<ui::MenuItem*> MenuItems() override;
};

}  // namespace dialogs
