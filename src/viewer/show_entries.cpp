// The "Show Entries" command: the entries window of the list on display.
#include "dialogs/crl_entry_form.h"
#include "dialogs/ctl_entry_form.h"
#include "viewer/main_form.h"

namespace zentrova {

void TMainForm::mnShowEntriesClick() {
  const int32_t tab = TabControl.selected();
  if (tab < 0 || tab >= tabCount(Counts())) return;
  const TDocType type = GetDocTypeByTab(Counts(), tab);
  if (type == dtCRL) ShowCRLEntries();
  if (type == dtCTL) ShowCTLEntries();
}

void TMainForm::ShowCRLEntries() {
  const int32_t tab = TabControl.selected();
  if (tab < 0 || tab >= tabCount(Counts()) || GetDocTypeByTab(Counts(), tab) != dtCRL || entries_) return;
  dialogs::TCRLEntryForm form(*CRLList.at(static_cast<size_t>(GetCRLIdxByTab(Counts(), tab))));
  ShowEntries(form);
}

void TMainForm::ShowCTLEntries() {
  const int32_t tab = TabControl.selected();
  if (tab < 0 || tab >= tabCount(Counts()) || GetDocTypeByTab(Counts(), tab) != dtCTL || entries_) return;
  dialogs::TCTLEntryForm form(*CTLList.at(static_cast<size_t>(GetCTLIdxByTab(Counts(), tab))));
  ShowEntries(form);
}

void TMainForm::ShowEntries(dialogs::EntriesWindow& window) {
  window.HexFontName = Settings.HexFontName;
  window.TreeFontName = CertVT.fontName;
  window.CreateFor(handle());
  entries_ = &window;
  if (!RunModal([&] { window.ShowModal(); })) return;
  entries_ = nullptr;
  SetFocus(CertVT.handle());
}

}  // namespace zentrova
