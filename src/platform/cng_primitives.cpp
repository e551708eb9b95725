/*
 * Implements crypto::Primitives over Windows CNG: hashing, HMAC, PBKDF2, AES and triple-DES CBC
 * decryption, and RSA, ECDSA and DSA signature checks. Algorithm providers are opened on first
 * request through a mutex-guarded cache and kept until the module ends. Hash and key handles live
 * in scope-bound wrappers that release them even when a check throws. Public keys are parsed from
 * SubjectPublicKeyInfo by the portable crypto code and packed into CNG blob layouts. A CNG Yes is
 * final, while a CNG No or an unavailable provider hands the decision to the portable verifiers.
 * defaultPrimitives hands out one shared instance.
 */
#include "platform/cng_primitives.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

#include "crypto/dsa_verify.h"
#include "crypto/ecdsa_verify.h"
#include "crypto/keys.h"
#include "crypto/rsa_verify.h"

namespace platform {

namespace {

using crypto::Bytes;
using crypto::ByteView;
using crypto::Digest;
using crypto::PrimitiveError;

// Copying is deleted and no move is declared, so each provider handle is closed once. Providers
// therefore keeps these wrappers behind unique_ptr, so the vector can grow without moving them.
struct AlgorithmHandle {
  BCRYPT_ALG_HANDLE handle = nullptr;
  AlgorithmHandle() = default;
  AlgorithmHandle(const AlgorithmHandle&) = delete;
  AlgorithmHandle& operator=(const AlgorithmHandle&) = delete;
  ~AlgorithmHandle() {
    if (handle) BCryptCloseAlgorithmProvider(handle, 0);
  }
};

// Released on scope exit, including when a check throws between creating and finishing the hash.
struct HashHandle {
  BCRYPT_HASH_HANDLE handle = nullptr;
  HashHandle() = default;
  HashHandle(const HashHandle&) = delete;
  HashHandle& operator=(const HashHandle&) = delete;
  ~HashHandle() {
    if (handle) BCryptDestroyHash(handle);
  }
};

struct KeyHandle {
  BCRYPT_KEY_HANDLE handle = nullptr;
  KeyHandle() = default;
  KeyHandle(const KeyHandle&) = delete;
  KeyHandle& operator=(const KeyHandle&) = delete;
  ~KeyHandle() {
    if (handle) BCryptDestroyKey(handle);
  }
};

// Turns any failing NTSTATUS into a PrimitiveError carrying the call's name; the verify methods
// catch it.
void check(NTSTATUS status, const char* what) {
  if (!BCRYPT_SUCCESS(status)) throw PrimitiveError(what);
}

// CNG takes lengths as ULONG. Capping at 0x7FFFFFFF makes a larger length throw instead of
// silently truncating.
ULONG size32(size_t size) {
  if (size > 0x7FFFFFFF) throw PrimitiveError("input too large");
  return static_cast<ULONG>(size);
}

// CNG takes non-const pointers for input it does not change.
PUCHAR input(ByteView bytes) { return const_cast<PUCHAR>(bytes.data()); }

// Sha224 has no CNG name here and reaches the throw, as does any value outside the enum.
const wchar_t* digestName(Digest digest) {
  switch (digest) {
    case Digest::Md5: return BCRYPT_MD5_ALGORITHM;
    case Digest::Sha1: return BCRYPT_SHA1_ALGORITHM;
    case Digest::Sha256: return BCRYPT_SHA256_ALGORITHM;
    case Digest::Sha384: return BCRYPT_SHA384_ALGORITHM;
    case Digest::Sha512: return BCRYPT_SHA512_ALGORITHM;
    case Digest::Sha224: break;
  }
  throw PrimitiveError("digest not available");
}

// Providers opened on first use and kept for the life of the module; null when
// the platform does not have the algorithm.
class Providers {
 public:
  // Entries match by name content and flags, so the HMAC and plain providers of one digest are
  // separate entries. A failed open is cached as a null handle, so it is never retried and every
  // later request for it returns null.
  BCRYPT_ALG_HANDLE get(const wchar_t* name, ULONG flags) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& entry : entries_)
      if (entry.flags == flags && std::wcscmp(entry.name, name) == 0) return entry.provider->handle;
    auto provider = std::make_unique<AlgorithmHandle>();
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&provider->handle, name, nullptr, flags))) provider->handle = nullptr;
    entries_.push_back(Entry{name, flags, std::move(provider)});
    return entries_.back().provider->handle;
  }

 private:
  struct Entry {
    const wchar_t* name;
    ULONG flags;
    std::unique_ptr<AlgorithmHandle> provider;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

// Function-local static: built on the first call, with thread-safe initialization, and never
// rebuilt.
Providers& providers() {
  static Providers instance;
  return instance;
}

// Turns the cached null handle into a throw, for the callers that need the algorithm.
BCRYPT_ALG_HANDLE provider(const wchar_t* name, ULONG flags = 0) {
  BCRYPT_ALG_HANDLE handle = providers().get(name, flags);
  if (!handle) throw PrimitiveError("algorithm provider not available");
  return handle;
}

class CngDigestStream final : public crypto::DigestStream {
 public:
  // key: empty for a plain hash, the HMAC key otherwise.
  CngDigestStream(BCRYPT_ALG_HANDLE algorithm, ByteView key) {
    // A null object buffer of length 0 lets CNG allocate the hash object itself. An empty key
    // passes nullptr, which makes the handle a plain hash.
    check(BCryptCreateHash(algorithm, &hash_.handle, nullptr, 0, key.empty() ? nullptr : input(key),
                           size32(key.size()), 0),
          "BCryptCreateHash");
  }
  // Pieces are at most 1 << 30 bytes: 3.5 GiB of data goes in four calls of 1, 1, 1 and 0.5 GiB.
  void update(ByteView data) override {
    // CNG takes at most 4 GB a call; the pieces stay well below that.
    while (!data.empty()) {
      const ByteView piece = data.first(std::min<size_t>(data.size(), 1u << 30));
      check(BCryptHashData(hash_.handle, input(piece), size32(piece.size()), 0), "BCryptHashData");
      data = data.subspan(piece.size());
    }
  }
  // Asks the hash for its output length, for example 32 for SHA-256 or 20 for SHA-1, and sizes the
  // result to it.
  Bytes finish() override {
    DWORD length = 0;
    ULONG written = 0;
    check(BCryptGetProperty(hash_.handle, BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&length), sizeof length,
                            &written, 0),
          "BCRYPT_HASH_LENGTH");
    Bytes out(length);
    check(BCryptFinishHash(hash_.handle, out.data(), length, 0), "BCryptFinishHash");
    return out;
  }

 private:
  HashHandle hash_;
};

// One-shot hash or HMAC over one buffer through a temporary stream.
Bytes hashWith(BCRYPT_ALG_HANDLE algorithm, ByteView key, ByteView data) {
  CngDigestStream stream(algorithm, key);
  stream.update(data);
  return stream.finish();
}

void append(Bytes& out, ByteView bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// A big-endian number left-padded with zeros to size bytes.
void appendPadded(Bytes& out, ByteView number, size_t size) {
  while (!number.empty() && number.front() == 0 && number.size() > size) number = number.subspan(1);
  // Leading zero bytes beyond size are dropped first, so a DER sign byte does not count against
  // the size. Example with size 1: 00 FF becomes FF, and 01 FF throws. With size 3, FF becomes 00
  // 00 FF.
  if (number.size() > size) throw PrimitiveError("number too large for the key");
  out.insert(out.end(), size - number.size(), 0);
  append(out, number);
}

// Copies the struct's raw bytes, because CNG reads its blob headers as plain C structs laid out
// this way.
template <typename Blob>
void appendStruct(Bytes& out, const Blob& blob) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&blob);
  out.insert(out.end(), bytes, bytes + sizeof blob);
}

// The DER SEQUENCE { r INTEGER, s INTEGER } as CNG's r || s, each of size bytes.
Bytes rawSignature(ByteView der, size_t size) {
  // The input must be exactly one SEQUENCE holding exactly two INTEGERs; anything else throws
  // asn::DerError. For P-256 (size 32) the result is 64 bytes.
  asn::DerReader outer(der);
  asn::DerReader seq = outer.readSequence();
  outer.expectEnd();
  const Bytes r = crypto::unsignedInteger(seq.readIntegerBytes());
  const Bytes s = crypto::unsignedInteger(seq.readIntegerBytes());
  seq.expectEnd();
  Bytes out;
  appendPadded(out, r, size);
  appendPadded(out, s, size);
  return out;
}

// nullopt when the provider does not take the key.
std::optional<bool> importAndVerify(BCRYPT_ALG_HANDLE algorithm, const wchar_t* blobType, Bytes& blob, void* padding,
                                    ByteView hash, ByteView signature, ULONG flags) {
  // A refused import gives nullopt, while a failed verification gives false, so callers can tell
  // the two apart.
  KeyHandle key;
  if (!BCRYPT_SUCCESS(BCryptImportKeyPair(algorithm, nullptr, blobType, &key.handle, blob.data(), size32(blob.size()), 0)))
    return std::nullopt;
  return BCRYPT_SUCCESS(BCryptVerifySignature(key.handle, padding, input(hash), size32(hash.size()), input(signature),
                                              size32(signature.size()), flags));
}

// The blob is a BCRYPT_RSAKEY_BLOB header followed by the exponent and then the modulus. A key CNG
// refuses to import counts as a No.
bool verifyRsa(ByteView spkiDer, ByteView hash, ByteView signature, void* padding, ULONG flags) {
  const crypto::RsaPublicKey key = crypto::rsaPublicKey(crypto::parseSubjectPublicKeyInfo(spkiDer));
  BCRYPT_RSAKEY_BLOB header{};
  header.Magic = BCRYPT_RSAPUBLIC_MAGIC;
  header.BitLength = static_cast<ULONG>(crypto::bitCount(key.modulus));
  header.cbPublicExp = size32(key.exponent.size());
  header.cbModulus = size32(key.modulus.size());
  Bytes blob;
  appendStruct(blob, header);
  append(blob, key.exponent);
  append(blob, key.modulus);
  return importAndVerify(provider(BCRYPT_RSA_ALGORITHM), BCRYPT_RSAPUBLIC_BLOB, blob, padding, hash, signature, flags)
      .value_or(false);
}

class CngPrimitives final : public crypto::Primitives {
 public:
  // A plain hash: an empty key selects no HMAC.
  Bytes digest(Digest digest, ByteView data) const override { return hashWith(provider(digestName(digest)), {}, data); }
  std::unique_ptr<crypto::DigestStream> startDigest(Digest digest) const override {
    return std::make_unique<CngDigestStream>(provider(digestName(digest)), ByteView());
  }

  // Providers opened with the HMAC flag are cached apart from the plain ones of the same digest.
  Bytes hmac(Digest digest, ByteView key, ByteView data) const override {
    // CNG refuses an empty HMAC key; HMAC pads any key with zeros to the block size,
    // so one zero byte gives the same result.
    static const uint8_t kZero = 0;
    const ByteView usedKey = key.empty() ? ByteView(&kZero, 1) : key;
    return hashWith(provider(digestName(digest), BCRYPT_ALG_HANDLE_HMAC_FLAG), usedKey, data);
  }

  Bytes pbkdf2(Digest prf, ByteView password, ByteView salt, uint32_t iterations, size_t length) const override {
    Bytes out(length);
    // CNG is given a non-null pointer with length 0 for an empty password or salt.
    static uint8_t empty = 0;
    check(BCryptDeriveKeyPBKDF2(provider(digestName(prf), BCRYPT_ALG_HANDLE_HMAC_FLAG),
                                password.empty() ? &empty : input(password), size32(password.size()),
                                salt.empty() ? &empty : input(salt), size32(salt.size()), iterations, out.data(),
                                size32(length), 0),
          "BCryptDeriveKeyPBKDF2");
    return out;
  }

  Bytes decryptCbc(crypto::Cipher cipher, ByteView key, ByteView iv, ByteView data) const override {
    // Sizes are checked before CNG is touched. Data must be whole blocks, and no padding is
    // removed: 48 bytes of AES input give 48 bytes out.
    const size_t block = crypto::cipherBlockSize(cipher);
    if (key.size() != crypto::cipherKeySize(cipher) || iv.size() != block || data.size() % block != 0)
      throw PrimitiveError("cipher input of the wrong size");
    const bool des = cipher == crypto::Cipher::DesEde3Cbc;
    // Every cipher other than triple-DES is sent to the AES provider.
    BCRYPT_ALG_HANDLE algorithm = cbcProvider(des ? BCRYPT_3DES_ALGORITHM : BCRYPT_AES_ALGORITHM);
    KeyHandle keyHandle;
    check(BCryptGenerateSymmetricKey(algorithm, &keyHandle.handle, nullptr, 0, input(key), size32(key.size()), 0),
          "BCryptGenerateSymmetricKey");
    // Reached only after the key is built, so a key CNG refuses still throws even when there is no
    // data.
    if (data.empty()) return {};
    Bytes chain(iv.begin(), iv.end());  // CNG updates the IV in place
    Bytes out(data.size());
    ULONG written = 0;
    check(BCryptDecrypt(keyHandle.handle, input(data), size32(data.size()), nullptr, chain.data(), size32(chain.size()),
                        out.data(), size32(out.size()), &written, 0),
          "BCryptDecrypt");
    out.resize(written);
    return out;
  }

  // A No from the provider is confirmed by the portable check, as for the other
  // key types: results must not depend on which provider runs underneath.
  bool verifyRsaPkcs1(ByteView spki, Digest digest, ByteView hash, ByteView signature) const override {
    try {
      BCRYPT_PKCS1_PADDING_INFO padding{digestName(digest)};
      if (verifyRsa(spki, hash, signature, &padding, BCRYPT_PAD_PKCS1)) return true;
    } catch (const asn::DerError&) {
      // A DerError means the key or signature is unreadable, so the answer is No without the
      // portable check. A PrimitiveError, such as an unavailable provider, falls through to the
      // portable check.
      return false;
    } catch (const PrimitiveError&) {
    }
    // Parses the key again for the portable verifier; parse and primitive errors there give false.
    return portableRsaKey(spki, [&](const crypto::RsaPublicKey& key) {
      return crypto::verifyRsaPkcs1Portable(key, digest, hash, signature);
    });
  }

  bool verifyRsaPss(ByteView spki, Digest digest, Digest mgf1Digest, uint32_t saltLength, ByteView hash,
                    ByteView signature) const override {
    // CNG's PSS always masks with the message hash; other masks go to the portable check.
    if (mgf1Digest == digest) {
      try {
        // saltLength goes to CNG as the expected PSS salt length in bytes.
        BCRYPT_PSS_PADDING_INFO padding{digestName(digest), saltLength};
        if (verifyRsa(spki, hash, signature, &padding, BCRYPT_PAD_PSS)) return true;
      } catch (const asn::DerError&) {
        return false;
      } catch (const PrimitiveError&) {
      }
    }
    return portableRsaKey(spki, [&](const crypto::RsaPublicKey& key) {
      return crypto::verifyRsaPssPortable(key, *this, digest, mgf1Digest, saltLength, hash, signature);
    });
  }

  bool verifyEcdsa(ByteView spkiDer, ByteView hash, ByteView signature) const override {
    try {
      const crypto::EcPublicKey key = crypto::ecPublicKey(crypto::parseSubjectPublicKeyInfo(spkiDer));
      const wchar_t* algorithmName = nullptr;
      ULONG magic = 0;
      size_t size = 0;
      switch (key.curve) {
        // Sizes are the bytes of a field element: 32, 48 and 66, since 521 bits round up to 66
        // bytes.
        case crypto::Curve::P256: algorithmName = BCRYPT_ECDSA_P256_ALGORITHM, magic = BCRYPT_ECDSA_PUBLIC_P256_MAGIC, size = 32; break;
        case crypto::Curve::P384: algorithmName = BCRYPT_ECDSA_P384_ALGORITHM, magic = BCRYPT_ECDSA_PUBLIC_P384_MAGIC, size = 48; break;
        case crypto::Curve::P521: algorithmName = BCRYPT_ECDSA_P521_ALGORITHM, magic = BCRYPT_ECDSA_PUBLIC_P521_MAGIC, size = 66; break;
        // An unknown curve is a No with no portable attempt.
        case crypto::Curve::Unknown: return false;
      }
      // Only uncompressed points: 04 || X || Y.
      if (key.point.size() != 1 + 2 * size || key.point[0] != 0x04) return false;
      // Uses the cache directly rather than provider(), so a missing provider falls through to the
      // portable check instead of throwing.
      BCRYPT_ALG_HANDLE algorithm = providers().get(algorithmName, 0);
      if (algorithm) {
        // The blob is the header followed by X || Y without the 04 prefix: 64 key bytes for P-256.
        BCRYPT_ECCKEY_BLOB header{magic, static_cast<ULONG>(size)};
        Bytes blob;
        appendStruct(blob, header);
        append(blob, ByteView(key.point).subspan(1));
        // A malformed DER signature throws DerError here, which ends in false.
        const Bytes raw = rawSignature(signature, size);
        // A hash longer than the group order is cut to its leftmost bytes (whole bytes for
        // these curves, and no hash exceeds P-521's 66); Wine's provider refuses it uncut.
        const ByteView usedHash = hash.size() > size ? hash.subspan(0, size) : hash;
        // A refused import and a failed verification both go on to the portable check.
        if (importAndVerify(algorithm, BCRYPT_ECCPUBLIC_BLOB, blob, nullptr, usedHash, raw, 0).value_or(false))
          return true;
      }
      // Wine's provider has no P-521 and refuses some hash and curve pairings that
      // Windows takes; a No from it is confirmed by the portable check.
      return crypto::verifyEcdsaPortable(key, hash, signature);
    } catch (const asn::DerError&) {
      return false;
    } catch (const PrimitiveError&) {
      return false;
    }
  }

  bool verifyDsa(ByteView spkiDer, ByteView hash, ByteView signature) const override {
    try {
      const crypto::DsaPublicKey key = crypto::dsaPublicKey(crypto::parseSubjectPublicKeyInfo(spkiDer));
      // The uncut hash is kept for the portable check, because the v1 path below cuts hash for
      // CNG.
      const ByteView fullHash = hash;
      const size_t keySize = key.p.size();
      const size_t groupSize = key.q.size();
      Bytes blob;
      // A p of up to 128 bytes with a 20-byte q uses the v1 blob, with q inside the header.
      // Anything else uses the v2 blob: a p of 256 bytes with a 32-byte q gets SHA-256 and a
      // 32-byte all-ones seed placed before q.
      if (keySize <= 128 && groupSize == 20) {
        // FIPS 186-2 keys. A key without its generation seed says so with all-ones
        // count and seed.
        BCRYPT_DSA_KEY_BLOB header{};
        header.dwMagic = BCRYPT_DSA_PUBLIC_MAGIC;
        header.cbKey = static_cast<ULONG>(keySize);
        std::memset(header.Count, 0xFF, sizeof header.Count);
        std::memset(header.Seed, 0xFF, sizeof header.Seed);
        // Exactly 20 bytes, which this branch guarantees through its groupSize check.
        std::memcpy(header.q, key.q.data(), 20);
        appendStruct(blob, header);
        // A longer hash is cut to the group size as FIPS 186 does.
        if (hash.size() > groupSize) hash = hash.subspan(0, groupSize);
      } else {
        BCRYPT_DSA_KEY_BLOB_V2 header{};
        header.dwMagic = BCRYPT_DSA_PUBLIC_MAGIC_V2;
        header.cbKey = static_cast<ULONG>(keySize);
        // A group size above 32 bytes selects SHA-512 as the key's hash.
        header.hashAlgorithm = groupSize <= 32 ? DSA_HASH_ALGORITHM_SHA256 : DSA_HASH_ALGORITHM_SHA512;
        header.standardVersion = DSA_FIPS186_3;
        header.cbSeedLength = static_cast<ULONG>(groupSize);
        header.cbGroupSize = static_cast<ULONG>(groupSize);
        std::memset(header.Count, 0xFF, sizeof header.Count);
        appendStruct(blob, header);
        blob.insert(blob.end(), groupSize, 0xFF);  // seed
        append(blob, key.q);
      }
      // p, g and y are each padded to p's length, the cbKey in the header.
      appendPadded(blob, key.p, keySize);
      appendPadded(blob, key.g, keySize);
      appendPadded(blob, key.y, keySize);
      // r and s are each padded to the length of q.
      const Bytes raw = rawSignature(signature, groupSize);
      // A missing DSA provider skips CNG and leaves the answer to the portable check.
      const BCRYPT_ALG_HANDLE algorithm = providers().get(BCRYPT_DSA_ALGORITHM, 0);
      if (algorithm && importAndVerify(algorithm, BCRYPT_DSA_PUBLIC_BLOB, blob, nullptr, hash, raw, 0).value_or(false))
        return true;
      // Wine's provider takes only FIPS 186-2 keys; a No from it is confirmed by the
      // portable check.
      return crypto::verifyDsaPortable(key, fullHash, signature);
    } catch (const asn::DerError&) {
      return false;
    } catch (const PrimitiveError&) {
      return false;
    }
  }

 private:
  // Parses the RSA key and runs check on it. A parse failure or a PrimitiveError gives false
  // instead of throwing.
  template <typename Check>
  static bool portableRsaKey(ByteView spki, Check check) {
    try {
      return check(crypto::rsaPublicKey(crypto::parseSubjectPublicKeyInfo(spki)));
    } catch (const asn::DerError&) {
      return false;
    } catch (const PrimitiveError&) {
      return false;
    }
  }

  // A provider per cipher, set to CBC once; the chaining mode belongs to the provider.
  static BCRYPT_ALG_HANDLE cbcProvider(const wchar_t* name) {
    // call_once sets the chaining mode on both providers once, even under concurrent first calls.
    // The mode is set on the handles the Providers cache shares.
    static std::once_flag once;
    static BCRYPT_ALG_HANDLE aes = nullptr, des = nullptr;
    std::call_once(once, [] {
      for (auto [algorithmName, slot] : {std::pair{BCRYPT_AES_ALGORITHM, &aes}, std::pair{BCRYPT_3DES_ALGORITHM, &des}}) {
        // A provider that is missing or refuses CBC leaves its slot null, and this is not retried,
        // so every later call for that cipher throws.
        BCRYPT_ALG_HANDLE handle = providers().get(algorithmName, 0);
        if (handle && BCRYPT_SUCCESS(BCryptSetProperty(handle, BCRYPT_CHAINING_MODE,
                                                       reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_CBC)),
                                                       sizeof(BCRYPT_CHAIN_MODE_CBC), 0)))
          *slot = handle;
      }
    });
    // Any name other than AES selects the triple-DES slot.
    BCRYPT_ALG_HANDLE handle = std::wcscmp(name, BCRYPT_AES_ALGORITHM) == 0 ? aes : des;
    if (!handle) throw PrimitiveError("cipher not available");
    return handle;
  }
};

}  // namespace

// Each call returns a new instance, but all instances share the provider cache and the CBC
// providers.
std::unique_ptr<crypto::Primitives> makeCngPrimitives() { return std::make_unique<CngPrimitives>(); }

}  // namespace platform

namespace crypto {

// Built once on first use, with thread-safe initialization, and kept until static destruction.
// Callers receive references to that one instance.
const Primitives& defaultPrimitives() {
  static const std::unique_ptr<Primitives> primitives = platform::makeCngPrimitives();
  return *primitives;
}

}  // namespace crypto
