/*
 * Turns a DER parser's error into a mark on the bytes the structure tab shows. MarkOfError places
 * the error's position in those bytes and, when the parser stopped right at the end of the content
 * it was reading, also records that content. ParseErrorWords then words the complaint with the
 * offset, if there is one.
 */
#include "documents/structure.h"

#include <cstdint>
#include <string_view>

#include "decoding/der_structure.h"

namespace zentrova {

namespace {

std::wstring wide(std::string_view text) { return std::wstring(text.begin(), text.end()); }

// Compares addresses as integers. With endIncluded set, the one-past-end address also counts,
// which is where a parser that ran out of content stops. A null pointer never lies in the bytes.
bool lies(const uint8_t* pointer, asn::ByteView bytes, bool endIncluded) {
  const auto at = reinterpret_cast<uintptr_t>(pointer);
  const auto begin = reinterpret_cast<uintptr_t>(bytes.data());
  return pointer && at >= begin && (at - begin < bytes.size() || (endIncluded && at - begin == bytes.size()));
}

// Assumes the pointer lies in bytes; callers check this with lies first.
size_t offsetIn(const uint8_t* pointer, asn::ByteView bytes) {
  return static_cast<size_t>(reinterpret_cast<uintptr_t>(pointer) - reinterpret_cast<uintptr_t>(bytes.data()));
}

}  // namespace

TStructureMark MarkOfError(const asn::DerError& error, asn::ByteView bytes) {
  TStructureMark mark;
  const asn::ByteView within = error.within();
  // Pointers into the parser's own copies of the bytes have no place here.
  if (lies(error.position(), bytes, true)) {
    mark.Offset = offsetIn(error.position(), bytes);
    // An error exactly at the end of the content means something more was wanted there. For
    // example, with content at offset 10 of length 5 and the error at 15, the mark gets Missing,
    // ContentOffset 10 and ContentLength 5.
    const bool atEnd = error.position() == within.data() + within.size();
    if (atEnd && lies(within.data(), bytes, true)) {
      mark.Missing = true;
      mark.ContentOffset = offsetIn(within.data(), bytes);
      mark.ContentLength = within.size();
    }
  }
  // The words are built even without an offset; they then simply leave out "at offset".
  mark.Words = ParseErrorWords(error, mark.Offset);
  return mark;
}

std::wstring ParseErrorWords(const asn::DerError& error, std::optional<size_t> offset) {
  const std::string_view kind = asn::derErrorKindName(error.kind());
  std::string_view what = error.what();
  // Drops the parser's own prefix so that the detail reads as plain words.
  if (what.substr(0, 5) == "DER: ") what.remove_prefix(5);
  std::wstring detail;
  // Only an error that records a nonzero expected tag is phrased as expected against found.
  if (error.kind() == asn::DerErrorKind::UnexpectedTag && error.expectedTag() != 0) {
    const auto name = [](uint8_t tag) { return wide(asn::TagName(tag, tag & 0x1Fu)); };
    detail = L"expected " + name(error.expectedTag()) + L", found " + name(error.actualTag());
  } else if (what != kind) {
    detail = wide(what);
  }
  std::wstring words = L"Parse error";
  if (offset) words += L" at offset " + std::to_wstring(*offset);
  words += L": " + wide(kind);
  if (!detail.empty()) words += L" (" + detail + L")";
  return words;
}

}  // namespace zentrova
