#pragma once
// Prints the tabs of one file as text (one header line per tab, one line per
// row, indented by depth) or as one JSON object on one line.

#include <optional>
#include <string>
#include <vector>

#include "documents/row_model.h"

namespace dump {

// A revocation list's entry as the list's bytes hold it, for comparing with
// another reader of the same list.
struct CrlEntry {
  std::string serial;          // the INTEGER's content in lower-case hex
  std::string revocationDate;  // UTC, YYYY-MM-DDTHH:MM:SS.mmm
  size_t extensions = 0;
};

struct Tab {
  int index = 0;
  std::wstring caption;
  const char* docType = "";
  zentrova::RowList rows;
  std::optional<std::vector<CrlEntry>> entries;  // a list's tab, when asked for
};

struct FileDump {
  std::wstring file;
  bool opened = false;
  uint32_t formatType = 0;
  std::vector<Tab> tabs;
};

// A tab's entries, when it has them, go after its rows as "entries": [[serial,
// date, extension count], ...].
std::string toJson(const FileDump& dump);
std::string toText(const FileDump& dump);
std::string utf8(const std::wstring& text);

}  // namespace dump
