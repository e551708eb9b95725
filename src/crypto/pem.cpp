/*
 * Reading PEM from file bytes runs in three stages. mayHoldPemBlocks first scans the raw bytes for
 * a begin or end marker in 8-bit, UTF-16LE or UTF-16BE form, so a file without one is never split
 * into lines. textCharacters then reduces the file to one byte per character. readPemBlocks walks
 * the trimmed lines, gathering Base64 between boundaries and decoding it at each end line. A
 * block's kind comes from its label through kKeyLabels; any label not in that table reads as
 * Object.
 */
#include "crypto/pem.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "crypto/base64.h"
#include "decoding/trim.h"

namespace crypto {

namespace {

struct KeyLabel {
  std::string_view label;
  PemKind kind;
};

// Labels are compared case-sensitively, as RFC 7468 writes them.
constexpr KeyLabel kKeyLabels[] = {
    {"PRIVATE KEY", PemKind::PrivateKey},
    {"RSA PRIVATE KEY", PemKind::RsaPrivateKey},
    {"PUBLIC KEY", PemKind::PublicKey},
};

// The label of a trimmed boundary line "-----<word> label-----", or nothing.
std::optional<std::string_view> boundaryLabel(std::string_view line, std::string_view word) {
  constexpr std::string_view kDashes = "-----";
  // The length check makes inner at least word.size() + 1 long, so inner[word.size()] is in range.
  // For example, "-----BEGIN -----" (16 characters) passes and yields an empty label.
  if (line.size() < 2 * kDashes.size() + word.size() + 1) return std::nullopt;
  if (line.substr(0, kDashes.size()) != kDashes || line.substr(line.size() - kDashes.size()) != kDashes)
    return std::nullopt;
  const std::string_view inner = line.substr(kDashes.size(), line.size() - 2 * kDashes.size());
  if (inner.substr(0, word.size()) != word || inner[word.size()] != ' ') return std::nullopt;
  return inner.substr(word.size() + 1);
}

}  // namespace

PemKind pemKindOf(std::string_view label) {
  for (const KeyLabel& key : kKeyLabels)
    if (label == key.label) return key.kind;
  return PemKind::Object;
}

std::vector<PemBlock> readPemBlocks(std::string_view text) {
  std::vector<PemBlock> blocks;
  std::string label;
  std::string body;
  size_t pos = 0;
  while (pos < text.size()) {
    // CR LF, CR and LF each end a line.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = asn::trimmed(text.substr(pos, end - pos));
    // A CR LF pair is skipped as one line ending. On the last line end equals text.size(), so pos
    // becomes size + 1 and the loop ends.
    pos = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    if (line.empty()) continue;
    // Most lines are Base64: only one that starts like a boundary is looked at.
    if (line.substr(0, 5) == "-----") {
      if (const auto begin = boundaryLabel(line, "BEGIN")) {
        // A second begin line before an end line discards the body gathered so far and renames the
        // block.
        label.assign(*begin);
        body.clear();
        continue;
      }
      if (boundaryLabel(line, "END")) {
        // The body is cleared even when decoding fails, so a bad block's lines never reach the
        // next block. The label is kept, so lines after an end line still form a block under it.
        std::optional<Bytes> der = base64Decode(body);
        body.clear();
        if (der && !der->empty()) blocks.push_back({label, pemKindOf(label), std::move(*der)});
        continue;
      }
    }
    body.append(line);
  }
  return blocks;
}

bool mayHoldPemBlocks(ByteView bytes) {
  auto contains = [&bytes](const std::string& pattern) {
    return std::search(bytes.begin(), bytes.end(),
                       std::boyer_moore_horspool_searcher(pattern.begin(), pattern.end())) != bytes.end();
  };
  // Each marker is searched as written and then with every character widened to two bytes, low
  // byte first and high byte first. For example, "-" becomes "-\0" and "\0-".
  for (const std::string ascii : {"-----BEGIN ", "-----END "}) {
    if (contains(ascii)) return true;
    std::string little, big;
    for (char c : ascii) {
      little += c;
      little += '\0';
      big += '\0';
      big += c;
    }
    if (contains(little) || contains(big)) return true;
  }
  return false;
}

std::string textCharacters(ByteView file) {
  std::string text;
  if (file.size() >= 2 && ((file[0] == 0xFF && file[1] == 0xFE) || (file[0] == 0xFE && file[1] == 0xFF))) {
    const bool little = file[0] == 0xFF;
    text.reserve(file.size() / 2);
    // The condition i + 1 < size drops a trailing odd byte.
    for (size_t i = 2; i + 1 < file.size(); i += 2) {
      const unsigned c = little ? file[i] | file[i + 1] << 8 : file[i] << 8 | file[i + 1];
      // Characters above 0x7F, surrogate halves included, all collapse to 0x80.
      text.push_back(static_cast<char>(c < 0x80 ? c : 0x80));
    }
    return text;
  }
  if (file.size() >= 3 && file[0] == 0xEF && file[1] == 0xBB && file[2] == 0xBF) file = file.subspan(3);
  text.assign(file.begin(), file.end());
  return text;
}

std::vector<PemBlock> readPemFile(ByteView file) {
  if (!mayHoldPemBlocks(file)) return {};
  return readPemBlocks(textCharacters(file));
}

}  // namespace crypto
