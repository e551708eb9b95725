/*
 * Tests the text-wrapping helpers against a real GDI memory device context with a 13-pixel Tahoma
 * font selected, so every expected break comes from measured glyph widths rather than fixed
 * numbers. Each case runs wrapText through the lines helper, which checks each line's width and
 * turns the lines back into substrings for comparison. wrappedTextHeight is checked as a whole
 * multiple of lineHeight.
 */
#include "ui/text_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace ui {
namespace {

class TextLayoutTest : public ::testing::Test {
 protected:
  // The constructor selects the font into a memory DC and keeps the object it replaced. The
  // destructor puts that object back before deleting the font, since a font must not be deleted
  // while it is still selected into a DC.
  TextLayoutTest() : dc_(CreateCompatibleDC(nullptr)) {
    font_ = CreateFontW(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    old_ = SelectObject(dc_, font_);
  }
  ~TextLayoutTest() override {
    SelectObject(dc_, old_);
    DeleteObject(font_);
    DeleteDC(dc_);
  }
  std::vector<std::wstring> lines(const std::wstring& text, int width) {
    std::vector<std::wstring> result;
    for (const auto& line : wrapText(dc_, text, width)) {
      // A line must fit the width. The only exception is a line whose first character alone is
      // wider than the width. With a width of 0, a line one character wide is therefore accepted.
      EXPECT_LE(line.width, std::max(width, textWidth(dc_, text.substr(line.start, 1))));
      result.push_back(text.substr(line.start, line.length));
    }
    return result;
  }
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

TEST_F(TextLayoutTest, BreaksAtBlanksAndLineEnds) {
  // The width of "alpha beta" plus 2 pixels fits those two words on one line but leaves no room
  // for " gamma". In the fourth case, the run of blanks after "alpha" is dropped at the break.
  const int word = textWidth(dc_, L"alpha beta");
  struct Case {
    std::wstring text;
    int width;
    std::vector<std::wstring> expected;
  } cases[] = {
      {L"", 100, {L""}},
      {L"alpha", 1000, {L"alpha"}},
      {L"alpha beta gamma", word + 2, {L"alpha beta", L"gamma"}},
      {L"alpha   beta", textWidth(dc_, L"alpha "), {L"alpha", L"beta"}},
      {L"one\r\ntwo\nthree\rfour", 1000, {L"one", L"two", L"three", L"four"}},
      {L"one\r\n\r\ntwo", 1000, {L"one", L"", L"two"}},
  };
  for (const auto& c : cases) EXPECT_EQ(lines(c.text, c.width), c.expected) << std::string(c.text.begin(), c.text.end());
}

TEST_F(TextLayoutTest, BreaksAWordWiderThanTheLine) {
  const std::wstring hex = L"0123456789ABCDEF0123456789ABCDEF";
  // The 32-character word has no blank, so with a width of eight digits it must be cut into at
  // least four pieces. Joined back together, the pieces must give the word unchanged, with nothing
  // lost or repeated.
  const auto parts = lines(hex, textWidth(dc_, L"01234567"));
  ASSERT_GE(parts.size(), 4u);
  std::wstring joined;
  for (const auto& part : parts) joined += part;
  EXPECT_EQ(joined, hex);
  // Even a width below one character makes progress, one character a line.
  EXPECT_EQ(lines(L"abc", 0).size(), 3u);
}

TEST_F(TextLayoutTest, ALongParagraphFillsEachLineGreedily) {
  std::wstring text;
  // This builds 400 words separated by single blanks: every seventh word is "ab" and the others
  // are "0A1B". pop_back drops the trailing blank.
  for (int i = 0; i < 400; ++i) text += (i % 7 == 0 ? L"ab " : L"0A1B ");
  text.pop_back();
  for (int width : {60, 150, 400, 2000}) {
    SCOPED_TRACE(width);
    const auto parts = lines(text, width);
    std::wstring joined;
    for (size_t i = 0; i < parts.size(); ++i) {
      joined += (i ? L" " : L"") + parts[i];
      // Greedy: the next word would not have fitted on this line.
      if (i + 1 < parts.size()) {
        // This takes the first word of the following line, so the check is that the greedy fill
        // could not have pulled it up onto the current line.
        const std::wstring next = parts[i + 1].substr(0, parts[i + 1].find(L' '));
        EXPECT_GT(textWidth(dc_, parts[i] + L" " + next), width);
      }
    }
    EXPECT_EQ(joined, text);
  }
}

TEST_F(TextLayoutTest, HeightIsLinesTimesLineHeight) {
  // With "alpha beta gamma" wrapped onto two lines, the height is twice lineHeight. Empty text
  // still counts as one line.
  EXPECT_EQ(wrappedTextHeight(dc_, L"alpha beta gamma", textWidth(dc_, L"alpha beta") + 2), 2 * lineHeight(dc_));
  EXPECT_EQ(wrappedTextHeight(dc_, L"", 50), lineHeight(dc_));
}

}  // namespace
}  // namespace ui
