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

bool IsValidUtf8(ByteView bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t count = 0;
    uint32_t value = 0, minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
      count = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      count = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      count = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    if (count > bytes.size() - i - 1) return false;
    for (size_t k = 1; k <= count; ++k) {
      const uint8_t next = bytes[i + k];
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += count + 1;
  }
  return true;
}

Text DecodeTextFile(ByteView bytes) {
  if (startsWith(bytes, {0xEF, 0xBB, 0xBF})) return Utf8ToText(bytes.subspan(3));
  if (startsWith(bytes, {0xFF, 0xFE})) return Utf16LeToText(bytes.subspan(2));
  if (startsWith(bytes, {0xFE, 0xFF})) return Utf16BeToText(bytes.subspan(2));
  if (IsValidUtf8(bytes)) return Utf8ToText(bytes);
  return platform().decodeAnsi(bytes);
}

std::vector<Text> SplitLines(const Text& text) {
  std::vector<Text> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == Text::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return lines;
}

}  // namespace asn
