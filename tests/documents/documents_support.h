/*
 * Test helpers shared by the document tests. Fixtures are read from the ZENTROVA_FIXTURES
 * directory either as bytes or as a wide path, and loadFixture joins the two so that the file's
 * extension picks the loader. rowShapes and findRow both walk a RowList depth-first through
 * forEach: one flattens it into comparable text lines, the other picks out a row by caption.
 * HeldWorkers replaces the background workers, recording each start and returning a fresh
 * hand-over that the test fills in itself.
 */
#pragma once
// What the document tests share: the fake platform for the whole program,
// fixtures read as bytes, loads as the viewer does them, and rows as text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "decoding/fake_platform.h"
#include "documents/document_lists.h"
#include "documents/loader.h"
#include "documents/row_model.h"
#include "documents/workers.h"

namespace documents_testing {

// Reads the whole file as bytes. A missing fixture gives an empty vector rather than an error,
// since a failed stream ends the iterator range at once.
inline std::vector<uint8_t> readFixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(ZENTROVA_FIXTURES) / name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::wstring fixturePath(const std::string& name) {
  return (std::filesystem::path(ZENTROVA_FIXTURES) / name).wstring();
}

// The documents of a fixture, loaded under the file name given (its extension
// chooses the loader); SilentAbort when there are none.
inline std::unique_ptr<zentrova::TDocuments> loadBytes(const std::vector<uint8_t>& bytes, const std::wstring& fileName,
                                                       zentrova::LoadSettings& settings) {
  // The document list is given the file name before loading, and that name's extension chooses the
  // loader.
  auto documents = std::make_unique<zentrova::TDocuments>(fileName);
  zentrova::loadDocumentsFromBytes(*documents, bytes, settings);
  return documents;
}

inline std::unique_ptr<zentrova::TDocuments> loadFixture(const std::string& name) {
  // Settings are left at their defaults.
  zentrova::LoadSettings settings;
  return loadBytes(readFixture(name), fixturePath(name), settings);
}

// The rows as "caption|kind|colour[|hex]" lines, children indented.
inline std::vector<std::wstring> rowShapes(const zentrova::RowList& rows, bool withHex = false) {
  std::vector<std::wstring> out;
  rows.forEach([&](const zentrova::Row& row, int level) {
    // The colour is printed as six uppercase hex digits, so 0xD0FFFF reads "D0FFFF". A row at
    // level 1 gets two leading spaces, giving lines like "  CN|5|FFFFF4".
    wchar_t colour[16];
    swprintf(colour, 16, L"%06X", static_cast<unsigned>(row.Rec.Color));
    out.push_back(std::wstring(static_cast<size_t>(level) * 2, L' ') + row.Rec.Param + L"|" +
                  std::to_wstring(row.Rec.NodeType) + L"|" + colour + (withHex && row.Rec.IsHEX ? L"|hex" : L""));
  });
  return out;
}

inline const zentrova::Row* findRow(const zentrova::RowList& rows, const std::wstring& caption) {
  const zentrova::Row* found = nullptr;
  rows.forEach([&](const zentrova::Row& row, int) {
    // Only the first match in walk order is kept, so a caption used twice finds its earlier row.
    // The pointer stays valid only while the rows live.
    if (!found && row.Rec.Param == caption) found = &row;
  });
  return found;
}

// Workers that start nothing until told: the test plays the worker.
class HeldWorkers final : public zentrova::TWorkers {
 public:
  std::shared_ptr<zentrova::ValidationHandOver> StartChainValidation(std::vector<uint8_t> der,
                                                                     const void* certIdentity) override {
    // Setting refuse makes every start throw, as when no thread can be created.
    if (refuse) throw std::runtime_error("no thread");
    // The bytes and identity are kept so that tests can compare them with the certificate.
    started.push_back({std::move(der), certIdentity});
    auto handOver = std::make_shared<zentrova::ValidationHandOver>();
    // Only a weak pointer is kept, so the caller owns the hand-over and tests can see whether it
    // is still held.
    handOvers.push_back(handOver);
    return handOver;
  }
  std::shared_ptr<zentrova::WinTrustHandOver> StartFileHashCheck(std::wstring) override {
    if (refuse) throw std::runtime_error("no thread");
    // File hash checks are answered but not recorded.
    return std::make_shared<zentrova::WinTrustHandOver>();
  }
  std::shared_ptr<zentrova::DetachedCheckHandOver> StartDetachedCheck(std::wstring signatureFile,
                                                                      std::wstring signedFile) override {
    if (refuse) throw std::runtime_error("no thread");
    auto handOver = std::make_shared<zentrova::DetachedCheckHandOver>();
    detachedChecks.push_back({std::move(signatureFile), std::move(signedFile), handOver});
    return handOver;
  }
  std::shared_ptr<zentrova::ThumbprintsHandOver> StartThumbprints(zentrova::SharedBytes encoding,
                                                                  const void* listIdentity) override {
    if (refuse) throw std::runtime_error("no thread");
    auto handOver = std::make_shared<zentrova::ThumbprintsHandOver>();
    thumbprints.push_back({std::move(encoding), listIdentity, handOver});
    return handOver;
  }
  struct Start {
    std::vector<uint8_t> der;
    const void* identity;
  };
  struct ThumbprintsStart {
    zentrova::SharedBytes encoding;
    const void* identity;
    std::shared_ptr<zentrova::ThumbprintsHandOver> handOver;
  };
  struct DetachedCheckStart {
    std::wstring signatureFile, signedFile;
    std::shared_ptr<zentrova::DetachedCheckHandOver> handOver;
  };
  bool refuse = false;
  std::vector<DetachedCheckStart> detachedChecks;
  std::vector<Start> started;
  std::vector<std::weak_ptr<zentrova::ValidationHandOver>> handOvers;
  std::vector<ThumbprintsStart> thumbprints;
};

}  // namespace documents_testing
