#include "decoding/oid_descriptions.h"

#include <algorithm>
#include <fstream>
#include <future>
#include <istream>
#include <streambuf>
#include <system_error>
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
// a complete list. A list being read on its own thread (loading) is taken
// over by the first reader, who waits for it; that thread never takes the lock.
std::mutex descriptionsLock;
std::shared_ptr<const DescriptionMap> descriptions;
std::future<std::shared_ptr<const DescriptionMap>> loading;

std::shared_ptr<const DescriptionMap> takeLoaded() {
  if (!loading.valid()) return descriptions;
  try {
    descriptions = loading.get();
  } catch (...) {
    descriptions = nullptr;  // an unreadable file names nothing
  }
  return descriptions;
}

void install(std::shared_ptr<const DescriptionMap> map) {
  const std::lock_guard<std::mutex> guard(descriptionsLock);
  (void)takeLoaded();
  descriptions = std::move(map);
}

std::shared_ptr<const DescriptionMap> current() {
  const std::lock_guard<std::mutex> guard(descriptionsLock);
  return takeLoaded();
}

Text foldCase(Text text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  }
  return text;
}

std::shared_ptr<const DescriptionMap> descriptionsOf(ByteView fileBytes, bool cutShort) {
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
  return map;
}

// The file's bytes, or those read whole before a read failed (cutShort).
Bytes readAll(std::istream& in, bool& cutShort) {
  Bytes bytes;
  cutShort = false;
  // Byte by byte from the stream's buffer (cheap: it reads in blocks): a
  // failing read throws from the buffer, and a block-wise read would lose the
  // whole block in which that happened.
  std::streambuf* buffer = in.rdbuf();
  if (!buffer) return bytes;
  try {
    for (auto c = buffer->sbumpc(); c != std::streambuf::traits_type::eof(); c = buffer->sbumpc())
      bytes.push_back(static_cast<uint8_t>(c));
  } catch (...) {
    cutShort = true;
  }
  return bytes;
}

std::filesystem::path descriptionFile(const std::filesystem::path& folderOrFile) {
  std::error_code error;
  return std::filesystem::is_directory(folderOrFile, error) ? folderOrFile / "oid.txt" : folderOrFile;
}

std::shared_ptr<const DescriptionMap> readDescriptions(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  bool cutShort = false;
  const Bytes bytes = readAll(in, cutShort);
  return descriptionsOf(bytes, cutShort);
}

}  // namespace

void SetOIDDescriptions(ByteView fileBytes, bool cutShort) { install(descriptionsOf(fileBytes, cutShort)); }

void ClearOIDDescriptions() { install(nullptr); }

void LoadOIDDescriptions(const std::filesystem::path& folderOrFile) {
  install(readDescriptions(descriptionFile(folderOrFile)));
}

void LoadOIDDescriptions(std::istream& in) {
  bool cutShort = false;
  const Bytes bytes = readAll(in, cutShort);
  install(descriptionsOf(bytes, cutShort));
}

void StartLoadingOIDDescriptions(const std::filesystem::path& folderOrFile) {
  const std::lock_guard<std::mutex> guard(descriptionsLock);
  (void)takeLoaded();
  descriptions = nullptr;
  const std::filesystem::path file = descriptionFile(folderOrFile);
  try {
    loading = std::async(std::launch::async, [file] { return readDescriptions(file); });
  } catch (const std::system_error&) {
    descriptions = readDescriptions(file);  // no thread to be had: read here
  }
}

void FinishLoadingOIDDescriptions() { (void)current(); }

Text OIDDescription(const std::string& dottedOid) {
  const std::shared_ptr<const DescriptionMap> map = current();
  if (!map || dottedOid.empty()) return {};
  const auto found = map->find(foldCase(AsciiToText(dottedOid)));
  return found == map->end() ? Text() : found->second;
}

}  // namespace asn
