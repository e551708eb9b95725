#include "documents/crl.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "crypto/thumbprint.h"
#include "decoding/attribute_value.h"
#include "decoding/hex_format.h"
#include "decoding/names.h"
#include "decoding/oid_format.h"
#include "documents/key_fields.h"
#include "documents/text.h"

namespace zentrova {

namespace {

std::string_view asKey(asn::ByteView bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// UTC to local for a million dates. The zone's offset changes at most a few
// times a year: it is asked at the start and the end of each UTC day, and a day
// whose two offsets agree uses that offset throughout. Only a day with a change
// asks again, per quarter hour (every zone changes on a quarter hour).
class LocalDates {
 public:
  asn::DateTime convert(crypto::PackedTime utc) {
    constexpr int64_t kDay = 86400000;
    constexpr int64_t kSlot = 15 * 60 * 1000;
    const int64_t day = floorDiv(utc, kDay);
    int64_t offset = dayOffset(day);
    if (offset == kChanges) offset = offsetAt(floorDiv(utc, kSlot) * kSlot);
    if (offset == kUnconvertible) return 0;
    return asn::ToDateTime(crypto::unpackTime(utc + offset)).value_or(0);
  }

 private:
  static constexpr int64_t kUnconvertible = INT64_MIN;
  static constexpr int64_t kChanges = INT64_MIN + 1;

  static int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : (a - b + 1) / b; }

  int64_t offsetAt(crypto::PackedTime utc) {
    auto found = offsets_.find(utc);
    if (found != offsets_.end()) return found->second;
    int64_t offset = kUnconvertible;
    if (const auto local = asn::UtcToLocal(crypto::unpackTime(utc))) offset = crypto::packTime(*local) - utc;
    offsets_.emplace(utc, offset);
    return offset;
  }

  int64_t dayOffset(int64_t day) {
    if (day == lastDay_) return lastDayOffset_;
    auto found = days_.find(day);
    if (found == days_.end()) {
      constexpr int64_t kDay = 86400000;
      const int64_t start = offsetAt(day * kDay);
      const int64_t end = offsetAt((day + 1) * kDay);
      found = days_.emplace(day, start == end ? start : kChanges).first;
    }
    lastDay_ = day;
    lastDayOffset_ = found->second;
    return lastDayOffset_;
  }

  std::unordered_map<int64_t, int64_t> offsets_;  // by UTC instant
  std::unordered_map<int64_t, int64_t> days_;     // by UTC day: the offset, or kChanges
  int64_t lastDay_ = INT64_MIN;
  int64_t lastDayOffset_ = 0;
};

}  // namespace

TCRL::TCRL(crypto::Crl crl) {
  ContentType = 3;
  if (crl.version && *crl.version <= 1) Version = L"V" + std::to_wstring(*crl.version + 1);
  SignAlgOID = std::wstring(crl.signatureAlgorithm.oid.begin(), crl.signatureAlgorithm.oid.end());
  SignAlgStr = toWide(asn::FormatOID(crl.signatureAlgorithm.oid));
  SignAlgParam = toWide(asn::FormatHex(crl.signatureAlgorithm.parameters));

  const asn::NameForms issuer = asn::BuildNameForms(crl.issuer, false);
  Issuer = WideLines(issuer.list);
  IssuerShort = toWide(issuer.shortName);
  IssuerStr = toWide(issuer.full);

  ThisUpdate = LocalDate(crl.thisUpdate);
  if (crl.nextUpdate) NextUpdate = LocalDate(*crl.nextUpdate);

  Exts.reserve(crl.extensions.size());
  for (const crypto::Extension& extension : crl.extensions)
    Exts.push_back(ExtensionProp(extension.oid, extension.critical, extension.value));

  try {
    SHA1HASH = toWide(asn::FormatHex(crypto::sha1Thumbprint(crl.der)));
    MD5HASH = toWide(asn::FormatHex(crypto::md5Thumbprint(crl.der)));
  } catch (...) {
    // A digest the platform cannot compute leaves its row empty.
  }

  // The entries: records, with extension texts shared by encoding.
  std::unordered_map<std::string_view, uint32_t> sets;   // Extensions content -> set
  std::unordered_map<std::string_view, uint32_t> exts;   // Extension element -> entryExts_
  LocalDates dates;
  Entries.reserve(crl.entries.size());
  for (const crypto::CrlEntry& record : crl.entries) {
    TEntry entry;
    entry.SerialOffset = record.serialOffset;
    entry.SerialLength = record.serialLength;
    entry.RevocationDate = dates.convert(record.revocationDate);
    if (record.extensionsLength) {
      const asn::ByteView content = crl.extensionsContent(record);
      // Looked up before inserting: most entries repeat a set already known.
      auto set = sets.find(asKey(content));
      if (set == sets.end()) {
        set = sets.emplace(asKey(content), static_cast<uint32_t>(setStarts_.size() - 1)).first;
        for (const crypto::ExtensionView& view : crypto::readExtensionViews(content)) {
          auto ext = exts.find(asKey(view.whole));
          if (ext == exts.end()) {
            ext = exts.emplace(asKey(view.whole), static_cast<uint32_t>(entryExts_.size())).first;
            entryExts_.push_back(ExtensionProp(asn::oidFromContent(view.oid), view.critical, view.value));
          }
          setMembers_.push_back(ext->second);
        }
        setStarts_.push_back(static_cast<uint32_t>(setMembers_.size()));
      }
      entry.ExtSet = set->second;
    }
    Entries.push_back(entry);
  }
  // The maps point into the bytes; the bytes move (their buffer stays) last.
  sets.clear();
  exts.clear();
  Data = std::move(crl.der);
}

std::wstring TCRL::SerialNumber(const TEntry& entry) const { return toWide(asn::FormatHex(SerialBytes(entry))); }

}  // namespace zentrova
