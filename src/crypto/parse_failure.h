#pragma once
// Why bytes that claim to be an object are not one: the complaint of the
// parser of the kind they claim, with the place where it stopped. When the
// claim names no kind (a .der file, Base64 text), every parser is asked and
// the one that read furthest into the bytes is taken, as the likeliest
// reading of what the bytes were meant to be.

#include <optional>

#include "crypto/x509_common.h"

namespace crypto {

enum class ClaimedKind {
  Any,
  Certificate,
  Crl,
  Request,
  SignedMessage,
  TrustList,
  PrivateKey,  // PKCS #8 or PKCS #1
  PublicKey,
  AnyKey,      // a .key file holds either
  Pfx,
};

// The parser's error; nullopt when the bytes parse as the claimed kind (or,
// for Any, as one of them).
std::optional<asn::DerError> parseFailure(ByteView bytes, ClaimedKind kind);

}  // namespace crypto
