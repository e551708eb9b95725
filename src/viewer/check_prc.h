#pragma once
// The chain validation worker of one certificate.
//
// The worker validates its own copy of the certificate's bytes and hands its
// text over through a small shared state, never through the certificate: a
// stopped worker cannot write into a destroyed certificate, and the
// certificate never touches a worker that has already ended.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zentrova {

struct ValidationHandOver {
  std::atomic<bool> Terminated{false};  // set by the certificate: post nothing
  std::atomic<bool> Finished{false};    // set by the worker once Status is written
  std::wstring Status;                  // read only after Finished
};

class TCheckPrc {
 public:
  // Starts a worker at once; it posts WM_CERT_VALIDATED with certIdentity to
  // caller when done, unless terminated first. Throws when no thread starts.
  static std::shared_ptr<ValidationHandOver> Start(std::vector<uint8_t> der, HWND caller, const void* certIdentity);

  // The body: the status text of a DER certificate.
  static std::wstring Execute(const std::vector<uint8_t>& der);
};

}  // namespace zentrova
