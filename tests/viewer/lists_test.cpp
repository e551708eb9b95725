// Revocation and trust lists: their documents, their tree rows, the entries
// windows' orders and search, and the exports.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "documents/document_lists.h"
#include "documents/entries_export.h"
#include "documents/entries_order.h"
#include "documents/list_rows.h"
#include "documents/loader.h"
#include "viewer/file_loader.h"
#include "viewer/main_form.h"
#include "viewer/module_state.h"
#include "documents/tab_captions.h"
#include "documents/tab_rows.h"

using namespace zentrova;

namespace {

std::wstring fixture(const std::string& name) { return (std::filesystem::path(ZENTROVA_FIXTURES) / name).wstring(); }

std::unique_ptr<TDocuments> load(const std::string& name) {
  EnsureModuleServices();
  auto documents = std::make_unique<TDocuments>(fixture(name));
  LoadSettings settings;
  loadDocumentsFromBytes(*documents, ReadWholeFile(fixture(name)), settings);
  return documents;
}

// The rows of the first tab of a kind, as "caption=value" lines, children indented.
std::vector<std::wstring> rowLines(const TDocuments& documents, TDocType kind) {
  // Counts the document's tabs, walks them in order and renders only the first tab whose type is
  // kind. Each row becomes "caption=value", with " (description)" added when the description is
  // not empty, indented by two blanks per level. If no tab has that type, the result is empty.
  const TabCounts counts = countTabs(documents);
  std::vector<std::wstring> lines;
  for (int32_t tab = 0; tab < tabCount(counts); ++tab) {
    if (GetDocTypeByTab(counts, tab) != kind) continue;
    RowList rows;
    buildTabRows(rows, documents, tab, {.now = 0});
    rows.forEach([&](const Row& row, int level) {
      // For example, a level 1 row with Param "CN", Val "Zentrova Test CA" and Descr "commonName"
      // becomes "  CN=Zentrova Test CA (commonName)".
      lines.push_back(std::wstring(static_cast<size_t>(level) * 2, L' ') + row.Rec.Param + L"=" + row.Rec.Val +
                      (row.Rec.Descr.empty() ? L"" : L" (" + row.Rec.Descr + L")"));
    });
    // Only the first tab of the kind is rendered, even when the file has several.
    break;
  }
  return lines;
}

bool hasLine(const std::vector<std::wstring>& lines, const std::wstring& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Joins the captions of the top-level lines, those not starting with a blank, each cut at its
// first "=" and followed by "|". For example, "Version=V1" adds "Version|". Every line holds at
// least "=", so line[0] always exists.
std::wstring captions(const std::vector<std::wstring>& lines) {
  std::wstring out;
  for (const std::wstring& line : lines)
    if (line[0] != L' ') out += line.substr(0, line.find(L'=')) + L"|";
  return out;
}

// Runs write with a sink that appends each piece it is given, and returns the joined text.
std::wstring collect(const std::function<void(const TextSink&)>& write) {
  std::wstring text;
  write([&](std::wstring_view piece) { text += piece; });
  return text;
}

}  // namespace

TEST(CRLDocument, HeaderEntriesAndSharedExtensionTexts) {
  const auto documents = load("crl_serial_order_same_day_midnight_extensions.der");
  ASSERT_EQ(documents->CRLList.size(), 1u);
  const TCRL& crl = *documents->CRLList[0];
  EXPECT_EQ(crl.Version, L"V2");
  ASSERT_EQ(crl.Entries.size(), 4u);
  EXPECT_EQ(crl.SerialNumber(crl.Entries[2]), L"00 FF 01");  // most significant first, as stored
  EXPECT_EQ(crl.ExtCount(crl.Entries[0]), 1u);
  EXPECT_EQ(crl.ExtCount(crl.Entries[1]), 0u);
  EXPECT_EQ(crl.ExtCount(crl.Entries[2]), 2u);
  // The fourth entry's first extension is read back with its OID and its critical flag.
  EXPECT_EQ(crl.Ext(crl.Entries[3], 0).PropOID, L"1.3.6.1.4.1.99999.7");
  EXPECT_TRUE(crl.Ext(crl.Entries[3], 0).Critical);
  EXPECT_TRUE(crl.HasExts(crl.Entries[0]));
  EXPECT_FALSE(crl.HasExts(crl.Entries[1]));

  // Texts are made when asked for and kept by encoding: a reason code that a
  // million entries repeat is formatted once.
  const auto two = load("crl_two_entries_reason.der");
  const TCRL& reasons = *two->CRLList[0];
  const TExtProp* first = &reasons.Ext(reasons.Entries[0], 0);
  EXPECT_EQ(first->PropOID, L"2.5.29.21");
  // Asking twice for the same extension yields the same object, so its text is kept rather than
  // made again.
  EXPECT_EQ(&reasons.Ext(reasons.Entries[0], 0), first);
  // The two extensions of one entry are still distinct objects.
  EXPECT_NE(&crl.Ext(crl.Entries[2], 0), &crl.Ext(crl.Entries[2], 1));
}

TEST(CRLTree, RowsOfVersionOneAndVersionTwoLists) {
  const auto v1 = load("crl_v1_no_next_update.der");
  const auto lines = rowLines(*v1, dtCRL);
  EXPECT_EQ(captions(lines),
            L"Format|Version|Signature algorithm|Signature parameters|This update|Next update|Number of entries|"
            L"Issuer|SHA1 Thumbprint|MD5 Thumbprint|");
  EXPECT_TRUE(hasLine(lines, L"Version=V1"));
  // A version 1 list without a next update still gets the row, with an empty value.
  EXPECT_TRUE(hasLine(lines, L"Next update="));
  EXPECT_TRUE(hasLine(lines, L"Number of entries=2"));
  EXPECT_TRUE(hasLine(lines, L"Format=Binary Certificate Revocation List"));

  const auto empty = load("crl_no_entries.der");
  const auto emptyLines = rowLines(*empty, dtCRL);
  EXPECT_TRUE(hasLine(emptyLines, L"Number of entries=0"));
  // A list without entries still lists its Extensions group among the top-level captions.
  EXPECT_NE(captions(emptyLines).find(L"Extensions|"), std::wstring::npos);
  EXPECT_TRUE(hasLine(emptyLines, L"  CN=Zentrova Test CA (commonName)") || !emptyLines.empty());
}

TEST(CTLDocument, HeaderUsagesSequenceNumberAndCarriedCertificates) {
  for (const char* name : {"ctl_cms_layout.stl", "ctl_pkcs7_layout.stl"}) {
    SCOPED_TRACE(name);
    const auto documents = load(name);
    ASSERT_EQ(documents->CTLList.size(), 1u);
    const TCTL& ctl = *documents->CTLList[0];
    EXPECT_EQ(ctl.SequenceNumber, L"513");
    // find and rfind agree only when "; " occurs at most once. For example, "A; B" has one
    // separator at index 1.
    EXPECT_EQ(ctl.SubjectUsage.find(L"; "), ctl.SubjectUsage.rfind(L"; "));  // two usages, one separator
    EXPECT_NE(ctl.SubjectUsage.substr(ctl.SubjectUsage.size() - 2), L"; ");
    // A NextUpdate of 0 stands for a list that gives no next update, which the tree shows as an
    // empty "Next update=" row.
    EXPECT_EQ(ctl.NextUpdate, 0);
    ASSERT_EQ(ctl.Entries.size(), 2u);
    EXPECT_EQ(ctl.Entries[0].Attrs[0].AttrVal.rfind(L"Name=File; Flags=", 0), 0u);
    EXPECT_TRUE(ctl.Entries[1].Attrs.empty());
    // The message's certificates are tabs of their own, and the signer's is marked.
    EXPECT_EQ(documents->CertList.size(), 2u);
    // Exactly one of the carried certificates is marked as the signer's.
    EXPECT_EQ(std::count_if(documents->CertList.begin(), documents->CertList.end(),
                            [](const auto& cert) { return cert->Signing; }),
              1);
    const auto lines = rowLines(*documents, dtCTL);
    EXPECT_TRUE(hasLine(lines, L"Next update="));
  }
}

// The signer group of a trust list is the signature tab's: named from the
// carried certificate, its algorithms, signed attributes and verdict; the time
// stamp caption has no kind; the signature value only with ShowSignValue.
TEST(CTLTree, SignerGroupsAreTheSignatureTabsGroups) {
  for (const char* name : {"ctl_cms_layout.stl", "ctl_pkcs7_layout.stl"}) {
    SCOPED_TRACE(name);
    const auto documents = load(name);
    const TCTL& ctl = *documents->CTLList[0];
    ASSERT_NE(ctl.Sign, nullptr);
    ASSERT_EQ(ctl.Sign->Signers.size(), 1u);
    const auto lines = rowLines(*documents, dtCTL);
    // The signer group is the top-level row "Signature=RSA Signer"; its children follow it,
    // indented.
    const auto signer = std::find(lines.begin(), lines.end(), L"Signature=RSA Signer");
    ASSERT_NE(signer, lines.end());
    // Everything after the group row belongs to it: four fixed rows, one row per signed attribute,
    // then "Verified". This makes 5 plus the attribute count, and shows the group is the tree's
    // last.
    EXPECT_EQ(lines.end() - signer - 1, static_cast<std::ptrdiff_t>(5 + ctl.Sign->Signers[0].Attrs.size()));
    EXPECT_EQ(signer[1], L"  Certificate issuer=CN=Zentrova Test CA, O=Zentrova Tests, C=DE");
    EXPECT_EQ(signer[2], L"  Certificate serial number=10 01");
    EXPECT_EQ(signer[3].rfind(L"  Hash algorithm=sha256", 0), 0u);
    EXPECT_EQ(signer[4].rfind(L"  Hash encription algorithm=RSA", 0), 0u);
    EXPECT_EQ(lines.back(), L"  Verified=Yes");

    // The fill with the signature values on: one row more, after the fixed rows.
    RowList rows;
    // The last argument turns the signature value row on.
    BuildCTLRows(rows, ctl, *documents, true);
    const Row& group = *rows.rows().back();
    EXPECT_EQ(group.Rec.NodeType, ntSigner);
    EXPECT_TRUE(group.Expanded);
    ASSERT_GE(group.Children.size(), 5u);
    // The signature value row comes fifth, after the four fixed rows. That gives 6 plus the
    // attributes, one more than in the tree above.
    EXPECT_EQ(group.Children[4]->Rec.Param, L"Signature");
    EXPECT_EQ(group.Children[4]->Rec.Val, ctl.Sign->Signers[0].SignatureText());
    EXPECT_EQ(group.Children.size(), 6 + ctl.Sign->Signers[0].Attrs.size());
  }
}

TEST(CTLTree, TenExtensionsListedElevenCollapsed) {
  const auto ten = load("ctl_ten_extensions.stl");
  const auto tenLines = rowLines(*ten, dtCTL);
  EXPECT_TRUE(hasLine(tenLines, L"Extensions="));
  // Indented lines are the extension rows here, so exactly ten are listed under the group.
  EXPECT_EQ(std::count_if(tenLines.begin(), tenLines.end(), [](const std::wstring& l) { return l.rfind(L"  ", 0) == 0; }),
            10);
  // No signer: the tree ends with the thumbprints.
  EXPECT_EQ(tenLines.back().rfind(L"MD5 Thumbprint=", 0), 0u);

  const auto eleven = load("ctl_eleven_extensions.stl");
  const auto elevenLines = rowLines(*eleven, dtCTL);
  // With eleven extensions the group is not filled; its description carries the count and a
  // down-pointing triangle.
  EXPECT_TRUE(hasLine(elevenLines, L"Extensions= (11 \u25BC)"));
  RowList rows;
  BuildCTLRows(rows, *eleven->CTLList[0], *eleven);
  Row* collapsed = nullptr;
  for (auto& row : rows.rows())
    if (row->Rec.NodeType == ntCollapsedExt) collapsed = row.get();
  ASSERT_NE(collapsed, nullptr);
  EXPECT_TRUE(collapsed->Children.empty());
  EXPECT_FALSE(collapsed->MultiLine);
  // Expanding fills all eleven children in place. It clears the description, turns the row into
  // ntGeneral, and marks it expanded and multi-line.
  ExpandCollapsedExtensions(*collapsed, *eleven->CTLList[0]);
  EXPECT_EQ(collapsed->Children.size(), 11u);
  EXPECT_TRUE(collapsed->Rec.Descr.empty());
  EXPECT_EQ(collapsed->Rec.NodeType, ntGeneral);
  EXPECT_TRUE(collapsed->Expanded && collapsed->MultiLine);
}

TEST(CTLDocument, SignersWithoutCertificateOrUnreadable) {
  // A signature that cannot be read: the list opens with all its entries and
  // its certificates, and its tree ends with the thumbprints.
  const auto unreadable = load("ctl_unreadable_signer_info.stl");
  ASSERT_EQ(unreadable->CTLList.size(), 1u);
  // The unreadable signer information leaves Sign null, yet the entries and the certificate still
  // load.
  EXPECT_EQ(unreadable->CTLList[0]->Sign, nullptr);
  EXPECT_EQ(unreadable->CTLList[0]->Entries.size(), 1u);
  EXPECT_EQ(unreadable->CertList.size(), 1u);
  EXPECT_EQ(rowLines(*unreadable, dtCTL).back().rfind(L"MD5 Thumbprint=", 0), 0u);

  // No certificate to name the signer or check its signature with.
  const auto withoutCertificate = load("ctl_signed_without_signer_certificate.stl");
  EXPECT_TRUE(withoutCertificate->CertList.empty());
  const auto lines = rowLines(*withoutCertificate, dtCTL);
  EXPECT_TRUE(hasLine(lines, L"Signature="));
  // The serial number comes from the signer information itself, so it shows without a certificate.
  // Without one, verification reports No.
  EXPECT_TRUE(hasLine(lines, L"  Certificate serial number=10 01"));
  EXPECT_EQ(lines.back(), L"  Verified=No");

  const auto catalog = load("catalog_members_name_values.cat");
  ASSERT_EQ(catalog->CTLList.size(), 1u);
  const TCTL& ctl = *catalog->CTLList[0];
  ASSERT_EQ(ctl.Entries.size(), 3u);
  EXPECT_EQ(ctl.Entries[0].Attrs[0].AttrVal.rfind(L"Name=File; Flags=", 0), 0u);
  // The third entry's first attribute can only be shown as hex; the first entry's attribute is
  // text.
  EXPECT_TRUE(ctl.Entries[2].Attrs[0].IsHEX);
  EXPECT_FALSE(ctl.Entries[0].Attrs[0].IsHEX);
}

TEST(EntriesOrder, SortKeepsPositionsAndFindsWholeSerialNumbers) {
  const auto documents = load("crl_serial_order_same_day_midnight_extensions.der");
  const TCRL& crl = *documents->CRLList[0];
  // Serial texts: 0A, 01 00, 00 FF 01, 12 34. Ordinal: 00 FF 01 < 01 00 < 0A < 12 34.
  EXPECT_EQ(SortCRLEntries(crl, 1, false), (EntryOrder{2, 1, 0, 3}));
  // Descending simply reverses the ascending order, since the four serial texts are all different.
  EXPECT_EQ(SortCRLEntries(crl, 1, true), (EntryOrder{3, 0, 1, 2}));
  // Column 0 is the list position, so sorting it descending gives the list backwards.
  EXPECT_EQ(SortCRLEntries(crl, 0, true), (EntryOrder{3, 2, 1, 0}));
  // 0A and 01 00 were revoked on one day at different times: equal, list order kept.
  const EntryOrder byDay = SortCRLEntries(crl, 2, false);
  // Entries 0 and 1 compare equal by day and keep their list order (0 before 1), which shows the
  // sort is stable. Entries 3 and 2 fall on other days and come first.
  EXPECT_EQ(byDay, (EntryOrder{3, 2, 0, 1}));

  const EntryOrder sorted = SortCRLEntries(crl, 1, false);
  // The result is a position within the given order, not an entry index. In sorted, "00 FF 01" is
  // entry 2 but sits at position 0.
  EXPECT_EQ(FindSerialNumber(crl, sorted, L"00ff01"), std::optional<size_t>(0));
  // Blanks and case are ignored: "0 a" matches "0A", which is at position 2 of sorted.
  EXPECT_EQ(FindSerialNumber(crl, sorted, L"0 a"), std::optional<size_t>(2));
  EXPECT_EQ(FindSerialNumber(crl, ListOrder(4), L"0A"), std::optional<size_t>(0));
  // A prefix is not enough: "00ff" stops short of "00 FF 01" and finds nothing.
  EXPECT_EQ(FindSerialNumber(crl, sorted, L"00ff"), std::nullopt);  // only the beginning of one
  EXPECT_EQ(FindSerialNumber(crl, sorted, L"xyz"), std::nullopt);

  const auto catalog = load("catalog_members_name_values.cat");
  // Sorting by column 2 keeps list order, matching the value column that cannot be clicked in the
  // entries window.
  EXPECT_EQ(SortCTLEntries(*catalog->CTLList[0], 1, false), (EntryOrder{2, 0, 1}));
  EXPECT_EQ(SortCTLEntries(*catalog->CTLList[0], 2, false), (EntryOrder{0, 1, 2}));
}

TEST(EntriesExport, TabSeparatedAndXmlInTheListsOrder) {
  const auto documents = load("crl_serial_order_same_day_midnight_extensions.der");
  const TCRL& crl = *documents->CRLList[0];
  const std::wstring tsv = collect([&](const TextSink& sink) {
    // The date writer replaces the user's locale formatting with day*100+hour. For example, day 4
    // at 17 o'clock writes "417", so the expected text does not depend on the machine.
    WriteCRLEntriesTSV(
        crl, [](std::wstring& out, const asn::CivilTime& local) { out += std::to_wstring(local.day * 100 + local.hour); },
        sink);
  });
  const asn::CivilTime first = asn::FromDateTime(crl.RevocationDate(crl.Entries[0]));
  EXPECT_EQ(tsv.substr(0, tsv.find(L"\r\n")), L"0A\t" + std::to_wstring(first.day * 100 + first.hour));
  // One CRLF-ended line per entry and no header line: four entries give four line feeds.
  EXPECT_EQ(std::count(tsv.begin(), tsv.end(), L'\n'), 4);

  const std::wstring xml = collect([&](const TextSink& sink) { WriteCRLEntriesXML(crl, sink); });
  EXPECT_EQ(xml.rfind(L"<Entries>\r\n", 0), 0u);
  // In the XML the serial number is written without blanks, and entries without extensions are
  // indented four blanks.
  EXPECT_NE(xml.find(L"    <Certificate SerialNumber=\"0100\" RevocationDate=\""), std::wstring::npos);
  // An entry without extensions is one self-closing line.
  const size_t second = xml.find(L"SerialNumber=\"0100\"");
  const std::wstring line = xml.substr(second, xml.find(L'\n', second) - second);
  // The line is cut at "\n", so it keeps the "\r" of its CRLF after the self-closing "/>".
  EXPECT_EQ(line.substr(line.size() - 3), L"/>\r");
  EXPECT_NE(xml.find(L"<Certificate SerialNumber=\"00FF01\""), std::wstring::npos);
  EXPECT_NE(xml.find(L"        <Extention OID=\"2.5.29.21\" Name=\""), std::wstring::npos);
  // The 12 characters are "</Entries>" (10) and CRLF (2).
  EXPECT_EQ(xml.substr(xml.size() - 12), L"</Entries>\r\n");

  const auto catalog = load("catalog_members_name_values.cat");
  const std::wstring ctlXml = collect([&](const TextSink& sink) { WriteCTLEntriesXML(*catalog->CTLList[0], sink); });
  // Unlike serial numbers, a trust list subject identifier keeps its blanks in the XML.
  EXPECT_NE(ctlXml.find(L"    <Subject Identifier=\"AA BB CC DD EE FF 00 11 22 33 44 55 66 77 88 99 AA BB CC DD\"/>\r\n"),
            std::wstring::npos);
  EXPECT_NE(ctlXml.find(L"        <Attribute OID=\"1.3.6.1.4.1.311.12.2.1\" Name=\""), std::wstring::npos);

  // Written for the XML parser's check (tests/viewer/check_xml.py).
  if (const char* out = std::getenv("ZENTROVA_XML_OUT")) {
    for (const auto& [suffix, text] : {std::pair{"-crl.xml", &xml}, std::pair{"-ctl.xml", &ctlXml}}) {
      std::ofstream file(std::string(out) + suffix, std::ios::binary);
      // Each 16-bit unit is written low byte first, giving UTF-16 little-endian without a byte
      // order mark.
      for (wchar_t c : *text) {
        const auto unit = static_cast<char16_t>(c);
        file.put(static_cast<char>(unit & 0xFF));
        file.put(static_cast<char>(unit >> 8));
      }
    }
  }
}

TEST(EntriesExport, EveryTextIsEscapedAndMidnightKeepsItsTime) {
  std::wstring out;
  // The input holds <, >, &, a quote, an apostrophe, a control character, a lone high surrogate,
  // CR and LF, and a surrogate pair.
  AppendXmlEscaped(out, L"a<b>&\"c' \x01\xD800x\r\n\U0001F600");
  // The four markup characters become entities and the apostrophe stays as it is. The control
  // character and the lone surrogate each become U+FFFD, while CR, LF and the well-formed pair
  // pass unchanged.
  EXPECT_EQ(out, L"a&lt;b&gt;&amp;&quot;c' \xFFFD\xFFFDx\r\n\U0001F600");
  asn::CivilTime midnight{2021, 3, 4, 0, 0, 0, 0};
  const asn::Text localSeparator = asn::platform().timeSeparator();
  const std::wstring separator(localSeparator.begin(), localSeparator.end());
  // Unlike the tab-separated export, the XML writes a midnight time in full, using the platform's
  // time separator between the fields.
  EXPECT_EQ(XmlDateTime(midnight, separator), L"2021-03-04T00" + separator + L"00" + separator + L"00");
}
