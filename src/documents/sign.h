#pragma once
// The signed message of a file as the viewer shows it: every signer, those of
// nested signatures after the signer that carries them, with its certificate
// reference, algorithms, time stamps, signed attributes and verdict, formatted
// once when the document is built. Portable: no platform header.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "crypto/signed_message.h"
#include "crypto/verify.h"
#include "documents/document_records.h"
#include "documents/workers.h"

namespace zentrova {

class TDocuments;
// What reading the signers of one message shares (sign.cpp).
struct SignersReading;

// The file hash check's text while the worker runs, and the "Verified" rows'
// while a detached signature's file is read.
inline const wchar_t kChecking[] = L"checking...";
// The "Verified" rows when the chosen file could not be read: no verdict.
inline const wchar_t kNotCheckedUnreadable[] = L"Not checked: the file cannot be read";

// Nested signatures are followed this many levels below the message's own
// signers; deeper ones are left out (TSign::NestingCut says so).
inline constexpr uint32_t kMaxNestingDepth = 3;

// A message without signers makes no signature document.
class NoSigners : public std::runtime_error {
 public:
  NoSigners() : std::runtime_error("the message has no signers") {}
};

class TSign {
 public:
  struct TSigner {
    std::wstring Signer;
    std::wstring Issuer;
    std::wstring IssuerStr;
    std::wstring SerialNumber;
    std::wstring TimeStampOID;
    std::wstring TimeStampTime;
    std::wstring TimeStampSigner;
    std::wstring TimeStampSerialNumber;
    std::wstring TimeStampIssuerStr;
    std::wstring HashAlgOID;
    std::wstring HashAlgStr;
    std::wstring HashEncAlgOID;
    std::wstring HashEncAlgStr;
    // The signature value; its hex text (SignatureText) is made only for the
    // rows that show it, so that many signers keep no second copy of them all.
    std::vector<uint8_t> SignatureValue;
    std::wstring SignatureText() const;
    bool Status = false;
    std::vector<TAttrs> Attrs;
    // FormatHex of the key identifier of a signer that names its certificate
    // so instead of by issuer and serial number (Issuer then reads "Key ID="
    // and the same text); empty otherwise.
    std::wstring KeyIdentifier;
    // 0 for the message's own signers, 1 for those of a signature nested in
    // one of them, and so on; Index is the signer's place in its own message.
    uint32_t Depth = 0;
    size_t Index = 0;
  };

  // Reads every signer of the message and checks each signature when the
  // message carries its content. The certificates and CRLs of time-stamp
  // tokens and nested signatures are added to documents on the way, and time
  // stamp authorities are named from documents' certificates. Throws NoSigners
  // for a message without signers.
  TSign(const crypto::SignedMessage& message, TDocuments& documents);
  TSign() = default;  // a signature with no signer: a tab to stand in a test's window
  ~TSign();
  TSign(const TSign&) = delete;
  TSign& operator=(const TSign&) = delete;

  uint32_t ContentType = 0;
  std::wstring Version;
  std::vector<TSigner> Signers;
  bool IsContent = false;
  std::wstring WinTrustStatus;
  std::wstring SignedFile;
  // Nested signatures deeper than kMaxNestingDepth were left out.
  bool NestingCut = false;
  // The running or finished file-hash check; empty when none was started.
  std::shared_ptr<WinTrustHandOver> CheckWinTrust;

  // Where the check of a detached signature against SignedFile stands.
  enum class TDetachedCheck : uint8_t {
    None,        // no file chosen: the rows read "detached"
    Running,     // a worker reads the file: the rows read kChecking
    Done,        // each signer's Status is its verdict
    NotChecked,  // a file could not be read: no verdict at all
  };
  TDetachedCheck DetachedCheck = TDetachedCheck::None;
  // The running check; empty when none runs.
  std::shared_ptr<DetachedCheckHandOver> CheckDetached;

  // The signature of a signed executable, the one kind with a file hash check.
  bool IsEmbedded() const;
  // An embedded signature's first fill: "checking..." and the file hash check
  // started, once per document; nothing for other messages or later fills.
  void StartFileHashCheck(TWorkers& Workers, const std::wstring& FileName);
  // Takes a finished check's verdict into WinTrustStatus; true when it changed.
  bool TakeWinTrustResult();

  // A detached signature checked against content, the bytes of signedFile:
  // every signer of the message itself is verified again.
  void VerifyDetached(const crypto::SignedMessage& message, asn::ByteView content, const std::wstring& signedFile);
  // The same on a worker, for the signature in signatureFile and the content
  // in signedFile (a file of any size, read in pieces): the signers read as
  // being checked until the result is taken. Replaces a check still running.
  void StartDetachedCheck(TWorkers& Workers, const std::wstring& signatureFile, const std::wstring& signedFile);
  // Takes a finished detached check's result; true when it was taken.
  bool TakeDetachedResult();

 private:
  // verifier: the signer's message's, or null when signatures are not checked.
  void AddSigner(const crypto::SignedMessage& message, size_t index, uint32_t depth, SignersReading& reading,
                 const crypto::SignerVerifier* verifier);
  // verified: per signer index of the message itself; nested signers stay unverified.
  void SetDetachedVerdicts(const std::vector<bool>& verified);
  void StopDetachedCheck();
};

// Every signer of a detached signature's message checked against its content,
// read in pieces: the verdict per signer index. Throws when the content cannot
// be read.
std::vector<bool> VerifyDetachedSigners(const crypto::SignedMessage& message, const crypto::ContentReader& read);

// "OK" for the trust provider's 0, "Failed" for any other code.
std::wstring WinTrustText(int32_t result);

// The signing-time text: local time, with milliseconds when it has them; empty
// when the value is no time.
std::wstring SigningTimeText(asn::ByteView value);

}  // namespace zentrova
