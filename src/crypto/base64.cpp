/*
 * Converts binary data to and from text: Base64 that skips whitespace and checks its padding,
 * Base64 broken into 64-column CR LF lines, PEM armour around those lines, plain hex with optional
 * separators, and offset-prefixed hex dumps. The decoders report malformed input as nullopt rather
 * than throwing. The hex and dump decoders also refuse a result with no bytes, while empty Base64
 * text decodes to no bytes. Small character classifiers in the anonymous namespace are shared by
 * all the decoders.
 */
#include "crypto/base64.h"

#include "decoding/base64_text.h"
#include "decoding/trim.h"

#include <array>
#include <cstdint>
#include <vector>

namespace crypto {

namespace {

// Standard alphabet only, mapping 'A'..'Z', 'a'..'z', '0'..'9', '+', '/' to 0..63; any other
// character is -1.
int base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Bytes> base64Decode(std::string_view text) {
  // One look-up per character: a PEM bundle is hundreds of kilobytes of it.
  constexpr int8_t kBlank = -2, kPad = -3;  // -1: not in the alphabet
  // Built once, on the first call, as a static local; every later call reuses it.
  static const auto kValues = [] {
    std::array<int8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
      const char ch = static_cast<char>(c);
      values[static_cast<size_t>(c)] = isBlank(ch) ? kBlank : ch == '=' ? kPad : static_cast<int8_t>(base64Value(ch));
    }
    return values;
  }();
  Bytes out;
  out.reserve(text.size() / 4 * 3);
  uint32_t accumulator = 0;
  int bits = 0;
  size_t padding = 0;
  size_t symbols = 0;
  for (char c : text) {
    // The unsigned char cast keeps bytes above 0x7F from indexing with a negative value.
    const int value = kValues[static_cast<unsigned char>(c)];
    if (value == kBlank) continue;
    if (value == kPad) {
      ++padding;
      continue;
    }
    // Any symbol after an '=' fails, so "QQ==QQ" is refused, while trailing blanks after the
    // padding are still skipped.
    if (padding) return std::nullopt;  // data after padding
    if (value < 0) return std::nullopt;
    ++symbols;
    // Earlier bits end up shifted off the top, but bits stays below 8 between symbols, so only the
    // low 14 bits ever matter.
    accumulator = (accumulator << 6) | static_cast<uint32_t>(value);
    bits += 6;
    // For "TWE", T=19 and W=22 give 12 bits, and the top 8 (0x4D, 'M') come out with 4 bits left.
    // E=4 then makes 10 bits and emits 0x61 ('a'), and the 2 leftover bits are dropped unchecked.
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>(accumulator >> bits));
    }
  }
  // One symbol alone is only 6 bits, and more than two '=' is never valid. When padding is
  // present, symbols plus padding must fill whole quads: "QQ=" fails, while "QQ" and "QQ==" both
  // give one byte.
  if (symbols % 4 == 1 || padding > 2 || (padding && (symbols + padding) % 4 != 0)) return std::nullopt;
  return out;
}

std::string base64Encode(ByteView data) {
  const std::string text = asn::Base64Text(data);
  std::string out;
  // size / 32 reserves two characters of CR LF per 64-character line, and the + 2 covers a final
  // partial line.
  out.reserve(text.size() + text.size() / 32 + 2);
  for (size_t start = 0; start < text.size(); start += 64) {
    // The count is clamped at the end of text, so the last line may be shorter than 64 characters;
    // empty text produces no lines at all.
    out.append(text, start, 64);
    out += "\r\n";
  }
  return out;
}

std::string pemEncode(std::string_view label, ByteView der) {
  std::string out = "-----BEGIN " + std::string(label) + "-----\r\n";
  out += base64Encode(der);
  out += "-----END " + std::string(label) + "-----\r\n";
  return out;
}

std::optional<Bytes> hexDecode(std::string_view text) {
  Bytes out;
  out.reserve(text.size() / 2);
  // -1 means no high nibble is pending.
  int high = -1;
  for (char c : text) {
    const int value = hexValue(c);
    if (value >= 0) {
      if (high < 0) {
        high = value;
      } else {
        // "4a" gives 0x4A: the first digit supplies the high nibble.
        out.push_back(static_cast<uint8_t>(high << 4 | value));
        high = -1;
      }
      continue;
    }
    // Separators only between whole bytes.
    if (high >= 0) return std::nullopt;
    if (!isBlank(c) && c != ':' && c != ',') return std::nullopt;
  }
  // An odd count of digits fails, and so does text made only of separators.
  if (high >= 0 || out.empty()) return std::nullopt;
  return out;
}

std::optional<Bytes> hexDumpDecode(std::string_view text) {
  constexpr size_t kBytesPerLine = 16;
  Bytes out;
  // Where the hex columns end, learnt from the first full line: a short last
  // line's ASCII column starts there too and may look like hex.
  std::optional<size_t> hexEnd;
  size_t pos = 0;
  while (pos < text.size()) {
    // Lines split on '\n' only; a trailing '\r' counts as blank, so it never forms part of a
    // token.
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (asn::trimmed(line).empty()) continue;
    struct Token {
      std::string_view text;
      size_t column;
    };
    std::vector<Token> tokens;
    for (size_t i = 0; i < line.size();) {
      while (i < line.size() && isBlank(line[i])) ++i;
      const size_t start = i;
      while (i < line.size() && !isBlank(line[i])) ++i;
      if (i > start) tokens.push_back({line.substr(start, i - start), start});
    }
    std::string_view offsetToken = tokens.front().text;
    if (offsetToken.back() == ':') offsetToken.remove_suffix(1);
    // The offset must be 4 to 8 hex digits, with or without a trailing colon.
    if (offsetToken.size() < 4 || offsetToken.size() > 8) return std::nullopt;
    uint64_t offset = 0;
    for (char c : offsetToken) {
      const int value = hexValue(c);
      if (value < 0) return std::nullopt;
      offset = offset << 4 | static_cast<uint64_t>(value);
    }
    // The offset must equal the count of bytes decoded so far, so a full dump's second line must
    // read 0010 or 00000010.
    if (offset != out.size()) return std::nullopt;
    size_t lineBytes = 0;
    // The hex columns end at the first token that is not a 2- or 4-digit hex group, or after 16
    // bytes; everything after that is treated as the ASCII column.
    for (size_t t = 1; t < tokens.size() && lineBytes < kBytesPerLine; ++t) {
      const Token& token = tokens[t];
      if (hexEnd && token.column >= *hexEnd) break;
      if (token.text.size() != 2 && token.text.size() != 4) break;
      Bytes group;
      for (size_t i = 0; i < token.text.size(); i += 2) {
        const int high = hexValue(token.text[i]), low = hexValue(token.text[i + 1]);
        if (high < 0 || low < 0) break;
        group.push_back(static_cast<uint8_t>(high << 4 | low));
      }
      // A group whose digit scan stopped early is shorter than its token, and a group that would
      // push the line past 16 bytes also ends the hex columns.
      if (group.size() * 2 != token.text.size() || lineBytes + group.size() > kBytesPerLine) break;
      out.insert(out.end(), group.begin(), group.end());
      lineBytes += group.size();
      // The column just past the token that completes the first 16-byte line becomes the boundary
      // for every later line.
      if (lineBytes == kBytesPerLine && !hexEnd) hexEnd = token.column + token.text.size();
    }
    // A non-blank line that yields no bytes, such as a header line, rejects the whole text.
    if (lineBytes == 0) return std::nullopt;
  }
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace crypto
