// The structure tab in a viewer window: a broken certificate opens with it
// alone, its complaint found by the host's search; files that are no object
// open no window; the setting adds it after the documents of a file that opens.

#include <gtest/gtest.h>

#include "support/viewer_window.h"

using namespace zentrova;
using testing_support::ListerWindowTest;

namespace {

std::filesystem::path fixture(const char* name) { return std::filesystem::path(ZENTROVA_FIXTURES) / name; }

class StructureInWindow : public ListerWindowTest {
 protected:
  std::vector<std::wstring> captions() const {
    std::vector<std::wstring> out;
    for (int32_t tab = 0; tab < tabCount(form->Counts()); ++tab) out.push_back(form->TabCaption(tab));
    return out;
  }
  TMainForm* form = nullptr;
};

}  // namespace

TEST_F(StructureInWindow, ABrokenCertificateShowsWhereItBroke) {
  form = open(fixture("structure_wrong_tag_in_tbs.cer"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(captions(), std::vector<std::wstring>{L"ASN.1 structure"});
  EXPECT_EQ(ListSearchTextImpl(window, L"Parse error", 0), 0);
  const TNodeRec* rec = form->CertVT.getData<TNodeRec>(form->CertVT.focusedNode());
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->NodeType, ntParseError);
  EXPECT_EQ(rec->Param, L"SET");
  EXPECT_EQ(rec->Val, L"Parse error at offset 16: unexpected tag (expected SEQUENCE, found SET)");
}

TEST_F(StructureInWindow, FilesThatAreNoObjectsOpenNoWindow) {
  for (const char* name : {"structure_not_an_object.bin", "structure_not_an_object.cer"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(open(fixture(name)), nullptr);
    EXPECT_EQ(window, nullptr);
  }
}

TEST_F(StructureInWindow, TheSettingAddsTheTabAfterTheDocuments) {
  form = open(fixture("structure_good_cert.der"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(captions().size(), 1u);
  ListCloseWindowImpl(window);
  folder.write("Zentrova.ini", "[Main]\r\nShowStructureTab=1\r\n");
  form = open(fixture("structure_good_cert.der"));
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(form->Settings.ShowStructureTab);
  const std::vector<std::wstring> shown = captions();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], L"ASN.1 structure");
}
