/*
 * Rendering rules for the field tree, written as functions of a row's TNodeRec, plus
 * FieldTreeRendering, which routes the tree's events to them. Text, style, background and height
 * all come from the node's record. Measuring uses the same cellText and GetFontStyle as painting,
 * so a row's height fits the text that is drawn. FieldTreeRendering holds references to the
 * window's hex font name, colouring switch and painted flag, and reads or sets them on each event.
 * connect must run once the object exists, and the object must outlive the handlers, because every
 * handler captures this.
 */
#include "viewer/tree_rendering.h"

#include <algorithm>

#include "ui/text_layout.h"

namespace zentrova {

// Returns ntNull when rec is null.
TNodeType NodeType(const TNodeRec* rec) { return rec ? rec->NodeType : ntNull; }

bool NodeIsHEX(const TNodeRec* rec) { return rec && isHexRow(*rec); }

// Static text goes in column 1 when hasValueSideDescription accepts the kind, and in column 0
// otherwise. Every other column, in either text type, gets empty text.
std::wstring cellText(const TNodeRec& rec, int column, ui::TextType type) {
  if (type == ui::TextType::Normal) {
    if (column == 0) return rec.Param;
    if (column == 1) return rec.Val;
    return {};
  }
  const int descrColumn = hasValueSideDescription(rec.NodeType) ? 1 : 0;
  return column == descrColumn ? rec.Descr : std::wstring();
}

// Static text is never bold. Column 0 is bold only at top level, and columns past 1 are never
// bold.
bool GetFontStyle(const TNodeRec* rec, int column, ui::TextType type, bool topLevel) {
  if (!rec || type == ui::TextType::Static) return false;
  if (column == 0) return topLevel;
  if (column != 1) return false;
  switch (rec->NodeType) {
    case ntSigner:
    case ntWinTrustStatus:
    case ntNotVerified:
    case ntVerified:
    case ntVerifying:
    case ntNotChecked:
      return true;
    case ntTrusted:
      // Only an exact "OK" is bold, so "validating..." and other statuses stay regular.
      return rec->Val == L"OK";
    default:
      return false;
  }
}

// The rules run in sequence, so a later colour overrides an earlier one. In the focused cell,
// color() changes nothing and the tree's selection colour stays.
TextLook paintTextLook(TextLook look, const TNodeRec& rec, int column, ui::TextType type, bool topLevel,
                       bool focusedCell, const std::wstring& hexFontName) {
  using namespace text_color;
  const TNodeType kind = rec.NodeType;
  const bool normal = type == ui::TextType::Normal;
  // The focused cell keeps the colour the tree draws its selection text in.
  auto color = [&](TColor c) {
    if (!focusedCell) look.color = c;
  };
  if (column == 0 && kind == ntCriticalExt) color(kMaroon);
  if (column == 0 && (kind == ntNotVerified || kind == ntVerified || kind == ntDetached || kind == ntVerifying ||
                      kind == ntNotChecked))
    color(kMaroon);
  // The hex font does not go through color(), so it applies in the focused cell too.
  if (column == 1 && NodeIsHEX(&rec)) look.fontName = hexFontName;
  if (column == 1 && kind == ntDateOut) color(kRed);
  // The element at which a parser stopped: in the tree's colour of what is wrong.
  if (kind == ntParseError && normal) color(kRed);
  if (column == 1 && kind == ntVerified && normal) color(kGreen);
  if (column == 1 && kind == ntNotVerified && normal) color(kRed);
  if (column == 1 && (kind == ntDetached || kind == ntVerifying)) color(kMediumGrey);
  // Neither the green of a verdict nor the red of a changed file: nothing was checked.
  if (column == 1 && kind == ntNotChecked && normal) color(kDarkOrange);
  if (column == 1 && kind == ntSigner) color(kBlue);
  if (column == 1 && kind == ntTrusted)
    color(rec.Val == L"OK" ? kGreen : rec.Val == L"validating..." ? kMediumGrey : kPurple);
  if (column == 1 && kind == ntWinTrustStatus)
    color(rec.Val == L"OK" ? kGreen : rec.Val == L"checking..." ? kMediumGrey : kRed);
  // Static text ignores every earlier colour rule and the focus skip: it is aqua in the focused
  // cell and grey elsewhere.
  if (!normal) look.color = focusedCell ? kAqua : kGrey;
  // Boldness comes only from GetFontStyle, so the bold value the tree passed in is discarded.
  look.bold = GetFontStyle(&rec, column, type, topLevel);
  return look;
}

bool cellBackground(const TNodeRec& rec, bool colorize, TColor& color) {
  // With colouring off, color is left untouched and the caller fills nothing.
  if (!colorize) return false;
  color = rec.Color;
  return true;
}

void configureFieldTree(ui::VirtualTree& tree, int fieldColumnWidth) {
  ui::TreeColumn field;
  field.caption = L"Field";
  field.width = fieldColumnWidth;
  ui::TreeColumn value;
  value.caption = L"Value";
  // The Value column starts at 504 pixels; the Field column's width comes from the caller.
  value.width = 504;
  tree.columns = {field, value};
  tree.autoSizeColumn = 1;
  tree.mainColumn = 0;
  tree.textMargin = 2;
  tree.cellMargin = 0;
  tree.fontName = L"Tahoma";
  tree.fontHeight = 13;
  tree.headerFontName = L"Tahoma";
  tree.headerFontHeight = 13;
  tree.headerFontBold = true;
  tree.colors.headerText = static_cast<COLORREF>(text_color::kNavy);

  auto rgb = [](TColor c) { return static_cast<COLORREF>(c); };
  tree.colors.focusedSelection = rgb(0xEAC291);
  tree.colors.focusedSelectionBorder = rgb(0xEAC291);
  tree.colors.border = rgb(0xF3F3F3);
  tree.colors.gridLine = rgb(text_color::kGrey);
  tree.colors.unfocusedSelection = rgb(0xFFFFFF);
  tree.colors.unfocusedSelectionBorder = rgb(0xFFFFFF);
  tree.colors.selectionText = rgb(text_color::kBlack);
  tree.colors.hot = rgb(text_color::kBlack);
  tree.colors.treeLine = rgb(0x908782);

  ui::TreeOptions& o = tree.options;
  o.showHeader = true;
  o.horzGridLines = true;
  o.vertGridLines = true;
  o.showButtons = false;
  o.indentRoots = false;
  o.showTreeLines = false;  // the field tree has no connectors, only its indent
  o.extendedFocus = true;
  o.fullRowSelect = false;
  o.rightClickSelect = true;
  // Editing is on only so the read-only cell editor can open on double click.
  o.editable = true;
  o.editOnDblClick = true;
  o.showStaticText = true;
  o.variableNodeHeight = true;
  o.autoResize = true;
  o.headerClickSorts = false;
  o.showSortGlyphs = true;
  o.showHints = false;
}

namespace {

// Adds rows depth-first. Each node gets its children before expand is called, so an expanded row
// has something to show.
void addRows(ui::VirtualTree& tree, const std::vector<std::unique_ptr<Row>>& rows, ui::VNode* parent) {
  for (const auto& row : rows) {
    ui::VNode* node = tree.addChild(parent, row->Rec);
    tree.setMultiline(node, row->MultiLine);
    addRows(tree, row->Children, node);
    if (row->Expanded) tree.expand(node);
  }
}

}  // namespace

void addRowsToTree(ui::VirtualTree& tree, const RowList& rows, ui::VNode* parent) { addRows(tree, rows.rows(), parent); }

void showRowInNode(ui::VirtualTree& tree, ui::VNode* node, const Row& row) {
  // A node without a record keeps none; wrapping, children and expansion are still applied to it.
  if (TNodeRec* rec = tree.getData<TNodeRec>(node)) *rec = row.Rec;
  tree.setMultiline(node, row.MultiLine);
  addRows(tree, row.Children, node);
  if (row.Expanded) tree.expand(node);
  // The node is invalidated so the new record and its height are drawn.
  tree.invalidateNode(node);
}

// ---- Events ----------------------------------------------------------------

FieldTreeRendering::FieldTreeRendering(ui::VirtualTree& tree, const std::wstring& hexFontName, const bool& colorize,
                                       bool& flTreePainted)
    : tree_(tree), hexFontName_(hexFontName), colorize_(colorize), flTreePainted_(flTreePainted) {}

// Each assignment replaces any handler the tree already had for that event.
void FieldTreeRendering::connect() {
  tree_.OnGetText = [this](ui::VNode* n, int c, ui::TextType t, std::wstring& s) { CertVTGetText(n, c, t, s); };
  tree_.OnPaintText = [this](ui::VNode* n, int c, ui::TextType t, ui::TextStyle& s) { CertVTPaintText(n, c, t, s); };
  tree_.OnBeforeCellPaint = [this](HDC dc, ui::VNode* n, int c, const RECT& r) { CertVTBeforeCellPaint(dc, n, c, r); };
  tree_.OnMeasureItem = [this](HDC dc, ui::VNode* n, int& h) { CertVTMeasureItem(dc, n, h); };
  tree_.OnAfterPaint = [this](HDC dc) { CertVTAfterPaint(dc); };
  tree_.OnColumnResize = [this](int c) { CertVTColumnResize(c); };
  tree_.OnFreeNode = [this](ui::VNode* n) { CertVTFreeNode(n); };
}

void FieldTreeRendering::CertVTGetText(ui::VNode* node, int column, ui::TextType type, std::wstring& text) {
  if (const TNodeRec* rec = tree_.getData<TNodeRec>(node)) text = cellText(*rec, column, type);
}

void FieldTreeRendering::CertVTPaintText(ui::VNode* node, int column, ui::TextType type, ui::TextStyle& style) {
  const TNodeRec* rec = tree_.getData<TNodeRec>(node);
  if (!rec) return;
  // A cell counts as focused only when both its node and its column hold the focus.
  const bool focusedCell = node == tree_.focusedNode() && column == tree_.focusedColumn();
  // The look is seeded from the tree's own style, so a rule that is skipped leaves the tree's
  // value in place.
  TextLook look{static_cast<TColor>(style.color), style.fontName, style.bold};
  look = paintTextLook(look, *rec, column, type, tree_.nodeLevel(node) == 0, focusedCell, hexFontName_);
  style.color = static_cast<COLORREF>(look.color);
  style.fontName = look.fontName;
  style.bold = look.bold;
}

void FieldTreeRendering::CertVTBeforeCellPaint(HDC dc, ui::VNode* node, int column, const RECT& cell) {
  (void)column;
  const TNodeRec* rec = tree_.getData<TNodeRec>(node);
  TColor color = 0;
  // With no record or colouring off, the tree's own background stays.
  if (!rec || !cellBackground(*rec, colorize_, color)) return;
  SetBkColor(dc, static_cast<COLORREF>(color));
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &cell, nullptr, 0, nullptr);
}

void FieldTreeRendering::CertVTMeasureItem(HDC dc, ui::VNode* node, int& height) {
  const TNodeRec* rec = tree_.getData<TNodeRec>(node);
  if (!rec) return;
  const bool topLevel = tree_.nodeLevel(node) == 0;
  auto measure = [&](int column, const std::wstring& fontName) {
    // Selects the font that painting will use for this column (name, tree height and bold rule),
    // so the measured lines match the drawn ones.
    SelectObject(dc, tree_.font(fontName, tree_.fontHeight, GetFontStyle(rec, column, ui::TextType::Normal, topLevel)));
    // Single-line rows draw one line, so they are one line tall.
    if (!node->isMultiline()) return ui::lineHeight(dc);
    // Multiline rows wrap within the column's text area, so a narrower column gives a taller row.
    return ui::wrappedTextHeight(dc, cellText(*rec, column, ui::TextType::Normal),
                                 tree_.cellTextAreaWidth(node, column));
  };
  const int field = measure(0, tree_.fontName);
  const int value = measure(1, NodeIsHEX(rec) ? hexFontName_ : tree_.fontName);
  // Example: with a 16-pixel field and a value wrapped to three lines of 16 (48), the row is 48
  // plus the scaled padding of 2.
  height = std::max(field, value) + tree_.scaled(2);
}

void FieldTreeRendering::CertVTAfterPaint(HDC dc) {
  (void)dc;
  // Runs only once: the first paint sets the window's flag, and later paints return here.
  if (flTreePainted_) return;
  flTreePainted_ = true;
  // Once the tree has painted, its columns have their laid-out widths, so wrapped heights are
  // measured again against them.
  tree_.reinitHeights();
  tree_.updateScrollBars();
  // After the heights change, the view starts at the first row.
  tree_.setScrollTop(0);
}

void FieldTreeRendering::CertVTColumnResize(int column) {
  (void)column;
  // Re-measured rows keep the scroll position: the view does not jump.
  tree_.reinitHeights();
  // A new column width changes where lines wrap, so row heights and the scroll range are
  // recomputed.
  tree_.updateScrollBars();
}

// Releases the record the node holds when the tree frees that node.
void FieldTreeRendering::CertVTFreeNode(ui::VNode* node) { node->data().reset(); }

}  // namespace zentrova
