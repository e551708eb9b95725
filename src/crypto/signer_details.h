#pragma once
// What a signer's attributes say beyond the signature itself: its signing
// time, a legacy counter-signature, and the signatures nested in it. Every
// decoder reads only the attribute value it is given.

#include <optional>

#include "crypto/signed_message.h"

namespace crypto {

inline constexpr char kOidSigningTime[] = "1.2.840.113549.1.9.5";
inline constexpr char kOidCounterSignature[] = "1.2.840.113549.1.9.6";
inline constexpr char kOidTimeStampToken[] = "1.2.840.113549.1.9.16.2.14";
inline constexpr char kOidContentTimeStamp[] = "1.2.840.113549.1.9.16.2.20";
inline constexpr char kOidMsTimeStampToken[] = "1.3.6.1.4.1.311.3.3.1";
inline constexpr char kOidNestedSignature[] = "1.3.6.1.4.1.311.2.4.1";

// A signing-time value (UTCTime or GeneralizedTime, the DER of one element) as
// UTC; nullopt when it is anything else or runs past the value.
std::optional<CivilTime> decodeSigningTime(ByteView value);

struct CounterSignature {
  CivilTime signingTime;  // UTC
  Bytes serialNumber;     // INTEGER content, most significant first
  Bytes issuer;           // DER of the counter-signer's issuer Name
};

// A counter-signature attribute value (a SignerInfo): the first signing-time
// attribute among its signed attributes decides; nullopt when the value does
// not parse or that time cannot be read.
std::optional<CounterSignature> decodeCounterSignature(ByteView value);

// A value of the nested-signature attribute as a signed message; nullopt when
// it is none.
std::optional<SignedMessage> decodeNestedSignature(ByteView value);

}  // namespace crypto
