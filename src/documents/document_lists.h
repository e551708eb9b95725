#pragma once
// The documents of one viewed file: what the loader fills and the trees, the
// search and the dump read. The viewer window is one of these.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "documents/documents.h"

namespace zentrova {

class TDocuments {
 public:
  TDocuments() = default;
  explicit TDocuments(std::wstring fileName) : FileName(std::move(fileName)) {}
  virtual ~TDocuments();
  TDocuments(const TDocuments&) = delete;
  TDocuments& operator=(const TDocuments&) = delete;

  std::wstring FileName;
  uint32_t FormatType = 0;
  std::unique_ptr<TSign> Sign;
  std::vector<std::unique_ptr<TCert>> CertList;
  std::vector<std::unique_ptr<TCRL>> CRLList;
  std::vector<std::unique_ptr<TCSR>> CSRList;
  std::vector<std::unique_ptr<TPK>> PKList;
  std::vector<std::unique_ptr<TPubKey>> PubKeyList;
  std::vector<std::unique_ptr<TCTL>> CTLList;
  // The file's encodings element by element: alone when no document could be
  // built, else after them when the settings ask for it.
  std::unique_ptr<TStructure> Structure;
  // What loading read and no document keeps (the file's bytes, a message's
  // parse): freeing a large one takes a while, so a window frees it after its
  // first picture rather than before; otherwise it goes with the documents.
  std::vector<std::shared_ptr<void>> Leftovers;

  // At least one document (a signed message alone does not count).
  bool HasDocuments() const;
  // The display name of a content type under this file's FormatType.
  std::wstring FormatString(uint32_t ContentType) const;
  // Frees Sign, then every document, list by list, then the structure and the
  // leftovers.
  void ClearLists();
};

}  // namespace zentrova
