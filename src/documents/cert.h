#pragma once
// One X.509 certificate as the viewer shows it: every field formatted once.
// What the tab strip, the certificate list and the signers' matching read is
// formatted when the document is built; what only the certificate's own rows
// show (validity, key, extensions) when they are first read, so that a bundle
// of a hundred certificates formats one of them before its first picture.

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
  asn::DateTime Date1() const { return details().Date1; }
  asn::DateTime Date2() const { return details().Date2; }
  const TKey& PublicKey() const { return details().PublicKey; }
  const std::vector<TExtProp>& Exts() const { return details().Exts; }
  // For a test's made-up extensions.
  std::vector<TExtProp>& Exts() { return mutableDetails().Exts; }
  std::wstring DisplayName;
  std::wstring SHA1HASH;
  std::wstring MD5HASH;
  std::wstring TrustStatus;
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

  struct Details {
    asn::DateTime Date1 = 0;
    asn::DateTime Date2 = 0;
    TKey PublicKey;
    std::vector<TExtProp> Exts;
  };
  // What the details are formatted from, kept until they are.
  struct DetailsSource {
    asn::CivilTime notBefore, notAfter;
    crypto::SubjectPublicKeyInfo publicKey;
    std::vector<crypto::Extension> extensions;
  };
  struct LazyDetails {
    std::unique_ptr<const DetailsSource> source;  // null once formatted
    Details details;
  };
  const Details& details() const;
  Details& mutableDetails();
  // Shared by repeated copies: what one formats, the others find formatted.
  std::shared_ptr<LazyDetails> details_;
};

}  // namespace zentrova
