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
  if (shown.CRL) return &shown.CRL->Thumbprints;
  if (shown.CTL) return &shown.CTL->Thumbprints;
  return nullptr;
}

}  // namespace

std::optional<TabDocument> TMainForm::ShownDocument() {
  if (!TabControl.handle()) return std::nullopt;
  return DocumentOnTab(*this, TabControl.selected());
}

std::optional<ConstTabDocument> TMainForm::ShownDocument() const {
  if (!TabControl.handle()) return std::nullopt;
  return DocumentOnTab(*this, TabControl.selected());
}

std::optional<TDocType> TMainForm::CurrentDocType() const {
  const std::optional<ConstTabDocument> shown = ShownDocument();
  return shown ? std::optional<TDocType>(shown->Type) : std::nullopt;
}

TCert* TMainForm::ShownCertificate() {
  const std::optional<TabDocument> shown = ShownDocument();
  return shown ? shown->Cert : nullptr;
}

TabRowOptions TMainForm::ShownRowOptions(PendingThumbprints pending) const {
  return {.now = NowLocal(), .ShowSignValue = Settings.ShowSignValue, .pending = pending};
}

void TMainForm::TabControlChange() {
  FillShownTab();
  if (ListForm && ListForm->handle() && IsWindowVisible(ListForm->handle())) ListForm->FindFocus();
}

void TMainForm::FillShownTab() {
  const std::optional<TabDocument> shown = ShownDocument();
  if (!shown) {
    ShowRows(RowList());
    return;
  }
  StartWorkersFor(*shown);
  ShowRowsInPieces(
      TabRowPieces(*this, TabControl.selected(), ShownRowOptions(PendingThumbprints::ShowComputing)));
  const ListThumbprints* thumbprints = thumbprintsOf(*shown);
  if (thumbprints && thumbprints->Pending()) SetTimer(handle(), kThumbprintsTimer, 0, nullptr);
}

void TMainForm::StartWorkersFor(const TabDocument& shown) {
  if (shown.Cert) {
    shown.Cert->TakeValidationResult();
    if (shown.Cert->TrustStatus.empty()) {
      TWindowWorkers workers(handle(), &deferred_);
      shown.Cert->SetTrustStatus(workers);
    }
  }
  if (shown.Sign) {
    shown.Sign->TakeWinTrustResult();
    shown.Sign->TakeDetachedResult();
    // The first fill of an embedded signature starts the file's check; later
    // fills show "checking..." or the verdict without a second worker.
    TWindowWorkers workers(handle(), &deferred_);
    shown.Sign->StartFileHashCheck(workers, FileName);
  }
  if (shown.CRL) shown.CRL->Thumbprints.Take();
  if (shown.CTL) shown.CTL->Thumbprints.Take();
}

void TMainForm::ShowRows(const RowList& rows) {
  CertVT.clear();
  pendingRows_ = nullptr;
  ++rowsGeneration_;
  addRowsToTree(CertVT, rows);
  flTreePainted = false;
}

void TMainForm::ShowRowsInPieces(RowPieces pieces) {
  RowList rows;
  const bool more = pieces(rows);
  ShowRows(rows);
  if (!more) return;
  pendingRows_ = std::move(pieces);
  QueuePendingRows();
}

void TMainForm::QueuePendingRows() {
  deferred_.Add(handle(), [this, generation = rowsGeneration_] {
    try {
      if (generation == rowsGeneration_ && AddPendingRows()) QueuePendingRows();
    } catch (...) {
      pendingRows_ = nullptr;  // held-back work must not throw: the fill ends where it is
    }
  });
}

bool TMainForm::AddPendingRows() {
  if (!pendingRows_) return false;
  RowList rows;
  const bool more = pendingRows_(rows);
  if (!more) pendingRows_ = nullptr;
  addRowsToTree(CertVT, rows);
  return more;
}

void TMainForm::RefreshShownRows(PendingThumbprints pending) {
  if (!ShownDocument()) return;
  // Only as many pieces as the tree holds rows for: the rest still come as
  // pieces, built after this change.
  const size_t shownRows = topLevelCount(CertVT);
  RowList rows;
  const RowPieces pieces = TabRowPieces(*this, TabControl.selected(), ShownRowOptions(pending));
  while (pieces(rows) && rows.rows().size() < shownRows) {
  }
  refreshSiblings(CertVT, CertVT.getFirst(), rows.rows());
}

void TMainForm::CompleteShownRows() {
  while (AddPendingRows()) {
  }
  const std::optional<TabDocument> shown = ShownDocument();
  if (shown && thumbprintsOf(*shown)) RefreshShownRows(PendingThumbprints::Compute);
}

void TMainForm::WMCertValidated(WPARAM certificate) {
  // Results are taken into every certificate whose worker is done; the message's
  // pointer is only compared, never followed.
  for (const auto& cert : CertList) cert->TakeValidationResult();
  const TCert* shown = ShownCertificate();
  if (shown && reinterpret_cast<WPARAM>(shown) == certificate) RefreshShownRows();
}

void TMainForm::StartShownThumbprints() {
  KillTimer(handle(), kThumbprintsTimer);
  const std::optional<TabDocument> shown = ShownDocument();
  if (!shown) return;
  TWindowWorkers workers(handle());
  if (shown->CRL) shown->CRL->Thumbprints.Start(workers, shown->CRL);
  if (shown->CTL) shown->CTL->Thumbprints.Start(workers, shown->CTL);
}

void TMainForm::WMThumbprintsComputed() {
  for (const auto& crl : CRLList) crl->Thumbprints.Take();
  for (const auto& ctl : CTLList) ctl->Thumbprints.Take();
  // A list on display that still waits for its own worker keeps "computing...".
  const std::optional<TabDocument> shown = ShownDocument();
  const ListThumbprints* thumbprints = shown ? thumbprintsOf(*shown) : nullptr;
  if (thumbprints && !thumbprints->Pending()) RefreshShownRows();
}

}  // namespace zentrova
