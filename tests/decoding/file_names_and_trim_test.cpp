/*
 * Tests two string helpers: splitting a Windows-style path into its folder, its file name and the
 * index of its extension dot, and trimming blanks and control characters from both ends of wide,
 * UTF-16 and byte strings.
 */
#include <gtest/gtest.h>

#include "decoding/file_names.h"
#include "decoding/trim.h"

namespace {

TEST(FileNames, FolderNameAndExtensionAsWindowsSeparatesThem) {
  struct Case {
    const wchar_t* path;
    const wchar_t* folder;
    const wchar_t* name;
    size_t dot;
  };
  // Both slash kinds separate folders, and the dot's index counts from the start of the whole
  // path: in "C:\\dir\\file.p7s" the text "C:\\dir\\file" is 11 characters long, so the dot is at
  // 11.
  const Case cases[] = {
      {L"C:\\dir\\file.p7s", L"C:\\dir\\", L"file.p7s", 11},
      {L"C:\\file.cer", L"C:\\", L"file.cer", 7},  // the root, not the drive's current folder
      {L"dir/sub\\a.b.c", L"dir/sub\\", L"a.b.c", 11},
      {L"bare.crl", L"", L"bare.crl", 4},
      {L"C:\\dir.d\\noext", L"C:\\dir.d\\", L"noext", std::wstring::npos},  // a folder's dot is no extension
      {L"\\\\server\\share\\x", L"\\\\server\\share\\", L"x", std::wstring::npos},
      {L"", L"", L"", std::wstring::npos},
  };
  for (const Case& c : cases) {
    // One loop checks every case, so the trace names the path of a failing one.
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.path)));
    EXPECT_EQ(asn::folderOf(c.path), c.folder);
    EXPECT_EQ(asn::nameWithoutFolder(c.path), c.name);
    EXPECT_EQ(asn::extensionDot(c.path), c.dot);
  }
}

TEST(Trim, BlanksTabsAndLineBreaksGoAtTheEndsOnly) {
  EXPECT_EQ(asn::trimmed(std::wstring_view(L" \t cer ; crt \r\n")), L"cer ; crt");
  EXPECT_EQ(asn::trimmedRight(std::wstring_view(L" a \r\n")), L" a");
  // Characters at or below the space, such as 0x1F, count as blanks, so this string trims to
  // nothing.
  EXPECT_EQ(asn::trimmed(std::u16string_view(u"\x1F\x20")), u"");
  // Bytes above 0x7F are text, whatever the sign of char.
  EXPECT_EQ(asn::trimmed(std::string_view("\xE9 \x01")), "\xE9");
}

}  // namespace
