#pragma once
// The background work a document asks for, started by whoever shows it: the
// viewer runs a thread and wakes its window, the dump waits, a test or a fuzz
// target may run nothing at all. A document holds no window handle.
//
// A worker hands its result over through a small shared state, never through
// the document: a stopped worker cannot write into a destroyed document, and
// the document never touches a worker that has already ended.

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

struct ThumbprintsHandOver {
  std::atomic<bool> Terminated{false};  // set by the list: post nothing
  std::atomic<bool> Finished{false};    // set by the worker once the texts are written
  std::wstring SHA1HASH, MD5HASH;       // read only after Finished
};

// Bytes that a document and a worker hold together: the worker may outlive
// the document, and the bytes are never changed once shared.
using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;

struct WinTrustHandOver {
  std::atomic<bool> Terminated{false};  // set by the signature document: post nothing
  std::atomic<bool> Finished{false};    // set by the worker once Result is written
  int32_t Result = 0;                   // the trust provider's code; read only after Finished
};

struct DetachedCheckHandOver {
  std::atomic<bool> Terminated{false};  // set by the signature document: stop and post nothing
  std::atomic<bool> Finished{false};    // set by the worker once the fields below are written
  bool Checked = false;                 // both files were read; read only after Finished
  std::vector<bool> Verified;           // per signer index of the message; read only after Finished
};

class TWorkers {
 public:
  virtual ~TWorkers() = default;
  // Starts validating the chain of a DER certificate; certIdentity names the
  // certificate to whoever is told of the result and is never followed.
  // Throws when no worker starts.
  virtual std::shared_ptr<ValidationHandOver> StartChainValidation(std::vector<uint8_t> der,
                                                                   const void* certIdentity) = 0;
  // Starts the platform's check of a signed file's hash against its embedded
  // signature, on the worker's own copy of the path. Throws when no worker
  // starts.
  virtual std::shared_ptr<WinTrustHandOver> StartFileHashCheck(std::wstring fileName) = 0;
  // Starts checking the detached signature in signatureFile against the
  // content in signedFile, which is read in pieces and may be of any size.
  // Throws when no worker starts.
  virtual std::shared_ptr<DetachedCheckHandOver> StartDetachedCheck(std::wstring signatureFile,
                                                                    std::wstring signedFile) = 0;
  // Starts computing the thumbprint texts of a list's encoding (as
  // ComputeThumbprintTexts does); listIdentity names the list to whoever is
  // told of the result and is never followed. Throws when no worker starts.
  virtual std::shared_ptr<ThumbprintsHandOver> StartThumbprints(SharedBytes encoding, const void* listIdentity) = 0;
};

}  // namespace zentrova
