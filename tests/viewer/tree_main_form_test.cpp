// The field tree inside the viewer window: its place, its editor and Esc, and
// the Field column width kept in the settings.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/viewer_window.h"
#include "viewer/lister_api.h"
#include "viewer/main_form.h"
#include "viewer/module_state.h"
#include "viewer/settings.h"

namespace zentrova {
namespace {

using testing_support::pump;
using testing_support::TempFolder;

// A Lister window that counts the Esc keys posted to it.
class EscCountingLister {
 public:
  // Registers the window class and creates an 800x600 top-level window; SetUp hands this window to
  // ListLoadImpl as the Lister parent.
  EscCountingLister() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &EscCountingLister::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZentrovaTreeTestLister";
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"Lister", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                           wc.hInstance, nullptr);
  }
  ~EscCountingLister() { DestroyWindow(hwnd); }
  // Pumps pending messages first so that posted Esc keys reach proc. It then returns the count and
  // resets it to zero, so each call reports only the Esc keys since the previous call.
  static int takeEscapes() {
    pump();
    return std::exchange(escapes, 0);
  }
  HWND hwnd;
  // Static because proc is a static window procedure with no way back to an instance; every
  // EscCountingLister shares this count.
  static inline int escapes = 0;

 private:
  // Counts only WM_KEYDOWN with VK_ESCAPE; every other message, the key-up included, goes to
  // default handling.
  static LRESULT CALLBACK proc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) ++escapes;
    return DefWindowProcW(h, message, wParam, lParam);
  }
};

// Loader used instead of reading the opened file: it ignores the prompt and the flag and pushes
// exactly one certificate parsed from a DER fixture, so the form opens with a single tab.
void oneCertificate(TDocuments& documents, const PasswordPrompt&, bool) {
  std::ifstream in(std::string(ZENTROVA_FIXTURES) + "/cert_rsa2048.der", std::ios::binary);
  const std::vector<uint8_t> der{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  documents.CertList.push_back(std::make_unique<TCert>(crypto::parseCertificate(der)));
}

class TreeInFormTest : public ::testing::Test {
 protected:
  // The settings file name and the loader are set before ListLoadImpl so the form reads settings
  // from the temporary folder and loads through oneCertificate. The tree is then refilled with two
  // known rows, and any Esc counted during setup is cleared so each test starts from zero.
  void SetUp() override {
    moduleState().SettingsFileName = folder.file("Zentrova.ini");
    TMainForm::SetLoaderForTesting(&oneCertificate);
    HWND window = ListLoadImpl(lister.hwnd, folder.file("a.cer").wstring().c_str());
    form = FindMainFormByHandle(window);
    ASSERT_NE(form, nullptr);
    RowList rows;
    rows.AddNode(L"Format", L"X.509", L"", ntGeneral, 0xD0FFFF, nullptr, false);
    rows.AddNode(L"Serial number", L"01 02 03", L"", ntHex, 0xD0FFFF, nullptr, false);
    form->showRows(rows);
    EscCountingLister::takeEscapes();
  }
  // Tears down module state, then removes the test loader so it does not carry over into other
  // tests.
  void TearDown() override {
    finalizeModule();
    TMainForm::SetLoaderForTesting(nullptr);
  }
  // Declared before lister and form; members are destroyed in reverse order, so the lister window
  // goes before the folder.
  TempFolder folder;
  EscCountingLister lister;
  TMainForm* form = nullptr;
};

TEST_F(TreeInFormTest, FillsThePageAreaWithTheFieldTree) {
  RECT tree;
  GetWindowRect(form->CertVT.handle(), &tree);
  // Converts the tree's screen rectangle (two points: top-left and bottom-right) into tab control
  // client coordinates so it compares directly with displayRect.
  MapWindowPoints(nullptr, form->TabControl.handle(), reinterpret_cast<POINT*>(&tree), 2);
  const RECT page = form->TabControl.displayRect();
  EXPECT_EQ(tree.left, page.left);
  EXPECT_EQ(tree.top, page.top);
  EXPECT_EQ(tree.right, page.right);
  EXPECT_EQ(tree.bottom, page.bottom);
  EXPECT_EQ(form->CertVT.columns[0].caption, L"Field");
  EXPECT_EQ(form->CertVT.columns[0].width, 350);
  EXPECT_EQ(form->CertVT.visibleCount(), 2u);
  EXPECT_EQ(form->TabControl.count(), 1);
}

TEST_F(TreeInFormTest, EscClosesTheEditorFirstAndTheListerSecond) {
  ui::VirtualTree& tree = form->CertVT;
  // A double click inside the Value cell (column 1) of the second row, 10 pixels right and 3 down
  // from its corner, opens the in-place editor.
  const RECT cell = tree.displayRect(tree.rootAt(1), 1);
  SendMessageW(tree.handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.left + 10, cell.top + 3));
  ASSERT_TRUE(tree.isEditing());
  EXPECT_FALSE(form->CanCloseOnEsc);
  // The editor takes focus as a child window of the tree; the first Esc keys below are sent
  // straight to it.
  HWND memo = GetFocus();
  ASSERT_TRUE(memo && IsChild(tree.handle(), memo));

  // A full press, with key-down then key-up (lParam 0xC0000001 marks a released key, repeat count
  // 1), must only end editing: nothing reaches the Lister and CanCloseOnEsc turns back on.
  SendMessageW(memo, WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessageW(memo, WM_KEYUP, VK_ESCAPE, 0xC0000001);
  EXPECT_FALSE(tree.isEditing());
  EXPECT_EQ(EscCountingLister::takeEscapes(), 0);
  EXPECT_TRUE(form->CanCloseOnEsc);

  // With no editor open, Esc on the tree is passed on to the Lister exactly once.
  SendMessageW(tree.handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(EscCountingLister::takeEscapes(), 1);
}

TEST_F(TreeInFormTest, TheFieldColumnWidthGoesBackToTheSettings) {
  // A width set on the tree must reach the file through SaveSettings; reading the file back gives
  // 222.
  form->CertVT.setColumnWidth(0, 222);
  form->SaveSettings();
  EXPECT_EQ(readSettingsFile(moduleState().SettingsFileName).ColWidth, 222u);
}

}  // namespace
}  // namespace zentrova
