// Revocation and trust lists: what the records and the trust list model hold.
#include <gtest/gtest.h>

#include "crypto/classify.h"
#include "crypto/crl.h"
#include "crypto/ctl.h"
#include "crypto_test_fixtures.h"

namespace {

using crypto_test::fixture;
using crypto_test::fromHex;
using crypto_test::toHex;

// The fixture holds four entries, and they must come back in file order. Each serial is returned
// as its content bytes, so 00ff01 keeps its leading zero byte. Entry 3's single extension is
// checked further down for its critical flag and its dotted OID.
TEST(CrlRecords, SerialsExtensionsAndDatesOfEachEntry) {
  const crypto::Crl crl = crypto::parseCrl(fixture("crl_serial_order_same_day_midnight_extensions.der"));
  ASSERT_EQ(crl.entries.size(), 4u);
  const char* serials[] = {"0a", "0100", "00ff01", "1234"};
  const size_t extensionCounts[] = {1, 0, 2, 1};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(toHex(crl.serialNumber(crl.entries[i])), serials[i]);
    EXPECT_EQ(crl.entryExtensions(crl.entries[i]).size(), extensionCounts[i]);
  }
  const auto opaque = crl.entryExtensions(crl.entries[3]);
  EXPECT_TRUE(opaque[0].critical);
  EXPECT_EQ(asn::oidFromContent(opaque[0].oid), "1.3.6.1.4.1.99999.7");
  const asn::CivilTime midnight = crypto::unpackTime(crl.revocationDate(crl.entries[2]));
  // Packs year, month and day into one number so that a single comparison checks all three: 2020,
  // 1, 1 gives 2020*10000 + 1*100 + 1 = 20200101.
  EXPECT_EQ(midnight.year * 10000 + midnight.month * 100 + midnight.day, 20200101);
  // With hour, minute and second never negative, the sum is zero only when all three are zero,
  // which is exactly midnight.
  EXPECT_EQ(midnight.hour + midnight.minute + midnight.second, 0);
}

TEST(TrustList, HeaderUsagesSequenceNumberAndMembers) {
  // Both fixtures must yield the same model, so the two layouts of the signed message are held to
  // the same usages, sequence number, members and signer count.
  for (const char* name : {"ctl_cms_layout.stl", "ctl_pkcs7_layout.stl"}) {
    SCOPED_TRACE(name);
    const crypto::Ctl ctl = crypto::parseCtl(fixture(name));
    EXPECT_EQ(ctl.subjectUsages, (std::vector<std::string>{"1.3.6.1.5.5.7.3.3", "1.3.6.1.4.1.311.10.3.1"}));
    ASSERT_TRUE(ctl.sequenceNumber);
    EXPECT_EQ(*ctl.sequenceNumber, fromHex("0201"));  // the platform's blob 01 02
    EXPECT_FALSE(ctl.nextUpdate);
    ASSERT_EQ(ctl.entries.size(), 2u);
    EXPECT_EQ(ctl.entries[0].attributes.size(), 1u);
    EXPECT_TRUE(ctl.entries[1].attributes.empty());
    EXPECT_TRUE(ctl.signersReadable);
    EXPECT_EQ(ctl.message.signers.size(), 1u);
  }
}

TEST(TrustList, CatalogMembersAndExtensionCounts) {
  const crypto::Ctl catalog = crypto::parseCtl(fixture("catalog_members_name_values.cat"));
  ASSERT_EQ(catalog.entries.size(), 3u);
  EXPECT_EQ(catalog.entries[0].attributes.size(), 2u);
  EXPECT_EQ(toHex(catalog.entries[1].subjectIdentifier), "aabbccddeeff00112233445566778899aabbccdd");
  EXPECT_FALSE(catalog.message.octetStringLayout);
  EXPECT_TRUE(catalog.message.signers.empty());
  // Two lists whose extension counts differ by one; each count must be returned exactly.
  EXPECT_EQ(crypto::parseCtl(fixture("ctl_ten_extensions.stl")).extensions.size(), 10u);
  EXPECT_EQ(crypto::parseCtl(fixture("ctl_eleven_extensions.stl")).extensions.size(), 11u);
}

TEST(TrustList, UnreadableSignerInfoKeepsTheListAndItsCertificates) {
  const asn::Bytes bytes = fixture("ctl_unreadable_signer_info.stl");
  // The strict message parser rejects this file, yet parseCtl still returns the list. It marks
  // signersReadable false and holds no signers, and classify still recognises the file and finds
  // its one certificate.
  EXPECT_THROW(crypto::parseSignedMessage(bytes), asn::DerError);
  const crypto::Ctl ctl = crypto::parseCtl(bytes);
  EXPECT_FALSE(ctl.signersReadable);
  EXPECT_TRUE(ctl.message.signers.empty());
  EXPECT_EQ(ctl.entries.size(), 1u);
  EXPECT_EQ(ctl.extensions.size(), 1u);
  const auto classified = crypto::classify(bytes);
  ASSERT_TRUE(classified);
  EXPECT_EQ(classified->contentType, crypto::ContentType::Ctl);
  EXPECT_EQ(crypto::certificatesOf(*classified).size(), 1u);

  // A signer can be read even when its certificate is absent: the certificate set is empty while
  // one signer is still reported.
  const crypto::Ctl unsignedCertificate = crypto::parseCtl(fixture("ctl_signed_without_signer_certificate.stl"));
  EXPECT_TRUE(unsignedCertificate.message.certificates.empty());
  EXPECT_EQ(unsignedCertificate.message.signers.size(), 1u);
}

}  // namespace
