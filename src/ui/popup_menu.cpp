/*
 * Builds a fresh HMENU from the items on every showing, runs TrackPopupMenu with TPM_RETURNCMD so
 * the choice comes back as a return value, and then calls the chosen item's handler. MenuHandle
 * destroys the menu when popup returns.
 */
#include "ui/popup_menu.h"

namespace ui {

namespace {

struct MenuHandle {
  HMENU menu = CreatePopupMenu();
  ~MenuHandle() {
    if (menu) DestroyMenu(menu);
  }
};

}  // namespace

void PopupMenu::popup(HWND owner, POINT screen) {
  // Runs before the menu is built, so it can still change captions, visibility and enabled state.
  if (onPopup) onPopup();
  MenuHandle handle;
  if (!handle.menu) return;
  bool lastWasSeparator = true;  // no separator at the top or twice in a row
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = *items[i];
    if (!item.visible) continue;
    if (item.separator) {
      if (!lastWasSeparator) AppendMenuW(handle.menu, MF_SEPARATOR, 0, nullptr);
      lastWasSeparator = true;
      continue;
    }
    // The command id is the index plus one, because TrackPopupMenu returns 0 when nothing is
    // chosen.
    AppendMenuW(handle.menu, MF_STRING | (item.enabled ? 0 : MF_GRAYED), i + 1, item.caption.c_str());
    lastWasSeparator = false;
  }
  const int count = GetMenuItemCount(handle.menu);
  // A separator can still end the menu when the items after it are hidden; it is removed.
  if (count > 0 && (GetMenuState(handle.menu, static_cast<UINT>(count - 1), MF_BYPOSITION) & MF_SEPARATOR))
    DeleteMenu(handle.menu, static_cast<UINT>(count - 1), MF_BYPOSITION);
  open_ = true;
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(handle.menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0, owner, nullptr));
  open_ = false;
  // When the owner was destroyed while the menu was up, no handler runs.
  if (!IsWindow(owner)) return;
  if (chosen >= 1 && chosen <= items.size() && items[chosen - 1]->onClick) items[chosen - 1]->onClick();
}

}  // namespace ui
