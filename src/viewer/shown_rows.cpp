// The tree of the selected tab: filled from the tab's row builder, added to
// piece by piece, and brought up to date in place when a worker's result or a
// verdict changes what the document's rows say.

#include <memory>
#include <vector>

#include "viewer/clock.h"
#include "viewer/main_form.h"

namespace zentrova {

namespace {

bool sameRecord(const TNodeRec& a, const TNodeRec& b) {
  return a.Param == b.Param && a.Val == b.Val && a.Descr == b.Descr && a.NodeType == b.NodeType &&
         a.Color == b.Color && a.IsHEX == b.IsHEX;
}

// Rows and nodes pair up by place among their siblings. A pair whose caption
// or number of children differs is one the tree changed itself (a trust list's
// extensions the user opened): it keeps what it shows, and so do its children.
void refreshSiblings(ui::VirtualTree& tree, ui::VNode* node, const std::vector<std::unique_ptr<Row>>& rows) {
  for (size_t index = 0; node && index < rows.size(); node = tree.getNextSibling(node), ++index) {
    const Row& row = *rows[index];
    TNodeRec* rec = tree.getData<TNodeRec>(node);
    if (!rec || rec->Param != row.Rec.Param || tree.childCount(node) != row.Children.size()) continue;
    if (!sameRecord(*rec, row.Rec)) {
      *rec = row.Rec;
      tree.setMultiline(node, row.MultiLine);
      tree.invalidateNode(node);
    }
    refreshSiblings(tree, tree.getFirstChild(node), row.Children);
  }
}

size_t topLevelCount(ui::VirtualTree& tree) {
  size_t count = 0;
  for (ui::VNode* node = tree.getFirst(); node; node = tree.getNextSibling(node)) ++count;
  return count;
}

template <typename Shown>
const ListThumbprints* thumbprintsOf(const Shown& shown) {
  if (shown.crl) return &shown.crl->Thumbprints;
  if (shown.ctl) return &shown.ctl->Thumbprints;
  return nullptr;
}

}  // namespace

std::optional<TabDocument> TMainForm::shownDocument() {
  if (!TabControl.handle()) return std::nullopt;
  return documentOnTab(*this, TabControl.selected());
}

std::optional<ConstTabDocument> TMainForm::shownDocument() const {
  if (!TabControl.handle()) return std::nullopt;
  return documentOnTab(*this, TabControl.selected());
}

std::optional<TDocType> TMainForm::currentDocType() const {
  const std::optional<ConstTabDocument> shown = shownDocument();
  return shown ? std::optional<TDocType>(shown->type) : std::nullopt;
}

TCert* TMainForm::shownCertificate() {
  const std::optional<TabDocument> shown = shownDocument();
  return shown ? shown->cert : nullptr;
}

TabRowOptions TMainForm::shownRowOptions(PendingThumbprints pending) const {
  return {.now = NowLocal(), .ShowSignValue = Settings.ShowSignValue, .pending = pending};
}

void TMainForm::TabControlChange() {
  fillShownTab();
  if (ListForm && ListForm->handle() && IsWindowVisible(ListForm->handle())) ListForm->FindFocus();
}

void TMainForm::fillShownTab() {
  const std::optional<TabDocument> shown = shownDocument();
  if (!shown) {
    showRows(RowList());
    return;
  }
  startWorkersFor(*shown);
  showRowsInPieces(
      tabRowPieces(*this, TabControl.selected(), shownRowOptions(PendingThumbprints::ShowComputing)));
  const ListThumbprints* thumbprints = thumbprintsOf(*shown);
  if (thumbprints && thumbprints->Pending()) SetTimer(handle(), kThumbprintsTimer, 0, nullptr);
}

void TMainForm::startWorkersFor(const TabDocument& shown) {
  if (shown.cert) {
    shown.cert->TakeValidationResult();
    if (shown.cert->TrustStatus.empty()) {
      TWindowWorkers workers(handle(), &deferred_);
      shown.cert->SetTrustStatus(workers);
    }
  }
  if (shown.sign) {
    shown.sign->TakeWinTrustResult();
    shown.sign->TakeDetachedResult();
    // The first fill of an embedded signature starts the file's check; later
    // fills show "checking..." or the verdict without a second worker.
    TWindowWorkers workers(handle(), &deferred_);
    shown.sign->StartFileHashCheck(workers, FileName);
  }
  if (shown.crl) shown.crl->Thumbprints.Take();
  if (shown.ctl) shown.ctl->Thumbprints.Take();
}

void TMainForm::showRows(const RowList& rows) {
  CertVT.clear();
  pendingRows_ = nullptr;
  ++rowsGeneration_;
  addRowsToTree(CertVT, rows);
  flTreePainted = false;
}

void TMainForm::showRowsInPieces(RowPieces pieces) {
  RowList rows;
  const bool more = pieces(rows);
  showRows(rows);
  if (!more) return;
  pendingRows_ = std::move(pieces);
  queuePendingRows();
}

void TMainForm::queuePendingRows() {
  deferred_.Add(handle(), [this, generation = rowsGeneration_] {
    try {
      if (generation == rowsGeneration_ && addPendingRows()) queuePendingRows();
    } catch (...) {
      pendingRows_ = nullptr;  // held-back work must not throw: the fill ends where it is
    }
  });
}

bool TMainForm::addPendingRows() {
  if (!pendingRows_) return false;
  RowList rows;
  const bool more = pendingRows_(rows);
  if (!more) pendingRows_ = nullptr;
  addRowsToTree(CertVT, rows);
  return more;
}

void TMainForm::refreshShownRows(PendingThumbprints pending) {
  if (!shownDocument()) return;
  // Only as many pieces as the tree holds rows for: the rest still come as
  // pieces, built after this change.
  const size_t shownRows = topLevelCount(CertVT);
  RowList rows;
  const RowPieces pieces = tabRowPieces(*this, TabControl.selected(), shownRowOptions(pending));
  while (pieces(rows) && rows.rows().size() < shownRows) {
  }
  refreshSiblings(CertVT, CertVT.getFirst(), rows.rows());
}

void TMainForm::completeShownRows() {
  while (addPendingRows()) {
  }
  const std::optional<TabDocument> shown = shownDocument();
  if (shown && thumbprintsOf(*shown)) refreshShownRows(PendingThumbprints::Compute);
}

void TMainForm::WMCertValidated(WPARAM certificate) {
  // Results are taken into every certificate whose worker is done; the message's
  // pointer is only compared, never followed.
  for (const auto& cert : CertList) cert->TakeValidationResult();
  const TCert* shown = shownCertificate();
  if (shown && reinterpret_cast<WPARAM>(shown) == certificate) refreshShownRows();
}

void TMainForm::startShownThumbprints() {
  KillTimer(handle(), kThumbprintsTimer);
  const std::optional<TabDocument> shown = shownDocument();
  if (!shown) return;
  TWindowWorkers workers(handle());
  if (shown->crl) shown->crl->Thumbprints.Start(workers, shown->crl);
  if (shown->ctl) shown->ctl->Thumbprints.Start(workers, shown->ctl);
}

void TMainForm::WMThumbprintsComputed() {
  for (const auto& crl : CRLList) crl->Thumbprints.Take();
  for (const auto& ctl : CTLList) ctl->Thumbprints.Take();
  // A list on display that still waits for its own worker keeps "computing...".
  const std::optional<TabDocument> shown = shownDocument();
  const ListThumbprints* thumbprints = shown ? thumbprintsOf(*shown) : nullptr;
  if (thumbprints && !thumbprints->Pending()) refreshShownRows();
}

}  // namespace zentrova
