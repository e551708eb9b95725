#pragma once
// The SHA-1 and MD5 thumbprints of a revocation or trust list's whole encoding.
// A list may run to tens of megabytes, and digesting them takes longer than
// opening the list: the thumbprints of a large list are computed by a worker
// started after its tab's first paint, the tree's rows read kComputing until
// then, and the window puts the texts into them when they arrive. Whatever
// reads the texts themselves (a search, Copy, the value editor, the dump) does
// not wait for that worker: it computes them at once. A small list's
// thumbprints are computed when it is built. Either way the texts are those of
// ComputeThumbprintTexts.

#include <cstddef>
#include <memory>
#include <string>

#include "decoding/der_reader.h"
#include "documents/workers.h"

namespace zentrova {

// The thumbprint rows' value in a tree painted before the texts are there.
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

  bool Pending() const { return pending_; }
  // The texts as a tree shows them before its first paint: kComputing for both
  // while they are pending.
  ThumbprintTexts Shown() const;
  // The texts themselves: while they are pending, computed now on this thread
  // (a running worker is told to post nothing). The list is not changed by
  // this in any way one could see, so a list given as const answers it too.
  const ThumbprintTexts& Texts() const;
  // Starts the worker once, while the texts are pending; a worker that cannot
  // start leaves the work to this thread at once.
  void Start(TWorkers& Workers, const void* listIdentity);
  // Takes a finished worker's texts; true when they were taken.
  bool Take();

 private:
  void Set(ThumbprintTexts texts) const;

  SharedBytes encoding_;
  // Computed on demand by Texts(): the one lazily filled part of a list.
  mutable ThumbprintTexts texts_;
  mutable bool pending_ = false;
  mutable std::shared_ptr<ThumbprintsHandOver> worker_;
};

}  // namespace zentrova
