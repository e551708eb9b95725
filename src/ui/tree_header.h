#pragma once
// The header band of a VirtualTree: column captions with the sort glyph, and
// the mouse on it (a click sorts or reports, a drag moves a column, a drag on
// a divider resizes one).

#include <windows.h>

namespace ui {

class VirtualTree;

class TreeHeader {
 public:
  explicit TreeHeader(VirtualTree& tree) : tree_(tree) {}
  TreeHeader(const TreeHeader&) = delete;
  TreeHeader& operator=(const TreeHeader&) = delete;

  int height() const;
  void paint(HDC dc, int clientWidth);

  // A left button press on the header band.
  void mouseDown(POINT pt);
  // Returns whether the move belonged to the header (a divider being dragged).
  bool mouseMove(POINT pt, WPARAM buttons);
  void mouseUp(POINT pt);
  // The mouse capture went elsewhere.
  void cancel() { action_ = Action::None; }
  // Over a divider that can be dragged, or dragging one.
  bool showsSizeCursor(POINT client) const;

 private:
  enum class Action { None, Pressing, Dragging, Resizing };
  int draggableDividerAt(int x) const;

  VirtualTree& tree_;
  Action action_ = Action::None;
  int column_ = -1;
  int startX_ = 0;
  int startWidth_ = 0;
};

}  // namespace ui
