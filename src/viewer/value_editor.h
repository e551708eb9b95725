#pragma once
// The read-only editor over a cell of the field tree: a borderless word-wrapped
// text box with the cell's text, so that any part of a long value can be
// selected and copied. Nothing typed into it reaches a document.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "ui/virtual_tree.h"

namespace zentrova {

class TEditor : public ui::EditLink {
 public:
  TEditor() = default;
  ~TEditor() override;
  TEditor(const TEditor&) = delete;
  TEditor& operator=(const TEditor&) = delete;

  // Font of hexadecimal values in the Value column.
  std::wstring HexFontName;
  // Told about each text box it creates (the window hooks its key preview there).
  std::function<void(HWND memo)> OnMemoCreated;

  bool prepareEdit(ui::VirtualTree& tree, ui::VNode* node, int column) override;
  void setBounds(RECT cell) override;
  bool beginEdit() override;
  bool endEdit() override;
  bool cancelEdit() override;
  void processMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  HWND memo() const { return FEdit; }
  COLORREF background() const { return background_; }
  std::wstring fontName() const { return fontName_; }

 private:
  static LRESULT CALLBACK memoProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                   DWORD_PTR self);
  void destroyMemo();

  HWND FEdit = nullptr;
  ui::VirtualTree* FTree = nullptr;
  ui::VNode* FNode = nullptr;
  int FColumn = 0;
  COLORREF background_ = RGB(255, 255, 255);
  HBRUSH brush_ = nullptr;
  std::wstring fontName_;
};

// The tree's editing events for the field tree: every cell gets a TEditor, and
// canCloseOnEsc is False while one is open so that Esc closes the editor, not
// the host's window.
void connectValueEditor(ui::VirtualTree& tree, const std::wstring& hexFontName, bool& canCloseOnEsc,
                        std::function<void(HWND memo)> onMemoCreated = {});

}  // namespace zentrova
