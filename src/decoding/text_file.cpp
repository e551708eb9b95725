/*
 * Turns a text file's bytes into text, then text into lines. Decoding goes by byte-order mark,
 * then by whether the bytes are valid UTF-8, and only then falls back to the platform's 8-bit
 * decoding.
 */
#include "decoding/text_file.h"

#include <algorithm>
#include <initializer_list>

#include "decoding/text_convert.h"

namespace asn {

namespace {

bool startsWith(ByteView bytes, std::initializer_list<uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

Text DecodeTextFile(ByteView bytes) {
  // Each mark is cut off before decoding, so it never shows up in the text.
  if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) return Utf8ToText(bytes.subspan(3));
  if (startsWith(bytes, {0xFF, 0xFE})) return Utf16LeToText(bytes.subspan(2));
  if (startsWith(bytes, {0xFE, 0xFF})) return Utf16BeToText(bytes.subspan(2));
  if (IsUtf8(bytes)) return Utf8ToText(bytes);
  return platform().decodeAnsi(bytes);
}

std::vector<Text> SplitLines(const Text& text) {
  std::vector<Text> lines;
  size_t start = 0;
  // An empty text gives no lines, and a final line end adds no empty last line: "a\n" gives just
  // "a".
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == Text::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    // CR directly followed by LF is one end, so "a\r\nb" gives "a", "b", while "a\n\nb" gives "a",
    // "", "b".
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return lines;
}

}  // namespace asn
