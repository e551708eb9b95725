// Text files: how their bytes become lines, and UTF-16 back to UTF-8.

#include "decoding/text_file.h"

#include <gtest/gtest.h>

#include "decoding/fake_platform.h"
#include "decoding/text_convert.h"

namespace asn {
namespace {

// The fake platform's decodeAnsi turns each byte into one code unit, which makes its code page
// Latin-1.
class TextFileTest : public testing::WithFakePlatform {};

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST_F(TextFileTest, MarksChooseTheEncodingAndValidUtf8NeedsNone) {
  struct Case {
    const char* what;
    Bytes bytes;
    Text text;
  } cases[] = {
      {"UTF-8 with a mark", bytesOf("\xEF\xBB\xBF" "a\xC3\xA4"), u"a\u00E4"},
      {"UTF-16 LE", {0xFF, 0xFE, 'a', 0, 0xE4, 0}, u"a\u00E4"},
      {"UTF-16 BE", {0xFE, 0xFF, 0, 'a', 0, 0xE4}, u"a\u00E4"},
      {"UTF-8 without a mark", bytesOf("a\xC3\xA4\xE2\x82\xAC"), u"a\u00E4\u20AC"},
      // Not UTF-8: the code page (Latin-1 on the fake platform).
      {"Latin-1", bytesOf("a\xE4"), u"a\u00E4"},
      {"overlong form", bytesOf("\xC0\xAF"), u"\u00C0\u00AF"},
      {"encoded surrogate", bytesOf("\xED\xA0\x80"), u"\u00ED\u00A0\u0080"},
      {"cut short", bytesOf("a\xE2\x82"), u"a\u00E2\u0082"},
      {"empty", {}, u""},
  };
  // A byte-order mark picks the encoding and is not part of the text. Without a mark, bytes that
  // pass as UTF-8 are read as UTF-8, and anything else goes through the code page, one character
  // per byte.
  for (const Case& c : cases) EXPECT_EQ(DecodeTextFile(c.bytes), c.text) << c.what;
}

TEST_F(TextFileTest, EveryLineEndEndsOneLine) {
  // CR LF ends one line, and so do a lone CR and a lone LF. A final line end adds no empty line
  // after it.
  EXPECT_EQ(SplitLines(u"a\r\nb\rc\nd"), (std::vector<Text>{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(SplitLines(u"a\n\nb\n"), (std::vector<Text>{u"a", u"", u"b"}));
  // A line end on its own still yields one empty line, while empty text yields none.
  EXPECT_EQ(SplitLines(u"\r\n"), (std::vector<Text>{u""}));
  EXPECT_TRUE(SplitLines(u"").empty());
}

TEST(TextToUtf8, EveryPlaneAndUnpairedSurrogates) {
  EXPECT_EQ(TextToUtf8(u"a\u00E4\u20AC\U0001F600"), "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80");
  const char16_t lone[] = {u'x', 0xD800, u'y', 0xDC00, 0};
  // A lone surrogate, high or low, becomes U+FFFD, which UTF-8 encodes as EF BF BD.
  EXPECT_EQ(TextToUtf8(lone), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToText(bytesOf(TextToUtf8(u"\u00E4\U0001F600"))), u"\u00E4\U0001F600");
}

}  // namespace
}  // namespace asn
