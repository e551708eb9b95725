#pragma once
// The SHA-1 and MD5 thumbprints of a revocation or trust list's whole encoding.
// A list may run to tens of megabytes, and digesting them takes longer than
// opening the list: the thumbprints of a large list are computed by a worker
// started at its tab's first fill, its rows read kComputing until then, and the
// window puts the texts into them when they arrive. A small list's thumbprints
// are computed at once. Either way the texts are those of
// ComputeThumbprintTexts.

#include <cstddef>
#include <memory>
#include <string>

#include "decoding/der_reader.h"
#include "documents/workers.h"

namespace zentrova {

// The thumbprint rows' value while the worker runs.
inline const wchar_t kComputing[] = L"computing...";
// Encodings up to this size are digested when the list is built (a few
// milliseconds); larger ones by a worker.
inline constexpr size_t kThumbprintsAtOnceBytes = 1 << 20;

struct ThumbprintTexts {
  std::wstring SHA1HASH, MD5HASH;
};
// FormatHex of both digests; empty texts when the platform cannot compute them.
ThumbprintTexts ComputeThumbprintTexts(asn::ByteView encoding);

class ListThumbprints {
 public:
  // Computes the texts now when the encoding is at most atOnce bytes long.
  explicit ListThumbprints(SharedBytes encoding, size_t atOnce = kThumbprintsAtOnceBytes);
  ~ListThumbprints();
  ListThumbprints(const ListThumbprints&) = delete;
  ListThumbprints& operator=(const ListThumbprints&) = delete;

  std::wstring SHA1HASH;  // kComputing until computed
  std::wstring MD5HASH;

  bool Pending() const { return pending_; }
  // Starts the worker once, while the texts are pending; a worker that cannot
  // start leaves the work to this thread at once.
  void Start(TWorkers& Workers, const void* listIdentity);
  // Takes a finished worker's texts; true when they were taken.
  bool Take();
  // The texts now, on this thread, unless they are there already.
  void Compute();

 private:
  void Set(ThumbprintTexts texts);

  SharedBytes encoding_;
  bool pending_ = false;
  std::shared_ptr<ThumbprintsHandOver> worker_;
};

}  // namespace zentrova
