/*
 * Serialises one FileDump to UTF-8, either as one JSON line or as indented text. toJson writes the
 * file's fields and one object per tab, holding its rows nested through their children and, when
 * present, its revocation entries. Every free-text string goes through appendJsonString, which
 * escapes it and converts it with utf8. toText writes a header for the file and for each tab, and
 * takes each tab's rows from RowsToText.
 */
#include "dump_format.h"

#include <cstdio>
#include <cwchar>

#include "decoding/text_convert.h"
#include "documents/row_text.h"
#include "documents/text.h"

namespace dump {

namespace {

using zentrova::Row;

void appendJsonString(std::string& out, const std::wstring& text) {
  std::wstring escaped;
  escaped.reserve(text.size() + 2);
  for (wchar_t c : text) {
    if (c == L'"' || c == L'\\') {
      escaped += L'\\';
      escaped += c;
    } else if (c < 0x20) {
      wchar_t code[8];
      // Since c is below 0x20, the code is always six characters, which with the NUL fits the
      // 8-element buffer.
      std::swprintf(code, 8, L"\\u%04x", static_cast<unsigned>(c));
      escaped += code;
    } else {
      escaped += c;
    }
  }
  out += '"';
  out += utf8(escaped);
  out += '"';
}

// Calls itself for each row's Children, so the JSON nests as deep as the rows do; an empty list
// gives [].
void appendJsonRows(std::string& out, const std::vector<std::unique_ptr<Row>>& rows) {
  out += '[';
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = *rows[i];
    if (i) out += ", ";
    out += "{\"param\": ";
    appendJsonString(out, row.Rec.Param);
    out += ", \"val\": ";
    appendJsonString(out, row.Rec.Val);
    out += ", \"descr\": ";
    appendJsonString(out, row.Rec.Descr);
    out += ", \"node_type\": \"";
    out += zentrova::nodeTypeName(row.Rec.NodeType);
    // The colour is written as a decimal integer; 0xE9E9E9, for example, appears as 15329769.
    out += "\", \"color\": " + std::to_string(row.Rec.Color);
    out += ", \"is_hex\": ";
    out += row.Rec.IsHEX ? "true" : "false";
    out += ", \"children\": ";
    appendJsonRows(out, row.Children);
    out += '}';
  }
  out += ']';
}

}  // namespace

std::string utf8(const std::wstring& text) { return asn::TextToUtf8(zentrova::toText(text)); }

std::string toJson(const FileDump& dump) {
  std::string out = "{\"file\": ";
  appendJsonString(out, dump.file);
  out += ", \"opened\": ";
  out += dump.opened ? "true" : "false";
  out += ", \"format_type\": " + std::to_string(dump.formatType) + ", \"tabs\": [";
  for (size_t i = 0; i < dump.tabs.size(); ++i) {
    const Tab& tab = dump.tabs[i];
    if (i) out += ", ";
    out += "{\"index\": " + std::to_string(tab.index) + ", \"caption\": ";
    appendJsonString(out, tab.caption);
    out += ", \"doc_type\": \"";
    out += tab.docType;
    out += "\", \"rows\": ";
    appendJsonRows(out, tab.rows.rows());
    // Without entries the key is left out entirely, rather than written as an empty array.
    if (tab.entries) {
      out += ", \"entries\": [";
      for (size_t e = 0; e < tab.entries->size(); ++e) {
        const CrlEntry& entry = (*tab.entries)[e];
        if (e) out += ", ";
        // Serial and date go in unescaped; the header describes them as lower-case hex and a fixed
        // date format.
        out += "[\"" + entry.serial + "\", \"" + entry.revocationDate + "\", " + std::to_string(entry.extensions) + "]";
      }
      out += ']';
    }
    out += '}';
  }
  // The trailing newline keeps one JSON object per line when several files are dumped.
  out += "]}\n";
  return out;
}

std::string toText(const FileDump& dump) {
  std::wstring out = L"== " + dump.file + (dump.opened ? L"" : L" (no document)") + L"\n";
  for (const Tab& tab : dump.tabs) {
    out += L"[" + std::to_wstring(tab.index) + L"] " + tab.caption + L" (" +
           std::wstring(tab.docType, tab.docType + std::char_traits<char>::length(tab.docType)) + L")\n";
    out += zentrova::RowsToText(tab.rows);
  }
  return utf8(out);
}

}  // namespace dump
