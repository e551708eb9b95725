#include "documents/entries_order.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace zentrova {

namespace {

// A sort key that settles most comparisons without touching the entry: for a
// million rows the entries' bytes are too far apart to read at every step.
struct Keyed {
  uint64_t key;
  uint32_t index;
};

// The first eight bytes of a byte string, big-endian, zero-filled: ordering
// these is ordering the strings' beginnings; equal keys need the whole strings.
uint64_t prefixKey(asn::ByteView bytes) {
  uint64_t key = 0;
  for (size_t i = 0; i < 8; ++i) key = (key << 8) | (i < bytes.size() ? bytes[i] : 0);
  return key;
}

int compareBytes(asn::ByteView a, asn::ByteView b) {
  const size_t common = std::min(a.size(), b.size());
  if (common) {
    if (const int result = std::memcmp(a.data(), b.data(), common)) return result;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

template <typename Tie>
EntryOrder sortKeyed(std::vector<Keyed>& keyed, bool descending, Tie tie) {
  auto less = [&](const Keyed& a, const Keyed& b) {
    if (a.key != b.key) return a.key < b.key;
    return tie(a.index, b.index) < 0;
  };
  if (descending)
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) { return less(b, a); });
  else
    std::stable_sort(keyed.begin(), keyed.end(), less);
  EntryOrder order(keyed.size());
  for (size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].index;
  return order;
}

EntryOrder indexOrder(size_t count, bool descending) {
  EntryOrder order = ListOrder(count);
  if (descending) std::reverse(order.begin(), order.end());
  return order;
}

// FormatHex text as bytes compares like the text: two upper-case digits per
// byte order like the byte, and the blank between bytes sorts below any digit,
// so a text that runs out first (a prefix) sorts first as bytes do.
std::vector<Keyed> serialKeys(const TCRL& crl) {
  std::vector<Keyed> keyed(crl.Entries.size());
  for (uint32_t i = 0; i < keyed.size(); ++i) keyed[i] = {prefixKey(crl.SerialBytes(crl.Entries[i])), i};
  return keyed;
}

int64_t calendarDay(asn::DateTime value) { return static_cast<int64_t>(std::trunc(value)); }

int hexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  return -1;
}

}  // namespace

EntryOrder ListOrder(size_t count) {
  EntryOrder order(count);
  std::iota(order.begin(), order.end(), 0u);
  return order;
}

EntryOrder SortCRLEntries(const TCRL& crl, int column, bool descending) {
  if (column == 1) {
    std::vector<Keyed> keyed = serialKeys(crl);
    return sortKeyed(keyed, descending, [&](uint32_t a, uint32_t b) {
      return compareBytes(crl.SerialBytes(crl.Entries[a]), crl.SerialBytes(crl.Entries[b]));
    });
  }
  if (column == 2) {
    std::vector<Keyed> keyed(crl.Entries.size());
    for (uint32_t i = 0; i < keyed.size(); ++i)
      keyed[i] = {static_cast<uint64_t>(calendarDay(crl.RevocationDate(crl.Entries[i]))) ^ (1ull << 63), i};
    return sortKeyed(keyed, descending, [](uint32_t, uint32_t) { return 0; });
  }
  return indexOrder(crl.Entries.size(), descending);
}

EntryOrder SortCTLEntries(const TCTL& ctl, int column, bool descending) {
  if (column != 1) return indexOrder(ctl.Entries.size(), column == 0 && descending);
  EntryOrder order = ListOrder(ctl.Entries.size());
  auto less = [&](uint32_t a, uint32_t b) { return ctl.Entries[a].SubjectIdentifier < ctl.Entries[b].SubjectIdentifier; };
  if (descending)
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return less(b, a); });
  else
    std::stable_sort(order.begin(), order.end(), less);
  return order;
}

std::optional<size_t> FindSerialNumber(const TCRL& crl, const EntryOrder& order, const std::wstring& answer) {
  // The serial texts without blanks are pairs of hexadecimal digits: an answer
  // equals one only when it is such pairs too, and then it equals its bytes.
  std::wstring digits;
  for (wchar_t c : answer) {
    if (c == L' ') continue;
    digits += (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
  }
  if (digits.empty() || digits.size() % 2) return std::nullopt;
  asn::Bytes wanted;
  for (size_t i = 0; i < digits.size(); i += 2) {
    const int high = hexDigit(digits[i]), low = hexDigit(digits[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    wanted.push_back(static_cast<uint8_t>(high * 16 + low));
  }
  const size_t count = order.empty() ? crl.Entries.size() : order.size();
  for (size_t position = 0; position < count; ++position) {
    const asn::ByteView serial = crl.SerialBytes(crl.Entries.at(order.empty() ? position : order[position]));
    if (serial.size() == wanted.size() && std::memcmp(serial.data(), wanted.data(), wanted.size()) == 0)
      return position;
  }
  return std::nullopt;
}

}  // namespace zentrova
