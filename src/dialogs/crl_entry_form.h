#pragma once
// The entries of a revocation list: number, serial number and revocation date,
// the entry's extensions as child rows; find by serial number, copy, copy all
// as tab-separated text or XML.

#include <unordered_map>

#include "dialogs/entries_window.h"
#include "documents/crl.h"

namespace dialogs {

class TCRLEntryForm : public EntriesWindow {
 public:
  explicit TCRLEntryForm(const zentrova::TCRL& ACRL);

  const zentrova::TCRL& CRL;
  ui::MenuItem mnFind, mnCopyAllCSV;

  // The input box and the message box of the find command (tests put others in).
  std::function<std::optional<std::wstring>()> AskSerialNumber;
  std::function<void()> ReportNotFound;

  void mnFindClick();
  void mnCopyAllCSVClick();
  void mnCopyAllXMLClick();

 protected:
  size_t EntryCount() const override { return CRL.Entries.size(); }
  std::wstring EntryText(uint32_t entry, int column) const override;
  uint32_t ChildCount(uint32_t entry) const override;
  std::wstring ChildText(uint32_t entry, uint32_t child, int column) const override;
  bool IsHexCell(uint32_t entry, const ui::VNode* node, int column) const override;
  EntryOrder SortedBy(int column, bool descending) const override;
  bool ExtraKey(WPARAM key, ui::ShiftState shift) override;
  std::vector<ui::MenuItem*> MenuItems() override;
};

// The user's general date-time form: short date, then the long time unless it
// is exactly midnight. Texts are kept per day and per second of the day, as a
// list revokes many certificates on each.
class GeneralDateTimeTexts {
 public:
  std::wstring operator()(double dateTime);

 private:
  std::unordered_map<int64_t, std::wstring> days_;
  std::vector<std::wstring> times_;  // by second of the day
};

}  // namespace dialogs
