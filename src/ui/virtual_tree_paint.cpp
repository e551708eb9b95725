// Painting the tree's rows (into a memory DC, so nothing flickers): cell
// backgrounds, selection, indentation, texts with their static part, grid lines.

#include <windows.h>

#include <algorithm>

#include "ui/text_layout.h"
#include "ui/tree_header.h"
#include "ui/virtual_tree.h"

namespace ui {

namespace {

// Anything other than Center or Right is drawn left-aligned.
UINT alignmentFlag(Alignment alignment) {
  switch (alignment) {
    case Alignment::Center:
      return DT_CENTER;
    case Alignment::Right:
      return DT_RIGHT;
    default:
      return DT_LEFT;
  }
}

RECT toRect(const Box& box) { return RECT{box.left, box.top, box.right, box.bottom}; }

// Where a line of the given width starts in the area: what follows it (the
// static text) goes after its real end, not after its width from the left.
int alignedLeft(const RECT& area, int width, Alignment alignment) {
  switch (alignment) {
    case Alignment::Center:
      // With area 10..110 and width 40, centring gives 40 and right alignment gives 70.
      return area.left + (area.right - area.left - width) / 2;
    case Alignment::Right:
      return area.right - width;
    default:
      return area.left;
  }
}

}  // namespace

void drawTextLine(HDC dc, std::wstring_view text, RECT area, Alignment alignment) {
  // Draws one line, centred vertically, with & shown literally and an ellipsis where the text is
  // too long.
  DrawTextW(dc, text.data(), static_cast<int>(text.size()), &area,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | alignmentFlag(alignment));
}

std::wstring VirtualTree::text(VNode* node, int column, TextType type) {
  // Text comes only from OnGetText; with no handler or no node it is empty.
  std::wstring result;
  if (OnGetText && node) OnGetText(node, column, type, result);
  return result;
}

TextStyle VirtualTree::defaultStyle(VNode* node, int column, TextType type) {
  TextStyle style;
  style.fontName = fontName;
  style.fontHeight = fontHeight;
  // A cell is highlighted in the same cases paintCell uses; static text keeps the normal colour
  // even in a selected row.
  const bool highlighted =
      node->isSelected() && (options.fullRowSelect || !options.extendedFocus || column == focusedColumn_);
  style.color = highlighted && type == TextType::Normal ? colors.selectionText : colors.text;
  return style;
}

// Returns where the drawn text ends: the x after the last line and that line's top, which
// paintCell uses to place the static text.
VirtualTree::TextEnd VirtualTree::drawText(HDC dc, const std::wstring& text, const TextStyle& style, RECT area,
                                           Alignment alignment, bool multiline, int y, bool wantEnd) {
  // No restoring here: the cell's saved DC state is restored after the cell.
  const HFONT font = this->font(style.fontName, style.fontHeight, style.bold);
  // Font and colour are cached in cellDcState_ so that repeated texts in a cell skip redundant GDI
  // calls.
  if (font != cellDcState_.font) {
    SelectObject(dc, font);
    cellDcState_.font = font;
  }
  if (style.color != cellDcState_.color) {
    SetTextColor(dc, style.color);
    cellDcState_.color = style.color;
  }
  const int width = area.right - area.left;
  if (!multiline) {
    RECT r = area;
    // A non-negative y pins the line to that top with one line's height; otherwise it is centred
    // in the whole area.
    if (y >= 0) {
      r.top = y;
      r.bottom = y + lineHeight(dc);
    }
    drawTextLine(dc, text, r, alignment);
    // Callers that do not want the end get the area's right edge and skip the measuring.
    if (!wantEnd) return {area.right, y};
    // The width is capped because the ellipsis cuts longer text at the area's edge: a 150 px text
    // in a 100 px area ends 100 px after its aligned start.
    const int drawn = std::min(width, textWidth(dc, text));
    return {alignedLeft(area, drawn, alignment) + drawn, y};
  }
  const auto lines = wrapText(dc, text, width);
  const int lh = lineHeight(dc);
  const int total = static_cast<int>(lines.size()) * lh;
  // Without a given y the block is centred: 3 lines of 16 px in a 60 px area start 6 px down; a
  // block taller than the area starts at its top.
  int top = y >= 0 ? y : area.top + std::max(0, (static_cast<int>(area.bottom - area.top) - total) / 2);
  RECT clip{};
  GetClipBox(dc, &clip);
  TextEnd end{area.left, top};
  for (const auto& line : lines) {
    const int x = alignedLeft(area, line.width, alignment);
    // A tall row mostly lies outside the view: only its visible lines are drawn.
    if (top + lh > clip.top && top < clip.bottom)
      ExtTextOutW(dc, x, top, ETO_CLIPPED, &area, text.c_str() + line.start, static_cast<UINT>(line.length), nullptr);
    // The end is updated for undrawn lines too, so it always names the last line.
    end = {x + line.width, top};
    top += lh;
  }
  return end;
}

// The row's connector (up to its middle, on down when a sibling follows) and
// the lines of the ancestors that have siblings below.
void VirtualTree::paintTreeLines(HDC dc, VNode* node, const CellBox& box) {
  const Box& cell = box.cell;
  const int middle = (cell.top + cell.bottom) / 2;
  // The connector sits in the middle of the indent step just left of the content, and its
  // horizontal arm stops 2 px short of the content.
  const int step = scaled(indent);
  int x = box.contentLeft - step / 2;
  fillSolid(dc, RECT{x, cell.top, x + 1, model_.hasNextSibling(node) ? cell.bottom : middle + 1}, colors.treeLine);
  fillSolid(dc, RECT{x, middle, box.contentLeft - scaled(2), middle + 1}, colors.treeLine);
  const VNode* ancestor = node->parent();
  // Each ancestor lies one indent step further left and draws its vertical line only if it has a
  // sibling below it.
  for (int level = box.steps - 1; level > 0 && ancestor; --level, ancestor = ancestor->parent()) {
    x -= step;
    if (model_.hasNextSibling(ancestor)) fillSolid(dc, RECT{x, cell.top, x + 1, cell.bottom}, colors.treeLine);
  }
}

void VirtualTree::paintButton(HDC dc, VNode* node, const CellBox& box) {
  // A 9 px square centred in the last indent step: a frame, its background, a minus bar, and a
  // vertical bar that makes it a plus while the node is collapsed.
  const int size = scaled(9);
  const int cx = box.contentLeft - scaled(indent) / 2;
  const int cy = (box.cell.top + box.cell.bottom) / 2;
  const RECT frame{cx - size / 2, cy - size / 2, cx - size / 2 + size, cy - size / 2 + size};
  fillSolid(dc, frame, colors.treeLine);
  fillSolid(dc, RECT{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}, colors.background);
  const int inset = scaled(2);
  fillSolid(dc, RECT{frame.left + inset, cy, frame.right - inset, cy + 1}, colors.text);
  if (!node->isExpanded()) fillSolid(dc, RECT{cx, frame.top + inset, cx + 1, frame.bottom - inset}, colors.text);
}

void VirtualTree::paintCell(HDC dc, VNode* node, int column, const CellBox& box) {
  const RECT cell = toRect(box.cell);
  // Each cell starts from the row's DC state, which the SavedDC around every cell in paintRows
  // restores, so the cache matches the DC.
  cellDcState_ = rowDcState_;
  if (OnBeforeCellPaint) {
    OnBeforeCellPaint(dc, node, column, cell);
    // Whatever the handler selected, the texts select their own.
    cellDcState_ = {};
    // The handler may also have changed the background mode, which the texts need transparent.
    SetBkMode(dc, TRANSPARENT);
  }
  if (column == mainColumn && box.steps > 0) {
    if (options.showTreeLines) paintTreeLines(dc, node, box);
    if (options.showButtons && node->hasChildren()) paintButton(dc, node, box);
  }
  const bool highlighted =
      node->isSelected() && (options.fullRowSelect || !options.extendedFocus || column == focusedColumn_);
  if (highlighted) {
    // The highlight starts at the content, so the indentation and tree lines stay unhighlighted.
    const RECT selection{box.contentLeft, cell.top, box.text.right + scaled(textMargin), box.text.bottom};
    // An open editor counts as active too, since it holds the focus while the row should still
    // look focused.
    const bool active = hasKeyboardFocus() || (editLink_ != nullptr);
    fillSolid(dc, selection, active ? colors.focusedSelection : colors.unfocusedSelection);
    FrameRect(dc, &selection,
              brushes_.brush(active ? colors.focusedSelectionBorder : colors.unfocusedSelectionBorder));
  }
  const RECT textArea = toRect(box.text);
  // Nothing is drawn when the indentation leaves no room for text.
  if (textArea.right <= textArea.left) return;
  const std::wstring normal = text(node, column, TextType::Normal);
  TextStyle style = defaultStyle(node, column, TextType::Normal);
  if (OnPaintText) OnPaintText(node, column, TextType::Normal, style);
  const std::wstring secondary = options.showStaticText ? text(node, column, TextType::Static) : std::wstring();
  const TextEnd end =
      drawText(dc, normal, style, textArea, columns[column].alignment, node->isMultiline(), -1, !secondary.empty());
  if (secondary.empty()) return;
  TextStyle staticStyle = defaultStyle(node, column, TextType::Static);
  if (OnPaintText) OnPaintText(node, column, TextType::Static, staticStyle);
  RECT staticArea = textArea;
  // Static text starts two margins after the end of the normal text, or at the text area's left
  // when there is no normal text, and is skipped when no room is left.
  staticArea.left = normal.empty() ? textArea.left : end.x + 2 * scaled(textMargin);
  if (staticArea.left >= staticArea.right) return;
  // After the last line of wrapped text; centred in the row after a single line.
  drawText(dc, secondary, staticStyle, staticArea, Alignment::Left, false, node->isMultiline() ? end.lastLineTop : -1,
           false);
}

void VirtualTree::paintRows(HDC dc) {
  // Rows are painted from the one holding the scroll offset, whose top may lie above the view:
  // with offset 50 and 20 px rows, row 2 starts 10 px above the client top.
  const RECT area = clientArea();
  fillSolid(dc, area, colors.background);
  SavedDC saved(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  // Set once for every cell: each cell starts from this state.
  SetBkMode(dc, TRANSPARENT);
  rowDcState_.font = font(fontName, fontHeight, false);
  SelectObject(dc, rowDcState_.font);
  rowDcState_.color = colors.text;
  SetTextColor(dc, rowDcState_.color);
  const ColumnLayout layout = columnLayout();
  const CellMetrics metrics = cellMetrics();
  size_t row = layout_.rowAt(layout_.offset());
  int64_t y = layout_.rowTop(row) - layout_.offset() + area.top;
  const int width = layout.contentWidth();
  const int fixed = layout.fixedWidth();
  // Rows are measured one by one, so rows of different heights each take their own height.
  while (row < layout_.rowCount() && y < area.bottom) {
    VNode* node = layout_.nodeAtRow(row);
    const int height = layout_.measure(row);
    const int level = nodeLevel(node);
    for (int column : columnOrder) {
      const int x = layout.columnX(column);
      const int w = columns[column].width;
      const int clipLeft = layout.clipLeft(column);
      // Only cells that show right of their clip edge and left of the view's right edge are
      // painted.
      if (x + w > clipLeft && x < area.right) {
        const Box cell{x, static_cast<int>(y), x + w, static_cast<int>(y + height)};
        SavedDC cellSaved(dc);
        // Clipping at clipLeft keeps a scrolled column from painting over the fixed columns on its
        // left.
        IntersectClipRect(dc, clipLeft, cell.top, cell.right, cell.bottom);
        paintCell(dc, node, column, ui::cellBox(cell, level, column == mainColumn, metrics));
      }
    }
    // The horizontal grid line takes the row's bottom pixel and runs to the scrolled content
    // width, never short of the fixed columns.
    if (options.horzGridLines)
      fillSolid(dc, RECT{0, static_cast<LONG>(y + height - 1), std::max(fixed, width - offsetX_), static_cast<LONG>(y + height)},
               colors.gridLine);
    y += height;
    ++row;
  }
  if (options.vertGridLines) {
    const LONG bottom = static_cast<LONG>(std::min<int64_t>(y, area.bottom));
    for (int column : columnOrder) {
      const int x = layout.columnX(column) + columns[column].width;
      // Scrolled columns whose right edge lies under the fixed columns get no vertical grid line.
      if (!layout.isFixed(column) && x <= fixed) continue;
      fillSolid(dc, RECT{x - 1, area.top, x, bottom}, colors.gridLine);
    }
  }
}

void VirtualTree::paintTo(HDC dc) {
  SavedDC saved(dc);
  // The layout takes the current default height and fills the view before the rows are painted, so
  // the rows it measures are current.
  layout_.defaultNodeHeight = defaultNodeHeight;
  layout_.fillView(viewHeight());
  paintRows(dc);
  RECT client{0, 0, 0, 0};
  if (handle()) GetClientRect(handle(), &client);
  // The header is painted after the rows, over the top of the client area, and OnAfterPaint runs
  // last.
  if (handle()) header_->paint(dc, client.right);
  if (OnAfterPaint) OnAfterPaint(dc);
}

void VirtualTree::onPaint() {
  PAINTSTRUCT ps;
  HDC target = BeginPaint(handle(), &ps);
  // Everything is painted into a memory canvas and copied to the window in one BitBlt, so nothing
  // flickers.
  invalidPending_ = false;
  RECT client;
  GetClientRect(handle(), &client);
  try {
    if (client.right > 0 && client.bottom > 0) {
      MemoryCanvas canvas(target, client.right, client.bottom);
      paintTo(canvas.dc());
      BitBlt(target, 0, 0, client.right, client.bottom, canvas.dc(), 0, 0, SRCCOPY);
    }
  } catch (...) {
    // A failing handler leaves this frame unpainted; EndPaint must still run,
    // or the window asks to be painted for ever.
  }
  EndPaint(handle(), &ps);
  // Painting can measure rows and change the total height, so the scroll bars are updated only
  // when that height differs from the last one.
  if (layout_.totalHeight() != lastTotal_) updateScrollBars();
}

}  // namespace ui
