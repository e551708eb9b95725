#include "dump_format.h"

#include <cstdio>
#include <cwchar>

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
    out += "\", \"color\": " + std::to_string(row.Rec.Color);
    out += ", \"is_hex\": ";
    out += row.Rec.IsHEX ? "true" : "false";
    out += ", \"children\": ";
    appendJsonRows(out, row.Children);
    out += '}';
  }
  out += ']';
}

// Continuation lines of a multi-line value line up under its first line.
std::wstring indentLines(const std::wstring& text, const std::wstring& indent) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r') continue;
    out += text[i];
    if (text[i] == L'\n') out += indent;
  }
  return out;
}

}  // namespace

std::string utf8(const std::wstring& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = static_cast<uint16_t>(text[i]);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      const uint32_t low = static_cast<uint16_t>(text[i + 1]);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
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
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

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
    out += '}';
  }
  out += "]}\n";
  return out;
}

std::string toText(const FileDump& dump) {
  std::wstring out = L"== " + dump.file + (dump.opened ? L"" : L" (no document)") + L"\n";
  for (const Tab& tab : dump.tabs) {
    out += L"[" + std::to_wstring(tab.index) + L"] " + tab.caption + L" (" +
           std::wstring(tab.docType, tab.docType + std::char_traits<char>::length(tab.docType)) + L")\n";
    tab.rows.forEach([&out](const Row& row, int level) {
      const std::wstring indent(static_cast<size_t>(level + 1) * 2, L' ');
      std::wstring line = indent + row.Rec.Param;
      if (!row.Rec.Descr.empty() && !zentrova::hasValueSideDescription(row.Rec.NodeType))
        line += L" (" + row.Rec.Descr + L")";
      line += L": ";
      line += indentLines(row.Rec.Val, std::wstring(line.size(), L' '));
      if (!row.Rec.Descr.empty() && zentrova::hasValueSideDescription(row.Rec.NodeType))
        line += L" (" + row.Rec.Descr + L")";
      out += line + L"\n";
    });
  }
  return utf8(out);
}

}  // namespace dump
