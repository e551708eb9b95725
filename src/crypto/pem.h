#pragma once
// Reading PEM text: the blocks between "-----BEGIN label-----" and
// "-----END label-----" lines. Classification and loading read a file through
// this one reader, so a block that classification recognises is a block the
// loader opens.
//
// Lines are trimmed of blanks and control characters; a boundary is a whole
// trimmed line. The label of the last begin line seen names a block (before
// any begin line there is none, and the lines up to an end line still make a
// block); the end line need not repeat it. Lines between the boundaries are
// the Base64 of the block, header lines included, so a block with headers
// does not decode. Text outside the blocks is ignored.

#include <string>
#include <string_view>
#include <vector>

#include "crypto/x509_common.h"

namespace crypto {

// How a block's bytes are read. A key's bytes do not say which key they are,
// so its label decides; every other block is read for what its bytes are, as
// a binary file would be, whatever label the tool that wrote it chose
// (CERTIFICATE, X509 CERTIFICATE, TRUSTED CERTIFICATE, X509 CRL, CRL,
// CERTIFICATE REQUEST, NEW CERTIFICATE REQUEST, PKCS7, PKCS #7 SIGNED DATA,
// CMS, ...).
enum class PemKind {
  Object,
  PrivateKey,     // PKCS #8 private key info
  RsaPrivateKey,  // PKCS #1 RSA private key
  PublicKey,      // subject public key info
};

PemKind pemKindOf(std::string_view label);

struct PemBlock {
  std::string label;  // of the last begin line before the end line; empty when there was none
  PemKind kind = PemKind::Object;
  Bytes der;
};

// The blocks of a text, in order; blocks whose body is not Base64 or decodes
// to nothing are left out.
std::vector<PemBlock> readPemBlocks(std::string_view text);

// Whether bytes hold a begin or an end line anywhere, in 8-bit text or in
// UTF-16: files without one (a large binary, say) need not be read as lines.
bool mayHoldPemBlocks(ByteView bytes);

// A file's characters as the PEM, Base64 and hex readers take them, one byte
// each: a UTF-16 file (with a byte-order mark) keeps its ASCII characters and
// every other character becomes 0x80, which none of those readers takes; a
// UTF-8 byte-order mark is dropped; any other file is taken byte for byte (a
// comment in any 8-bit code page or in UTF-8 keeps its bytes above 0x7F).
std::string textCharacters(ByteView file);

// The blocks of a file's text; none, without reading lines, when the file
// holds no boundary.
std::vector<PemBlock> readPemFile(ByteView file);

}  // namespace crypto
