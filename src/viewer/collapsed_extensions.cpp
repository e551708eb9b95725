// A trust list's collapsed extension row, opened by a double-click on its caption.
#include "documents/list_rows.h"
#include "viewer/main_form.h"

namespace zentrova {

void TMainForm::CertVTNodeDblClick(ui::VNode* node, int column) {
  suppressEditor_ = false;
  const int32_t tab = TabControl.selected();
  if (!node || column != 0 || tab < 0 || tab >= tabCount(Counts()) || GetDocTypeByTab(Counts(), tab) != dtCTL) return;
  TNodeRec* rec = CertVT.getData<TNodeRec>(node);
  if (!rec || rec->NodeType != ntCollapsedExt) return;
  const TCTL& ctl = *CTLList.at(static_cast<size_t>(GetCTLIdxByTab(Counts(), tab)));
  RowList rows;
  AddCTLExtensionRows(rows, ctl, nullptr);
  addRowsToTree(CertVT, rows, node);
  CertVT.expand(node);
  rec->NodeType = ntGeneral;
  rec->Param = L"Extensions";
  rec->Descr.clear();
  CertVT.setMultiline(node, isMultiLineRow(ntGeneral));
  CertVT.invalidateNode(node);
  // The double-click ends here: no in-place editor for it.
  suppressEditor_ = true;
}

}  // namespace zentrova
