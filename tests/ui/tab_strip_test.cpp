// The document tabs: many tabs go in at the cost of a few layouts, those beyond
// the visible row wait, and none of that shows.

#include "ui/tab_strip.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/font.h"
#include "ui/tree_test_window.h"

namespace ui {
namespace {

using testing::Canvas;
using testing::TestWindow;

// Every third caption is long, for example "Root Certification Authority 0", while the others are
// short, like "CA 1". This gives the tabs widths of two sizes.
std::vector<std::wstring> captions(int count) {
  std::vector<std::wstring> out;
  for (int i = 0; i < count; ++i)
    out.push_back(i % 3 == 0 ? L"Root Certification Authority " + std::to_wstring(i) : L"CA " + std::to_wstring(i));
  return out;
}

// What the control shows of itself: the rectangles of its tabs in the row,
// the page below them, its scroll arrows and its own picture.
struct Look {
  std::vector<RECT> visibleTabs;
  RECT page{};
  bool arrows = false;
  std::vector<COLORREF> pixels;
};

// A tab counts as visible when its rectangle starts left of the client's right edge. The arrows
// count only when the up-down child exists and has `WS_VISIBLE`. The pixels are those of the strip
// above the page, printed through `WM_PRINTCLIENT` into an offscreen canvas and read row by row.
Look lookOf(const TabStrip& tabs) {
  Look look;
  RECT client{};
  GetClientRect(tabs.handle(), &client);
  for (int i = 0; i < tabs.count(); ++i) {
    RECT r{};
    if (TabCtrl_GetItemRect(tabs.handle(), i, &r) && r.left < client.right) look.visibleTabs.push_back(r);
  }
  look.page = tabs.displayRect();
  HWND upDown = FindWindowExW(tabs.handle(), nullptr, UPDOWN_CLASSW, nullptr);
  look.arrows = upDown && (GetWindowLongPtrW(upDown, GWL_STYLE) & WS_VISIBLE) != 0;
  Canvas canvas(client.right, look.page.top);
  SendMessageW(tabs.handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT | PRF_ERASEBKGND);
  for (int y = 0; y < look.page.top; ++y)
    for (int x = 0; x < client.right; ++x) look.pixels.push_back(canvas.pixel(x, y));
  return look;
}

// The rectangles are compared pairwise in order, so the same set in a different order does not
// match.
bool sameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!EqualRect(&a[i], &b[i])) return false;
  return true;
}

class TabStripTest : public ::testing::Test {
 protected:
  // The strip is created in the fixture's window, given the shared bold font, and only then sized
  // to the width under test.
  TabStrip& make(TabStrip& tabs, int width) {
    tabs.create(window.handle(), 1);
    tabs.setFont(font.handle());
    MoveWindow(tabs.handle(), 0, 0, width, 300, FALSE);
    return tabs;
  }
  std::vector<std::wstring> shownCaptions(const TabStrip& tabs) {
    std::vector<std::wstring> out;
    for (int i = 0; i < tabs.count(); ++i) out.push_back(tabs.caption(i));
    return out;
  }

  TestWindow window{1200, 400};
  Font font = Font::fromPixels(L"Tahoma", 11, true);
};

// Adding 150 tabs to a 600-pixel row puts in only part of them. After `completeTabs`, all 150 are
// present in order, and the visible tabs, page rectangle, arrows and row pixels must all equal
// what showed before.
TEST_F(TabStripTest, TabsBeyondTheVisibleRowWaitAndTheRowLooksTheSame) {
  TabStrip tabs;
  make(tabs, 600).addTabs(captions(150));
  ASSERT_TRUE(tabs.hasHeldBackTabs());
  EXPECT_LT(tabs.count(), 150);
  const Look first = lookOf(tabs);
  EXPECT_TRUE(first.arrows) << "the tabs that went in already fill the row";

  tabs.completeTabs();
  EXPECT_FALSE(tabs.hasHeldBackTabs());
  EXPECT_EQ(shownCaptions(tabs), captions(150));
  const Look complete = lookOf(tabs);
  EXPECT_TRUE(sameRects(first.visibleTabs, complete.visibleTabs));
  EXPECT_TRUE(EqualRect(&first.page, &complete.page));
  EXPECT_TRUE(complete.arrows);
  EXPECT_EQ(first.pixels, complete.pixels);
}

// For each width, tabs added one at a time and tabs added in bulk and then completed must give the
// same rectangle for all 40 tabs.
TEST_F(TabStripTest, TabsGoInLaidOutAsOneByOne) {
  // Every width from one that shows a single tab to one that shows them all.
  for (int width : {120, 600, 1200, 4000}) {
    TabStrip one, many;
    make(one, width);
    for (const std::wstring& caption : captions(40)) one.addTab(caption);
    make(many, width).addTabs(captions(40));
    many.completeTabs();
    ASSERT_EQ(many.count(), 40) << width;
    for (int i = 0; i < 40; ++i) {
      RECT a{}, b{};
      TabCtrl_GetItemRect(one.handle(), i, &a);
      TabCtrl_GetItemRect(many.handle(), i, &b);
      EXPECT_TRUE(EqualRect(&a, &b)) << "tab " << i << " at width " << width;
    }
    EXPECT_TRUE(sameRects(lookOf(one).visibleTabs, lookOf(many).visibleTabs)) << width;
    EXPECT_EQ(lookOf(one).arrows, lookOf(many).arrows) << width;
  }
}

// Both three short captions in 600 pixels and 60 captions in 20000 pixels fit in the row, so
// nothing is held back.
TEST_F(TabStripTest, ARowThatHoldsThemAllTakesThemAllAtOnce) {
  TabStrip few, wide;
  make(few, 600).addTabs({L"Signatures", L"CTL", L"Public Key"});
  EXPECT_FALSE(few.hasHeldBackTabs());
  EXPECT_EQ(shownCaptions(few), (std::vector<std::wstring>{L"Signatures", L"CTL", L"Public Key"}));
  make(wide, 20000).addTabs(captions(60));
  EXPECT_FALSE(wide.hasHeldBackTabs());
  EXPECT_EQ(wide.count(), 60);
}

// Selecting tab 149, or scrolling by one, reaches past the tabs that went in, so both calls first
// bring in all 150.
TEST_F(TabStripTest, SelectingOrScrollingToATabHeldBackBringsThemAllIn) {
  TabStrip tabs;
  make(tabs, 600).addTabs(captions(150));
  ASSERT_TRUE(tabs.hasHeldBackTabs());
  tabs.select(149);
  EXPECT_EQ(tabs.count(), 150);
  EXPECT_EQ(tabs.selected(), 149);

  TabStrip scrolled;
  make(scrolled, 600).addTabs(captions(150));
  ASSERT_TRUE(scrolled.hasHeldBackTabs());
  scrolled.scrollTabs(1);
  EXPECT_EQ(scrolled.count(), 150);

  // Built again from scratch, nothing of the held-back tabs stays behind.
  scrolled.clear();
  scrolled.addTabs({L"Only"});
  EXPECT_EQ(shownCaptions(scrolled), std::vector<std::wstring>{L"Only"});
  EXPECT_FALSE(scrolled.hasHeldBackTabs());
}

}  // namespace
}  // namespace ui
