#pragma once
// How the field tree shows its rows: which text stands in which column, fonts,
// colours, backgrounds and row heights. The rules are pure functions over a
// row's record (tested as tables); FieldTreeRendering connects them to a tree.

#include <string>

#include "documents/document_records.h"
#include "documents/row_model.h"
#include "ui/virtual_tree.h"

namespace zentrova {

namespace text_color {
inline constexpr TColor kBlack = 0x000000;
inline constexpr TColor kMaroon = 0x000080;
inline constexpr TColor kRed = 0x0000FF;
inline constexpr TColor kGreen = 0x008000;
inline constexpr TColor kMediumGrey = 0xA4A0A0;
inline constexpr TColor kBlue = 0xFF0000;
inline constexpr TColor kPurple = 0x800080;
inline constexpr TColor kAqua = 0xFFFF00;
inline constexpr TColor kGrey = 0x808080;
inline constexpr TColor kNavy = 0x800000;
inline constexpr TColor kDarkOrange = 0x0070E0;
}  // namespace text_color

// The row's kind; ntNull without a row.
TNodeType NodeType(const TNodeRec* rec);
// The value is drawn in the hex font: flagged so, or an ntHex row.
bool NodeIsHEX(const TNodeRec* rec);

// Normal text: Param in column 0, Val in column 1. Static text: Descr, in
// column 1 for signer verification and time-stamp rows, else in column 0.
std::wstring cellText(const TNodeRec& rec, int column, ui::TextType type);

// True when the text is bold: every top-level caption, the values of signer
// and verdict rows, and a certificate status of exactly "OK".
bool GetFontStyle(const TNodeRec* rec, int column, ui::TextType type, bool topLevel);

struct TextLook {
  TColor color = text_color::kBlack;
  std::wstring fontName;
  bool bold = false;
};

// Applies the colour and font rules in their order to the look the tree gives
// a text. In the focused cell the normal text keeps the tree's colour.
TextLook paintTextLook(TextLook look, const TNodeRec& rec, int column, ui::TextType type, bool topLevel,
                       bool focusedCell, const std::wstring& hexFontName);

// The fill of a cell's background: the row's colour while colouring is on.
bool cellBackground(const TNodeRec& rec, bool colorize, TColor& color);

// The field tree's design: columns, colours, margins and behaviour.
void configureFieldTree(ui::VirtualTree& tree, int fieldColumnWidth);

// Adds the rows of a list under parent (top level when null), with their
// records, wrapping and expansion.
void addRowsToTree(ui::VirtualTree& tree, const RowList& rows, ui::VNode* parent = nullptr);

// Makes the node show the row: its record and wrapping, its children added
// after those it has, and its expansion.
void showRowInNode(ui::VirtualTree& tree, ui::VNode* node, const Row& row);

// The tree's rendering events for the field tree. The settings and the
// painted flag belong to the window, which outlives the tree's handlers.
class FieldTreeRendering {
 public:
  FieldTreeRendering(ui::VirtualTree& tree, const std::wstring& hexFontName, const bool& colorize,
                     bool& flTreePainted);
  void connect();

  void CertVTGetText(ui::VNode* node, int column, ui::TextType type, std::wstring& text);
  void CertVTPaintText(ui::VNode* node, int column, ui::TextType type, ui::TextStyle& style);
  void CertVTBeforeCellPaint(HDC dc, ui::VNode* node, int column, const RECT& cell);
  void CertVTMeasureItem(HDC dc, ui::VNode* node, int& height);
  void CertVTAfterPaint(HDC dc);
  void CertVTColumnResize(int column);
  void CertVTFreeNode(ui::VNode* node);

 private:
  ui::VirtualTree& tree_;
  const std::wstring& hexFontName_;
  const bool& colorize_;
  bool& flTreePainted_;
};

}  // namespace zentrova
