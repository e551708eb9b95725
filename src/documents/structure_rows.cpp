/*
 * Walks each part's DER into a flat list of items that carry depths, and turns the items into
 * nested rows. recordOf words one item, and primitiveValue decodes a complete primitive's value.
 * markedItem picks the item that carries the parser's complaint, and addPart hangs each row under
 * the last row one level up. BuildStructureRows first gives each captioned part a parent row. A
 * value longer than kMaxStructureValueBytes is cut and shows its full size.
 */
#include "documents/structure_rows.h"

#include <vector>

#include "crypto/x509_common.h"
#include "decoding/der_structure.h"
#include "decoding/integer_format.h"
#include "decoding/oid_format.h"
#include "decoding/text_convert.h"
#include "decoding/time_format.h"
#include "documents/cert_rows.h"
#include "documents/key_fields.h"
#include "documents/text.h"

namespace zentrova {

namespace {

using asn::StructureItem;
using asn::StructureItemKind;

// Widens char by char, without decoding any encoding.
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Gives "1 byte" for one and "2 bytes" for two.
std::wstring bytesWord(size_t count) { return std::to_wstring(count) + (count == 1 ? L" byte" : L" bytes"); }

// The value's bytes as hexadecimal, cut at the limit.
std::wstring limitedHex(asn::ByteView bytes) {
  if (bytes.size() <= kMaxStructureValueBytes) return HexText(bytes);
  // A 300-byte value shows the hex of its first 256 bytes, then " … (300 bytes)".
  return HexText(bytes.first(kMaxStructureValueBytes)) + L" \u2026 (" + bytesWord(bytes.size()) + L")";
}

// text is already decoded from the shown prefix only; byteCount is the whole content's size, so
// the cut note tells the real length.
std::wstring limitedText(const asn::Text& text, size_t byteCount) {
  std::wstring shown = toWide(asn::EscapeControlCharacters(text));
  if (byteCount > kMaxStructureValueBytes) shown += L" \u2026 (" + bytesWord(byteCount) + L")";
  return shown;
}

// Falls back to the raw characters when parsing throws or the local date comes out as 0.
std::wstring timeText(uint8_t tag, asn::ByteView content) {
  try {
    const asn::DateTime local = LocalDate(crypto::parseTime(tag, content));
    if (local != 0) return DateText(local);
  } catch (const asn::DerError&) {
  }
  return toWide(asn::Latin1ToText(content));  // as it stands, for the reader to see what is wrong
}

// A complete primitive's value in the program's usual forms.
std::wstring primitiveValue(const StructureItem& item, bool& isHex) {
  isHex = false;
  const asn::ByteView content = item.bytes;
  // String decoders see at most the first kMaxStructureValueBytes bytes.
  const asn::ByteView shown = content.first(std::min(content.size(), kMaxStructureValueBytes));
  // Only universal-class tags, whose top two bits are clear, are decoded by tag number. Context,
  // application and private tags fall through to hex.
  if ((item.tag & 0xC0) == 0) {
    switch (item.tagNumber) {
      case asn::kTagBoolean:
        // A BOOLEAN of any length other than one byte shows as hex.
        if (content.size() == 1) return toWide(asn::FormatBoolean(content[0]));
        break;
      case asn::kTagNull:
        // An empty NULL shows an empty value; a NULL with content shows its hex.
        if (content.empty()) return {};
        break;
      case asn::kTagOid:
        try {
          return toWide(asn::FormatOID(asn::oidFromContent(content)));
        } catch (const asn::DerError&) {
        }
        break;
      case asn::kTagBitString:
        // The first content byte counts the unused bits and must be 0 to 7. For content 04 F0, the
        // value is the hex of F0 followed by " (4 unused bits)".
        if (!content.empty() && content[0] <= 7) {
          isHex = true;
          std::wstring bits = limitedHex(content.subspan(1));
          if (content[0] != 0) bits += L" (" + std::to_wstring(content[0]) + L" unused bits)";
          return bits;
        }
        break;
      case asn::kTagUtf8String:
        return limitedText(asn::Utf8ToText(shown), content.size());
      case 0x12:  // NumericString
      case asn::kTagPrintableString:
      case asn::kTagIa5String:
      case 0x1A:  // VisibleString
        return limitedText(asn::Latin1ToText(shown), content.size());
      case asn::kTagT61String:
        return limitedText(asn::TeletexToText(shown), content.size());
      case asn::kTagBmpString:
        return limitedText(asn::Utf16BeToText(shown), content.size());
      case 0x1C:  // UniversalString
        return limitedText(asn::Utf32BeToText(shown), content.size());
      case asn::kTagUtcTime:
      case asn::kTagGeneralizedTime:
        // Times longer than the limit are shown as hex rather than parsed.
        if (content.size() <= kMaxStructureValueBytes) return timeText(item.tag, content);
        break;
      default:
        break;
    }
  }
  // Empty content gives an empty value that is not flagged as hex.
  isHex = !content.empty();
  return limitedHex(content);
}

std::wstring placeText(const StructureItem& item) {
  // An element at 4 with a 2-byte header and 10 bytes of content reads "at 4, header 2, length
  // 10".
  std::wstring text = L"at " + std::to_wstring(item.offset) + L", header " + std::to_wstring(item.headerLength);
  if (item.indefinite) return text + L", indefinite length";
  return text + L", length " + std::to_wstring(item.length);
}

std::wstring faultText(asn::HeaderFault fault) {
  switch (fault) {
    case asn::HeaderFault::CutShort: return L"header cut short";
    case asn::HeaderFault::BadLength: return L"length not readable";
    case asn::HeaderFault::BadTag: return L"tag not readable";
    case asn::HeaderFault::None: break;
  }
  return {};
}

TNodeRec recordOf(const StructureItem& item) {
  TNodeRec rec;
  rec.Color = row_color::kStructure;
  switch (item.kind) {
    case StructureItemKind::Element:
      rec.Param = wide(asn::TagName(item.tag, item.tagNumber));
      rec.Descr = placeText(item);
      // A declared length that the bytes do not fill is reported in one of two ways. pastParent
      // means the length runs past the enclosing element; otherwise the bytes are cut short by the
      // count in missing.
      if (item.missing > 0) {
        rec.Val = item.pastParent ? L"Runs " + bytesWord(item.missing) + L" past the end of its parent"
                                  : L"Cut short: " + bytesWord(item.missing) + L" missing";
        // The partial content of a cut primitive still shows, as hex on a second line.
        if (!item.constructed() && !item.bytes.empty()) rec.Val += L"\r\n" + limitedHex(item.bytes);
      } else if (!item.constructed() && !item.encapsulates) {
        rec.Val = primitiveValue(item, rec.IsHEX);
      }
      break;
    case StructureItemKind::Unreadable:
      rec.Param = L"Unreadable bytes";
      rec.Descr = L"at " + std::to_wstring(item.offset) + L", " + bytesWord(item.bytes.size()) + L", " +
                  faultText(item.fault);
      rec.Val = limitedHex(item.bytes);
      rec.IsHEX = true;
      break;
    case StructureItemKind::TooDeep:
      rec.Param = L"Nested too deep";
      rec.Descr = L"at " + std::to_wstring(item.offset) + L", " + bytesWord(item.bytes.size());
      rec.Val = limitedHex(item.bytes);
      rec.IsHEX = true;
      break;
    case StructureItemKind::More:
      rec.Param = L"More elements";
      rec.Descr = L"at " + std::to_wstring(item.offset);
      // With countIsLowerBound and a count of 3, this reads "at least 3 more elements not listed".
      rec.Val = (item.countIsLowerBound ? L"at least " : L"") + std::to_wstring(item.count) +
                (item.count == 1 ? L" more element" : L" more elements") + L" not listed";
      break;
  }
  return rec;
}

// The item the mark belongs to: the element that lacked a child, else the
// innermost item holding the offset, else the first.
size_t markedItem(const std::vector<StructureItem>& items, const TStructureMark& mark) {
  // A missing element is marked on the constructed element whose content starts at ContentOffset
  // with ContentLength bytes. An indefinite-length element may hold 2 bytes more than the parser's
  // content.
  if (mark.Missing) {
    for (size_t i = 0; i < items.size(); ++i) {
      const StructureItem& item = items[i];
      const size_t content = item.offset + item.headerLength;
      const bool sameContent = item.bytes.size() == mark.ContentLength ||
                               (item.indefinite && item.bytes.size() == mark.ContentLength + 2);
      if (item.kind == StructureItemKind::Element && item.constructed() && content == mark.ContentOffset &&
          sameContent)
        return i;
    }
  }
  // Items come parent before child, so the last item that holds the offset is the innermost. For
  // example, with a SEQUENCE spanning 0 to 20 and an INTEGER spanning 2 to 5, offset 3 picks the
  // INTEGER. With no offset, or no item holding it, the first item is marked.
  size_t found = 0;
  if (mark.Offset) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].offset <= *mark.Offset && *mark.Offset < items[i].end()) found = i;
  }
  return found;
}

void addPart(RowList& rows, const TStructurePart& part, Row* parent) {
  const std::vector<StructureItem> items = asn::WalkStructure(part.DER);
  // With no mark or no items, marked equals items.size(), which matches no index.
  const size_t marked = part.Mark && !items.empty() ? markedItem(items, *part.Mark) : items.size();
  std::vector<Row*> levels;  // the last row at each depth
  for (size_t i = 0; i < items.size(); ++i) {
    const StructureItem& item = items[i];
    // Relies on each item's depth being at most one more than the depth before it; levels.at
    // throws otherwise.
    const size_t depth = static_cast<size_t>(item.depth);
    Row* under = depth == 0 ? parent : levels.at(depth - 1);
    TNodeRec rec = recordOf(item);
    if (i == marked) {
      rec.NodeType = ntParseError;
      rec.Color = row_color::kStructureError;
      // The complaint follows any value on a new line.
      rec.Val = rec.Val.empty() ? part.Mark->Words : rec.Val + L"\r\n" + part.Mark->Words;
    }
    Row* row = rows.AddNode(rec.Param, rec.Val, rec.Descr, rec.NodeType, rec.Color, under, rec.IsHEX);
    // Every parent is expanded so the whole tree opens at once.
    if (under) under->Expanded = true;
    // Resizing drops deeper rows, so a later element's children cannot hang under an earlier
    // sibling.
    levels.resize(depth + 1);
    levels[depth] = row;
  }
  // Bytes without a single element to show still show the complaint.
  if (items.empty() && part.Mark)
    rows.AddNode(L"Parse error", part.Mark->Words, L"", ntParseError, row_color::kStructureError, parent, false);
}

}  // namespace

void BuildStructureRows(RowList& rows, const TStructure& structure) {
  for (const TStructurePart& part : structure.Parts) {
    Row* parent = nullptr;
    // Parts with a caption, such as PEM blocks, get a top row; a file that is one encoding puts
    // its elements at the top level.
    if (!part.Caption.empty()) {
      parent = rows.AddNode(part.Caption, L"", L"", ntGeneral, row_color::kStructure, nullptr, false);
      parent->Expanded = true;
    }
    addPart(rows, part, parent);
  }
}

}  // namespace zentrova
