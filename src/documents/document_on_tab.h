#pragma once
// Which document a tab shows: the one answer, on the tab arithmetic of
// documents/tabs.h, for the window, the rows, the captions and the dump.

#include <cstdint>
#include <optional>
#include <type_traits>

#include "documents/document_lists.h"
#include "documents/tabs.h"

namespace zentrova {

TabCounts countTabs(const TDocuments& documents);

// The document on a tab: its kind, and the document itself in the member of
// that kind (every other member null). Const documents give const ones.
template <typename Documents>
struct BasicTabDocument {
  template <typename T>
  using Ptr = std::conditional_t<std::is_const_v<Documents>, const T*, T*>;

  TDocType type = dtSign;
  Ptr<TSign> sign = nullptr;
  Ptr<TCTL> ctl = nullptr;
  Ptr<TCert> cert = nullptr;
  Ptr<TCRL> crl = nullptr;
  Ptr<TCSR> csr = nullptr;
  Ptr<TPK> pk = nullptr;
  Ptr<TPubKey> pubKey = nullptr;
  Ptr<TStructure> structure = nullptr;
};
using TabDocument = BasicTabDocument<TDocuments>;
using ConstTabDocument = BasicTabDocument<const TDocuments>;

// None for a tab that does not exist.
std::optional<TabDocument> documentOnTab(TDocuments& documents, int32_t TabIndex);
std::optional<ConstTabDocument> documentOnTab(const TDocuments& documents, int32_t TabIndex);

}  // namespace zentrova
