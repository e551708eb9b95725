/*
 * Holds a list's two thumbprint texts in one of two states: set, or pending until a worker's
 * result or the calling thread fills them. Start launches the worker, Take collects its result
 * once it has finished, and Texts computes the texts on the spot instead, telling a running worker
 * to post nothing. Set is the only way out of the pending state, so after it no later result
 * changes the texts.
 */
#include "documents/list_thumbprints.h"

#include "crypto/thumbprint.h"
#include "decoding/hex_format.h"
#include "documents/text.h"

namespace zentrova {

ThumbprintTexts ComputeThumbprintTexts(asn::ByteView encoding) {
  ThumbprintTexts texts;
  try {
    texts.SHA1HASH = toWide(asn::FormatHex(crypto::sha1Thumbprint(encoding)));
    texts.MD5HASH = toWide(asn::FormatHex(crypto::md5Thumbprint(encoding)));
  } catch (...) {
    // A digest the platform cannot compute leaves its row empty.
    texts = {};
  }
  return texts;
}

// An encoding of exactly atOnce bytes is still digested here; one byte more leaves it pending.
ListThumbprints::ListThumbprints(SharedBytes encoding, size_t atOnce) : encoding_(std::move(encoding)) {
  if (encoding_->size() <= atOnce)
    Set(ComputeThumbprintTexts(*encoding_));
  else
    pending_ = true;
}

ListThumbprints::~ListThumbprints() {
  if (worker_) worker_->Terminated.store(true);
}

ThumbprintTexts ListThumbprints::Shown() const {
  if (pending_) return {kComputing, kComputing};
  return texts_;
}

const ThumbprintTexts& ListThumbprints::Texts() const {
  if (pending_) {
    if (worker_) {
      // The worker's result would be the same texts: it is told to post nothing.
      worker_->Terminated.store(true);
      worker_.reset();
    }
    Set(ComputeThumbprintTexts(*encoding_));
  }
  return texts_;
}

void ListThumbprints::Start(TWorkers& Workers, const void* listIdentity) {
  // A second call, or one made after the texts are set, starts nothing.
  if (!pending_ || worker_) return;
  try {
    worker_ = Workers.StartThumbprints(encoding_, listIdentity);
  } catch (...) {
    // The texts are computed here at once, so the rows stop waiting.
    Texts();
  }
}

bool ListThumbprints::Take() {
  // Nothing is taken until Finished reads true; until then the worker keeps the hand-over.
  if (!worker_ || !worker_->Finished.load(std::memory_order_acquire)) return false;
  ThumbprintTexts texts{std::move(worker_->SHA1HASH), std::move(worker_->MD5HASH)};
  worker_.reset();
  // Texts that were already set leave the worker's result unused.
  if (!pending_) return false;
  Set(std::move(texts));
  return true;
}

void ListThumbprints::Set(ThumbprintTexts texts) const {
  texts_ = std::move(texts);
  pending_ = false;
}

}  // namespace zentrova
