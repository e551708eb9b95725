/*
 * Converts between the byte encodings found in certificates (UTF-8, UTF-16 in either byte order,
 * UTF-32BE, Latin-1, Teletex) and UTF-16 Text, and back to UTF-8. It also provides the escaping
 * and joining helpers used for one-line display. The decoders turn malformed input into U+FFFD
 * rather than failing. appendCodePoint is the one place where code points past U+FFFF become
 * surrogate pairs.
 */
#include "decoding/text_convert.h"

namespace asn {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendCodePoint(Text& out, char32_t c) {
  // Surrogate values and values past U+10FFFF cannot stand as code points, so they become U+FFFD.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    // Example: U+1F600 minus 0x10000 is 0xF600, which gives the pair D83D DE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

}  // namespace

Text Utf8ToText(ByteView bytes) {
  Text out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = bytes[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int extra;
    char32_t c;
    char32_t minimum;
    // Leads C0, C1 and F5 to FF, and stray continuation bytes, are never valid, and each becomes a
    // replacement of its own.
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
      out.push_back(static_cast<char16_t>(kReplacement));
      ++i;
      continue;
    }
    size_t j = i + 1;
    int taken = 0;
    while (taken < extra && j < bytes.size() && (bytes[j] & 0xC0) == 0x80) {
      c = (c << 6) | (bytes[j] & 0x3F);
      ++j;
      ++taken;
    }
    // A cut-short or overlong sequence is one replacement; its bytes are consumed.
    if (taken < extra || c < minimum) c = kReplacement;
    appendCodePoint(out, c);
    i = j;
  }
  return out;
}

Text Utf16BeToText(ByteView bytes) {
  Text out;
  out.reserve(bytes.size() / 2);
  // An odd last byte is dropped, and surrogates are copied as they come, paired or not.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) out.push_back(static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]));
  return out;
}

Text Utf16LeToText(ByteView bytes) {
  Text out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) out.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return out;
}

Text Utf32BeToText(ByteView bytes) {
  Text out;
  out.reserve(bytes.size() / 4);
  // One to three leftover bytes at the end are dropped.
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    const char32_t c = (char32_t{bytes[i]} << 24) | (char32_t{bytes[i + 1]} << 16) | (char32_t{bytes[i + 2]} << 8) | bytes[i + 3];
    appendCodePoint(out, c);
  }
  return out;
}

Text Latin1ToText(ByteView bytes) { return Text(bytes.begin(), bytes.end()); }

bool IsUtf8(ByteView bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const uint8_t lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t extra;
    uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    // A sequence cut off by the end of the bytes fails.
    if (bytes.size() - i <= extra) return false;
    // Example: ED A0 80 would encode U+D800, but A0 is above the 9F allowed after ED, so the bytes
    // are not UTF-8.
    if (bytes[i + 1] < low || bytes[i + 1] > high) return false;
    for (size_t k = 2; k <= extra; ++k)
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// Plain ASCII passes IsUtf8 and decodes the same either way.
Text TeletexToText(ByteView bytes) { return IsUtf8(bytes) ? Utf8ToText(bytes) : Latin1ToText(bytes); }

Text EscapeControlCharacters(const Text& text) {
  auto isControl = [](char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; };
  bool any = false;
  for (char16_t c : text) any = any || isControl(c);
  // Text with nothing to escape is returned unchanged.
  if (!any) return text;
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  Text out;
  out.reserve(text.size() + 8);
  for (char16_t c : text) {
    if (!isControl(c)) {
      out.push_back(c);
    } else if (c == u'\r') {
      out += u"\\r";
    } else if (c == u'\n') {
      out += u"\\n";
    } else if (c == u'\t') {
      out += u"\\t";
    } else if (c < 0x100) {
      out += u"\\x";
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 0x0F]);
    } else {
      out += u"\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(c >> shift) & 0x0F]);
    }
  }
  return out;
}

Text AsciiToText(std::string_view ascii) {
  Text out;
  out.reserve(ascii.size());
  // Bytes above 0x7F are widened as Latin-1 rather than rejected.
  for (char c : ascii) out.push_back(static_cast<unsigned char>(c));
  return out;
}

Text Join(const std::vector<Text>& parts, std::u16string_view separator) {
  Text out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) out += separator;
    out += parts[i];
  }
  return out;
}

std::string TextToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    // A high surrogate followed by a low one forms one code point. Any other surrogate becomes
    // U+FFFD, written as EF BF BD.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Example: D83D DE00 combines to 0x1F600, which is written as F0 9F 98 80.
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace asn
