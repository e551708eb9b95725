// A trust list's collapsed extension row, opened by a double-click on its caption.
#include "documents/list_rows.h"
#include "viewer/main_form.h"

namespace zentrova {

void TMainForm::CertVTNodeDblClick(ui::VNode* node, int column) {
  suppressEditor_ = false;
  const std::optional<TabDocument> shown = shownDocument();
  if (!node || column != 0 || !shown || !shown->ctl) return;
  TNodeRec* rec = CertVT.getData<TNodeRec>(node);
  if (!rec || rec->NodeType != ntCollapsedExt) return;
  Row row;
  row.Rec = *rec;
  ExpandCollapsedExtensions(row, *shown->ctl);
  showRowInNode(CertVT, node, row);
  // The double-click ends here: no in-place editor for it.
  suppressEditor_ = true;
}

}  // namespace zentrova
