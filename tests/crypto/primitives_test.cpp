// Known answers for the primitives of this build (OpenSSL natively, CNG under
// Wine) and for our own RC2, so that both builds are held to the same values.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "crypto/pkcs12_kdf.h"
#include "crypto/primitives.h"
#include "crypto/rc2.h"
#include "crypto_test_fixtures.h"

namespace {

using crypto::Digest;
using crypto_test::fromHex;
using crypto_test::toHex;

asn::Bytes text(const std::string& s) { return asn::Bytes(s.begin(), s.end()); }

// Every test goes through this one accessor, so the same expectations apply to whichever backend
// defaultPrimitives returns in this build.
const crypto::Primitives& primitives() { return crypto::defaultPrimitives(); }

TEST(Primitives, Digests) {
  const struct {
    Digest digest;
    const char* hex;
  } cases[] = {
      {Digest::Md5, "900150983cd24fb0d6963f7d28e17f72"},
      {Digest::Sha1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {Digest::Sha256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {Digest::Sha384,
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {Digest::Sha512,
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
  };
  // Each algorithm hashes the three bytes "abc"; the next line checks that an empty input is
  // accepted and hashed as zero bytes.
  for (const auto& c : cases) EXPECT_EQ(toHex(primitives().digest(c.digest, text("abc"))), c.hex);
  EXPECT_EQ(toHex(primitives().digest(Digest::Sha1, {})), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Primitives, DigestsFedInPiecesEqualTheOneShotDigest) {
  // Pieces of uneven sizes, an empty one among them, over more than one
  // compression block: a stream that loses or repeats a piece differs.
  asn::Bytes data(5000);
  // A byte pattern of i*31+7, truncated to 8 bits, so that any byte that is lost, repeated or
  // misplaced changes the digest.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
  // Consecutive cuts give pieces of 1, 0, 62, 1, 1, 135, 800, 2000 and 2000 bytes. The last cut
  // equals the data size, so all 5000 bytes are fed.
  const size_t cuts[] = {0, 1, 1, 63, 64, 65, 200, 1000, 3000, 5000};
  for (Digest digest : {Digest::Md5, Digest::Sha1, Digest::Sha256, Digest::Sha384, Digest::Sha512}) {
    // The enum is cast to int only so that the trace can print it.
    SCOPED_TRACE(static_cast<int>(digest));
    const std::unique_ptr<crypto::DigestStream> stream = primitives().startDigest(digest);
    for (size_t i = 1; i < std::size(cuts); ++i)
      stream->update(asn::ByteView(data).subspan(cuts[i - 1], cuts[i] - cuts[i - 1]));
    EXPECT_EQ(toHex(stream->finish()), toHex(primitives().digest(digest, data)));
  }
  const std::unique_ptr<crypto::DigestStream> abc = primitives().startDigest(Digest::Sha1);
  abc->update(text("a"));
  abc->update(text("bc"));
  // Two updates must equal the one-shot "abc" value above.
  EXPECT_EQ(toHex(abc->finish()), "a9993e364706816aba3e25717850c26c9cd0d89d");
  // Finishing a stream that never received an update must give the digest of empty input.
  EXPECT_EQ(toHex(primitives().startDigest(Digest::Sha256)->finish()),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Primitives, HmacAndPbkdf2) {
  EXPECT_EQ(toHex(primitives().hmac(Digest::Sha256, text("Jefe"), text("what do ya want for nothing?"))),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  // Two iterations with 20 bytes requested; the last argument alone sets the output length.
  EXPECT_EQ(toHex(primitives().pbkdf2(Digest::Sha1, text("password"), text("salt"), 2, 20)),
            "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
  // An empty password is legal and must not be confused with a missing one.
  EXPECT_EQ(primitives().pbkdf2(Digest::Sha256, {}, text("salt"), 1, 32).size(), 32u);
}

// The output length equals the input length in both cases (16 and 24 bytes): the plaintext is
// returned as decrypted, with no padding removed.
TEST(Primitives, CbcDecryptionKeepsPadding) {
  EXPECT_EQ(toHex(primitives().decryptCbc(crypto::Cipher::Aes128Cbc, fromHex("2b7e151628aed2a6abf7158809cf4f3c"),
                                          fromHex("000102030405060708090a0b0c0d0e0f"),
                                          fromHex("7649abac8119b246cee98e9b12e9197d"))),
            "6bc1bee22e409f96e93d7e117393172a");
  EXPECT_EQ(toHex(primitives().decryptCbc(crypto::Cipher::DesEde3Cbc,
                                          fromHex("0123456789abcdef23456789abcdef01456789abcdef0123"),
                                          fromHex("0001020304050607"),
                                          fromHex("29b01b011b9ebb6f10308a42938279068782e8bec97fe03f"))),
            toHex(text("The quick brown fox jump")));
  // A one-byte key, IV and ciphertext must be rejected with PrimitiveError rather than decrypted.
  EXPECT_THROW(primitives().decryptCbc(crypto::Cipher::Aes128Cbc, fromHex("00"), fromHex("00"), fromHex("00")),
               crypto::PrimitiveError);
}

// bits is the effective key length and can differ from the key's length, as in the 63-bit case
// with an 8-byte key.
TEST(Rc2, Rfc2268Vectors) {
  const struct {
    const char* key;
    unsigned bits;
    const char* plain;
    const char* cipher;
  } cases[] = {
      {"0000000000000000", 63, "0000000000000000", "ebb773f993278eff"},
      {"ffffffffffffffff", 64, "ffffffffffffffff", "278b27e42e2f0d49"},
      {"3000000000000000", 64, "1000000000000001", "30649edf9be7d2c2"},
      {"88", 64, "0000000000000000", "61a8a244adacccf0"},
      {"88bca90e90875a7f0f79c384627bafb2", 128, "0000000000000000", "2269552ab0f85ca6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // One block with an all-zero IV: CBC decryption then XORs with zeros, so the result equals
    // plain block decryption and the single-block values apply directly.
    EXPECT_EQ(toHex(crypto::rc2DecryptCbc(fromHex(c.key), c.bits, asn::Bytes(8, 0), fromHex(c.cipher))), c.plain);
  }
}

TEST(Pkcs12Kdf, MatchesTheReferenceForEveryBlockSize) {
  // Values from the RFC 7292 algorithm as OpenSSL implements it (PKCS12_key_gen_uni).
  const asn::Bytes password = {0, 's', 0, 'm', 0, 'e', 0, 'g', 0, 0};
  const asn::Bytes salt = fromHex("0a58cf64530d823f");
  // Same password, salt and iteration count for the Key and Iv purposes; only the purpose and the
  // length (24, then 8) differ, and the outputs must differ accordingly.
  EXPECT_EQ(toHex(crypto::pkcs12DeriveKey(primitives(), Digest::Sha1, password, salt, 1, crypto::Pkcs12Purpose::Key, 24)),
            "8aaae6297b6cb04642ab5b077851284eb7128f1a2a7fbca3");
  EXPECT_EQ(toHex(crypto::pkcs12DeriveKey(primitives(), Digest::Sha1, password, salt, 1, crypto::Pkcs12Purpose::Iv, 8)),
            "79993dfe048d3b76");
  // 128-byte blocks and several iterations (an independent implementation's value).
  EXPECT_EQ(toHex(crypto::pkcs12DeriveKey(primitives(), Digest::Sha512, password, salt, 3, crypto::Pkcs12Purpose::Mac, 64)),
            "f1208c3d89ea381d3641f9cc8203229e4a116261296c330449d00cb77cfb8492"
            "fda3d578a04d2242d43d807b6e17bd527d3360fc7516deb180528161a2a46f43");
}

}  // namespace
