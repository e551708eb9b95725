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
  void clear();
  int addTab(const std::wstring& caption);
  // Appends many tabs at the cost of one layout of the row.
  void addTabs(const std::vector<std::wstring>& captions);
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
  HWND hwnd_ = nullptr;
};

}  // namespace ui
