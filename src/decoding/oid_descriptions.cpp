#include "decoding/oid_descriptions.h"

#include <algorithm>
#include <fstream>
#include <istream>
#include <streambuf>
#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "decoding/text_convert.h"
#include "decoding/text_file.h"
#include "decoding/trim.h"

namespace asn {

namespace {

using DescriptionMap = std::unordered_map<Text, Text>;

// Written when the module loads and replaced whole, so a reader only ever sees
// a complete list.
std::mutex descriptionsLock;
std::shared_ptr<const DescriptionMap> descriptions;

void install(std::shared_ptr<const DescriptionMap> map) {
  const std::lock_guard<std::mutex> guard(descriptionsLock);
  descriptions = std::move(map);
}

std::shared_ptr<const DescriptionMap> current() {
  const std::lock_guard<std::mutex> guard(descriptionsLock);
  return descriptions;
}

Text foldCase(Text text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return text;
}

}  // namespace

void SetOIDDescriptions(ByteView fileBytes, bool cutShort) {
  Text text = DecodeTextFile(fileBytes);
  if (cutShort) {
    const size_t lastBreak = text.find_last_of(u"\r\n");
    text.resize(lastBreak == Text::npos ? 0 : lastBreak);
  }
  auto map = std::make_shared<DescriptionMap>();
  for (const Text& line : SplitLines(text)) {
    const size_t equals = line.find(u'=');
    if (equals == Text::npos) continue;  // a line without "=" names nothing
    const Text name(trimmed(line.substr(0, equals)));
    if (name.empty()) continue;
    map->emplace(foldCase(name), Text(trimmed(line.substr(equals + 1))));  // the first line wins
  }
  install(std::move(map));
}

void ClearOIDDescriptions() { install(nullptr); }

void LoadOIDDescriptions(const std::filesystem::path& folderOrFile) {
  ClearOIDDescriptions();
  std::error_code error;
  const std::filesystem::path file =
      std::filesystem::is_directory(folderOrFile, error) ? folderOrFile / "oid.txt" : folderOrFile;
  std::ifstream in(file, std::ios::binary);
  if (!in) return;
  LoadOIDDescriptions(in);
}

void LoadOIDDescriptions(std::istream& in) {
  ClearOIDDescriptions();
  Bytes bytes;
  bool cutShort = false;
  // Byte by byte from the stream's buffer (cheap: it reads in blocks): a
  // failing read throws from the buffer, and a block-wise read would lose the
  // whole block in which that happened.
  std::streambuf* buffer = in.rdbuf();
  if (!buffer) return;
  try {
    for (auto c = buffer->sbumpc(); c != std::streambuf::traits_type::eof(); c = buffer->sbumpc())
      bytes.push_back(static_cast<uint8_t>(c));
  } catch (...) {
    cutShort = true;
  }
  SetOIDDescriptions(bytes, cutShort);
}

Text OIDDescription(const std::string& dottedOid) {
  const std::shared_ptr<const DescriptionMap> map = current();
  if (!map || dottedOid.empty()) return {};
  const auto found = map->find(foldCase(AsciiToText(dottedOid)));
  return found == map->end() ? Text() : found->second;
}

}  // namespace asn
