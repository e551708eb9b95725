#pragma once
// A context menu whose items are plain objects: captions, visibility and
// handlers can change before each showing; the HMENU is built when shown.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ui {

struct MenuItem {
  std::wstring caption;  // text after a tab character is the shortcut column
  bool separator = false;
  bool visible = true;
  bool enabled = true;
  std::function<void()> onClick;
};

class PopupMenu {
 public:
  // Items are shown in this order; the menu does not own them.
  std::vector<MenuItem*> items;
  std::function<void()> onPopup;

  // Shows the menu at a screen point and runs the chosen item's handler;
  // none when the owner was destroyed while the menu was up.
  void popup(HWND owner, POINT screen);
  // While popup's menu is up.
  bool isOpen() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace ui
