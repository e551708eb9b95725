#include "crypto/crl_entries.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

namespace crypto {

using asn::DerReader;

namespace {

// 1950-01-01 00:00 UTC, the first moment a UTCTime names.
constexpr PackedTime kEntryEpoch = -631152000000;

uint32_t entrySeconds(PackedTime time) {
  const int64_t since = time - kEntryEpoch;
  if (since < 0 || since % 1000 != 0 || since / 1000 >= kRevocationTimeInEntry) return kRevocationTimeInEntry;
  return static_cast<uint32_t>(since / 1000);
}

// The checks oidFromContent makes, without building the dotted text.
[[gnu::always_inline]] inline bool isWellFormedOid(ByteView content) {
  if (content.empty() || (content.back() & 0x80)) return false;
  uint64_t value = 0;
  for (uint8_t byte : content) {
    value = (value << 7) | (byte & 0x7F);
    if (value > 0xFFFFFFFFull) return false;
    if ((byte & 0x80) == 0) value = 0;
  }
  return true;
}

ExtensionView readExtensionView(DerReader& list) {
  const asn::Element element = list.read(asn::kTagSequence);
  DerReader item = element.reader();
  ExtensionView view;
  view.whole = element.whole;
  const asn::Element oid = item.read(asn::kTagOid);
  view.oid = oid.content;
  if (!isWellFormedOid(view.oid)) {
    FormatError error("malformed extension OID");
    error.setPlace(oid.whole.data(), element.content);
    throw error;
  }
  if (item.nextIs(asn::kTagBoolean)) view.critical = item.readBoolean();
  view.value = item.read(asn::kTagOctetString).content;
  item.expectEnd();
  return view;
}

// --- The usual entry, read straight from the bytes ---------------------------
// A list of a million entries spends its opening here, so the common shape is
// read without the general reader: lengths of up to two bytes, UTCTime or
// GeneralizedTime in whole seconds with "Z", extensions of OID, optional
// BOOLEAN and OCTET STRING. Each function accepts only what the general
// reader accepts and gives the same result; anything else, broken bytes
// included, is left to the general reader, which reads every form and places
// its errors.

// Inlined: the compilers we build with otherwise call these a million times
// over, spilling the cursor to memory each time.
#define ZENTROVA_HOT [[gnu::always_inline]] inline

// A definite length at p of the forms above, within end; p moves past it.
ZENTROVA_HOT bool readLength(const uint8_t*& p, const uint8_t* end, size_t& length) {
  if (p >= end) return false;
  const uint8_t first = *p++;
  if (first < 0x80) {
    length = first;
  } else if (first == 0x81 && p < end) {
    length = *p++;
  } else if (first == 0x82 && end - p >= 2) {
    length = static_cast<size_t>(p[0]) << 8 | p[1];
    p += 2;
  } else {
    return false;
  }
  return length <= static_cast<size_t>(end - p);
}

ZENTROVA_HOT bool readHeader(const uint8_t*& p, const uint8_t* end, uint8_t tag, size_t& length) {
  return p < end && *p++ == tag && readLength(p, end, length);
}

ZENTROVA_HOT bool twoDigits(const uint8_t* p, unsigned& value) {
  const unsigned high = p[0] - 0x30u, low = p[1] - 0x30u;
  value = high * 10 + low;
  return high <= 9 && low <= 9;
}

// YYMMDDHHMMSSZ or YYYYMMDDHHMMSSZ: a valid time without a leap second from
// 1950 to 2085, which is what entrySeconds keeps, computed as it computes it.
ZENTROVA_HOT bool readCommonTime(uint8_t tag, const uint8_t* text, size_t length, uint32_t& seconds) {
  unsigned century = 0;
  if (tag == asn::kTagGeneralizedTime && length == 15 && text[14] == 'Z') {
    if (!twoDigits(text, century)) return false;
    text += 2;
  } else if (tag != asn::kTagUtcTime || length != 13 || text[12] != 'Z') {
    return false;
  }
  unsigned field[6];
  bool digits = true;
  for (size_t i = 0; i < 6; ++i) digits &= twoDigits(text + 2 * i, field[i]);
  if (!digits) return false;
  const unsigned year = tag == asn::kTagUtcTime ? (field[0] < 50 ? 2000 : 1900) + field[0] : century * 100 + field[0];
  const unsigned month = field[1], day = field[2];
  if (year < 1950 || year > 2085 || month < 1 || month > 12 || day < 1 || field[3] > 23 || field[4] > 59 ||
      field[5] > 59)
    return false;
  static constexpr unsigned kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  static constexpr unsigned kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Every fourth year is a leap year from 1950 to 2085 (2000 is one too).
  const bool leap = year % 4 == 0;
  if (day > kMonthDays[month - 1] + (leap && month == 2)) return false;
  const unsigned days = 365 * (year - 1950) + (year - 1) / 4 - 487 + kDaysBeforeMonth[month - 1] +
                        (leap && month > 2) + day - 1;
  const uint64_t total = static_cast<uint64_t>(days) * 86400 + field[3] * 3600 + field[4] * 60 + field[5];
  if (total >= kRevocationTimeInEntry) return false;
  seconds = static_cast<uint32_t>(total);
  return true;
}

// One Extension; the end of it, or nullptr.
ZENTROVA_HOT const uint8_t* readCommonExtension(const uint8_t* p, const uint8_t* end) {
  size_t length = 0, oidLength = 0, valueLength = 0;
  if (!readHeader(p, end, asn::kTagSequence, length)) return nullptr;
  const uint8_t* const extensionEnd = p + length;
  if (!readHeader(p, extensionEnd, asn::kTagOid, oidLength) || !isWellFormedOid(ByteView(p, oidLength))) return nullptr;
  p += oidLength;
  if (p < extensionEnd && *p == asn::kTagBoolean) {
    if (extensionEnd - p < 3 || p[1] != 1) return nullptr;
    p += 3;
  }
  if (!readHeader(p, extensionEnd, asn::kTagOctetString, valueLength) || p + valueLength != extensionEnd) return nullptr;
  return extensionEnd;
}

// One entry at p; the end of it, or nullptr.
ZENTROVA_HOT const uint8_t* readCommonEntry(const uint8_t* p, const uint8_t* end, const uint8_t* base, CrlEntry& entry) {
  const uint8_t* const start = p;
  size_t length = 0, serialLength = 0, timeLength = 0;
  if (!readHeader(p, end, asn::kTagSequence, length)) return nullptr;
  const uint8_t* const entryEnd = p + length;
  if (!readHeader(p, entryEnd, asn::kTagInteger, serialLength) || serialLength == 0) return nullptr;
  p += serialLength;
  if (p >= entryEnd) return nullptr;
  const uint8_t timeTag = *p++;
  uint32_t seconds = 0;
  if (!readLength(p, entryEnd, timeLength) || !readCommonTime(timeTag, p, timeLength, seconds)) return nullptr;
  p += timeLength;
  if (p != entryEnd) {
    size_t extensionsLength = 0;
    if (!readHeader(p, entryEnd, asn::kTagSequence, extensionsLength) || p + extensionsLength != entryEnd)
      return nullptr;
    while (p != entryEnd)
      if (!(p = readCommonExtension(p, entryEnd))) return nullptr;
  }
  entry = {static_cast<uint32_t>(start - base), seconds};
  return entryEnd;
}

#undef ZENTROVA_HOT

// --- Every other entry -------------------------------------------------------

CrlEntry readEntry(DerReader& list, const uint8_t* base) {
  const asn::Element element = list.read(asn::kTagSequence);
  DerReader item = element.reader();
  (void)item.readIntegerBytes();
  const PackedTime date = packTime(readTime(item));
  if (!item.empty()) {
    DerReader extensions = item.read(asn::kTagSequence).reader();
    while (!extensions.empty()) (void)readExtensionView(extensions);
  }
  item.expectEnd();
  return {static_cast<uint32_t>(element.whole.data() - base), entrySeconds(date)};
}

// The entries of a run from their headers alone: how many there are (the
// entry vector is sized by what is really there, not by anything the file
// claims), and where every kMarkEvery-th starts, which is where a part read on
// a thread of its own may start. Stops at the first header that does not
// read; the entries' reading then fails there.
constexpr size_t kMarkEvery = 32768;

struct EntryWalk {
  size_t count = 0;
  bool whole = false;         // the headers cover the run exactly
  std::vector<size_t> marks;  // marks[i]: the offset of entry i * kMarkEvery in the run
};

EntryWalk walkEntries(ByteView run) {
  EntryWalk walk;
  const uint8_t* const start = run.data();
  const uint8_t* p = start;
  const uint8_t* const end = p + run.size();
  while (end - p >= 2) {
    if (walk.count % kMarkEvery == 0) walk.marks.push_back(static_cast<size_t>(p - start));
    ++p;  // the tag
    const uint8_t first = *p++;
    size_t length = first;
    if (first >= 0x80) {
      const unsigned bytes = first & 0x7F;
      if (bytes == 0 || bytes > 4 || bytes > static_cast<size_t>(end - p)) return walk;
      length = 0;
      for (unsigned i = 0; i < bytes; ++i) length = length << 8 | *p++;
    }
    if (length > static_cast<size_t>(end - p)) return walk;
    p += length;
    ++walk.count;
  }
  walk.whole = p == end;
  return walk;
}

// Reads the count entries of run[from, to) into out, the usual shape straight
// from the bytes and every other by the general reader, which stands on the
// whole run so that its errors are placed as a reading from the start places
// them.
void readEntryPart(ByteView der, const asn::Element& list, size_t from, size_t to, CrlEntry* out, size_t count) {
  DerReader general = list.reader();
  general.skipBytes(from);
  const uint8_t* const base = der.data();
  const uint8_t* const run = list.content.data();
  const uint8_t* const end = run + to;
  const uint8_t* p = run + from;
  size_t read = 0;
  while (p < end) {
    if (read == count) fail("CRL entries differ from their headers");
    const uint8_t* const next = readCommonEntry(p, end, base, out[read]);
    if (next) {
      general.skipBytes(static_cast<size_t>(next - p));
      p = next;
    } else {
      out[read] = readEntry(general, base);
      p = run + (list.content.size() - general.remaining());
    }
    ++read;
  }
  if (p != end || read != count) fail("CRL entries differ from their headers");
}

// Parts read side by side: a part of fewer entries costs more in starting a
// thread than it saves.
constexpr size_t kMinEntriesPerPart = 65536;
constexpr size_t kMaxParts = 8;

size_t partsFor(size_t count) {
  const size_t processors = std::max<size_t>(1, std::thread::hardware_concurrency());
  return std::clamp<size_t>(count / kMinEntriesPerPart, 1, std::min(processors, kMaxParts));
}

// An element's content within checked bytes: a definite length of one to
// four bytes. FormatError when the bytes do not hold it, which the entries'
// check at parse rules out. Read here rather than by a DerReader: sorting and
// searching a million entries read two of these an entry, and the reader's
// general checks make a search take two and a half times as long.
ByteView contentAt(ByteView bytes, size_t& pos, ByteView* whole = nullptr) {
  const size_t start = pos;
  if (pos > bytes.size() || bytes.size() - pos < 2) fail("CRL entry cut short");
  ++pos;
  size_t length = bytes[pos++];
  if (length >= 0x80) {
    const size_t count = length & 0x7F;
    if (count == 0 || count > 4 || count > bytes.size() - pos) fail("CRL entry length unreadable");
    length = 0;
    for (size_t i = 0; i < count; ++i) length = length << 8 | bytes[pos++];
  }
  if (length > bytes.size() - pos) fail("CRL entry cut short");
  const ByteView content = bytes.subspan(pos, length);
  pos += length;
  if (whole) *whole = bytes.subspan(start, pos - start);
  return content;
}

// The content of the entry's SEQUENCE.
ByteView entryContent(ByteView der, const CrlEntry& entry) {
  size_t pos = entry.offset;
  return contentAt(der, pos);
}

}  // namespace

std::vector<CrlEntry> readCrlEntries(ByteView der, const asn::Element& list) {
  const EntryWalk walk = walkEntries(list.content);
  std::vector<CrlEntry> entries;
  if (!walk.whole) {
    // A header that does not read: a reading from the start fails where the
    // bytes broke.
    entries.reserve(walk.count);
    DerReader general = list.reader();
    while (!general.empty()) entries.push_back(readEntry(general, der.data()));
    return entries;
  }
  entries.resize(walk.count);
  if (entries.empty()) return entries;
  // Part k starts at mark k * marks / parts; the last ends with the run.
  const size_t parts = partsFor(walk.count);
  const size_t marks = walk.marks.size();
  auto firstEntry = [&](size_t part) { return part == parts ? walk.count : (part * marks / parts) * kMarkEvery; };
  auto firstByte = [&](size_t part) { return part == parts ? list.content.size() : walk.marks[part * marks / parts]; };
  auto readPart = [&](size_t part) {
    readEntryPart(der, list, firstByte(part), firstByte(part + 1), entries.data() + firstEntry(part),
                  firstEntry(part + 1) - firstEntry(part));
  };
  std::vector<std::exception_ptr> failures(parts);
  std::vector<std::thread> threads;
  threads.reserve(parts);  // no growing while threads run: a failed growth would leave them unjoined
  for (size_t part = 1; part < parts; ++part) {
    auto run = [&, part] {
      try {
        readPart(part);
      } catch (...) {
        failures[part] = std::current_exception();
      }
    };
    try {
      threads.emplace_back(run);
    } catch (const std::system_error&) {
      run();  // no thread to be had: read here
    }
  }
  try {
    readPart(0);
  } catch (...) {
    failures[0] = std::current_exception();
  }
  for (std::thread& thread : threads) thread.join();
  // The first failure in the run's order is the one a reading from the start meets.
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  return entries;
}

CrlEntryParts crlEntryParts(ByteView der, const CrlEntry& entry) {
  const ByteView item = entryContent(der, entry);
  CrlEntryParts parts;
  size_t pos = 0;
  parts.serialNumber = contentAt(item, pos);
  (void)contentAt(item, pos, &parts.revocationTime);
  if (pos < item.size()) parts.extensions = contentAt(item, pos);
  return parts;
}

ByteView crlEntrySerialNumber(ByteView der, const CrlEntry& entry) {
  size_t pos = 0;
  return contentAt(entryContent(der, entry), pos);
}

PackedTime revocationDate(ByteView der, const CrlEntry& entry) {
  if (entry.revocationSeconds != kRevocationTimeInEntry)
    return kEntryEpoch + static_cast<PackedTime>(entry.revocationSeconds) * 1000;
  const asn::Element time = asn::readSingle(crlEntryParts(der, entry).revocationTime);
  return packTime(parseTime(time.tag, time.content));
}

std::vector<ExtensionView> readExtensionViews(ByteView content) {
  std::vector<ExtensionView> views;
  DerReader list(content, asn::Encoding::DefiniteLengths, 2);
  while (!list.empty()) views.push_back(readExtensionView(list));
  return views;
}

std::vector<ExtensionView> Crl::entryExtensions(const CrlEntry& entry) const {
  return readExtensionViews(extensionsContent(entry));
}

}  // namespace crypto
