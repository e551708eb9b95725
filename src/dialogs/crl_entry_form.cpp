/*
 * Shows a revocation list's entries in the EntriesWindow tree. Each entry is a top row with its
 * number, serial number and revocation date, and each of its extensions is a child row with name
 * and value. The base window fills rows, sorts and colours hex cells through the overrides here.
 * Find looks the serial number up in the current Order() and moves focus and selection to that
 * row. The two copy-all commands first reserve a measured length, then stream the export into a
 * ClipboardText and publish it. GeneralDateTimeTexts formats the dates and caches the texts per
 * day and per second of the day.
 */
#include "dialogs/crl_entry_form.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "ui/clipboard.h"
#include "ui/input_dialog.h"
#include "documents/entries_export.h"
#include "documents/text.h"

namespace dialogs {

using zentrova::TCRL;

TCRLEntryForm::TCRLEntryForm(const TCRL& ACRL) : CRL(ACRL) {
  SetUpColumns({{L"N", 50, true}, {L"Serial Number", 475, true}, {L"Revocation Date", 300, true}}, 1);
  // The defaults call handle() when find runs, so the boxes are owned by whatever window the form
  // has at that moment.
  AskSerialNumber = [this]() -> std::optional<std::wstring> {
    return ui::InputQuery(handle(), L"Number", L"Enter serial number", L"", false);
  };
  ReportNotFound = [this] { MessageBoxW(handle(), L"Serial number not found.", L"CRL Entries", MB_OK); };
}

std::vector<ui::MenuItem*> TCRLEntryForm::MenuItems() {
  // Only mnFind and mnCopyAllCSV are built here; mnCopyAllXML comes from the base and only gets
  // its handler. Every click runs inside Guarded.
  mnFind = {L"Find Number\tCtrl+F", false, true, true, [this] { Guarded([this] { mnFindClick(); }); }};
  mnCopyAllCSV = {L"Copy all as TAB delimeted", false, true, true, [this] { Guarded([this] { mnCopyAllCSVClick(); }); }};
  mnCopyAllXML.onClick = [this] { Guarded([this] { mnCopyAllXMLClick(); }); };
  return {&mnFind, &mnCopy, &mnCopyAllCSV, &mnCopyAllXML, &N1, &mnExpandAll, &mnCollapseAll, &N2, &mnClose};
}

// entry indexes CRL.Entries, and at() throws past the end. The N column is entry + 1, so record 0
// shows "1".
std::wstring TCRLEntryForm::EntryText(uint32_t entry, int column) const {
  const TCRL::TEntry& record = CRL.Entries.at(entry);
  switch (column) {
    case 0: return std::to_wstring(entry + 1);
    case 1: return CRL.SerialNumber(record);
    case 2: return zentrova::toWide(asn::FormatDateTime(CRL.RevocationTime(record)));
    default: return {};
  }
}

uint32_t TCRLEntryForm::ChildCount(uint32_t entry) const {
  return static_cast<uint32_t>(CRL.ExtCount(CRL.Entries.at(entry)));
}

// Column 1 shows the extension's name and column 2 its value; column 0 of a child row stays empty.
std::wstring TCRLEntryForm::ChildText(uint32_t entry, uint32_t child, int column) const {
  const zentrova::TExtProp& ext = CRL.Ext(CRL.Entries.at(entry), child);
  return column == 1 ? ext.PropStr : column == 2 ? ext.PropVal : std::wstring();
}

// Only a top row's serial number is a hex cell; extension rows never are.
bool TCRLEntryForm::IsHexCell(uint32_t, const ui::VNode* node, int column) const {
  return !node->parent() && column == 1;
}

EntryOrder TCRLEntryForm::SortedBy(int column, bool descending) const {
  return zentrova::SortCRLEntries(CRL, column, descending);
}

// Only Ctrl+F with neither Alt nor Shift runs find; true tells the caller the key was used.
bool TCRLEntryForm::ExtraKey(WPARAM key, ui::ShiftState shift) {
  if (key == 'F' && shift.ctrl && !shift.alt && !shift.shift) {
    Guarded([this] { mnFindClick(); });
    return true;
  }
  return false;
}

void TCRLEntryForm::mnFindClick() {
  const std::optional<std::wstring> answer = AskSerialNumber();
  // Closed under the input box (the viewer went, and the list with it).
  if (!handle() || !answer || answer->empty()) return;
  // The position is looked up in Order(), the displayed order, so it can be passed straight to
  // rootAt.
  const std::optional<size_t> position = zentrova::FindSerialNumber(CRL, Order(), *answer);
  if (!position) {
    ReportNotFound();
    return;
  }
  ui::VNode* node = EntryVT.rootAt(static_cast<uint32_t>(*position));
  // Clearing first leaves the found row as the only selection; focus goes to its serial number
  // column.
  EntryVT.clearSelection();
  EntryVT.setFocus(node, 1);
  EntryVT.setSelected(node, true);
  EntryVT.scrollIntoView(node, true);
}

void TCRLEntryForm::mnCopyAllCSVClick() {
  ui::ClipboardText clip;
  // One formatter serves both the measuring and the writing, so the day and second caches fill
  // once for all entries.
  GeneralDateTimeTexts dates;
  std::wstring longDate;  // a date whose fields all have two digits
  dates(longDate, asn::CivilTime{2000, 12, 28, 23, 59, 59, 0});
  // The length pass is given the length of that one date text as the per-date figure.
  clip.reserve(zentrova::CRLEntriesTSVLength(CRL, longDate.size()));
  // dates goes by reference, so every entry shares its caches.
  zentrova::WriteCRLEntriesTSV(CRL, std::ref(dates), [&](std::wstring_view piece) { clip.append(piece); });
  clip.publish(handle());
}

void TCRLEntryForm::mnCopyAllXMLClick() {
  ui::ClipboardText clip;
  // Same steps as the tab export: measure, reserve, stream piece by piece, then hand over to the
  // clipboard.
  clip.reserve(zentrova::CRLEntriesXMLLength(CRL));
  zentrova::WriteCRLEntriesXML(CRL, [&](std::wstring_view piece) { clip.append(piece); });
  clip.publish(handle());
}

void GeneralDateTimeTexts::operator()(std::wstring& out, const asn::CivilTime& t) {
  // The day key packs the date as a decimal number: 2024-03-05 gives 20240305.
  const int64_t day = (static_cast<int64_t>(t.year) * 100 + t.month) * 100 + t.day;
  // lastDay_ starts at -1 and lastDayText_ at null, so the first call always looks the day up.
  // Runs of the same day skip the map.
  if (day != lastDay_ || !lastDayText_) {
    auto cached = days_.find(day);
    if (cached == days_.end()) {
      SYSTEMTIME st{};
      st.wYear = static_cast<WORD>(t.year);
      st.wMonth = static_cast<WORD>(t.month);
      st.wDay = static_cast<WORD>(t.day);
      // The zeroed buffer makes a failed GetDateFormatW cache an empty text instead of garbage.
      wchar_t buffer[128] = L"";
      GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer, 128);
      cached = days_.emplace(day, buffer).first;
    }
    lastDay_ = day;
    lastDayText_ = &cached->second;  // the map's elements stay where they are
  }
  out += *lastDayText_;
  // 13:05:09 gives (13*60+5)*60+9 = 47109. Exact midnight with zero milliseconds gets the date
  // alone.
  const int second = (t.hour * 60 + t.minute) * 60 + t.second;
  if (second == 0 && t.millisecond == 0) return;
  // The table is made on the first timed entry: 86400 slots of 16 characters.
  if (times_.empty()) times_.resize(86400 * kSlot);
  wchar_t* slot = &times_[static_cast<size_t>(second) * kSlot];
  if (slot[0] == 0) {
    SYSTEMTIME st{};
    // Only the time fields matter to GetTimeFormatW here, so any valid date will do.
    st.wYear = 2000;
    st.wMonth = st.wDay = 1;
    st.wHour = static_cast<WORD>(t.hour);
    st.wMinute = static_cast<WORD>(t.minute);
    st.wSecond = static_cast<WORD>(t.second);
    wchar_t buffer[128] = L"";
    GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, buffer, 128);
    const size_t length = wcslen(buffer);
    if (length < kSlot) {
      // The length is stored plus one, so an empty time text (1) is not mistaken for an unmade
      // slot (0). A text of up to 15 characters fits after it.
      slot[0] = static_cast<wchar_t>(length + 1);
      std::copy(buffer, buffer + length, slot + 1);
    } else {
      slot[0] = kElsewhere;
      longTimes_[second] = buffer;
    }
  }
  // The space separates the date from the time.
  out += L' ';
  if (slot[0] == kElsewhere)
    out += longTimes_[second];
  else
    out.append(slot + 1, static_cast<size_t>(slot[0] - 1));
}

}  // namespace dialogs
