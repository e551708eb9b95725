#include "ui/control_fit.h"

#include <gtest/gtest.h>

#include "ui/font.h"

namespace ui {
namespace {

int textWidth(const std::wstring& text, HFONT font) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

int width(const RECT& r) { return r.right - r.left; }

// The about box's version line, in a font wider than the one its size was measured in.
TEST(ControlFit, ControlsGrowToTheirTextWhereTheTextIsAnchoredNeverShrink) {
  const Font bold = Font::fromPixels(L"Tahoma", 13, true);
  const std::wstring version = L"Version 2.9.2, Jul 2024";
  const int needed = textWidth(version, bold.handle());
  ASSERT_GT(needed, 60);
  const RECT narrow{20, 40, 80, 56};

  const RECT left = fitControlToText(L"STATIC", version, SS_LEFT, narrow, bold.handle());
  EXPECT_EQ(left.left, 20);
  EXPECT_GE(width(left), needed);

  const RECT centred = fitControlToText(L"STATIC", version, SS_CENTER | SS_NOPREFIX, narrow, bold.handle());
  EXPECT_GE(width(centred), needed);
  EXPECT_NEAR((centred.left + centred.right) / 2.0, 50.0, 1.0);

  const RECT right = fitControlToText(L"STATIC", version, SS_RIGHT, narrow, bold.handle());
  EXPECT_EQ(right.right, 80);
  EXPECT_GE(width(right), needed);

  // A check box holds its box and its text; with the text on the left the box stays where it was.
  const RECT check = fitControlToText(L"BUTTON", version, BS_AUTOCHECKBOX, narrow, bold.handle());
  EXPECT_GE(width(check), needed + GetSystemMetrics(SM_CXMENUCHECK));
  const RECT leftText = fitControlToText(L"Button", version, BS_AUTOCHECKBOX | BS_LEFTTEXT, narrow, bold.handle());
  EXPECT_EQ(leftText.right, 80);
  EXPECT_GE(width(leftText), needed + GetSystemMetrics(SM_CXMENUCHECK));

  const RECT button = fitControlToText(L"BUTTON", version, BS_DEFPUSHBUTTON, narrow, bold.handle());
  EXPECT_GT(width(button), needed);

  // Room enough, a label meant to wrap, a control of another kind, no text: unchanged.
  const RECT wide{0, 0, needed + 50, 16};
  const RECT twoLines{20, 40, 80, 80};
  const RECT roomy = fitControlToText(L"STATIC", version, SS_LEFT, wide, bold.handle());
  EXPECT_TRUE(EqualRect(&roomy, &wide));
  const RECT wrapped = fitControlToText(L"STATIC", version, SS_LEFT, twoLines, bold.handle());
  EXPECT_TRUE(EqualRect(&wrapped, &twoLines));
  const RECT edit = fitControlToText(L"EDIT", version, 0, narrow, bold.handle());
  EXPECT_TRUE(EqualRect(&edit, &narrow));
  const RECT empty = fitControlToText(L"STATIC", L"", SS_LEFT, narrow, bold.handle());
  EXPECT_TRUE(EqualRect(&empty, &narrow));
}

}  // namespace
}  // namespace ui
