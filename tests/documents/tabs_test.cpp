/*
 * Checks how a TabCounts record maps a tab index to a document kind and to a position within that
 * kind's list, in both directions. It also checks the caption, date and colour helpers. The cases
 * imply the order of the TabCounts fields: a signature flag, then counts of CTLs, certificates,
 * CRLs, requests, private keys and public keys, and an optional structure count. Tabs follow the
 * same order: the signature tab first when present, and the structure tab after everything else.
 */
#include "documents/tabs.h"

#include <gtest/gtest.h>

namespace zentrova {
namespace {

// Each case fixes a tab index and expects both the kind and the position that the matching
// Get*IdxByTab function returns.
TEST(Tabs, IndexArithmeticBothWays) {
  struct Case {
    const char* what;
    TabCounts counts;
    int32_t tab;
    TDocType type;
    // -1 marks a kind that has no list; this file expects -1 for the structure tab.
    int32_t position;  // in the list of that kind
  } cases[] = {
      // A signed message with two certificates and one CRL.
      {"signature tab", {true, 0, 2, 1, 0, 0, 0}, 0, dtSign, 0},
      {"first certificate", {true, 0, 2, 1, 0, 0, 0}, 1, dtCert, 0},
      {"second certificate", {true, 0, 2, 1, 0, 0, 0}, 2, dtCert, 1},
      {"the CRL", {true, 0, 2, 1, 0, 0, 0}, 3, dtCRL, 0},
      // The same certificates without a message.
      {"no message", {false, 0, 2, 1, 0, 0, 0}, 1, dtCert, 1},
      // A lone public key.
      {"public key alone", {false, 0, 0, 0, 0, 0, 1}, 0, dtPubKey, 0},
      // One of everything, in the fixed order.
      {"CTL", {true, 1, 1, 1, 1, 1, 1}, 1, dtCTL, 0},
      {"cert after CTL", {true, 1, 1, 1, 1, 1, 1}, 2, dtCert, 0},
      {"CRL", {true, 1, 1, 1, 1, 1, 1}, 3, dtCRL, 0},
      {"request", {true, 1, 1, 1, 1, 1, 1}, 4, dtCSR, 0},
      {"private key", {true, 1, 1, 1, 1, 1, 1}, 5, dtPK, 0},
      {"public key", {true, 1, 1, 1, 1, 1, 1}, 6, dtPubKey, 0},
      {"two requests, second", {false, 0, 1, 0, 2, 0, 0}, 2, dtCSR, 1},
      {"two private keys, second", {false, 1, 0, 0, 0, 2, 3}, 2, dtPK, 1},
      {"third public key", {false, 1, 0, 0, 0, 2, 3}, 5, dtPubKey, 2},
      // The structure comes after everything, or alone.
      {"structure last", {true, 1, 1, 1, 1, 1, 1, 1}, 7, dtStructure, -1},
      {"public key before the structure", {false, 0, 0, 0, 0, 0, 1, 1}, 0, dtPubKey, 0},
      {"structure alone", {false, 0, 0, 0, 0, 0, 0, 1}, 0, dtStructure, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GetDocTypeByTab(c.counts, c.tab), c.type);
    // Starts at -1 so that the structure kind, handled by the default branch, keeps the -1 its
    // cases expect.
    int32_t position = -1;
    switch (c.type) {
      // A signature tab has position 0 without asking the counts.
      case dtSign: position = 0; break;
      case dtCTL: position = GetCTLIdxByTab(c.counts, c.tab); break;
      case dtCert:
        position = GetCertIdxByTab(c.counts, c.tab);
        // Only certificates are checked in both directions: tab to index, then index back to the
        // same tab.
        EXPECT_EQ(GetTabByCertIdx(c.counts, position), c.tab);
        break;
      case dtCRL: position = GetCRLIdxByTab(c.counts, c.tab); break;
      case dtCSR: position = GetCSRIdxByTab(c.counts, c.tab); break;
      case dtPK: position = GetPKIdxByTab(c.counts, c.tab); break;
      case dtPubKey: position = GetPubKeyIdxByTab(c.counts, c.tab); break;
      default: break;
    }
    EXPECT_EQ(position, c.position);
  }
  // The signature tab shifts every later tab by one, so the second certificate is tab 2 with it
  // and tab 1 without it.
  EXPECT_EQ(GetTabByCertIdx({true, 0, 2, 1, 0, 0, 0}, 1), 2);
  EXPECT_EQ(GetTabByCertIdx({false, 0, 2, 1, 0, 0, 0}, 1), 1);
  EXPECT_EQ(tabCount({true, 1, 1, 1, 1, 1, 1}), 7);
  // A structure count of one adds an eighth tab.
  EXPECT_EQ(tabCount({true, 1, 1, 1, 1, 1, 1, 1}), 8);
  // Every index past the private keys counts as a public key.
  EXPECT_EQ(GetDocTypeByTab({false, 0, 1, 0, 0, 0, 0}, 5), dtPubKey);
}

// Certificate captions use the serial when both names are empty, and the subject alone when the
// certificate is self-signed. One available name is shown by itself, and two names become "issuer
// -> subject".
TEST(Tabs, Captions) {
  struct Case {
    std::wstring issuer, subject, serial;
    bool selfSigned;
    std::wstring expected;
  } certs[] = {
      {L"", L"", L"01 02", false, L"01 02"},
      {L"", L"", L"01 02", true, L"01 02"},
      {L"Root CA", L"Root CA", L"01", true, L"Root CA"},
      {L"", L"Leaf", L"01", false, L"Leaf"},
      {L"CA", L"", L"01", false, L"CA"},
      {L"CA", L"Leaf", L"01", false, L"CA -> Leaf"},
  };
  for (const auto& c : certs)
    EXPECT_EQ(certTabCaption(c.issuer, c.subject, c.serial, c.selfSigned), c.expected);

  // Dates are day counts from 30.12.1899, as in the OLE automation date format. The fraction .75
  // is 18:00, which the caption drops.
  const double march5th2024 = 45356.75;  // 05.03.2024 18:00
  EXPECT_EQ(crlTabCaption(L"Test CA", march5th2024), L"Test CA 05.03.2024");
  EXPECT_EQ(crlTabCaption(L"", march5th2024), L"05.03.2024");
  EXPECT_EQ(formatDayMonthYear(0), L"30.12.1899");
  // Day 60 is 28.02.1900 and day 61 is 01.03.1900, so no 29 February 1900 is counted.
  EXPECT_EQ(formatDayMonthYear(60), L"28.02.1900");
  EXPECT_EQ(formatDayMonthYear(61), L"01.03.1900");
  // The largest value tested, the last day of year 9999, still formats.
  EXPECT_EQ(formatDayMonthYear(2958465.5), L"31.12.9999");
  EXPECT_EQ(captionForKind(dtSign), L"Signatures");
  EXPECT_EQ(captionForKind(dtCTL), L"CTL");
  EXPECT_EQ(captionForKind(dtPK), L"Private Key");
  EXPECT_EQ(captionForKind(dtPubKey), L"Public Key");
  EXPECT_EQ(captionForKind(dtStructure), L"ASN.1 structure");
}

TEST(Tabs, ColoursAndArrowPieces) {
  // Colours are 0xRRGGBB integers. For certificates, the two flags choose between red, navy and
  // green.
  EXPECT_EQ(tabFontColor(dtCert, true, true), 0xFF0000);
  EXPECT_EQ(tabFontColor(dtCert, false, true), 0x000080);
  EXPECT_EQ(tabFontColor(dtCert, false, false), 0x008000);
  EXPECT_EQ(tabFontColor(dtSign, false, false), 0xFF0000);
  EXPECT_EQ(tabFontColor(dtCRL, false, false), 0x9932CC);
  EXPECT_EQ(tabFontColor(dtCTL, false, false), 0x46285A);
  EXPECT_EQ(tabFontColor(dtCSR, false, false), 0xFF0080);
  EXPECT_EQ(tabFontColor(dtPK, false, false), 0x808000);
  EXPECT_EQ(tabFontColor(dtPubKey, false, false), 0x008080);
  EXPECT_EQ(tabFontColor(dtStructure, false, false), 0x505050);

  using Pieces = std::vector<std::wstring>;
  // Splits at every "->" and keeps the spaces beside it. A lone arrow gives two empty pieces, and
  // text without an arrow gives one piece.
  EXPECT_EQ(splitAtArrows(L"CA -> Leaf"), (Pieces{L"CA ", L" Leaf"}));
  EXPECT_EQ(splitAtArrows(L"Root"), (Pieces{L"Root"}));
  EXPECT_EQ(splitAtArrows(L"->"), (Pieces{L"", L""}));
  EXPECT_EQ(splitAtArrows(L"a->b->c"), (Pieces{L"a", L"b", L"c"}));
}

}  // namespace
}  // namespace zentrova
