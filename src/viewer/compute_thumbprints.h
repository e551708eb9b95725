#pragma once
// The thumbprint worker of a large revocation or trust list: SHA-1 and MD5 of
// the list's encoding, off the window's thread. Like the other workers it
// hands its texts over through a small shared state and tells the window by a
// posted WM_THUMBPRINTS_COMPUTED; it holds the encoding together with the list,
// so a list closed meanwhile frees nothing under it.

#include <windows.h>

#include <memory>

#include "documents/workers.h"

namespace zentrova {

class TComputeThumbprints {
 public:
  // Starts a worker at once; it posts WM_THUMBPRINTS_COMPUTED with listIdentity
  // to caller when done, unless terminated first. Throws when no thread starts.
  static std::shared_ptr<ThumbprintsHandOver> Start(SharedBytes encoding, HWND caller, const void* listIdentity);
};

}  // namespace zentrova
