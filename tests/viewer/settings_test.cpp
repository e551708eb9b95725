/*
 * Tests the viewer's INI settings. readSettingsFile fills TSettings from the [Main] section and
 * falls back per key to the defaults for missing, malformed or unreadable input. writeSettingsFile
 * rewrites its nine keys while keeping other sections, keys and comments, and it saves through a
 * .tmp file beside the target, so a failed save throws and leaves the old file as it was.
 * parseSettingInteger accepts decimal and 0x hexadecimal forms in 32 bits. SettingsPlaces chooses
 * between a file beside the module and one beside the host, and settingsFileToRead follows
 * wherever the writes went.
 */
#include "viewer/settings.h"
#include "viewer/settings_place.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

using namespace zentrova;
using testing_support::TempFolder;

TEST(Settings, MissingFileGivesDefaultsAndSaveWritesNineKeysInOrder) {
  TempFolder folder;
  const auto path = folder.file("Zentrova.ini");
  // The file does not exist, so every field keeps its default.
  const TSettings s = readSettingsFile(path);
  EXPECT_EQ(s.MainFontName, L"Tahoma");
  EXPECT_EQ(s.HexFontName, L"Courier New");
  EXPECT_EQ(s.FontSize, 10);
  EXPECT_EQ(s.ColWidth, 350u);
  EXPECT_TRUE(s.Colorize);
  EXPECT_EQ(s.SignExts, L"sgn;sig;p7s");
  EXPECT_FALSE(s.HideOID);
  EXPECT_FALSE(s.ShowSignValue);
  EXPECT_FALSE(s.ShowStructureTab);

  writeSettingsFile(path, s);
  // The keys come in a fixed order with CRLF line ends, and booleans are written as 0 or 1.
  EXPECT_EQ(folder.read("Zentrova.ini"),
            "[Main]\r\nMainFontName=Tahoma\r\nHexFontName=Courier New\r\nFontSize=10\r\nColWidth=350\r\n"
            "Colorize=1\r\nSignExts=sgn;sig;p7s\r\nHideOID=0\r\nShowSignValue=0\r\nShowStructureTab=0\r\n");
  // The temporary file used for the save is gone after a successful write.
  EXPECT_FALSE(std::filesystem::exists(folder.file("Zentrova.ini.tmp")));
}

TEST(Settings, ValuesParseAsDecimalOrHexElseTheKeysDefault) {
  TempFolder folder;
  // Section and key names match in any case, and spaces around a value are trimmed. "abc" fails to
  // parse, so FontSize keeps 10; "0x0" parses to 0, and a nonzero value such as 2 counts as true.
  const auto path = folder.write("Zentrova.ini",
                                 "[main]\r\nfontsize=abc\r\nColorize=0x0\r\nHideOID=2\r\nColWidth=0x100\r\n"
                                 "ShowSignValue = 1 \r\nMainFontName=Segoe UI\r\nShowStructureTab=1\r\n");
  const TSettings s = readSettingsFile(path);
  EXPECT_EQ(s.FontSize, 10);
  EXPECT_FALSE(s.Colorize);
  EXPECT_TRUE(s.HideOID);
  EXPECT_EQ(s.ColWidth, 256u);
  EXPECT_TRUE(s.ShowSignValue);
  EXPECT_TRUE(s.ShowStructureTab);
  EXPECT_EQ(s.MainFontName, L"Segoe UI");
  // HexFontName is absent from the file, so it keeps its default.
  EXPECT_EQ(s.HexFontName, L"Courier New");
}

TEST(Settings, IntegerForms) {
  // nullopt means the text is not an integer. "99999999999" does not fit in 32 bits and is
  // rejected, while "0xFFFFFFFF" gives -1 as its 32-bit pattern. Trailing characters, as in "12a",
  // reject the whole value.
  const std::vector<std::pair<std::wstring, std::optional<int32_t>>> cases = {
      {L"10", 10},   {L"-3", -3},          {L"0x100", 256},      {L"0X1f", 31},
      {L"0x", std::nullopt}, {L"0xZZ", std::nullopt}, {L"abc", std::nullopt}, {L"", std::nullopt},
      {L"99999999999", std::nullopt},      {L"0xFFFFFFFF", -1},  {L"12a", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseSettingInteger(text), expected) << std::string(text.begin(), text.end());
}

TEST(Settings, SaveKeepsForeignSectionsAndKeys) {
  TempFolder folder;
  const auto path = folder.write("Zentrova.ini",
                                 "; kept\r\n[Other]\r\nA=1\r\n\r\n[Main]\r\nFontSize=12\r\nForeign=yes\r\n\r\n[Last]\r\nB=2\r\n");
  TSettings s = readSettingsFile(path);
  EXPECT_EQ(s.FontSize, 12);
  s.FontSize = 14;
  writeSettingsFile(path, s);
  const std::string text = folder.read("Zentrova.ini");
  EXPECT_NE(text.find("; kept\r\n[Other]\r\nA=1\r\n"), std::string::npos);
  // The changed value is written in place, and the foreign key after it stays.
  EXPECT_NE(text.find("FontSize=14\r\nForeign=yes\r\n"), std::string::npos);
  EXPECT_NE(text.find("[Last]\r\nB=2\r\n"), std::string::npos);
  EXPECT_EQ(readSettingsFile(path).FontSize, 14);
}

TEST(Settings, FailedSaveLeavesTheOldFileWhole) {
  TempFolder folder;
  const std::string original = "[Main]\r\nFontSize=12\r\n";
  const auto path = folder.write("Zentrova.ini", original);
  // A folder where the temporary file would go makes the write fail.
  std::filesystem::create_directory(folder.file("Zentrova.ini.tmp"));
  TSettings s = readSettingsFile(path);
  s.FontSize = 20;
  EXPECT_ANY_THROW(writeSettingsFile(path, s));
  // The old file is unchanged byte for byte after the failed save.
  EXPECT_EQ(folder.read("Zentrova.ini"), original);
}

TEST(Settings, UnreadableFileGivesAllDefaults) {
  TempFolder folder;
  // A folder in the file's place cannot be read as a file.
  std::filesystem::create_directory(folder.file("Zentrova.ini"));
  // Reading a folder as a file gives defaults rather than an error.
  const TSettings s = readSettingsFile(folder.file("Zentrova.ini"));
  EXPECT_EQ(s.FontSize, 10);
  EXPECT_TRUE(s.Colorize);
}

TEST(Settings, NonAsciiFontNameRoundTrips) {
  TempFolder folder;
  const auto path = folder.file("Zentrova.ini");
  TSettings s;
  // Cyrillic letters check that non-ASCII text survives the encoding used for writing and reading.
  s.MainFontName = L"\x041C\x043E\x0439 Font";
  writeSettingsFile(path, s);
  EXPECT_EQ(readSettingsFile(path).MainFontName, s.MainFontName);
}

// The module's folder first; the host's only where the module's cannot be
// written, and then for good (reads follow the writes).
TEST(SettingsPlaces, ModuleFolderFirstHostFolderWhenItCannotBeWritten) {
  TempFolder folder;
  TSettings changed;
  changed.FontSize = 14;

  // The places are the module's file first, then the host's.
  const SettingsPlaces writable{folder.file("Zentrova.ini"), folder.file("host-Zentrova.ini")};
  writeSettings(writable, changed);
  EXPECT_TRUE(std::filesystem::exists(writable.besideModule));
  EXPECT_FALSE(std::filesystem::exists(writable.besideHost));
  EXPECT_EQ(settingsFileToRead(writable), writable.besideModule);

  // A folder that does not exist cannot be written, like one the user may not write to.
  const SettingsPlaces readOnly{folder.file("read-only") / "Zentrova.ini", writable.besideHost};
  // Before any write, reads still point at the module's file, even though its folder is missing.
  EXPECT_EQ(settingsFileToRead(readOnly), readOnly.besideModule);
  writeSettings(readOnly, changed);
  // The write falls back to the host's file when the module's folder cannot be written.
  ASSERT_TRUE(std::filesystem::exists(readOnly.besideHost));
  EXPECT_EQ(settingsFileToRead(readOnly), readOnly.besideHost);
  EXPECT_EQ(readSettingsFile(settingsFileToRead(readOnly)).FontSize, 14);

  // Once the host's file exists it is read and written even where the module's folder could be.
  changed.FontSize = 16;
  // The module's path is writable here, but the existing host file still takes the write.
  writeSettings(writable, changed);
  EXPECT_EQ(settingsFileToRead(writable), writable.besideHost);
  EXPECT_EQ(readSettingsFile(writable.besideHost).FontSize, 16);
  // The module's file keeps the 14 from the first write.
  EXPECT_EQ(readSettingsFile(writable.besideModule).FontSize, 14);

  // No host file named: the failure is the caller's, who ignores it.
  EXPECT_ANY_THROW(writeSettings({readOnly.besideModule, {}}, changed));
}
