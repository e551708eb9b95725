/*
 * Explains why bytes fail to parse as a claimed kind by running the matching parsers and keeping
 * their DerError. A kind with one layout returns its parser's own error. For kinds with several
 * candidate parsers, furthest runs each in turn and stops as soon as one succeeds. Otherwise it
 * keeps the error that got furthest into the bytes, as measured by reach from the error's position
 * pointer. An empty result means the bytes parse.
 */
#include "crypto/parse_failure.h"

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "crypto/certificate.h"
#include "crypto/crl.h"
#include "crypto/ctl.h"
#include "crypto/keys.h"
#include "crypto/pfx.h"
#include "crypto/request.h"
#include "crypto/signed_message.h"

namespace crypto {

namespace {

using Parser = std::function<void(ByteView)>;

std::optional<asn::DerError> failureOf(const Parser& parse, ByteView bytes) {
  try {
    parse(bytes);
    return std::nullopt;
  } catch (const asn::DerError& error) {
    return error;
  }
}

// How far into bytes an error stopped; -1 without a place in them.
int64_t reach(const asn::DerError& error, ByteView bytes) {
  // Addresses are compared as integers. A null position, or one outside the buffer, has no place.
  // Example: an error 12 bytes in gives 12, and one exactly at the end gives bytes.size().
  const auto position = reinterpret_cast<uintptr_t>(error.position());
  const auto begin = reinterpret_cast<uintptr_t>(bytes.data());
  if (!error.position() || position < begin || position - begin > bytes.size()) return -1;
  return static_cast<int64_t>(position - begin);
}

// nullopt when one of the parsers succeeds; else the error that reached
// furthest, the earlier parser winning a tie.
std::optional<asn::DerError> furthest(std::initializer_list<Parser> parsers, ByteView bytes) {
  std::optional<asn::DerError> best;
  // -2 is below reach's -1, so the first failure is kept even when it has no position.
  int64_t bestReach = -2;
  for (const Parser& parse : parsers) {
    std::optional<asn::DerError> error = failureOf(parse, bytes);
    if (!error) return std::nullopt;
    const int64_t at = reach(*error, bytes);
    // The comparison is strict, so on a tie the earlier parser in the list keeps its error.
    if (at > bestReach) {
      bestReach = at;
      best = std::move(error);
    }
  }
  return best;
}

// Each wrapper runs a parser only for the exceptions it throws, discarding the result.
const Parser kCertificate = [](ByteView b) { (void)parseCertificate(b); };
const Parser kCrl = [](ByteView b) { (void)parseCrl(b); };
const Parser kRequest = [](ByteView b) { (void)parseCertificateRequest(b); };
const Parser kMessage = [](ByteView b) { (void)parseSignedMessage(b); };
const Parser kTrustList = [](ByteView b) { (void)parseCtl(b); };
const Parser kPrivateKey = [](ByteView b) { (void)parsePrivateKeyInfo(b); };
const Parser kRsaPrivateKey = [](ByteView b) { (void)parseRsaPrivateKey(b); };
const Parser kPublicKey = [](ByteView b) { (void)parseSubjectPublicKeyInfo(b); };
const Parser kPfx = [](ByteView b) { checkPfxOutline(b); };

}  // namespace

std::optional<asn::DerError> parseFailure(ByteView bytes, ClaimedKind kind) {
  switch (kind) {
    case ClaimedKind::Certificate: return failureOf(kCertificate, bytes);
    case ClaimedKind::Crl: return failureOf(kCrl, bytes);
    case ClaimedKind::Request: return failureOf(kRequest, bytes);
    case ClaimedKind::SignedMessage: return failureOf(kMessage, bytes);
    // A trust list is tried both as a list and as a plain signed message. The error reported is
    // from whichever got further.
    case ClaimedKind::TrustList: return furthest({kTrustList, kMessage}, bytes);
    case ClaimedKind::PrivateKey: return furthest({kPrivateKey, kRsaPrivateKey}, bytes);
    case ClaimedKind::PublicKey: return failureOf(kPublicKey, bytes);
    case ClaimedKind::AnyKey: return furthest({kPrivateKey, kRsaPrivateKey, kPublicKey}, bytes);
    case ClaimedKind::Pfx: return failureOf(kPfx, bytes);
    case ClaimedKind::Any: break;
  }
  // Any, and any value not handled above, tries every parser except the PFX outline check.
  return furthest({kCertificate, kCrl, kRequest, kMessage, kTrustList, kPrivateKey, kRsaPrivateKey, kPublicKey},
                  bytes);
}

}  // namespace crypto
