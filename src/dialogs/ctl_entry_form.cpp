/*
 * Shows a trust list's entries in the EntriesWindow tree. Each top row has a number and subject
 * identifier; its attributes become child rows with name and value. The base window asks for rows,
 * hex cells and sort orders through the overrides here, sorting through SortCTLEntries. Copy-all
 * offers XML only, measured first, then streamed to the clipboard.
 */
#include "dialogs/ctl_entry_form.h"

#include "ui/clipboard.h"
#include "documents/entries_export.h"

namespace dialogs {

using zentrova::TCTL;

TCTLEntryForm::TCTLEntryForm(const TCTL& ACTL) : CTL(ACTL) {
  SetUpColumns({{L"N", 50, true}, {L"Subject Identifier", 475, true}, {L"Attribute Value", 300, false}}, 2);
}

std::vector<ui::MenuItem*> TCTLEntryForm::MenuItems() {
  mnCopyAllXML.onClick = [this] { Guarded([this] { mnCopyAllXMLClick(); }); };
  return {&mnCopy, &mnCopyAllXML, &N1, &mnExpandAll, &mnCollapseAll, &N2, &mnClose};
}

std::wstring TCTLEntryForm::EntryText(uint32_t entry, int column) const {
  switch (column) {
    case 0: return std::to_wstring(entry + 1);
    case 1: return CTL.Entries.at(entry).SubjectIdentifier;
    default: return {};
  }
}

uint32_t TCTLEntryForm::ChildCount(uint32_t entry) const {
  return static_cast<uint32_t>(CTL.Entries.at(entry).Attrs.size());
}

std::wstring TCTLEntryForm::ChildText(uint32_t entry, uint32_t child, int column) const {
  // child indexes the entry's Attrs; at() throws past the end.
  const zentrova::TAttrs& attr = CTL.Entries.at(entry).Attrs.at(child);
  if (column == 1) return attr.AttrStr;
  if (column != 2) return {};
  // One line in the window; the export keeps the line breaks.
  std::wstring value;
  for (size_t i = 0; i < attr.AttrVal.size(); ++i) {
    // Each CR LF pair becomes one space: "a\r\nb" shows "a b". A lone CR or LF is kept.
    if (attr.AttrVal[i] == L'\r' && i + 1 < attr.AttrVal.size() && attr.AttrVal[i + 1] == L'\n') {
      value += L' ';
      ++i;
    } else {
      value += attr.AttrVal[i];
    }
  }
  return value;
}

bool TCTLEntryForm::IsHexCell(uint32_t entry, const ui::VNode* node, int column) const {
  if (!node->parent()) return column == 1;
  // node->index() is used as the attribute's position in Attrs. A value column is hex only when
  // its attribute says IsHEX.
  return column == 2 && CTL.Entries.at(entry).Attrs.at(node->index()).IsHEX;
}

EntryOrder TCTLEntryForm::SortedBy(int column, bool descending) const {
  return zentrova::SortCTLEntries(CTL, column, descending);
}

void TCTLEntryForm::mnCopyAllXMLClick() {
  ui::ClipboardText clip;
  clip.reserve(zentrova::CTLEntriesXMLLength(CTL));
  zentrova::WriteCTLEntriesXML(CTL, [&](std::wstring_view piece) { clip.append(piece); });
  clip.publish(handle());
}

}  // namespace dialogs
