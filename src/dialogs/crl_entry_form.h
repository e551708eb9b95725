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
  // Appends the form of a local time to out.
  void operator()(std::wstring& out, const asn::CivilTime& local);

 private:
  std::unordered_map<int64_t, std::wstring> days_;
  int64_t lastDay_ = -1;
  const std::wstring* lastDayText_ = nullptr;
  // The time of each second of the day, made when first asked for, in a slot
  // of kSlot characters: its length plus one (0: not made yet; kElsewhere: in
  // longTimes_), then the text. A million entries at random seconds then
  // touch one place each.
  static constexpr size_t kSlot = 16;
  static constexpr wchar_t kElsewhere = 0xFFFF;
  std::vector<wchar_t> times_;
  std::unordered_map<int, std::wstring> longTimes_;
};

}  // namespace dialogs
