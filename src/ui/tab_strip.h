#pragma once
// The common-controls tab control as flat buttons: the document tabs.

#include <windows.h>

#include <string>
#include <vector>

namespace ui {

class TabStrip {
 public:
  TabStrip() = default;
  TabStrip(const TabStrip&) = delete;
  TabStrip& operator=(const TabStrip&) = delete;
  ~TabStrip();

  void create(HWND parent, int id);
  HWND handle() const { return hwnd_; }

  void setFont(HFONT font);
  // The room around the captions, scaled to the window's DPI (the control's
  // own is fixed in pixels).
  void setDpi(int dpi);
  void clear();
  int addTab(const std::wstring& caption);
  // Appends the tabs, at the cost of one layout per batch. Those beyond the
  // batches that fill the visible row are held back until completeTabs, or
  // until a tab is selected or the row scrolled: the control lays out the
  // whole row again after each insertion, and the row then looks the same.
  void addTabs(std::vector<std::wstring> captions);
  // Appends the tabs held back, if any.
  void completeTabs();
  bool hasHeldBackTabs() const { return nextHeldBack_ < heldBack_.size(); }
  // The tabs in the control (those held back not counted).
  int count() const;
  int selected() const;
  void select(int index);
  std::wstring caption(int index) const;
  // The page area below the tabs, in the tab control's client coordinates.
  RECT displayRect() const;
  void setOwnerDraw(bool ownerDraw);
  bool ownerDraw() const;
  // Scrolls a single-line tab row by delta tabs (the arrows' job).
  void scrollTabs(int delta);

 private:
  // Inserts the next held-back tabs with the row laid out once.
  void insertHeldBack(size_t count);
  // Whether the tabs in the control reach past the visible row.
  bool rowOverflows() const;

  HWND hwnd_ = nullptr;
  std::vector<std::wstring> heldBack_;
  size_t nextHeldBack_ = 0;
};

}  // namespace ui
