// The primitives through OpenSSL's libcrypto, for the native tests and fuzzers.

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

#include "crypto/primitives.h"

namespace crypto {

namespace {

// Deleters that let unique_ptr release each OpenSSL object with its matching free call. This way
// every early return and throw below frees whatever was allocated.
struct FreeKey {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct FreeKeyContext {
  void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct FreeCipherContext {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct FreeMac {
  void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct FreeMacContext {
  void operator()(EVP_MAC_CTX* ctx) const { EVP_MAC_CTX_free(ctx); }
};
struct FreeDigestContext {
  void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// Maps the library's Digest to OpenSSL's built-in method. A value outside the listed cases throws
// PrimitiveError rather than returning null.
const EVP_MD* messageDigest(Digest digest) {
  switch (digest) {
    case Digest::Md5: return EVP_md5();
    case Digest::Sha1: return EVP_sha1();
    case Digest::Sha224: return EVP_sha224();
    case Digest::Sha256: return EVP_sha256();
    case Digest::Sha384: return EVP_sha384();
    case Digest::Sha512: return EVP_sha512();
  }
  throw PrimitiveError("unknown digest");
}

// HMAC is configured by digest name, and the name is taken from the same method that messageDigest
// returns.
const char* digestName(Digest digest) { return EVP_MD_get0_name(messageDigest(digest)); }

// Parses a DER SubjectPublicKeyInfo. A key OpenSSL cannot read gives an empty pointer.
std::unique_ptr<EVP_PKEY, FreeKey> loadKey(ByteView spki) {
  const unsigned char* p = spki.data();
  EVP_PKEY* key = d2i_PUBKEY(nullptr, &p, static_cast<long>(spki.size()));
  return std::unique_ptr<EVP_PKEY, FreeKey>(key);
}

// Verifies a precomputed digest; configure sets padding and digest on the context.
template <typename Configure>
bool verifyHash(ByteView spki, ByteView hash, ByteView signature, Configure configure) {
  // Any failure to load or set up the key yields false rather than an exception. Only a return of
  // exactly 1 counts as valid, since EVP_PKEY_verify returns 0 for a mismatch and a negative value
  // on error.
  auto key = loadKey(spki);
  if (!key) return false;
  std::unique_ptr<EVP_PKEY_CTX, FreeKeyContext> ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
  if (!ctx || EVP_PKEY_verify_init(ctx.get()) <= 0) return false;
  if (!configure(ctx.get())) return false;
  return EVP_PKEY_verify(ctx.get(), signature.data(), signature.size(), hash.data(), hash.size()) == 1;
}

// A digest fed in pieces: call update as often as needed, then finish once to read the result. The
// context is freed together with the stream.
class OpenSslDigestStream final : public DigestStream {
 public:
  explicit OpenSslDigestStream(const EVP_MD* type) : ctx_(EVP_MD_CTX_new()) {
    if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), type, nullptr) != 1) throw PrimitiveError("digest failed");
  }
  void update(ByteView data) override {
    if (EVP_DigestUpdate(ctx_.get(), data.data(), data.size()) != 1) throw PrimitiveError("digest failed");
  }
  Bytes finish() override {
    // The buffer is sized for the largest digest, then cut to the length OpenSSL reports, for
    // example 32 bytes for SHA-256.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned size = 0;
    if (EVP_DigestFinal_ex(ctx_.get(), out.data(), &size) != 1) throw PrimitiveError("digest failed");
    out.resize(size);
    return out;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, FreeDigestContext> ctx_;
};

class OpenSslPrimitives final : public Primitives {
 public:
  Bytes digest(Digest digest, ByteView data) const override {
    // The same one-shot pattern as the stream: a maximum-size buffer trimmed to the length
    // reported.
    Bytes out(EVP_MAX_MD_SIZE);
    unsigned size = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &size, messageDigest(digest), nullptr) != 1)
      throw PrimitiveError("digest failed");
    out.resize(size);
    return out;
  }

  std::unique_ptr<DigestStream> startDigest(Digest digest) const override {
    return std::make_unique<OpenSslDigestStream>(messageDigest(digest));
  }

  Bytes hmac(Digest digest, ByteView key, ByteView data) const override {
    // The HMAC implementation is fetched on every call and freed on return.
    std::unique_ptr<EVP_MAC, FreeMac> mac(EVP_MAC_fetch(nullptr, "HMAC", nullptr));
    if (!mac) throw PrimitiveError("HMAC unavailable");
    std::unique_ptr<EVP_MAC_CTX, FreeMacContext> ctx(EVP_MAC_CTX_new(mac.get()));
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(digestName(digest)), 0),
        OSSL_PARAM_construct_end()};
    // OpenSSL treats a null key pointer as no key given. An empty key therefore points at a dummy
    // byte, with length 0.
    static const unsigned char kNoKey = 0;
    if (!ctx || EVP_MAC_init(ctx.get(), key.empty() ? &kNoKey : key.data(), key.size(), params) != 1 ||
        EVP_MAC_update(ctx.get(), data.data(), data.size()) != 1)
      throw PrimitiveError("HMAC failed");
    Bytes out(EVP_MAX_MD_SIZE);
    size_t size = 0;
    if (EVP_MAC_final(ctx.get(), out.data(), &size, out.size()) != 1) throw PrimitiveError("HMAC failed");
    out.resize(size);
    return out;
  }

  Bytes pbkdf2(Digest prf, ByteView password, ByteView salt, uint32_t iterations, size_t length) const override {
    Bytes out(length);
    // An empty password is passed as a real empty string, not as a possibly null data pointer.
    static const char kEmpty[] = "";
    const char* pass = password.empty() ? kEmpty : reinterpret_cast<const char*>(password.data());
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                          static_cast<int>(iterations), messageDigest(prf), static_cast<int>(length),
                          out.data()) != 1)
      throw PrimitiveError("PBKDF2 failed");
    return out;
  }

  Bytes decryptCbc(Cipher cipher, ByteView key, ByteView iv, ByteView data) const override {
    const EVP_CIPHER* type = nullptr;
    switch (cipher) {
      case Cipher::Aes128Cbc: type = EVP_aes_128_cbc(); break;
      case Cipher::Aes192Cbc: type = EVP_aes_192_cbc(); break;
      case Cipher::Aes256Cbc: type = EVP_aes_256_cbc(); break;
      case Cipher::DesEde3Cbc: type = EVP_des_ede3_cbc(); break;
    }
    // Sizes are checked before OpenSSL is involved. The key and IV must match cipherKeySize and
    // cipherBlockSize, and the data must be whole blocks.
    if (key.size() != cipherKeySize(cipher) || iv.size() != cipherBlockSize(cipher) ||
        data.size() % cipherBlockSize(cipher) != 0)
      throw PrimitiveError("cipher input of the wrong size");
    std::unique_ptr<EVP_CIPHER_CTX, FreeCipherContext> ctx(EVP_CIPHER_CTX_new());
    Bytes out(data.size() + cipherBlockSize(cipher));
    int written = 0, last = 0;
    // Padding is turned off, so the output is exactly as long as the input and any padding bytes
    // are left for the caller. The extra block in out is room for the final call.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), type, nullptr, key.data(), iv.data()) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
        EVP_DecryptUpdate(ctx.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &last) != 1)
      throw PrimitiveError("decryption failed");
    out.resize(static_cast<size_t>(written + last));
    return out;
  }

  // The signature digest tells OpenSSL which DigestInfo to expect, and the given hash is compared
  // against it.
  bool verifyRsaPkcs1(ByteView spki, Digest digest, ByteView hash, ByteView signature) const override {
    return verifyHash(spki, hash, signature, [&](EVP_PKEY_CTX* ctx) {
      return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0 &&
             EVP_PKEY_CTX_set_signature_md(ctx, messageDigest(digest)) > 0;
    });
  }

  // The hash digest, the MGF1 digest and the salt length are all set explicitly, so a signature is
  // checked only against these exact parameters.
  bool verifyRsaPss(ByteView spki, Digest digest, Digest mgf1Digest, uint32_t saltLength, ByteView hash,
                    ByteView signature) const override {
    return verifyHash(spki, hash, signature, [&](EVP_PKEY_CTX* ctx) {
      return EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PSS_PADDING) > 0 &&
             EVP_PKEY_CTX_set_signature_md(ctx, messageDigest(digest)) > 0 &&
             EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, messageDigest(mgf1Digest)) > 0 &&
             EVP_PKEY_CTX_set_rsa_pss_saltlen(ctx, static_cast<int>(saltLength)) > 0;
    });
  }

  // ECDSA and DSA need no padding or digest setting. The DER signature and the raw hash go
  // straight to EVP_PKEY_verify.
  bool verifyEcdsa(ByteView spki, ByteView hash, ByteView signature) const override {
    return verifyHash(spki, hash, signature, [](EVP_PKEY_CTX*) { return true; });
  }

  bool verifyDsa(ByteView spki, ByteView hash, ByteView signature) const override {
    return verifyHash(spki, hash, signature, [](EVP_PKEY_CTX*) { return true; });
  }
};

}  // namespace

// One OpenSslPrimitives object, created on the first call and shared by every caller.
const Primitives& defaultPrimitives() {
  static const OpenSslPrimitives primitives;
  return primitives;
}

}  // namespace crypto
