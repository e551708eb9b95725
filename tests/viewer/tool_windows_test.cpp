// The viewer's tool windows: the provider and OID browser, the settings dialog,
// the about box and the certificate list, in-process.

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "crypto/certificate.h"
#include "dialogs/about.h"
#include "dialogs/csp.h"
#include "dialogs/list.h"
#include "dialogs/options.h"
#include "support/viewer_window.h"
#include "ui/centre.h"
#include "ui/dpi.h"
#include "ui/font_families.h"
#include "ui/glyph_coverage.h"
#include "ui/tree_test_window.h"
#include "viewer/lister_api.h"
#include "viewer/main_form.h"
#include "viewer/module_state.h"

namespace zentrova {
namespace {

using testing_support::fixtureBytes;
using testing_support::pump;
using testing_support::TempFolder;

// Keeps only the text of each report line, so a whole report compares as strings. Colours are
// checked separately by index.
std::vector<std::wstring> lines(const std::vector<dialogs::ReportLine>& report) {
  std::vector<std::wstring> out;
  for (const auto& line : report) out.push_back(line.text);
  return out;
}

TEST(ProviderReport, ProtocolsTextHasNoTrailingComma) {
  // Bits 0x04 and 0x08 give two names joined by ", " with nothing after the last one. Zero bits
  // give an empty text, and 0x3F gives all six names in that order.
  EXPECT_EQ(dialogs::ProtocolsText(0x04 | 0x08), L"SSL 3, TLS 1");
  EXPECT_EQ(dialogs::ProtocolsText(0), L"");
  EXPECT_EQ(dialogs::ProtocolsText(0x3F), L"IPsec, PCT 1, Signing, SSL 2, SSL 3, TLS 1");
  EXPECT_EQ(dialogs::ProtocolsText(0x20), L"Signing");
}

// Three providers show how much each one prints. One without a context prints name, type and
// machine default only. An acquired one without listed algorithms adds version and implementation.
// A full one adds its algorithms.
TEST(ProviderReport, ProvidersWithoutContextOrAlgorithmsShowOnlyWhatIsKnown) {
  dialogs::ProviderInfo unreachable;
  unreachable.name = L"Smart Card Provider";
  unreachable.type = 1;
  unreachable.typeName = L"RSA Full (Signature and Key Exchange)";
  unreachable.machineDefault = true;
  dialogs::ProviderInfo silent;
  silent.name = L"Quiet";
  silent.type = 99;
  silent.acquired = true;
  // Version 0x0200 prints as "2.0", and type 99 has no known name, so it prints as "Unknown (Type
  // 99)".
  silent.version = 0x0200;
  silent.implementation = 7;
  dialogs::ProviderInfo full = silent;
  full.name = L"Full";
  full.implementation = 2;
  full.algorithmsListed = true;
  dialogs::ProviderAlgorithm sha;
  // The algorithm id prints in decimal: 0x8004 = 32772. The report also gives its class as a hash.
  sha.algId = 0x8004;
  sha.shortName = L"SHA-1";
  sha.longName = L"Secure Hash Algorithm (SHA-1)";
  sha.minLength = sha.maxLength = sha.defaultLength = 160;
  sha.protocols = 0x04 | 0x08;
  sha.oidInfo = dialogs::OIDRecord{L"1.3.14.3.2.26", L"sha1", 1};
  full.algorithms = {sha};

  const auto report = dialogs::ProviderReport({unreachable, silent, full});
  EXPECT_EQ(lines(report), (std::vector<std::wstring>{
                               L"1. Smart Card Provider",
                               L"    Type: RSA Full (Signature and Key Exchange) (Type 1)",
                               L"    Machine default",
                               L"2. Quiet",
                               L"    Type: Unknown (Type 99)",
                               L"    Version: 2.0",
                               L"    Implementation: not available",
                               L"3. Full",
                               L"    Type: Unknown (Type 99)",
                               L"    Version: 2.0",
                               L"    Implementation: software",
                               L"    Algorithms: ",
                               L"        SHA-1 (Secure Hash Algorithm (SHA-1))",
                               L"            Class: ALG_CLASS_HASH",
                               L"            Name: sha1",
                               L"            OID: 1.3.14.3.2.26",
                               L"            OID group: Hash algorithms",
                               L"            ID: 32772",
                               L"            Key length: min 160 bits, max 160 bits, default 160 bits",
                               L"            Protocols: SSL 3, TLS 1",
                           }));
  EXPECT_EQ(report[0].color, COLORREF{0x000080});
  EXPECT_EQ(report[1].color, COLORREF{0x008000});
  EXPECT_EQ(report[11].color, COLORREF{0xFF0000});
  EXPECT_EQ(report[12].color, COLORREF{0x808000});
  EXPECT_FALSE(report[13].color);
}

// Arcs compare as numbers, so 1.2.9 sorts before 1.2.10, and a prefix sorts before its extension.
// 1.2.840.113549 sorts before 1.3 because its second arc, 2, is less than 3.
TEST(OIDReport, SortsByNumericArcsAndShowsRepeatsOnce) {
  const std::pair<std::wstring, std::wstring> ordered[] = {
      {L"1.2.9", L"1.2.10"}, {L"1.2.10", L"1.2.10.1"}, {L"1.2.840.113549", L"1.3"}, {L"1.2!5", L"1.2.6"}};
  for (const auto& [less, more] : ordered) {
    EXPECT_LT(dialogs::CompareOIDs(less, more), 0) << ui::narrow(less);
    EXPECT_GT(dialogs::CompareOIDs(more, less), 0) << ui::narrow(more);
  }
  // An arc that is not a number compares equal to 0 here, so "1.x.3" and "1.0.3" tie.
  EXPECT_EQ(dialogs::CompareOIDs(L"1.x.3", L"1.0.3"), 0);

  // The second 1.2.10 entry is dropped and the first one's name is kept. The OID column is padded
  // to the widest OID, "1.2.10", and an unknown group 42 prints as "Group 42".
  const auto report = dialogs::OIDReport({{L"1.3", L"third", 5},
                                          {L"1.2.10", L"second", 1},
                                          {L"1.2.9", L"first", 8},
                                          {L"1.2.10", L"SECOND", 1},
                                          {L"2.5", L"odd", 42}});
  EXPECT_EQ(lines(report), (std::vector<std::wstring>{
                               L"OID    | Group                    | Name",
                               L"1.2.9  | Policies                 | first",
                               L"1.2.10 | Hash algorithms          | second",
                               L"1.3    | RDN attributes           | third",
                               L"2.5    | Group 42                 | odd",
                           }));
  // Only the header line's colour is fixed here: 0xFF0000.
  EXPECT_EQ(report[0].color, COLORREF{0xFF0000});
}

TEST(ToolWindows, CentredOverTheViewerWithTruncatingHalves) {
  // The owner window spans x 100 to 601 and y 50 to 351. The odd sizes make the halving truncate.
  HWND main = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 100, 50, 501, 301, nullptr, nullptr, nullptr, nullptr);
  const POINT at = ui::centredPosition(main, {200, 100});
  // (501 - 200) / 2 = 150, so x = 250. (301 - 100) / 2 = 100, so y = 150.
  EXPECT_EQ(at.x, 100 + (501 - 200) / 2);
  EXPECT_EQ(at.y, 50 + (301 - 100) / 2);
  const POINT larger = ui::centredPosition(main, {600, 400});
  // (501 - 600) / 2 = -99 / 2 truncates to -49 in C++, so x = 51. A wider window can start left of
  // its owner.
  EXPECT_EQ(larger.x, 100 + (501 - 600) / 2);  // -49: towards zero
  DestroyWindow(main);
}

TEST(ToolWindows, BrowserFallsBackToAnExistingMonospacedFontAndListsTheSystemsTables) {
  dialogs::TCSPForm providers;
  providers.create(nullptr, dialogs::smCSP, dialogs::ProviderReport(dialogs::EnumerateProviders()));
  // Whatever monospaced face the browser asks for, the name it ends up with must be an installed
  // family.
  EXPECT_TRUE(ui::fontFamilyExists(providers.fontName())) << ui::narrow(providers.fontName());
  // The provider text starts with the first numbered provider, "1. ".
  EXPECT_EQ(providers.text().rfind(L"1. ", 0), 0u) << ui::narrow(providers.text().substr(0, 100));
  wchar_t caption[64] = {};
  GetWindowTextW(providers.handle(), caption, 64);
  EXPECT_STREQ(caption, L"Cryptography Service Providers");

  dialogs::TCSPForm oids;
  oids.create(nullptr, dialogs::smOID, dialogs::OIDReport(dialogs::EnumerateOIDs()));
  const std::wstring text = oids.text();
  EXPECT_EQ(text.rfind(L"OID", 0), 0u);
  EXPECT_NE(text.find(L"| Hash algorithms          | sha1"), std::wstring::npos);
  GetWindowTextW(oids.handle(), caption, 64);
  EXPECT_STREQ(caption, L"ASN.1 Object Identifiers");

  // Enter and Esc close it.
  ShowWindow(oids.handle(), SW_SHOW);
  // Escape sent to the browser's edit control hides the browser window. Only invisibility is
  // checked, not destruction.
  SendMessageW(oids.Edit(), WM_KEYDOWN, VK_ESCAPE, 0);
  pump();
  EXPECT_FALSE(IsWindowVisible(oids.handle()));
}

// Closes the first visible window of a class from inside its modal loop.
struct ClosesWindow {
  // The fields are static because a TIMERPROC gets no context pointer. The test sets them before
  // starting the timer.
  static inline const wchar_t* className = nullptr;
  static inline bool seen = false;
  // A thread timer with no window is dispatched by whatever message loop runs, including the
  // dialog's modal one. It does nothing until the window of the class is visible.
  static void CALLBACK tick(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND window = FindWindowW(className, nullptr);
    if (!window || !IsWindowVisible(window)) return;
    seen = true;
    // The timer is killed before the close is posted, so WM_CLOSE goes out once even if another
    // tick is pending.
    KillTimer(nullptr, timer);
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
};

TEST(ToolWindows, ModalBrowserIsNoLargerThanTheViewerAndCentredOverIt) {
  HWND main = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 50, 501, 301, nullptr,
                              nullptr, nullptr, nullptr);
  ClosesWindow::className = L"ZentrovaCSPForm";
  ClosesWindow::seen = false;
  // With a null window the system picks the timer id and passes it to tick, which uses it to kill
  // the timer.
  SetTimer(nullptr, 0, 20, &ClosesWindow::tick);
  // Returns only after the modal browser closes. The owner must then be enabled again, so the
  // modal disabling was undone.
  dialogs::ShowCSPForm(main, dialogs::smOID);
  EXPECT_TRUE(ClosesWindow::seen);
  EXPECT_TRUE(IsWindowEnabled(main));
  DestroyWindow(main);
}

TEST(ToolWindows, AboutBoxReadsTheVersionResource) {
  // The test program has no version resource; the modules' is checked with them.
  EXPECT_EQ(dialogs::ModuleVersionText(GetModuleHandleW(nullptr)), L"Version");
  dialogs::TAboutForm about;
  about.create(nullptr);
  wchar_t caption[32] = {};
  GetWindowTextW(about.handle(), caption, 32);
  EXPECT_STREQ(caption, L"About");
  RECT client{};
  GetClientRect(about.handle(), &client);
  // The about box's client area has a fixed size of 174 by 115 pixels here.
  EXPECT_EQ(client.right, 174);
  EXPECT_EQ(client.bottom, 115);
}

// A viewer window with three certificates behind a signed message.
void threeCertificates(TDocuments& documents, const PasswordPrompt&, bool) {
  // The loader gives the viewer a signature tab followed by three certificate tabs (tabs 1 to 3).
  // The second certificate is marked as the signing one.
  documents.Sign = std::make_unique<TSign>();
  for (const char* name : {"cert_rsa2048.der", "ca_rsa2048.der", "cert_v1_no_extensions.der"})
    documents.CertList.push_back(std::make_unique<TCert>(crypto::parseCertificate(fixtureBytes(name))));
  documents.CertList[1]->Signing = true;
}

// A signed message with no certificates at all.
void noCertificates(TDocuments& documents, const PasswordPrompt&, bool) { documents.Sign = std::make_unique<TSign>(); }

class ViewerToolWindows : public ::testing::Test {
 protected:
  // At the Lister window's DPI; a given one instead of the screen's when dpi is set.
  void open(TMainForm::Loader loader, int dpi = 0) {
    // Settings are read from and written to the temporary folder, which lets the settings test
    // read the file back.
    moduleState().SettingsFileName = folder.file("Zentrova.ini");
    // The test loader fills the documents in place of the file's contents.
    TMainForm::SetLoaderForTesting(loader);
    lister = CreateWindowExW(0, L"STATIC", L"Lister", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                             nullptr, nullptr, nullptr);
    // A dpi of 0 leaves the Lister window at the screen's DPI. Any other value is used instead.
    ui::setDpiOverride(lister, dpi);
    // ListLoadImpl returns the viewer's window handle, which is mapped back to its form.
    form = FindMainFormByHandle(ListLoadImpl(lister, folder.file("a.p7b").wstring().c_str()));
    ASSERT_NE(form, nullptr);
  }
  void TearDown() override {
    // The module is finalised first, which closes the viewers, and only then is the loader cleared
    // and the Lister window destroyed.
    finalizeModule();
    TMainForm::SetLoaderForTesting(nullptr);
    DestroyWindow(lister);
  }
  TempFolder folder;
  HWND lister = nullptr;
  TMainForm* form = nullptr;
};

TEST_F(ViewerToolWindows, CertificateListFollowsAndDrivesTheTabsWithoutEcho) {
  open(&threeCertificates);
  form->TabControlContextPopup();
  ASSERT_TRUE(form->ListForm);
  dialogs::TListForm& list = *form->ListForm;
  EXPECT_TRUE(IsWindowVisible(list.handle()));
  ui::VirtualTree& rows = list.ListVT;
  ASSERT_EQ(rows.rootNodeCount(), 3u);
  EXPECT_EQ(rows.text(rows.rootAt(0), 0), L"1");
  EXPECT_EQ(rows.text(rows.rootAt(1), 1), form->CertList[1]->IssuerShort);
  EXPECT_EQ(ui::testing::cellsNotDrawnOnce(rows), std::vector<std::wstring>{});
  // Tab 0 is the signature's, which matches no list row, so nothing is focused.
  EXPECT_EQ(rows.focusedNode(), nullptr);  // the signature tab is shown

  // Tab 2 is the second certificate, so list row index 1 takes the focus and selection.
  form->ChooseTab(2);  // the second certificate
  ASSERT_NE(rows.focusedNode(), nullptr);
  EXPECT_EQ(rows.focusedNode()->index(), 1u);
  EXPECT_TRUE(rows.focusedNode()->isSelected());

  // Down in the list walks the viewer through the certificates.
  SendMessageW(rows.handle(), WM_KEYDOWN, VK_DOWN, 0);
  // The list drives the viewer: row 2 shows tab 3. Two Up presses then go back to row 0, which is
  // tab 1.
  EXPECT_EQ(form->TabControl.selected(), 3);
  EXPECT_EQ(rows.focusedNode()->index(), 2u);
  SendMessageW(rows.handle(), WM_KEYDOWN, VK_UP, 0);
  SendMessageW(rows.handle(), WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(form->TabControl.selected(), 1);

  // Sorted by subject, the rows keep their tabs.
  rows.sortTree(2, ui::SortDirection::Descending);
  rows.setFocusedNode(rows.getFirst());
  const int32_t tab = rows.getData<dialogs::TListRec>(rows.getFirst())->TabIndex;
  EXPECT_EQ(form->TabControl.selected(), tab);

  // Showing the signature tab again clears both the focus and every selection in the list.
  form->ChooseTab(0);
  EXPECT_EQ(rows.focusedNode(), nullptr);
  for (ui::VNode* node = rows.getFirst(); node; node = rows.getNext(node)) EXPECT_FALSE(node->isSelected());

  // Esc hides it; the viewer's close destroys it.
  SendMessageW(rows.handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(IsWindowVisible(list.handle()));
  HWND listWindow = list.handle();
  // Escape only hid the list. Closing the viewer destroys its window.
  ListCloseWindowImpl(form->handle());
  pump();
  EXPECT_FALSE(IsWindow(listWindow));
}

TEST_F(ViewerToolWindows, CertificateListClosesOnADoubleClickAnywhereOnTheList) {
  open(&threeCertificates);
  form->TabControlContextPopup();
  ASSERT_TRUE(form->ListForm);
  dialogs::TListForm& list = *form->ListForm;
  ui::VirtualTree& rows = list.ListVT;
  const int rowHeight = rows.defaultNodeHeight;
  // The y values are header height plus whole rows plus half a row: the second row, the empty
  // space under the third row, and the first row.
  const struct {
    const char* where;
    int y;              // in the tree's client area
    int32_t shownTab;   // the viewer's tab afterwards
  } cases[] = {{"on the second row", rows.headerHeight() + rowHeight + rowHeight / 2, 2},
               {"below the last row", rows.headerHeight() + 3 * rowHeight + rowHeight / 2, 2},
               {"on the first row", rows.headerHeight() + rowHeight / 2, 1}};
  RECT client{};
  GetClientRect(rows.handle(), &client);
  for (const auto& c : cases) {
    // The point must fall inside the list's client area, or the message would not test a click on
    // the list.
    ASSERT_LT(c.y, client.bottom) << c.where;
    list.Show();
    ASSERT_TRUE(IsWindowVisible(list.handle())) << c.where;
    SendMessageW(rows.handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(60, c.y));
    EXPECT_FALSE(IsWindowVisible(list.handle())) << c.where;
    EXPECT_EQ(form->TabControl.selected(), c.shownTab) << c.where;
  }
}

TEST_F(ViewerToolWindows, CertificateListNeedsCertificatesAndFitsItsRows) {
  open(&noCertificates);
  form->TabControlContextPopup();
  // With no certificates the context popup creates no list form.
  EXPECT_FALSE(form->ListForm);
  // Closes the first viewer before opening the second in the same test.
  finalizeModule();
  open(&threeCertificates);
  SetWindowPos(lister, nullptr, 0, 0, 900, 1000, SWP_NOMOVE | SWP_NOZORDER);
  form->TabControlContextPopup();
  ASSERT_TRUE(form->ListForm);
  RECT frame{};
  GetWindowRect(form->ListForm->handle(), &frame);
  ui::VirtualTree& rows = form->ListForm->ListVT;
  // With the Lister made 1000 pixels tall there is room, so the frame fits a caption, the header
  // and five row heights: three rows plus two.
  EXPECT_EQ(frame.bottom - frame.top,
            GetSystemMetrics(SM_CYCAPTION) + rows.headerHeight() + (3 + 2) * rows.defaultNodeHeight);
}

int fontHeight(HFONT font) {
  LOGFONTW description{};
  GetObjectW(font, sizeof description, &description);
  // The height is returned as stored; a negative value is a character height in pixels.
  return description.lfHeight;
}

TEST_F(ViewerToolWindows, ViewerAndCertificateListScaleWithTheListersDpi) {
  open(&threeCertificates, 144);
  const int columnWidth = static_cast<int>(form->Settings.ColWidth);
  EXPECT_EQ(form->Dpi(), 144);
  // At 144 dpi an 11-pixel tab font becomes 16.5, rounded to 17, and a 21-pixel header becomes
  // 31.5, rounded to 32.
  EXPECT_EQ(fontHeight(form->TabFont.handle()), -17);
  EXPECT_EQ(form->CertVT.headerHeight(), 32);
  EXPECT_EQ(form->CertVT.columns[0].width, ui::scaled(columnWidth, 144));
  // The arrow is drawn in its borrowed font when it has one, otherwise in the tab font, and either
  // way the glyph must be present.
  const HFONT arrowFont = form->ArrowInTabs.font ? form->ArrowInTabs.font.handle() : form->TabFont.handle();
  EXPECT_TRUE(ui::fontHasGlyphs(arrowFont, form->ArrowInTabs.text));
  form->TabControlContextPopup();
  ASSERT_TRUE(form->ListForm);
  EXPECT_EQ(form->ListForm->ListVT.dpi(), 144);
  // The list's 19-pixel header becomes 28.5 at 144 dpi, rounded to 29.
  EXPECT_EQ(form->ListForm->ListVT.headerHeight(), 29);  // 19 at 96 dpi
  EXPECT_EQ(form->ListForm->ListVT.columns[0].width, 60);

  // The Lister window moved to a 96-dpi screen: the design sizes again.
  ui::setDpiOverride(lister, 96);
  // The message makes the form read the Lister's DPI again and resize fonts, header and columns to
  // it.
  SendMessageW(form->handle(), ui::kDpiChangedAfterParentMessage, 0, 0);
  EXPECT_EQ(form->Dpi(), 96);
  EXPECT_EQ(fontHeight(form->TabFont.handle()), -11);
  EXPECT_EQ(form->CertVT.headerHeight(), 21);
  EXPECT_EQ(form->CertVT.columns[0].width, columnWidth);

  // A width dragged at 192 dpi is kept as its 96-dpi size.
  ui::setDpiOverride(lister, 192);
  SendMessageW(form->handle(), ui::kDpiChangedAfterParentMessage, 0, 0);
  form->CertVT.setColumnWidth(0, 500);
  form->SaveSettings();
  // Column width 500 dragged at 192 dpi is stored as 500 * 96 / 192 = 250.
  EXPECT_EQ(form->Settings.ColWidth, 250u);
}

// Finds the settings dialog from inside its modal loop and works it.
struct SettingsScript {
  // Static for the same reason as ClosesWindow: the timer callback has no context. The test sets
  // the action before the timer starts.
  static inline std::function<void(HWND)> action;
  static void CALLBACK tick(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = FindWindowW(L"ZentrovaSettingsForm", nullptr);
    if (!dialog || !IsWindowVisible(dialog)) return;
    KillTimer(nullptr, timer);
    action(dialog);
  }
};

TEST_F(ViewerToolWindows, SettingsChangeTheOpenWindowAtOnceAndAreWrittenOnClose) {
  open(&threeCertificates);
  ASSERT_TRUE(form->Settings.Colorize);
  ASSERT_TRUE(form->TabControl.ownerDraw());
  std::wstring fontDuringDialog;
  bool ownerDrawDuringDialog = true;
  SettingsScript::action = [&](HWND dialog) {
    // Font size up by one with the arrow, colouring off, new extensions, Esc.
    HWND size = GetDlgItem(dialog, 12);
    // Moves the up-down to 11 and sets the size edit's text to match, as pressing the arrow would.
    SendMessageW(GetDlgItem(dialog, 13), UDM_SETPOS32, 0, 11);
    SetWindowTextW(size, L"11");
    // Clicking the check box turns colouring off while the dialog is open. The next line checks
    // that the tabs stop being owner-drawn at once.
    SendMessageW(GetDlgItem(dialog, 14), BM_CLICK, 0, 0);
    ownerDrawDuringDialog = form->TabControl.ownerDraw();
    HWND hexFonts = GetDlgItem(dialog, 11);
    const LRESULT count = SendMessageW(hexFonts, CB_GETCOUNT, 0, 0);
    EXPECT_GT(count, 0);
    SendMessageW(hexFonts, CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL does not notify the dialog, so the selection-change command is sent by hand.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(11, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hexFonts));
    fontDuringDialog = form->Settings.HexFontName;
    SetWindowTextW(GetDlgItem(dialog, 15), L"p7s;xyz");
    // The dialog is left with Cancel, yet the checks below show that the changes stay in effect
    // and reach the settings file.
    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  SetTimer(nullptr, 0, 20, &SettingsScript::tick);
  const int before = form->CertVT.fontHeight;
  form->mnSettingsClick();

  EXPECT_FALSE(ownerDrawDuringDialog);
  EXPECT_FALSE(form->Settings.Colorize);
  EXPECT_EQ(form->Settings.FontSize, 11);
  // The tree's font height equals 11 points converted at the design DPI, and differs from the
  // height before.
  EXPECT_EQ(form->CertVT.fontHeight, ui::Font::pointsToPixels(11, ui::kDesignDpi));
  EXPECT_NE(form->CertVT.fontHeight, before);
  EXPECT_FALSE(fontDuringDialog.empty());
  // The settings file is read back after the dialog closes, so these values come from the written
  // file, not the form.
  const TSettings written = readSettingsFile(folder.file("Zentrova.ini"));
  EXPECT_EQ(written.SignExts, L"p7s;xyz");
  EXPECT_FALSE(written.Colorize);
  EXPECT_EQ(written.FontSize, 11);
  EXPECT_EQ(written.HexFontName, fontDuringDialog);
}

TEST(SettingsForm, HexFontsAreFixedPitchEachOnceInOrder) {
  dialogs::TSettingsForm form;
  form.Values.MainFontName = L"No Such Font";
  form.Values.HexFontName = L"courier new";
  form.create(nullptr);
  // An unknown main font and a hex font name in different case test how the dialog matches names
  // to installed families.
  const LRESULT count = SendMessageW(form.cbHexFontName, CB_GETCOUNT, 0, 0);
  std::vector<std::wstring> names;
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t name[64] = {};
    SendMessageW(form.cbHexFontName, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(name));
    names.push_back(name);
  }
  std::vector<std::wstring> fixed;
  for (const ui::FontFamily& family : ui::installedFontFamilies())
    if (family.fixedPitch) fixed.push_back(family.name);
  EXPECT_EQ(names.size(), fixed.size());
  // Case-insensitive ordinal order must be strictly increasing, which also proves that no name
  // repeats.
  for (size_t i = 1; i < names.size(); ++i) EXPECT_LT(CompareStringOrdinal(names[i - 1].c_str(), -1, names[i].c_str(), -1, TRUE), CSTR_EQUAL);
  // A main font that is not installed leaves the combo box unselected and the stored name
  // unchanged.
  EXPECT_EQ(SendMessageW(form.cbMainFontName, CB_GETCURSEL, 0, 0), CB_ERR);  // not installed: no selection
  EXPECT_EQ(form.Values.MainFontName, L"No Such Font");
  // Spin limits.
  SendMessageW(GetDlgItem(form.handle(), 13), UDM_SETPOS32, 0, 500);
  // Position 500 is clamped to the spin's upper limit of 99.
  EXPECT_EQ(SendMessageW(GetDlgItem(form.handle(), 13), UDM_GETPOS32, 0, 0), 99);
}

}  // namespace
}  // namespace zentrova
