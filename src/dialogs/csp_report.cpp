/*
 * Turns provider and OID records into coloured report lines; the helpers keep no state.
 * ProviderReport writes one block per provider: the numbered name in maroon, then its details in
 * green. After a blue Algorithms heading, each algorithm comes in teal, followed by uncoloured
 * detail lines. A block ends early when no context was acquired or no algorithms were listed.
 * OIDReport sorts the records arc by arc with CompareOIDs, pads the OID and group columns, and
 * drops lines that repeat regardless of case.
 */
#include "dialogs/csp_report.h"

#include <algorithm>
#include <cwctype>
#include <set>

namespace dialogs {

namespace {

// COLORREF is 0x00BBGGRR, so kBlue is pure blue and kMaroon is red at 0x80.
constexpr COLORREF kMaroon = 0x000080, kGreen = 0x008000, kBlue = 0xFF0000, kTeal = 0x808000;

std::wstring formatted(const wchar_t* pattern, auto... values) {
  wchar_t buffer[512];
  swprintf(buffer, 512, pattern, values...);
  return buffer;
}

// "1.2.840" gives {"1","2","840"}, "" gives one empty piece, and "1..2" gives {"1","","2"}.
std::vector<std::wstring> arcs(const std::wstring& oid) {
  std::vector<std::wstring> pieces(1);
  for (wchar_t c : oid) {
    if (c == L'.' || c == L'!') pieces.emplace_back();
    else pieces.back().push_back(c);
  }
  return pieces;
}

// A piece as a number; 0 when it is not one. Longer numbers compare by length.
std::pair<size_t, std::wstring> arcValue(const std::wstring& piece) {
  // An empty or non-digit piece ranks as arc 0.
  if (piece.empty() || !std::all_of(piece.begin(), piece.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
    return {1, L"0"};
  // Leading zeros go, but one digit always stays: "007" gives "7" and "000" gives "0".
  const size_t first = std::min(piece.find_first_not_of(L'0'), piece.size() - 1);
  const std::wstring digits = piece.substr(first);
  return {digits.size(), digits};
}

// The numbers are CryptoAPI's OID group ids 1 to 8; anything else gets null and the caller
// decides.
const wchar_t* groupName(uint32_t group) {
  switch (group) {
    case 1: return L"Hash algorithms";
    case 2: return L"Encryption algorithms";
    case 3: return L"Public key algorithms";
    case 4: return L"Signature algorithms";
    case 5: return L"RDN attributes";
    case 6: return L"Extensions or attributes";
    case 7: return L"Enhanced key usages";
    case 8: return L"Policies";
    default: return nullptr;
  }
}

std::wstring padded(std::wstring text, size_t width) {
  // Text already at or past width is left as it is.
  if (text.size() < width) text.append(width - text.size(), L' ');
  return text;
}

std::wstring lowered(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

}  // namespace

std::wstring ProtocolsText(uint32_t protocols) {
  // The table order, not the bit values, sets the output order: 0x14 gives "IPsec, SSL 3".
  static const std::pair<uint32_t, const wchar_t*> kBits[] = {
      {0x10, L"IPsec, "}, {0x01, L"PCT 1, "}, {0x20, L"Signing, "}, {0x02, L"SSL 2, "}, {0x04, L"SSL 3, "},
      {0x08, L"TLS 1, "}};
  std::wstring text;
  for (const auto& [bit, name] : kBits)
    if (protocols & bit) text += name;
  while (!text.empty() && text.back() == L' ') text.pop_back();
  if (!text.empty() && text.back() == L',') text.pop_back();
  return text;
}

// The first differing arc decides, with length first: "1.10" after "1.9" because (2,"10") >
// (1,"9"). When one list is a prefix of the other, the shorter sorts first, so "1.2" comes before
// "1.2.0".
int CompareOIDs(const std::wstring& a, const std::wstring& b) {
  const std::vector<std::wstring> left = arcs(a), right = arcs(b);
  for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
    const auto l = arcValue(left[i]), r = arcValue(right[i]);
    if (l != r) return l < r ? -1 : 1;
  }
  if (left.size() != right.size()) return left.size() < right.size() ? -1 : 1;
  return 0;
}

std::vector<ReportLine> ProviderReport(const std::vector<ProviderInfo>& providers) {
  std::vector<ReportLine> lines;
  const std::wstring indent12(12, L' ');
  for (size_t i = 0; i < providers.size(); ++i) {
    const ProviderInfo& p = providers[i];
    // The numbering is 1-based by position in providers.
    lines.push_back({std::to_wstring(i + 1) + L". " + p.name, kMaroon});
    lines.push_back({L"    Type: " + p.typeName.value_or(L"Unknown") + L" (Type " + std::to_wstring(p.type) + L")",
                     kGreen});
    if (p.machineDefault) lines.push_back({L"    Machine default", kGreen});
    if (p.userDefault) lines.push_back({L"    User default", kGreen});
    if (!p.acquired) continue;
    if (p.version)
      lines.push_back({L"    Version: " + std::to_wstring((*p.version >> 8) & 0xFF) + L"." +
                           std::to_wstring(*p.version & 0xFF),
                       kGreen});
    if (p.implementation) {
      const wchar_t* kinds[] = {L"hardware", L"software", L"hardware and software", L"unknown"};
      const uint32_t kind = *p.implementation;
      // Values 1 to 4 index kinds; any other value shows "not available".
      lines.push_back({std::wstring(L"    Implementation: ") + (kind >= 1 && kind <= 4 ? kinds[kind - 1] : L"not available"),
                       kGreen});
    }
    if (!p.algorithmsListed) continue;
    lines.push_back({L"    Algorithms: ", kBlue});
    for (const ProviderAlgorithm& a : p.algorithms) {
      lines.push_back({formatted(L"        %ls (%ls)", a.shortName.c_str(), a.longName.c_str()), kTeal});
      // The top three bits of the id give the class; other classes get no line.
      switch (a.algId & 0xE000) {
        case 0x2000: lines.push_back({indent12 + L"Class: ALG_CLASS_SIGNATURE", {}}); break;
        case 0x6000: lines.push_back({indent12 + L"Class: ALG_CLASS_DATA_ENCRYPT", {}}); break;
        case 0x8000: lines.push_back({indent12 + L"Class: ALG_CLASS_HASH", {}}); break;
        case 0xA000: lines.push_back({indent12 + L"Class: ALG_CLASS_KEY_EXCHANGE", {}}); break;
        default: break;
      }
      if (a.oidInfo) {
        lines.push_back({indent12 + L"Name: " + a.oidInfo->name, {}});
        lines.push_back({indent12 + L"OID: " + a.oidInfo->oid, {}});
        if (const wchar_t* group = groupName(a.oidInfo->group))
          lines.push_back({indent12 + L"OID group: " + group, {}});
      }
      // The id is shown signed.
      lines.push_back({indent12 + L"ID: " + std::to_wstring(static_cast<int32_t>(a.algId)), {}});
      lines.push_back({formatted(L"            Key length: min %u bits, max %u bits, default %u bits", a.minLength,
                                 a.maxLength, a.defaultLength),
                       {}});
      lines.push_back({indent12 + L"Protocols: " + ProtocolsText(a.protocols), {}});
    }
  }
  return lines;
}

std::vector<ReportLine> OIDReport(std::vector<OIDRecord> records) {
  // The stable sort keeps the platform's order among equal OIDs.
  std::stable_sort(records.begin(), records.end(),
                   [](const OIDRecord& a, const OIDRecord& b) { return CompareOIDs(a.oid, b.oid) < 0; });
  size_t width = 0;
  // The OID column is as wide as the longest OID, and the heading is padded to match.
  for (const OIDRecord& r : records) width = std::max(width, r.oid.size());
  std::vector<ReportLine> lines;
  lines.push_back({padded(L"OID", width) + L" | " + padded(L"Group", 24) + L" | " + L"Name", kBlue});
  std::set<std::wstring> seen;
  for (const OIDRecord& r : records) {
    const wchar_t* group = groupName(r.group);
    // Groups beyond the eight named ones show their number.
    const std::wstring column = padded(group ? group : L"Group " + std::to_wstring(r.group), 24);
    std::wstring line = padded(r.oid, width) + L" | " + column + L" | " + r.name;
    // The first of two lines equal apart from case is kept. The heading is not in seen.
    if (!seen.insert(lowered(line)).second) continue;
    lines.push_back({std::move(line), {}});
  }
  return lines;
}

}  // namespace dialogs
