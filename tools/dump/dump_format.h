#pragma once
// Prints the tabs of one file as text (one header line per tab, one line per
// row, indented by depth) or as one JSON object on one line.

#include <string>
#include <vector>

#include "documents/row_model.h"

namespace dump {

struct Tab {
  int index = 0;
  std::wstring caption;
  const char* docType = "";
  zentrova::RowList rows;
};

struct FileDump {
  std::wstring file;
  bool opened = false;
  uint32_t formatType = 0;
  std::vector<Tab> tabs;
};

std::string toJson(const FileDump& dump);
std::string toText(const FileDump& dump);
std::string utf8(const std::wstring& text);

}  // namespace dump
