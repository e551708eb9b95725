#pragma once
// What a file holds and how it is encoded, with the meaning of the platform's
// object query: content types 1-13 and format types 1-3.
//
// Binary input is tried first, then ASCII hex after the "{ASN}" prefix, then
// PEM text (its first block counts, as on the platform; every block is handed
// over for the loader), then Base64 without armour, then plain hex, then a hex
// dump with an offset column. A text form counts only when its decoded bytes
// are an object of a known type, so a binary file is never taken for text and
// Base64 (which never starts a DER object with hexadecimal digits only) never
// for hex.
//
// An object followed by other bytes counts as that object, in every encoding.

#include <optional>

#include "crypto/certificate.h"
#include "crypto/crl.h"
#include "crypto/ctl.h"
#include "crypto/pem.h"
#include "crypto/request.h"
#include "crypto/signed_message.h"
#include "crypto/store.h"

namespace crypto {

enum class ContentType : uint32_t {
  Certificate = 1,
  Ctl = 2,
  Crl = 3,
  SerializedStore = 4,
  SerializedCertificate = 5,
  SerializedCtl = 6,
  SerializedCrl = 7,
  Pkcs7Signed = 8,
  Pkcs7Unsigned = 9,
  Pkcs7SignedEmbedded = 10,
  Pkcs10 = 11,
  Pfx = 12,
  CertificatePair = 13,
};

enum class FormatType : uint32_t { Binary = 1, Base64 = 2, AsciiHex = 3 };

// What classification parsed on its way to the type, handed over so that the
// caller need not parse the same bytes again. Only the member of the found
// type is set.
struct ParsedObject {
  std::optional<Certificate> certificate;     // Certificate
  std::optional<Ctl> ctl;                     // Ctl (its message included)
  std::optional<SignedMessage> message;       // Pkcs7Signed, Pkcs7SignedEmbedded
  std::optional<Crl> crl;                     // Crl
  std::optional<SerializedStore> store;       // SerializedStore
  std::optional<SerializedItem> item;         // SerializedCertificate, SerializedCrl, SerializedCtl
  std::optional<CertificateRequest> request;  // Pkcs10
};

struct Classification {
  ContentType contentType;
  FormatType formatType;
  // The object's bytes after the text decoding: the DER of a certificate, CRL,
  // request or PFX; the whole ContentInfo of a message or trust list (for an
  // executable, its embedded signature); the element run of a serialized store
  // or item.
  Bytes object;
  ParsedObject parsed;
  // PEM text: every block in file order, the first being the object.
  std::vector<PemBlock> pemBlocks;
};

// nullopt when the bytes are none of the known objects in any encoding.
// owner, when given, is the vector that holds file: a binary revocation list
// takes its bytes over (they become parsed.crl->der, and object stays empty)
// instead of copying them, and any other binary object takes them as its
// object; a text file's owner keeps them.
std::optional<Classification> classify(ByteView file, Bytes* owner = nullptr);

// An executable's embedded signature (as found without reading the whole
// file), classified as classify would classify the executable; nullopt when
// it is no signed message.
std::optional<Classification> classifyEmbeddedSignature(Bytes signature);

// Whether a file that starts with these bytes can hold an object in any
// encoding: DER (a SEQUENCE), a serialized store or item, or text. A file
// whose head says no holds none, however large it is.
bool mayHoldObjects(ByteView head);

// The text of a file for the PEM, Base64 and hex readers, or nullopt when the
// file is binary.
std::optional<std::string> fileText(ByteView file);

// Bytes decoded from a text form (a PEM block, say): the object they are, or
// the object they start with.
std::optional<Classification> classifyDecoded(Bytes bytes, FormatType format);

// The first element of bytes that start with a complete SEQUENCE (read as
// BER), else the bytes as they are. A file that holds an object followed by
// other bytes opens with that object, as on the platform; the structures
// inside an object are still read strictly.
ByteView firstObject(ByteView bytes);

// The content type of already decoded bytes.
std::optional<ContentType> classifyBinary(ByteView bytes);

struct BinaryClassification {
  ContentType contentType;
  ParsedObject parsed;
  std::optional<Bytes> embeddedSignature;  // Pkcs7SignedEmbedded: the signature's bytes
};
// The same with what was parsed on the way; owner as for classify.
std::optional<BinaryClassification> classifyBinaryParsed(ByteView bytes, Bytes* owner = nullptr);

// The certificates of a classified object, in its order, with friendly names
// where a store carries them: a certificate, a serialized store or item, a
// certificate pair, or any message or trust list (its carried certificates).
std::vector<StoreItem> certificatesOf(const Classification& object);
// The CRLs: a CRL, a serialized store or item, a message or trust list.
std::vector<StoreItem> crlsOf(const Classification& object);

// The signed message whose signers a window shows for a classified file: the
// object's own, or in PEM text that of the first block holding a message with
// signers. nullopt when there is none.
std::optional<SignedMessage> signedMessageOf(Classification object);

}  // namespace crypto
