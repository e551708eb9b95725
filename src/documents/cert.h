#pragma once
// One X.509 certificate as the viewer shows it: every field formatted once,
// when the document is built.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "crypto/certificate.h"
#include "decoding/time_format.h"
#include "documents/document_records.h"
#include "documents/workers.h"

namespace zentrova {

class TCert {
 public:
  // displayName: the friendly name a store or bundle gave the certificate.
  explicit TCert(const crypto::Certificate& certificate, const std::wstring& displayName = {});
  ~TCert();
  TCert& operator=(const TCert&) = delete;
  // A certificate a file repeats, byte for byte: the fields formatted for the
  // earlier copy, with a state of its own (no validation, not signing).
  static std::unique_ptr<TCert> Repeat(const TCert& earlier, const std::wstring& displayName);

 private:
  // Only Repeat copies a certificate: a plain copy would share its worker.
  struct RepeatKey {
    explicit RepeatKey() = default;
  };

 public:
  TCert(const TCert& earlier, RepeatKey) : TCert(earlier) {}

  uint32_t ContentType = 1;
  std::wstring Version;
  std::wstring SerialNumber;
  std::wstring SignAlgOID;
  std::wstring SignAlgStr;
  std::wstring SignAlgParam;
  std::vector<std::wstring> Issuer;
  std::wstring IssuerStr;
  std::wstring IssuerShort;
  std::wstring IssuerID;
  std::vector<std::wstring> Subject;
  std::wstring SubjectStr;
  std::wstring SubjectShort;
  std::wstring SubjectID;
  asn::DateTime Date1 = 0;
  asn::DateTime Date2 = 0;
  TKey PublicKey;
  std::wstring DisplayName;
  std::wstring SHA1HASH;
  std::wstring MD5HASH;
  std::wstring TrustStatus;
  std::vector<TExtProp> Exts;
  std::vector<uint8_t> Data;
  bool Signing = false;
  // FormatHex of the key identifier a signer may name this certificate by
  // (crypto/key_identifier.h); empty when there is none.
  std::wstring KeyIdentifier;
  std::shared_ptr<ValidationHandOver> CheckPrc;
  bool SelfSigned = false;

  // Starts the chain validation through the viewer's workers.
  void SetTrustStatus(TWorkers& Workers);
  // Takes a finished worker's text into TrustStatus; true when it changed.
  bool TakeValidationResult();

 private:
  TCert(const TCert&) = default;
};

}  // namespace zentrova
