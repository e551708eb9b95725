#pragma once
// The check of a detached signature against its data file, off the window's
// thread: the data file (a disc image of gigabytes, perhaps) is hashed in
// pieces and never held whole. Like the other workers it hands its result over
// through a small shared state and tells the window by a posted
// WM_DETACHED_CHECKED; it reads both files through its own copies of their
// paths, so a window closed meanwhile frees nothing under it.

#include <windows.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "documents/workers.h"

namespace zentrova {

class TCheckDetached {
 public:
  // Starts a worker at once; it posts WM_DETACHED_CHECKED to caller when done,
  // unless terminated first. Throws when no thread starts.
  static std::shared_ptr<DetachedCheckHandOver> Start(HWND caller, std::wstring signatureFile,
                                                      std::wstring signedFile);
  // Starts the worker for a hand-over made beforehand. Throws when no thread
  // starts.
  static void Run(const std::shared_ptr<DetachedCheckHandOver>& handOver, HWND caller, std::wstring signatureFile,
                  std::wstring signedFile);

  // The body: the verdict per signer index of the signature's message; nullopt
  // when either file cannot be read or holds no signature, or when stop is set
  // (it is read between pieces, so a closed window does not keep the worker
  // reading gigabytes for nothing).
  static std::optional<std::vector<bool>> Execute(const std::wstring& signatureFile, const std::wstring& signedFile,
                                                  const std::atomic<bool>& stop);
};

}  // namespace zentrova
