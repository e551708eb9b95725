/*
 * Imports a PKCS #12 file. Importer::run reads the outer PFX and takes the authenticated-safe
 * bytes from a data or signed-data content. It checks the MAC when one is present, then walks each
 * safe, decrypting the encrypted ones, and collects certificates, CRLs and keys into contents_.
 * Each password candidate carries a BMP form for the PKCS #12 KDF and a UTF-8 form for PBKDF2. The
 * candidate that matches the MAC, or that first decrypts, becomes preferred_ and is tried first
 * afterwards. importPfx turns DerError into Malformed and PrimitiveError into Unsupported, while
 * checkPfxOutline only checks the outer shape and needs no password.
 */
#include "crypto/pfx.h"

#include <algorithm>

#include "crypto/pkcs12_kdf.h"
#include "crypto/rc2.h"
#include "crypto/signed_message.h"
#include "decoding/text_convert.h"

namespace crypto {

using asn::DerReader;
using asn::Encoding;

namespace {

constexpr char kOidEncryptedData[] = "1.2.840.113549.1.7.6";
constexpr char kOidPbes2[] = "1.2.840.113549.1.5.13";
constexpr char kOidPbkdf2[] = "1.2.840.113549.1.5.12";
constexpr char kOidPbmac1[] = "1.2.840.113549.1.5.14";
constexpr char kOidFriendlyName[] = "1.2.840.113549.1.9.20";
constexpr char kOidLocalKeyId[] = "1.2.840.113549.1.9.21";
constexpr char kOidX509Certificate[] = "1.2.840.113549.1.9.22.1";
constexpr char kOidX509Crl[] = "1.2.840.113549.1.9.23.1";
constexpr char kBagKey[] = "1.2.840.113549.1.12.10.1.1";
constexpr char kBagShroudedKey[] = "1.2.840.113549.1.12.10.1.2";
constexpr char kBagCertificate[] = "1.2.840.113549.1.12.10.1.3";
constexpr char kBagCrl[] = "1.2.840.113549.1.12.10.1.4";
constexpr char kBagSafeContents[] = "1.2.840.113549.1.12.10.1.6";
// readSafeContents starts at nesting 0 and each safe-contents bag adds one. A safe-contents bag
// met at nesting 4 is refused, so contents at depths 0 to 4 are read.
constexpr int kMaxBagNesting = 4;

// A decryption that produced no valid padding or no valid structure: the
// password is wrong (or the file damaged).
struct DecryptFailed {};

// Used for outcomes that must carry a specific PfxFailure, such as Unsupported or InvalidPassword,
// rather than a parse error.
[[noreturn]] void refuse(PfxFailure failure, const char* what) { throw PfxError(failure, what); }

struct Password {
  Bytes bmp;         // for the PKCS #12 KDF
  std::string utf8;  // for PBKDF2
};

class Importer {
 public:
  Importer(const Primitives& primitives, const PfxLimits& limits, std::vector<Password> candidates)
      : primitives_(primitives), limits_(limits), candidates_(std::move(candidates)) {}

  PfxContents run(ByteView der);

 private:
  void checkMac(DerReader macData, ByteView authSafe);
  Bytes macWith(const AlgorithmIdentifier& algorithm, ByteView salt, uint32_t iterations, const Password& password,
                ByteView data);
  // Decrypts with each candidate password in turn, the MAC's first; the result
  // is one whole DER/BER element.
  Bytes decryptAny(const AlgorithmIdentifier& algorithm, ByteView data);
  Bytes decrypt(const AlgorithmIdentifier& algorithm, ByteView data, const Password& password);
  Bytes decryptPbes2(ByteView parameters, ByteView data, const Password& password);
  Bytes decryptPkcs12(const std::string& oid, ByteView parameters, ByteView data, const Password& password);
  uint32_t iterations(ByteView integer);
  void readSafeContents(ByteView der, int nesting);
  void readBag(DerReader& bag, int nesting);

  const Primitives& primitives_;
  const PfxLimits& limits_;
  std::vector<Password> candidates_;
  // Index into candidates_ of the password that last matched the MAC or decrypted; it starts at
  // the first candidate.
  size_t preferred_ = 0;
  PfxContents contents_;
};

// A count above limits_.maxIterations is refused as Unsupported before any derivation runs. A
// count of 0 is raised to 1.
uint32_t Importer::iterations(ByteView integer) {
  const uint64_t count = integerValue(integer);
  if (count > limits_.maxIterations) refuse(PfxFailure::Unsupported, "PFX: iteration count above the limit");
  return static_cast<uint32_t>(std::max<uint64_t>(count, 1));
}

bool sameBytes(ByteView a, ByteView b) { return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin()); }

// Checks and strips PKCS #7 padding. The last byte n must lie in 1..blockSize and must not exceed
// the data length, and the last n bytes must all equal n. For example, with blockSize 8, data
// ending 03 03 03 loses three bytes, while a last byte of 09 fails.
Bytes removePadding(Bytes data, size_t blockSize) {
  if (data.empty()) throw DecryptFailed{};
  const uint8_t pad = data.back();
  if (pad == 0 || pad > blockSize || pad > data.size()) throw DecryptFailed{};
  for (size_t i = data.size() - pad; i < data.size(); ++i)
    if (data[i] != pad) throw DecryptFailed{};
  data.resize(data.size() - pad);
  return data;
}

// Two MAC schemes are handled. PBMAC1 derives the HMAC key with PBKDF2 from the UTF-8 password.
// Any other algorithm OID must name a digest, whose HMAC key comes from the PKCS #12 KDF over the
// BMP password.
Bytes Importer::macWith(const AlgorithmIdentifier& algorithm, ByteView salt, uint32_t count,
                        const Password& password, ByteView data) {
  if (algorithm.oid == kOidPbmac1) {
    // PBMAC1: PBKDF2 gives the HMAC key; the salt and count of MacData are not used.
    DerReader outer(algorithm.parameters);
    DerReader seq = outer.readSequence();
    const AlgorithmIdentifier kdf = readAlgorithm(seq);
    const AlgorithmIdentifier scheme = readAlgorithm(seq);
    if (kdf.oid != kOidPbkdf2) refuse(PfxFailure::Unsupported, "PFX: unknown MAC key derivation");
    const std::optional<Digest> macDigest = digestFromOid(scheme.oid);
    if (!macDigest) refuse(PfxFailure::Unsupported, "PFX: unknown MAC scheme");
    DerReader kdfOuter(kdf.parameters);
    DerReader params = kdfOuter.readSequence();
    const Bytes kdfSalt = params.readOctetString();
    const uint32_t kdfCount = iterations(params.readIntegerBytes());
    // The key length defaults to the MAC digest's output size and is accepted only when it lies in
    // 1..256 bytes.
    size_t keyLength = digestSize(*macDigest);
    if (params.nextIs(asn::kTagInteger)) keyLength = static_cast<size_t>(integerValue(params.readIntegerBytes()));
    if (keyLength == 0 || keyLength > 256) fail("PFX: bad MAC key length");
    // When the PBKDF2 parameters name no PRF, SHA-1 is used.
    Digest prf = Digest::Sha1;
    if (!params.empty()) {
      auto digest = digestFromOid(readAlgorithm(params).oid);
      if (!digest) refuse(PfxFailure::Unsupported, "PFX: unknown PBKDF2 hash");
      prf = *digest;
    }
    const Bytes key = primitives_.pbkdf2(prf, asn::ByteView(reinterpret_cast<const uint8_t*>(password.utf8.data()), password.utf8.size()),
                                         kdfSalt, kdfCount, keyLength);
    return primitives_.hmac(*macDigest, key, data);
  }
  const std::optional<Digest> digest = digestFromOid(algorithm.oid);
  if (!digest) refuse(PfxFailure::Unsupported, "PFX: unknown MAC digest");
  // The derived key is exactly one digest output long, using MacData's salt and count.
  const Bytes key = pkcs12DeriveKey(primitives_, *digest, password.bmp, salt, count, Pkcs12Purpose::Mac, digestSize(*digest));
  return primitives_.hmac(*digest, key, data);
}

// MacData holds a DigestInfo, a salt and an optional iteration count that defaults to 1. The first
// candidate whose MAC equals the stored digest becomes preferred_. If no candidate matches, the
// import stops with InvalidPassword.
void Importer::checkMac(DerReader macData, ByteView authSafe) {
  DerReader digestInfo = macData.readSequence();
  const AlgorithmIdentifier algorithm = readAlgorithm(digestInfo);
  const Bytes expected = digestInfo.readOctetString();
  digestInfo.expectEnd();
  const Bytes salt = macData.readOctetString();
  uint32_t count = 1;
  if (macData.nextIs(asn::kTagInteger)) count = iterations(macData.readIntegerBytes());
  for (size_t i = 0; i < candidates_.size(); ++i) {
    if (sameBytes(macWith(algorithm, salt, count, candidates_[i], authSafe), expected)) {
      preferred_ = i;
      return;
    }
  }
  refuse(PfxFailure::InvalidPassword, "PFX: wrong password");
}

// PBES2 parameters are a PBKDF2 key derivation followed by an encryption scheme. The optional key
// length in the PBKDF2 parameters must agree with the chosen cipher.
Bytes Importer::decryptPbes2(ByteView parameters, ByteView data, const Password& password) {
  DerReader outer(parameters);
  DerReader seq = outer.readSequence();
  const AlgorithmIdentifier kdf = readAlgorithm(seq);
  const AlgorithmIdentifier scheme = readAlgorithm(seq);
  if (kdf.oid != kOidPbkdf2) refuse(PfxFailure::Unsupported, "PFX: unknown key derivation");
  DerReader kdfOuter(kdf.parameters);
  DerReader params = kdfOuter.readSequence();
  const Bytes salt = params.readOctetString();
  const uint32_t count = iterations(params.readIntegerBytes());
  std::optional<size_t> keyLength;
  if (params.nextIs(asn::kTagInteger)) keyLength = static_cast<size_t>(integerValue(params.readIntegerBytes()));
  Digest prf = Digest::Sha1;
  if (!params.empty()) {
    auto digest = digestFromOid(readAlgorithm(params).oid);
    if (!digest) refuse(PfxFailure::Unsupported, "PFX: unknown PBKDF2 hash");
    prf = *digest;
  }
  const ByteView passwordBytes(reinterpret_cast<const uint8_t*>(password.utf8.data()), password.utf8.size());

  struct CipherOid {
    const char* oid;
    Cipher cipher;
  };
  static const CipherOid ciphers[] = {
      {"2.16.840.1.101.3.4.1.2", Cipher::Aes128Cbc},
      {"2.16.840.1.101.3.4.1.22", Cipher::Aes192Cbc},
      {"2.16.840.1.101.3.4.1.42", Cipher::Aes256Cbc},
      {"1.2.840.113549.3.7", Cipher::DesEde3Cbc},
  };
  for (const CipherOid& entry : ciphers) {
    if (scheme.oid != entry.oid) continue;
    const Bytes iv = octetStringValue(scheme.parameters);
    const size_t size = cipherKeySize(entry.cipher);
    if (keyLength && *keyLength != size) fail("PFX: key length does not fit the cipher");
    // A wrong IV length or ciphertext that is not whole blocks throws DecryptFailed. The next
    // candidate fails the same way, so decryptAny ends the import.
    if (iv.size() != cipherBlockSize(entry.cipher) || data.size() % cipherBlockSize(entry.cipher) != 0)
      throw DecryptFailed{};
    const Bytes key = primitives_.pbkdf2(prf, passwordBytes, salt, count, size);
    return removePadding(primitives_.decryptCbc(entry.cipher, key, iv, data), cipherBlockSize(entry.cipher));
  }
  if (scheme.oid == "1.2.840.113549.3.2") {
    // RC2-CBC-Parameter ::= SEQUENCE { rc2ParameterVersion INTEGER OPTIONAL, iv OCTET STRING }
    DerReader rc2Outer(scheme.parameters);
    DerReader rc2 = rc2Outer.readSequence();
    // The effective key size defaults to 32 bits when no version is given. Version 160 maps to 40
    // bits, 120 to 64 and 58 to 128. Other values below 256 are taken as the bit count itself; 0
    // and values of 256 or more are rejected.
    unsigned effectiveBits = 32;
    if (rc2.nextIs(asn::kTagInteger)) {
      const uint64_t version = integerValue(rc2.readIntegerBytes());
      effectiveBits = version == 160 ? 40 : version == 120 ? 64 : version == 58 ? 128
                      : version < 256 ? static_cast<unsigned>(version) : 0;
      if (effectiveBits == 0) fail("PFX: bad RC2 version");
    }
    const Bytes iv = rc2.readOctetString();
    // The RC2 key length defaults to 16 bytes when PBKDF2 gives none, and must lie in 1..128.
    const size_t size = keyLength.value_or(16);
    if (size == 0 || size > 128) fail("PFX: bad RC2 key length");
    if (iv.size() != 8 || data.size() % 8 != 0) throw DecryptFailed{};
    const Bytes key = primitives_.pbkdf2(prf, passwordBytes, salt, count, size);
    return removePadding(rc2DecryptCbc(key, effectiveBits, iv, data), 8);
  }
  refuse(PfxFailure::Unsupported, "PFX: unknown cipher");
}

// Handles the PKCS #12 password-based schemes. Key and IV are derived separately, by purpose, with
// SHA-1 over the BMP password. The OID's last digit selects the variant: 3 is a 24-byte triple-DES
// key, 4 a 16-byte key, 5 a 16-byte RC2 key and 6 a 5-byte RC2 key.
Bytes Importer::decryptPkcs12(const std::string& oid, ByteView parameters, ByteView data, const Password& password) {
  DerReader outer(parameters);
  DerReader params = outer.readSequence();
  const Bytes salt = params.readOctetString();
  const uint32_t count = iterations(params.readIntegerBytes());
  auto derive = [&](Pkcs12Purpose purpose, size_t length) {
    return pkcs12DeriveKey(primitives_, Digest::Sha1, password.bmp, salt, count, purpose, length);
  };
  // Every scheme handled below has 8-byte blocks, so other lengths cannot be valid ciphertext.
  if (data.size() % 8 != 0) throw DecryptFailed{};
  if (oid == "1.2.840.113549.1.12.1.3" || oid == "1.2.840.113549.1.12.1.4") {
    Bytes key = derive(Pkcs12Purpose::Key, oid.back() == '3' ? 24 : 16);
    // The 16-byte key is extended to 24 bytes by repeating its first 8 bytes.
    if (key.size() == 16) key.insert(key.end(), key.begin(), key.begin() + 8);  // two-key: K1 K2 K1
    const Bytes iv = derive(Pkcs12Purpose::Iv, 8);
    return removePadding(primitives_.decryptCbc(Cipher::DesEde3Cbc, key, iv, data), 8);
  }
  if (oid == "1.2.840.113549.1.12.1.5" || oid == "1.2.840.113549.1.12.1.6") {
    const size_t size = oid.back() == '5' ? 16 : 5;
    const Bytes key = derive(Pkcs12Purpose::Key, size);
    const Bytes iv = derive(Pkcs12Purpose::Iv, 8);
    // RC2's effective bits equal the key length, so 16 bytes give 128 bits and 5 bytes give 40.
    return removePadding(rc2DecryptCbc(key, static_cast<unsigned>(size * 8), iv, data), 8);
  }
  refuse(PfxFailure::Unsupported, "PFX: unknown encryption scheme");
}

Bytes Importer::decrypt(const AlgorithmIdentifier& algorithm, ByteView data, const Password& password) {
  if (algorithm.oid == kOidPbes2) return decryptPbes2(algorithm.parameters, data, password);
  return decryptPkcs12(algorithm.oid, algorithm.parameters, data, password);
}

Bytes Importer::decryptAny(const AlgorithmIdentifier& algorithm, ByteView data) {
  // Candidates are tried preferred first, then the rest in index order; with preferred_ 1 of
  // three, the order is 1, 0, 2.
  std::vector<size_t> order{preferred_};
  for (size_t i = 0; i < candidates_.size(); ++i)
    if (i != preferred_) order.push_back(i);
  for (size_t index : order) {
    try {
      Bytes plain = decrypt(algorithm, data, candidates_[index]);
      // Garbage that happens to end in valid padding is also the wrong password.
      (void)asn::readSingle(plain, Encoding::Ber);
      preferred_ = index;
      return plain;
    } catch (const DecryptFailed&) {
    } catch (const asn::DerError&) {
    }
  }
  // When a MAC was checked the password is known to be right, so a failure here is reported
  // through fail rather than as a wrong password.
  if (contents_.hadMac) fail("PFX: decryption failed although the MAC matched");
  refuse(PfxFailure::InvalidPassword, "PFX: wrong password");
}

// BMPString content is big-endian 16-bit units. An odd length fails, and trailing zero units are
// dropped.
std::u16string bmpText(ByteView der) {
  const asn::Element element = asn::readSingle(der);
  if (element.tag != asn::kTagBmpString || element.content.size() % 2) fail("PFX: friendly name is not a BMPString");
  std::u16string text;
  for (size_t i = 0; i < element.content.size(); i += 2)
    text.push_back(static_cast<char16_t>(element.content[i] << 8 | element.content[i + 1]));
  while (!text.empty() && text.back() == 0) text.pop_back();
  return text;
}

// A SafeBag holds a bag type OID, a [0] value and an optional attribute set. Only the first value
// of the friendly-name and local-key-id attributes is used, and attributes with no values are
// skipped. The bag must end after the attributes.
void Importer::readBag(DerReader& bags, int nesting) {
  DerReader bag = bags.readSequence();
  const std::string type = bag.readOid();
  DerReader value = bag.read(asn::contextTag(0)).reader();
  std::u16string friendlyName;
  Bytes localKeyId;
  if (bag.nextIs(asn::kTagSet)) {
    for (const Attribute& attribute : readAttributes(bag.readSet())) {
      if (attribute.values.empty()) continue;
      if (attribute.oid == kOidFriendlyName) friendlyName = bmpText(attribute.values[0]);
      else if (attribute.oid == kOidLocalKeyId) localKeyId = octetStringValue(attribute.values[0]);
    }
  }
  bag.expectEnd();

  if (type == kBagCertificate || type == kBagCrl) {
    // A certificate or CRL bag holds a kind OID and a [0] octet string. Only the X.509 kind
    // matching the bag type is kept, and other pairings are dropped silently.
    DerReader inner = value.readSequence();
    const std::string kind = inner.readOid();
    DerReader explicitValue = inner.read(asn::contextTag(0)).reader();
    Bytes der = explicitValue.readOctetString();
    if (type == kBagCertificate && kind == kOidX509Certificate)
      contents_.certificates.push_back(PfxCertificate{std::move(der), std::move(friendlyName), std::move(localKeyId), false});
    else if (type == kBagCrl && kind == kOidX509Crl)
      contents_.crls.push_back(std::move(der));
    // SDSI certificates and other kinds are not shown.
  } else if (type == kBagKey) {
    // An unencrypted key bag keeps its whole SEQUENCE, tag and length included.
    contents_.keys.push_back(PfxKey{toBytes(value.read(asn::kTagSequence).whole), std::move(friendlyName), std::move(localKeyId)});
  } else if (type == kBagShroudedKey) {
    DerReader encrypted = value.readSequence();
    const AlgorithmIdentifier algorithm = readAlgorithm(encrypted);
    const Bytes data = encrypted.readOctetString();
    // The decrypted plaintext is stored as the key; decryptAny has already checked that it is one
    // BER element.
    contents_.keys.push_back(PfxKey{decryptAny(algorithm, data), std::move(friendlyName), std::move(localKeyId)});
  } else if (type == kBagSafeContents) {
    if (nesting >= kMaxBagNesting) fail("PFX: bags nested too deep");
    readSafeContents(value.read(asn::kTagSequence).whole, nesting + 1);
  }
  // Secret bags and unknown bag types are skipped.
}

// Safe contents are a BER sequence of bags, read until the sequence is empty.
void Importer::readSafeContents(ByteView der, int nesting) {
  DerReader outer(der, Encoding::Ber);
  DerReader bags = outer.readSequence();
  while (!bags.empty()) readBag(bags, nesting);
}

PfxContents Importer::run(ByteView der) {
  DerReader outer(der, Encoding::Ber);
  DerReader pfx = outer.readSequence();
  // Only version 3 is read.
  if (integerValue(pfx.readIntegerBytes()) != 3) fail("PFX: version is not 3");
  const asn::Element authSafeElement = pfx.read(asn::kTagSequence);
  const ContentInfo authSafeInfo = parseContentInfo(authSafeElement.whole);
  Bytes authSafe;
  if (authSafeInfo.contentType == kOidData && authSafeInfo.content) {
    DerReader octets(authSafeInfo.content->whole, Encoding::Ber);
    authSafe = octets.readOctetString();
  } else if (authSafeInfo.contentType == kOidSignedData) {
    // Public-key integrity mode: the signature is not checked, the content is read.
    SignedMessage message = parseSignedMessage(authSafeElement.whole);
    if (!message.content) fail("PFX: signed content missing");
    authSafe = std::move(*message.content);
  } else {
    fail("PFX: unknown integrity mode");
  }
  // The MAC is optional. Without it, hadMac stays false and a decryption failure is reported as a
  // wrong password.
  if (pfx.nextIs(asn::kTagSequence)) {
    contents_.hadMac = true;
    checkMac(pfx.readSequence(), authSafe);
  }
  pfx.expectEnd();

  DerReader safeOuter(authSafe, Encoding::Ber);
  DerReader safes = safeOuter.readSequence();
  while (!safes.empty()) {
    const asn::Element element = safes.read(asn::kTagSequence);
    const ContentInfo info = parseContentInfo(element.whole);
    // A ContentInfo without content adds nothing and is skipped.
    if (!info.content) continue;
    if (info.contentType == kOidData) {
      DerReader octets(info.content->whole, Encoding::Ber);
      readSafeContents(octets.readOctetString(), 0);
    } else if (info.contentType == kOidEncryptedData) {
      // The EncryptedData version and the inner content type are read only to step past them;
      // neither is checked.
      DerReader encryptedData = info.content->reader();
      (void)encryptedData.readIntegerBytes();
      DerReader encryptedContent = encryptedData.readSequence();
      (void)encryptedContent.readOid();
      const AlgorithmIdentifier algorithm = readAlgorithm(encryptedContent);
      // [0] IMPLICIT OCTET STRING: primitive, or constructed pieces in BER.
      const asn::Element body = encryptedContent.read();
      Bytes data;
      // A primitive [0] holds the ciphertext directly. A constructed [0] holds octet-string pieces
      // that are concatenated in order.
      if (body.tag == asn::contextTag(0, false)) {
        data = toBytes(body.content);
      } else if (body.tag == asn::contextTag(0, true)) {
        DerReader pieces = body.reader();
        while (!pieces.empty()) {
          Bytes piece = pieces.readOctetString();
          data.insert(data.end(), piece.begin(), piece.end());
        }
      } else {
        fail("PFX: encrypted content expected");
      }
      readSafeContents(decryptAny(algorithm, data), 0);
    }
    // Enveloped parts need a private key we do not have; they are skipped.
  }

  // A certificate is marked hasKey when some key carries the same non-empty local key id. Every
  // certificate is compared with every key.
  for (PfxCertificate& cert : contents_.certificates)
    for (const PfxKey& key : contents_.keys)
      if (!cert.localKeyId.empty() && sameBytes(cert.localKeyId, key.localKeyId)) cert.hasKey = true;
  return std::move(contents_);
}

}  // namespace

// Encodes the password as big-endian 16-bit units plus a two-zero-byte terminator. For example,
// "ab" becomes 00 61 00 62 00 00, and an empty password becomes 00 00.
Bytes bmpPassword(std::u16string_view password) {
  Bytes out;
  out.reserve(password.size() * 2 + 2);
  for (char16_t c : password) out.push_back(static_cast<uint8_t>(c >> 8)), out.push_back(static_cast<uint8_t>(c));
  out.push_back(0), out.push_back(0);
  return out;
}

std::string utf8Password(std::u16string_view password) { return asn::TextToUtf8(password); }

PfxContents importPfx(ByteView der, std::u16string_view password, const Primitives& primitives, const PfxLimits& limits) {
  std::vector<Password> candidates{{bmpPassword(password), utf8Password(password)}};
  // An empty password gets a second candidate with no bytes at all, without the BMP terminator, so
  // both encodings of an empty password are tried.
  if (password.empty()) candidates.push_back({Bytes{}, std::string{}});
  try {
    Importer importer(primitives, limits, std::move(candidates));
    return importer.run(der);
  } catch (const asn::DerError& error) {
    throw PfxError(PfxFailure::Malformed, error.what());
  } catch (const PrimitiveError& error) {
    throw PfxError(PfxFailure::Unsupported, error.what());
  }
}

// Checks only the outer shape. It requires a single sequence with nothing after it, version 3,
// data or signed-data content and at most one more sequence for the MAC. Nothing is decrypted or
// verified.
void checkPfxOutline(ByteView der) {
  DerReader outer(der, Encoding::Ber);
  DerReader pfx = outer.readSequence();
  outer.expectEnd();
  if (integerValue(pfx.readIntegerBytes()) != 3) fail("PFX version 3 expected");
  const ContentInfo info = parseContentInfo(pfx.read(asn::kTagSequence).whole);
  if (info.contentType != kOidData && info.contentType != kOidSignedData) fail("PFX content neither data nor signed data");
  if (!pfx.empty()) (void)pfx.read(asn::kTagSequence);
  pfx.expectEnd();
}

// Only asn::DerError is turned into false; other exceptions from the outline check pass to the
// caller.
bool looksLikePfx(ByteView der) {
  try {
    checkPfxOutline(der);
    return true;
  } catch (const asn::DerError&) {
    return false;
  }
}

}  // namespace crypto
