// Windows laid out at a DPI given to them: 96-dpi design sizes scale with it,
// and nothing changes at 96.

#include "ui/dpi.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "ui/dialog_window.h"
#include "ui/font.h"
#include "ui/tab_strip.h"
#include "ui/tree_test_window.h"
#include "ui/virtual_tree.h"

namespace ui {
namespace {

using testing::TestWindow;

// These cases show that `scaled` rounds to the nearest pixel. For example, 11 at 144 dpi is 16.5,
// giving 17; 13 at 120 is 16.25, giving 16; and -3 at 144 is -4.5, giving -5. `unscaled` is only
// checked where the scaled value is a multiple of 3, such as 27 at 144 back to 18 and 36 at 192
// back to 18. Its round trip is only exact in cases like those; 17 at 144 would give 11.33.
TEST(Dpi, DesignSizesScaleToTheNearestPixelAndBack) {
  struct Case {
    int value, dpi, scaled;
  };
  const Case cases[] = {
      {11, 96, 11}, {11, 144, 17}, {18, 144, 27}, {18, 192, 36}, {13, 120, 16}, {0, 144, 0}, {-3, 144, -5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scaled(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
    if (c.scaled % 3 == 0) {
      EXPECT_EQ(unscaled(c.scaled, c.dpi), c.value) << c.scaled << " at " << c.dpi;
    }
  }
  EXPECT_EQ(unscaled(150, 0), 150);  // no DPI known: left as it is
  // Each coordinate is scaled on its own, so 42 becomes 63 and 110 becomes 165.
  const RECT rect = scaled(RECT{10, 20, 110, 42}, 144);
  EXPECT_EQ(rect.left, 15);
  EXPECT_EQ(rect.top, 30);
  EXPECT_EQ(rect.right, 165);
  EXPECT_EQ(rect.bottom, 63);
}

// An override set on a window holds for its children, unless a child has an override of its own.
TEST(Dpi, AGivenDpiHoldsForTheWindowAndEveryWindowBelowIt) {
  TestWindow top;
  HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, top.handle(), nullptr, nullptr, nullptr);
  const int system = windowDpi(child);
  EXPECT_GT(system, 0);
  EXPECT_EQ(windowDpi(nullptr), screenDpi());
  setDpiOverride(top.handle(), 144);
  EXPECT_EQ(windowDpi(top.handle()), 144);
  EXPECT_EQ(windowDpi(child), 144);
  setDpiOverride(child, 192);
  EXPECT_EQ(windowDpi(child), 192);
  EXPECT_EQ(windowDpi(top.handle()), 144);
  // An override of 0 clears it, so the child falls back to the dpi it had before any override.
  setDpiOverride(child, 0);
  setDpiOverride(top.handle(), 0);
  EXPECT_EQ(windowDpi(child), system);
  DestroyWindow(child);
}

// A tree configured the same way, created under a window at each DPI.
struct TreeAt {
  // The override is set before `create`, so the tree takes the host's dpi from the start.
  explicit TreeAt(int dpi) {
    setDpiOverride(host.handle(), dpi);
    tree.columns = {{L"Field", 100}, {L"Value", 200}};
    tree.autoSizeColumn = -1;
    tree.fontHeight = 13;
    tree.headerFontHeight = 13;
    tree.defaultNodeHeight = 18;
    tree.options.variableNodeHeight = false;
    tree.create(host.handle(), RECT{0, 0, 600, 400});
    tree.setRootNodeCount(3);
  }
  // This measures the cell height of the tree's font at a given design height. It selects the font
  // into the tree's DC and restores the old object before releasing the DC.
  int fontCellHeight(int height) {
    HDC dc = GetDC(tree.handle());
    HGDIOBJ old = SelectObject(dc, tree.font(tree.fontName, height, false));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(tree.handle(), dc);
    return metrics.tmHeight;
  }
  TestWindow host;
  VirtualTree tree;
};

// At 144 dpi the sizes are one and a half times the design sizes: a node of 18 becomes 27, a
// header of 21 becomes 32 (from 31.5), column widths of 100 and 200 become 150 and 300, and the
// 4-pixel text margin becomes 6.
TEST(Dpi, TreeAt144DpiIsHalfAgainAsLargeAndBackAt96) {
  TreeAt normal(96), large(144);
  EXPECT_EQ(normal.tree.dpi(), 96);
  EXPECT_EQ(large.tree.dpi(), 144);
  // At 96 dpi exactly the design sizes.
  EXPECT_EQ(normal.tree.headerHeight(), 21);
  EXPECT_EQ(normal.tree.columns[0].width, 100);
  EXPECT_EQ(normal.tree.nodeHeight(normal.tree.getFirst()), 18);

  EXPECT_EQ(large.tree.headerHeight(), 32);
  EXPECT_EQ(large.tree.columns[0].width, 150);
  EXPECT_EQ(large.tree.columns[1].width, 300);
  EXPECT_EQ(large.tree.nodeHeight(large.tree.getFirst()), 27);
  const int normalFont = normal.fontCellHeight(13), largeFont = large.fontCellHeight(13);
  EXPECT_NEAR(largeFont, normalFont * 3 / 2, 2) << normalFont << " then " << largeFont;
  // The cell's text starts after the scaled margin.
  const CellBox normalBox = normal.tree.cellBox(normal.tree.getFirst(), 1);
  const CellBox largeBox = large.tree.cellBox(large.tree.getFirst(), 1);
  EXPECT_EQ(normalBox.text.left - normalBox.cell.left, 4);
  EXPECT_EQ(largeBox.text.left - largeBox.cell.left, 6);

  // Moved to a 96-dpi screen: the design sizes again.
  large.tree.setDpi(96);
  // After `setDpi(96)`, every size and the font are measured again and must equal those of the
  // tree made at 96.
  EXPECT_EQ(large.tree.headerHeight(), 21);
  EXPECT_EQ(large.tree.columns[0].width, 100);
  EXPECT_EQ(large.tree.nodeHeight(large.tree.getFirst()), 18);
  EXPECT_EQ(large.fontCellHeight(13), normalFont);
}

// The height of the tab row, with a bold Tahoma of 11 design pixels.
int tabRowHeight(int dpi) {
  // The font is built at the scaled pixel size, for example 11 becomes 17 at 144 dpi, and the
  // strip is told the same dpi.
  TestWindow host;
  setDpiOverride(host.handle(), dpi);
  TabStrip tabs;
  tabs.create(host.handle(), 1);
  MoveWindow(tabs.handle(), 0, 0, 600, 300, FALSE);
  const Font font = Font::fromPixels(L"Tahoma", scaled(11, windowDpi(tabs.handle())), true);
  tabs.setFont(font.handle());
  tabs.setDpi(windowDpi(tabs.handle()));
  tabs.addTab(L"Root CA");
  RECT item{};
  TabCtrl_GetItemRect(tabs.handle(), 0, &item);
  return item.bottom - item.top;
}

TEST(Dpi, TabRowAt144DpiIsHalfAgainAsTall) {
  const int normal = tabRowHeight(96), large = tabRowHeight(144), larger = tabRowHeight(192);
  // The allowance of 2 pixels at 144 dpi and 4 pixels at 192 dpi covers the frame of a pixel or
  // two, which does not scale.
  EXPECT_NEAR(large, normal * 3 / 2, 2) << normal << " then " << large;
  // A frame of a pixel or two around the tab does not grow.
  EXPECT_NEAR(larger, normal * 2, 4) << normal << " then " << larger;
  EXPECT_GT(larger, large + 6);
}

// The client size and the edit's rectangle are given in 96-dpi design units.
class PlainDialog : public DialogWindow {
 public:
  void create(HWND viewer) {
    createFrame(viewer, {.className = L"ZentrovaDpiTestDialog", .caption = L"DPI test", .client = {200, 100}});
    edit = addControl(L"EDIT", L"", WS_BORDER, {10, 10, 110, 30}, 100);
  }
  HWND edit = nullptr;
};

// `MapWindowPoints` is given the RECT as its two corner POINTs, moving them from screen
// coordinates into the dialog's client coordinates.
RECT clientRectOf(HWND dialog, HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// At 144 dpi the 200 by 100 client area becomes 300 by 150, and the edit at 10,10 to 110,30
// becomes 15,15 to 165,45.
TEST(Dpi, DialogTakesTheViewersDpiAndFollowsAChange) {
  struct Case {
    int dpi;
    RECT client, edit;
  };
  const Case cases[] = {
      {96, {0, 0, 200, 100}, {10, 10, 110, 30}},
      {144, {0, 0, 300, 150}, {15, 15, 165, 45}},
  };
  for (const Case& c : cases) {
    TestWindow viewer;
    setDpiOverride(viewer.handle(), c.dpi);
    PlainDialog dialog;
    dialog.create(viewer.handle());
    EXPECT_EQ(dialog.dpi(), c.dpi);
    RECT client{};
    GetClientRect(dialog.handle(), &client);
    EXPECT_TRUE(EqualRect(&client, &c.client)) << c.dpi << ": " << client.right << "x" << client.bottom;
    RECT edit = clientRectOf(dialog.handle(), dialog.edit);
    EXPECT_TRUE(EqualRect(&edit, &c.edit)) << c.dpi << ": " << edit.left << "," << edit.top << " " << edit.right
                                           << "," << edit.bottom;
    // Moved to a 192-dpi screen: the system suggests the frame, the controls follow.
    RECT suggested{};
    GetWindowRect(dialog.handle(), &suggested);
    // The current window rectangle is passed as the suggested frame, and 192 is put in both halves
    // of wParam. The edit then doubles its design rectangle: left 20, right 220, bottom 60.
    SendMessageW(dialog.handle(), kDpiChangedMessage, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(dialog.dpi(), 192);
    edit = clientRectOf(dialog.handle(), dialog.edit);
    EXPECT_EQ(edit.left, 20);
    EXPECT_EQ(edit.right, 220);
    EXPECT_EQ(edit.bottom, 60);
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog.edit, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -22);  // 11 design pixels at 192 dpi
    // The dialog is destroyed inside each iteration, while its viewer still exists.
    dialog.destroy();
  }
}

}  // namespace
}  // namespace ui
