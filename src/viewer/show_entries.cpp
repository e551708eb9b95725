// The "Show Entries" command: the entries window of the list on display.
#include "dialogs/crl_entry_form.h"
#include "dialogs/ctl_entry_form.h"
#include "viewer/main_form.h"

namespace zentrova {

// Each Show call checks the shown document again, and does nothing when its kind is absent.
void TMainForm::mnShowEntriesClick() {
  const std::optional<TabDocument> shown = shownDocument();
  if (shown && shown->crl) ShowCRLEntries();
  if (shown && shown->ctl) ShowCTLEntries();
}

void TMainForm::ShowCRLEntries() {
  const std::optional<TabDocument> shown = shownDocument();
  // A set entries_ means an entries window is already open, so a repeated command opens no second
  // one.
  if (!shown || !shown->crl || entries_) return;
  dialogs::TCRLEntryForm form(*shown->crl);
  ShowEntries(form);
}

void TMainForm::ShowCTLEntries() {
  const std::optional<TabDocument> shown = shownDocument();
  if (!shown || !shown->ctl || entries_) return;
  dialogs::TCTLEntryForm form(*shown->ctl);
  ShowEntries(form);
}

void TMainForm::ShowEntries(dialogs::EntriesWindow& window) {
  window.HexFontName = Settings.HexFontName;
  window.TreeFontName = CertVT.fontName;
  window.CreateFor(handle());
  entries_ = &window;
  if (!RunModal([&] { window.ShowModal(); })) return;
  // Cleared only after the modal run has finished; then focus goes back to the tree.
  entries_ = nullptr;
  SetFocus(CertVT.handle());
}

}  // namespace zentrova
