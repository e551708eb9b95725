#pragma once
// The file-hash worker of a signed executable: the platform's trust provider
// on the viewed file, off the window's thread.
//
// The worker checks its own copy of the path and hands its result over through
// a small shared state, never through the signature document; the window is
// told by a posted WM_WINTRUST_CHECKED and takes the result from that state,
// so a post that reaches a window which is gone, or another window that now has
// the handle, changes nothing.

#include <windows.h>

#include <memory>
#include <string>

#include "documents/workers.h"

namespace zentrova {

class TCheckWinTrust {
 public:
  // Starts a worker at once; it posts WM_WINTRUST_CHECKED (the result code as
  // wParam) to caller when done, unless terminated first. Throws when no
  // thread starts.
  static std::shared_ptr<WinTrustHandOver> Start(HWND caller, std::wstring fileName);
  // Starts the worker for a hand-over made beforehand. Throws when no thread
  // starts.
  static void Run(const std::shared_ptr<WinTrustHandOver>& handOver, HWND caller, std::wstring fileName);

  // The body: the trust provider's result code for the file.
  static int32_t Execute(const std::wstring& fileName);
};

}  // namespace zentrova
