// The structure tab: a file that claims to be an object and opens as none
// shows every element up to where it broke, and the element at which the
// parser stopped carries the parser's complaint; files that open show the tab
// only when the settings ask for it; files that are no object stay closed.

#include <gtest/gtest.h>

#include "documents/document_lists.h"
#include "documents/documents_support.h"
#include "documents/structure_rows.h"
#include "documents/tab_captions.h"
#include "documents/tab_rows.h"

using namespace zentrova;

namespace {

using documents_testing::fixturePath;
using documents_testing::loadBytes;
using documents_testing::readFixture;

// Reads the named fixture and loads it with only the structure-tab setting changed. An empty
// fileName makes the fixture's own path the name. A case can therefore pass another name, such as
// one ending in .exe, to test how the name alone changes the outcome for the same bytes.
std::unique_ptr<TDocuments> load(const std::string& name, bool showStructureTab = false,
                                 const std::wstring& fileName = {}) {
  LoadSettings settings;
  settings.ShowStructureTab = showStructureTab;
  return loadBytes(readFixture(name), fileName.empty() ? fixturePath(name) : fileName, settings);
}

// Lists the kind of every tab in order, from tab 0 to tabCount minus one, as GetDocTypeByTab maps
// them from the counts. Comparing the whole vector checks both which tabs exist and where each one
// sits.
std::vector<TDocType> kinds(const TDocuments& documents) {
  std::vector<TDocType> out;
  const TabCounts counts = countTabs(documents);
  for (int32_t tab = 0; tab < tabCount(counts); ++tab) out.push_back(GetDocTypeByTab(counts, tab));
  return out;
}

// Builds the rows of the highest-numbered tab, passing a fixed now of 0. Every test here expects
// the structure tab to be that last tab.
RowList lastTabRows(const TDocuments& documents) {
  RowList rows;
  buildTabRows(rows, documents, tabCount(countTabs(documents)) - 1, {.now = 0});
  return rows;
}

// Collects pointers to every row that forEach visits whose node type equals kind. The pointers
// point into rows, so they are valid only while that RowList lives.
std::vector<const Row*> rowsOfKind(const RowList& rows, TNodeType kind) {
  std::vector<const Row*> found;
  rows.forEach([&](const Row& row, int) {
    if (row.Rec.NodeType == kind) found.push_back(&row);
  });
  return found;
}

// Returns the first row forEach reaches whose tag and place text both match, or nullptr. The
// !found check keeps the earlier row when several rows match.
const Row* rowAt(const RowList& rows, const std::wstring& param, const std::wstring& descr) {
  const Row* found = nullptr;
  rows.forEach([&](const Row& row, int) {
    if (!found && row.Rec.Param == param && row.Rec.Descr == descr) found = &row;
  });
  return found;
}

// Cuts at the first CRLF. With none, find returns npos and substr keeps the whole text.
std::wstring firstLine(const std::wstring& text) { return text.substr(0, text.find(L"\r\n")); }
// Skips the two characters of the last CRLF. For "a\r\nb\r\nc" this gives "c", and text without a
// CRLF comes back whole.
std::wstring lastLine(const std::wstring& text) {
  const size_t at = text.rfind(L"\r\n");
  return at == std::wstring::npos ? text : text.substr(at + 2);
}

}  // namespace

// Each case is a damaged file that opens as no document, so the structure tab is its only tab even
// though load leaves ShowStructureTab false. The PEM, hex text and Base64 cases repeat breaks from
// the DER cases and expect the same offsets.
TEST(StructureTab, BrokenFilesShowWhereTheParserStopped) {
  struct Case {
    const char* file;
    // The marked row: its tag, its place, what its value says first, and the words.
    const wchar_t* param;
    const wchar_t* descr;
    const wchar_t* value;
    const wchar_t* words;
    // One more row the user sees, and the first line of its value.
    const wchar_t* otherParam;
    const wchar_t* otherDescr;
    const wchar_t* otherValue;
  };
  // The place text of an outer SEQUENCE starting at offset 0, with a 4-byte header and 275 bytes
  // of content.
  const wchar_t* const kCertificate = L"at 0, header 4, length 275";
  // The complaint shared by every case whose outer length runs past the end of the data.
  const wchar_t* const kShortData = L"Parse error at offset 0: short data (length beyond the data)";
  const Case cases[] = {
      {"structure_cut_in_subject.cer", L"SEQUENCE", kCertificate, L"Cut short: 170 bytes missing", kShortData,
       L"Unreadable bytes", L"at 108, 1 byte, header cut short", L"0C"},
      {"structure_cut_in_key_identifier.cer", L"SEQUENCE", kCertificate, L"Cut short: 64 bytes missing", kShortData,
       L"OCTET STRING", L"at 205, header 2, length 22", L"Cut short: 14 bytes missing"},
      {"structure_cut_in_signature.cer", L"SEQUENCE", kCertificate, L"Cut short: 10 bytes missing", kShortData,
       L"BIT STRING", L"at 244, header 2, length 33", L"Cut short: 10 bytes missing"},
      {"structure_wrong_tag_in_tbs.cer", L"SET", L"at 16, header 2, length 13",
       L"Parse error at offset 16: unexpected tag (expected SEQUENCE, found SET)",
       L"Parse error at offset 16: unexpected tag (expected SEQUENCE, found SET)", L"OBJECT IDENTIFIER",
       L"at 18, header 2, length 9", L"sha256RSA [1.2.840.113549.1.1.11]"},
      {"structure_bad_length_in_issuer.cer", L"Unreadable bytes", L"at 31, 203 bytes, length not readable",
       L"30 85 00 00 00 00 20 31 1E", L"Parse error at offset 31: bad length (length field too long)", L"BIT STRING",
       L"at 249, header 2, length 33", L"00 00 00 00"},
      {"structure_trailing_garbage_in_validity.cer", L"Unreadable bytes", L"at 97, 3 bytes, header cut short",
       L"FF FF FF", L"Parse error at offset 97: extra data (data after the last element)", L"UTCTime",
       L"at 82, header 2, length 13", L"01.01.2050 00:59:59"},
      {"structure_bad_oid_encoding.cer", L"OBJECT IDENTIFIER", L"at 18, header 2, length 4", L"2A 86 48 86",
       L"Parse error at offset 23: bad value (OBJECT IDENTIFIER cut short)", L"NULL", L"at 24, header 2, length 0",
       L""},
      {"structure_bad_time.cer", L"UTCTime", L"at 67, header 2, length 13", L"001301000000Z",
       L"Parse error at offset 67: bad value (time out of range)", L"UTCTime", L"at 82, header 2, length 13",
       L"01.01.2050 00:59:59"},
      {"structure_crl_cut_in_entries.crl", L"SEQUENCE", L"at 0, header 4, length 476",
       L"Cut short: 215 bytes missing", kShortData, L"Unreadable bytes", L"at 264, 1 byte, header cut short",
       L"02"},
      // The same breaks in text: the offsets are those of the decoded bytes.
      {"structure_wrong_tag_in_tbs.pem", L"SET", L"at 16, header 2, length 13",
       L"Parse error at offset 16: unexpected tag (expected SEQUENCE, found SET)",
       L"Parse error at offset 16: unexpected tag (expected SEQUENCE, found SET)", L"PEM block 1: CERTIFICATE", L"",
       L""},
      {"structure_cut_in_subject_hex.txt", L"SEQUENCE", kCertificate, L"Cut short: 170 bytes missing", kShortData,
       L"Unreadable bytes", L"at 108, 1 byte, header cut short", L"0C"},
      {"structure_cut_in_subject.b64", L"SEQUENCE", kCertificate, L"Cut short: 170 bytes missing", kShortData,
       L"Unreadable bytes", L"at 108, 1 byte, header cut short", L"0C"},
  };
  // SCOPED_TRACE names the fixture in any failure, because the loop runs all cases in one test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::unique_ptr<TDocuments> documents;
    // The load must not throw for these, unlike the files in the closed-files test.
    ASSERT_NO_THROW(documents = load(c.file));
    ASSERT_EQ(kinds(*documents), std::vector<TDocType>{dtStructure});
    EXPECT_EQ(documentTabCaption(*documents, 0), L"ASN.1 structure");
    const RowList rows = lastTabRows(*documents);
    const std::vector<const Row*> marked = rowsOfKind(rows, ntParseError);
    // Exactly one row may carry ntParseError: the element where the parser stopped.
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0]->Rec.Param, c.param);
    EXPECT_EQ(marked[0]->Rec.Descr, c.descr);
    // Compares only a prefix of the first line, as long as c.value. For example, "2A 86 48 86"
    // matches a longer hex line. An empty expected value, as in the NULL and PEM-block rows,
    // always passes, because substr(0, 0) is empty.
    EXPECT_EQ(firstLine(marked[0]->Rec.Val).substr(0, std::wcslen(c.value)), c.value);
    // The parser's complaint is expected on the last line of the marked row's value.
    EXPECT_EQ(lastLine(marked[0]->Rec.Val), c.words);
    EXPECT_EQ(marked[0]->Rec.Color, row_color::kStructureError);
    // The second row is found by tag and place text together. Two elements can share a tag, as the
    // two UTCTime rows do.
    const Row* other = rowAt(rows, c.otherParam, c.otherDescr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(firstLine(other->Rec.Val).substr(0, std::wcslen(c.otherValue)), c.otherValue);
  }
}

// Without the setting, a good certificate gives only its certificate tab. With it, the structure
// tab follows as tab 1.
TEST(StructureTab, FilesThatOpenShowItAfterTheirDocumentsWhenAsked) {
  EXPECT_EQ(kinds(*load("structure_good_cert.der")), std::vector<TDocType>{dtCert});
  const auto documents = load("structure_good_cert.der", true);
  ASSERT_EQ(kinds(*documents), (std::vector<TDocType>{dtCert, dtStructure}));
  EXPECT_EQ(documentTabCaption(*documents, 1), L"ASN.1 structure");
  const RowList rows = lastTabRows(*documents);
  // A file that parses fully has no row marked as a parse error.
  EXPECT_TRUE(rowsOfKind(rows, ntParseError).empty());
  // The basic constraints' OCTET STRING opens onto the SEQUENCE it holds.
  const Row* constraints = rowAt(rows, L"OCTET STRING", L"at 191, header 2, length 5");
  ASSERT_NE(constraints, nullptr);
  // The OCTET STRING has exactly one child, the SEQUENCE decoded from its content. The first
  // element of that SEQUENCE reads True.
  ASSERT_EQ(constraints->Children.size(), 1u);
  EXPECT_EQ(constraints->Children[0]->Rec.Param, L"SEQUENCE");
  EXPECT_EQ(constraints->Children[0]->Children.at(0)->Rec.Val, L"True");

  // Every block of a PEM text is a part of its own; a revocation list keeps
  // its entries while the structure keeps the bytes.
  const auto bundle = load("pem_bundle_cert_crl_pubkey.pem", true);
  ASSERT_EQ(kinds(*bundle), (std::vector<TDocType>{dtCert, dtCRL, dtPubKey, dtStructure}));
  std::vector<std::wstring> parts;
  const RowList bundleRows = lastTabRows(*bundle);
  // rows() holds only top-level rows, so parts gets one tag per PEM block, in file order.
  for (const auto& row : bundleRows.rows()) parts.push_back(row->Rec.Param);
  EXPECT_EQ(parts, (std::vector<std::wstring>{L"PEM block 1: CERTIFICATE", L"PEM block 2: X509 CRL",
                                              L"PEM block 3: PUBLIC KEY"}));
  const auto crl = load("crl_two_entries_reason.der", true);
  ASSERT_EQ(kinds(*crl), (std::vector<TDocType>{dtCRL, dtStructure}));
  // The CRL document still has both its entries when the structure tab is also built.
  EXPECT_EQ(crl->CRLList[0]->Entries.size(), 2u);
  // The first structure part holds the file's bytes unchanged.
  EXPECT_EQ(crl->Structure->Parts.at(0).DER, readFixture("crl_two_entries_reason.der"));
}

// With the structure setting on, every case must throw SilentAbort. The last two reuse a damaged
// file that opens as a structure in the first test. Here the .exe and .dll names passed as
// fileName make the load abort instead. A nullptr name becomes the empty string, so load falls
// back to the fixture path.
TEST(StructureTab, FilesThatAreNoObjectsAndExecutablesStayClosed) {
  const std::pair<const char*, const wchar_t*> cases[] = {
      {"structure_not_an_object.cer", nullptr},  // an image named as a certificate
      {"structure_not_an_object.bin", nullptr},  // starts as a SEQUENCE, claims nothing
      {"content.txt", nullptr},                  // text, no PEM block, no Base64 of DER
      {"store_only_crls.sst", nullptr},          // a store opens as nothing, and is no DER
      {"structure_wrong_tag_in_tbs.cer", L"broken.exe"},
      {"structure_wrong_tag_in_tbs.pem", L"broken.dll"},
  };
  for (const auto& [file, name] : cases) {
    SCOPED_TRACE(file);
    EXPECT_THROW(load(file, true, name ? name : L""), SilentAbort);
  }
}

// Builds a SEQUENCE of 100000 seven-byte elements directly, with no file. Each element is a
// SEQUENCE of length 5 holding a one-byte INTEGER and a NULL.
TEST(StructureTab, ALongListShowsItsFirstElementsAndCountsTheRest) {
  asn::Bytes entries;
  for (int serial = 0; serial < 100000; ++serial) {
    // The cast keeps only the low 8 bits, so serial 300 is stored as 0x2C. The serials repeat
    // every 256 entries.
    const asn::Bytes entry = {0x30, 0x05, 0x02, 0x01, static_cast<uint8_t>(serial), 0x05, 0x00};
    entries.insert(entries.end(), entry.begin(), entry.end());
  }
  TStructure structure;
  TStructurePart& part = structure.Parts.emplace_back();
  // The content is 700000 bytes, so AppendHeader must write a long-form length.
  asn::AppendHeader(part.DER, asn::kTagSequence, entries.size());
  part.DER.insert(part.DER.end(), entries.begin(), entries.end());
  RowList rows;
  BuildStructureRows(rows, structure);
  size_t count = 0;
  rows.forEach([&](const Row&, int) { ++count; });
  // The number of rows forEach visits is capped, far below what 100000 elements would give.
  EXPECT_LE(count, 2002u);
  const Row& list = *rows.rows().at(0);
  EXPECT_EQ(list.Children.back()->Rec.Param, L"More elements");
  // The count in the text implies that 100000 − 99333 = 667 elements are listed before the closing
  // row.
  EXPECT_EQ(list.Children.back()->Rec.Val, L"99333 more elements not listed");
}
