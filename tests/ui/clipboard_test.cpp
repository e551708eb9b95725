#include "ui/clipboard.h"

#include <gtest/gtest.h>

namespace {

// Room made at once for a large text is given back at publishing; the text is
// exactly what was appended, piece by piece, across growth.
TEST(ClipboardText, ReservedRoomGrowthAndPublishedText) {
  ui::ClipboardText reserved;
  reserved.reserve(1 << 20);
  reserved.append(L"first ");
  reserved.append(L"");
  reserved.append(L"second");
  EXPECT_EQ(reserved.size(), 12u);
  reserved.publish(nullptr);
  EXPECT_EQ(ui::clipboardText(), L"first second");

  ui::ClipboardText grown;
  grown.reserve(2);
  std::wstring expected;
  for (int i = 0; i < 5000; ++i) {
    const std::wstring piece = std::to_wstring(i) + L"\r\n";
    grown.append(piece);
    expected += piece;
  }
  grown.publish(nullptr);
  EXPECT_EQ(ui::clipboardText(), expected);

  ui::ClipboardText empty;
  empty.publish(nullptr);
  EXPECT_EQ(ui::clipboardText(), L"");
}

}  // namespace
