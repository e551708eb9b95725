// The field tree's context menu and its commands inside a viewer window: which
// items show for which document, the exact-Ctrl shortcuts, copy, the system's
// viewer with its temporary files, and saving public keys.

#include <gtest/gtest.h>

#include <atomic>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

#include "crypto/certificate.h"
#include "crypto/crl.h"
#include "crypto/ctl.h"
#include "crypto/keys.h"
#include "platform/replace_file.h"
#include "support/viewer_window.h"
#include "ui/clipboard.h"
#include "viewer/commands.h"
#include "viewer/lister_api.h"
#include "viewer/main_form.h"
#include "viewer/module_state.h"

namespace zentrova {
namespace {

using testing_support::fixtureBytes;
using testing_support::pump;
using testing_support::TempFolder;

// Tabs: Signatures, CTL, two certificates, CRL, public key.
void everyKind(TDocuments& documents, const PasswordPrompt&, bool) {
  // A default-constructed TSign holds no content, which the menu test below expects to be treated
  // as a detached signature offering "Select signed file".
  documents.Sign = std::make_unique<TSign>();
  // The list's own certificates stay out of these tabs.
  TDocuments carried;
  // The CTL is built with its own local collection, so whatever it carries goes there and not into
  // documents; the local is dropped when this function returns.
  documents.CTLList.push_back(
      std::make_unique<TCTL>(crypto::parseCtl(fixtureBytes("ctl_pkcs7_layout.stl")), carried));
  documents.CertList.push_back(std::make_unique<TCert>(crypto::parseCertificate(fixtureBytes("cert_rsa2048.der"))));
  documents.CertList.push_back(std::make_unique<TCert>(crypto::parseCertificate(fixtureBytes("cert_v1_no_extensions.der"))));
  documents.CRLList.push_back(std::make_unique<TCRL>(crypto::parseCrl(fixtureBytes("crl_two_entries_reason.der"))));
  documents.PubKeyList.push_back(
      std::make_unique<TPubKey>(crypto::parseSubjectPublicKeyInfo(fixtureBytes("pubkey_rsa2048.der"))));
}
// These indices follow the order everyKind fills the lists: signature, CTL, two certificates, CRL,
// public key. Adding a document of an earlier kind shifts every later index.
constexpr int32_t kSignTab = 0, kCtlTab = 1, kCertTab = 2, kCertV1Tab = 3, kCrlTab = 4, kPubKeyTab = 5;

// Sets the modifier keys as GetKeyState reports them, for one scope.
class HeldKeys {
 public:
  // Starts from a copy of the whole current keyboard state so only the three modifier bytes
  // change; 0x80 is the high bit that GetKeyState reports as "down".
  HeldKeys(bool ctrl, bool shift, bool alt) {
    GetKeyboardState(saved_);
    BYTE state[256];
    std::copy(std::begin(saved_), std::end(saved_), state);
    state[VK_CONTROL] = ctrl ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_MENU] = alt ? 0x80 : 0;
    SetKeyboardState(state);
  }
  // Restoring on scope exit keeps modifiers from leaking into the next key press, even when an
  // assertion fails inside the scope.
  ~HeldKeys() { SetKeyboardState(saved_); }

 private:
  // 256 bytes, the size GetKeyboardState and SetKeyboardState work on.
  BYTE saved_[256];
};

// What the command hooks installed in SetUp captured instead of reaching the shell, a message box
// or a real save dialog.
struct Recorded {
  std::vector<std::pair<std::wstring, std::wstring>> shell;
  std::vector<std::wstring> errors;
  std::vector<std::wstring> dialogTitles;
  std::wstring saveAs;  // the answer of the save dialog; empty: cancel
};

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points the module's settings file into the test's temporary folder, so nothing the window
    // reads or writes there touches a real settings file.
    moduleState().SettingsFileName = folder.file("Zentrova.ini");
    // Installed before ListLoadImpl so the new window's documents come from everyKind; the loader
    // is given no file name, so a.p7b is not read by it.
    TMainForm::SetLoaderForTesting(&everyKind);
    lister = CreateWindowExW(0, L"STATIC", L"Lister", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr, nullptr,
                             nullptr, nullptr);
    // ListLoadImpl returns the viewer's window handle, which FindMainFormByHandle maps back to its
    // form; null means no form, and the ASSERT stops SetUp there.
    form = FindMainFormByHandle(ListLoadImpl(lister, folder.file("a.p7b").wstring().c_str()));
    ASSERT_NE(form, nullptr);
    CommandHooks& hooks = commandHooks();
    hooks.shellOpen = [this](const std::wstring& file, const std::wstring& parameters) {
      recorded.shell.emplace_back(file, parameters);
    };
    hooks.errorBox = [this](HWND, const std::wstring& text) { recorded.errors.push_back(text); };
    // Records "title|fileName" before answering so tests can check the suggested default name; an
    // empty saveAs returns false, which the command sees as a cancel.
    hooks.executeSave = [this](ui::FileDialog& dialog, HWND) {
      recorded.dialogTitles.push_back(dialog.title + L"|" + dialog.fileName);
      if (recorded.saveAs.empty()) return false;
      dialog.fileName = recorded.saveAs;
      return true;
    };
  }
  void TearDown() override {
    // The module is finalized first, while the hooks still record, and the lister window is
    // destroyed last.
    finalizeModule();
    resetCommandHooks();
    TMainForm::SetLoaderForTesting(nullptr);
    DestroyWindow(lister);
  }
  // SendMessageW is synchronous, so the whole key handling, including any modal loop it opens,
  // finishes while the modifiers are still held.
  void pressInTree(WPARAM key, bool ctrl, bool shift, bool alt) {
    HeldKeys held(ctrl, shift, alt);
    SendMessageW(form->CertVT.handle(), WM_KEYDOWN, key, 0);
  }
  // The visible items' captions, in menu order.
  std::vector<std::wstring> visibleItems() {
    // MenuTreePopup is run for the visibility it sets on the items; the captions are read
    // afterwards.
    form->MenuTreePopup();
    std::vector<std::wstring> items;
    for (ui::MenuItem* item : form->MenuTree.items)
      if (item->visible && !item->separator) items.push_back(item->caption);
    return items;
  }

  TempFolder folder;
  HWND lister = nullptr;
  TMainForm* form = nullptr;
  Recorded recorded;
};

TEST_F(CommandsTest, MenuShowsTheItemsOfTheSelectedDocument) {
  // The items every document shows, appended after each case's own items by with.
  const std::vector<std::wstring> always = {L"certmgr.msc", L"certlm.msc", L"Registered CSPs", L"Known OIDs",
                                            L"Settings", L"About"};
  auto with = [&](std::vector<std::wstring> first) {
    first.insert(first.end(), always.begin(), always.end());
    return first;
  };
  const struct {
    int32_t tab;
    std::vector<std::wstring> items;
  } cases[] = {
      // The stand-in signature carries no content: a detached signature.
      {kSignTab, with({L"Copy\tCtrl+C", L"Select signed file\tCtrl+O"})},
      {kCtlTab, with({L"Copy\tCtrl+C", L"Show Entries\tCtrl+E", L"Open CTL\tCtrl+Enter"})},
      {kCertTab, with({L"Copy\tCtrl+C", L"Open certificate\tCtrl+Enter", L"Save public key in PEM\tCtrl+S",
                       L"Save public key in DER"})},
      {kCrlTab, with({L"Copy\tCtrl+C", L"Show Entries\tCtrl+E", L"Open CRL\tCtrl+Enter"})},
      {kPubKeyTab, with({L"Copy\tCtrl+C"})},
  };
  // kCertV1Tab has no case here; the loop only switches tabs, so one window serves every case.
  for (const auto& c : cases) {
    form->ChooseTab(c.tab);
    EXPECT_EQ(visibleItems(), c.items) << "tab " << c.tab;
  }
}

// Counts the entries windows a modal loop shows, closing each.
int entriesWindowsShown = 0;
// A thread timer with no window: any message loop on this thread dispatches it, including the
// modal loop the entries window runs.
void CALLBACK closeEntriesWindow(HWND, UINT, UINT_PTR, DWORD) {
  HWND window = FindWindowW(L"ZentrovaEntries", nullptr);
  if (!window || !IsWindowVisible(window)) return;
  ++entriesWindowsShown;
  // Once hidden, the window fails the IsWindowVisible check, so ticks that come before WM_CLOSE is
  // handled do not count it again.
  ShowWindow(window, SW_HIDE);  // counted once
  PostMessageW(window, WM_CLOSE, 0, 0);
}

TEST_F(CommandsTest, CtrlEInTheTreeShowsTheEntriesOfACrlOrCtl) {
  entriesWindowsShown = 0;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &closeEntriesWindow);
  const struct {
    int32_t tab;
    bool ctrl, shift;
    int shown;
  } cases[] = {{kCrlTab, true, false, 1}, {kCtlTab, true, false, 1}, {kCrlTab, true, true, 0},
               {kCrlTab, false, false, 0}, {kCertTab, true, false, 0}, {kSignTab, true, false, 0}};
  for (const auto& c : cases) {
    form->ChooseTab(c.tab);
    // Reset for each case, so a window counted earlier cannot pass a later case.
    entriesWindowsShown = 0;
    pressInTree('E', c.ctrl, c.shift, false);
    EXPECT_EQ(entriesWindowsShown, c.shown) << "tab " << c.tab << " ctrl " << c.ctrl << " shift " << c.shift;
  }
  KillTimer(nullptr, timer);
}

TEST_F(CommandsTest, CopyTakesTheFocusedCellOnlyWithExactlyCtrl) {
  form->ChooseTab(kCertTab);
  RowList rows;
  rows.AddNode(L"Serial number", L"01 02 03", L"grey text", ntHex, 0, nullptr, false);
  rows.AddNode(L"Empty", L"", L"", ntGeneral, 0, nullptr, false);
  form->showRows(rows);
  ui::VirtualTree& tree = form->CertVT;
  // Column 1 is the value column; column 0, focused below, gives the row's caption.
  tree.setFocus(tree.rootAt(0), 1);

  // Seeding the clipboard makes an unchanged "before" proof that none of the three presses copied
  // anything.
  ui::CopyToClipboard(L"before");
  pressInTree('C', true, true, false);   // Ctrl+Shift+C
  pressInTree('C', true, false, true);   // Alt+Ctrl+C
  pressInTree('C', false, false, false);  // C alone
  EXPECT_EQ(ui::clipboardText(), L"before");

  pressInTree('C', true, false, false);
  EXPECT_EQ(ui::clipboardText(), L"01 02 03");  // the value, without the grey text
  tree.setFocus(tree.rootAt(0), 0);
  form->mnCopyClick();
  EXPECT_EQ(ui::clipboardText(), L"Serial number");

  // An empty value still replaces the clipboard, with an empty string.
  tree.setFocus(tree.rootAt(1), 1);
  form->mnCopyClick();
  EXPECT_EQ(ui::clipboardText(), L"");

  ui::CopyToClipboard(L"before");
  // With no focused node the copy does nothing and the seeded text survives.
  tree.setFocus(nullptr, 1);
  form->mnCopyClick();
  EXPECT_EQ(ui::clipboardText(), L"before");
}

// Holds the clipboard from another thread, as another program may.
class ClipboardHolder {
 public:
  // The constructor waits until the thread has opened the clipboard, so the clipboard is held from
  // the first line of the owning scope; the destructor lets it go and joins.
  ClipboardHolder()
      : thread_([this] {
          HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
          OpenClipboard(window);
          held_ = true;
          while (!release_) Sleep(5);
          CloseClipboard();
          DestroyWindow(window);
        }) {
    while (!held_) Sleep(5);
  }
  ~ClipboardHolder() {
    release_ = true;
    thread_.join();
  }

 private:
  // Atomics because both flags are written on one thread and polled on the other.
  std::atomic<bool> held_{false}, release_{false};
  std::thread thread_;
};

TEST_F(CommandsTest, ClipboardHeldByAnotherWindowIsRetriedThenReported) {
  HWND holder = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  // Handshake: 0 until the other thread holds the clipboard, 1 while it waits, and 2 lets it sleep
  // 250 ms and then close the clipboard.
  std::atomic<int> phase{0};
  std::thread other([&] {
    // Another thread holds the clipboard for a while, as another program may.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    OpenClipboard(window);
    phase = 1;
    while (phase == 1) Sleep(5);
    Sleep(250);
    CloseClipboard();
    DestroyWindow(window);
  });
  while (phase == 0) Sleep(5);
  phase = 2;  // released after about one retry
  // The call starts while the clipboard is still held, so it succeeds only by retrying after the
  // release.
  EXPECT_NO_THROW(ui::CopyToClipboard(L"after a retry", holder));
  other.join();
  EXPECT_EQ(ui::clipboardText(), L"after a retry");

  {
    // Held for the whole call this time, so the retries run out and the call throws.
    ClipboardHolder busy;
    EXPECT_THROW(ui::CopyToClipboard(L"never", holder), std::exception);
  }
  DestroyWindow(holder);
}

// The error boxes a modal loop shows, read from inside it: each one's text,
// then OK.
struct ErrorBoxes {
  // Static because timer callbacks carry no context pointer.
  static inline std::vector<std::wstring> texts;
  static inline HWND last = nullptr;
  // Joins the text of every Static child, which is where a standard message box shows its message.
  static BOOL CALLBACK collectText(HWND child, LPARAM text) {
    wchar_t className[16] = {}, part[512] = {};
    GetClassNameW(child, className, 16);
    if (_wcsicmp(className, L"Static") == 0 && GetWindowTextW(child, part, 512) > 0)
      *reinterpret_cast<std::wstring*>(text) += part;
    return TRUE;
  }
  // "#32770" is the system dialog class; last keeps the same box from being read twice before the
  // posted OK closes it.
  static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowW(L"#32770", L"Error");
    if (!box || !IsWindowVisible(box) || box == last) return;
    last = box;
    std::wstring text;
    EnumChildWindows(box, &collectText, reinterpret_cast<LPARAM>(&text));
    texts.push_back(text);
    // Posted, so the callback returns at once into the box's own modal loop, which then handles
    // the OK.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
};

// Points the temporary folder elsewhere for one scope.
class TemporaryFolderAt {
 public:
  // Both TMP and TEMP are overridden, so the temporary folder is taken from the given path
  // whichever variable is looked up.
  explicit TemporaryFolderAt(const std::wstring& folder) {
    for (const wchar_t* name : {L"TMP", L"TEMP"}) {
      wchar_t value[MAX_PATH + 1] = {};
      // A missing variable is saved as an empty string.
      saved_.emplace_back(name, GetEnvironmentVariableW(name, value, MAX_PATH + 1) ? value : L"");
      SetEnvironmentVariableW(name, folder.c_str());
    }
  }
  ~TemporaryFolderAt() {
    // An empty saved value deletes the variable rather than leaving the test's folder in place.
    for (const auto& [name, value] : saved_) SetEnvironmentVariableW(name.c_str(), value.empty() ? nullptr : value.c_str());
  }

 private:
  std::vector<std::pair<std::wstring, std::wstring>> saved_;
};

// Expects four boxes: copy fails by key and by menu, then opening in the system's viewer fails by
// key and by menu, each pair with the same text.
TEST_F(CommandsTest, AFailingKeyboardCommandShowsTheErrorBoxAsTheMenuDoes) {
  ErrorBoxes::texts.clear();
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &ErrorBoxes::tick);
  form->ChooseTab(kCertTab);
  form->CertVT.setFocus(form->CertVT.rootAt(0), 1);
  {
    ClipboardHolder busy;
    pressInTree('C', true, false, false);
    // The menu item's click handler, so the keyboard path can be compared with it.
    form->mnCopy.onClick();
  }
  {
    // No temporary file can be made there.
    TemporaryFolderAt missing(folder.file("missing").wstring());
    // Ctrl+Enter on a certificate needs a temporary file, which cannot be made in a folder that
    // does not exist.
    pressInTree(VK_RETURN, true, false, false);
    form->mnOpenInOS.onClick();
  }
  KillTimer(nullptr, timer);
  ASSERT_EQ(ErrorBoxes::texts.size(), 4u);
  EXPECT_EQ(ErrorBoxes::texts[0], L"Cannot open clipboard");
  EXPECT_EQ(ErrorBoxes::texts[1], ErrorBoxes::texts[0]);
  // Only the prefix is checked; the error code that follows is not.
  EXPECT_EQ(ErrorBoxes::texts[2].rfind(L"System Error.  Code: ", 0), 0u) << ui::narrow(ErrorBoxes::texts[2]);
  EXPECT_EQ(ErrorBoxes::texts[3], ErrorBoxes::texts[2]);
  // With no file written, the shell hook is never reached.
  EXPECT_TRUE(recorded.shell.empty());
}

// The host closes the viewer when a window of this class and caption shows.
struct CloseWhenShown {
  static inline const wchar_t* className = nullptr;
  static inline const wchar_t* caption = nullptr;
  static inline HWND viewer = nullptr;
  // std::exchange clears viewer, so a window found on later ticks does not close the viewer a
  // second time.
  static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND window = FindWindowW(className, caption);
    if (viewer && window && IsWindowVisible(window)) ListCloseWindowImpl(std::exchange(viewer, nullptr));
  }
};

TEST_F(CommandsTest, HostClosesTheViewerWhileAKeyboardCommandsModalWindowIsUp) {
  const std::filesystem::path target = folder.file("chosen.key");
  const struct {
    const char* name;
    int32_t tab;
    WPARAM key;                // with Ctrl; 0: the context menu from the keyboard
    const wchar_t* className;  // the window the host closes at; none: the save dialog's stand-in
    const wchar_t* caption;
  } cases[] = {{"save dialog", kCertTab, 'S', nullptr, nullptr},
               {"entries window", kCrlTab, 'E', L"ZentrovaEntries", L"CRL Entries"},
               {"error box", kCertTab, 'C', L"#32770", L"Error"},
               {"context menu", kCertTab, 0, L"#32768", nullptr}};
  for (const auto& c : cases) {
    // Each case closes its viewer, so every case after the first loads a fresh one; the first uses
    // SetUp's form.
    if (!form) form = FindMainFormByHandle(ListLoadImpl(lister, folder.file("a.p7b").wstring().c_str()));
    ASSERT_NE(form, nullptr) << c.name;
    // Kept in a local because form points at a freed object once the viewer closes.
    HWND window = form->handle();
    form->ChooseTab(c.tab);
    form->CertVT.setFocus(form->CertVT.rootAt(0), 1);
    // The save dialog's stand-in: the host's close comes inside its loop, then
    // it answers as if a file had been chosen.
    commandHooks().executeSave = [&](ui::FileDialog&, HWND) {
      ListCloseWindowImpl(window);
      pump();
      EXPECT_FALSE(IsWindow(window)) << c.name;
      EXPECT_EQ(moduleState().Windows.size(), 1u) << c.name;  // kept until the command returns
      recorded.saveAs = target.wstring();
      return true;
    };
    CloseWhenShown::className = c.className;
    CloseWhenShown::caption = c.caption;
    CloseWhenShown::viewer = window;
    // This timer fires inside the modal loops of the entries window, the error box and the context
    // menu alike.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, &CloseWhenShown::tick);
    {
      ClipboardHolder busy;  // Ctrl+C fails and shows its error box
      // A key of 0 sends WM_CONTEXTMENU with the -1,-1 position that marks a menu asked for from
      // the keyboard.
      if (c.key)
        pressInTree(c.key, true, false, false);
      else
        SendMessageW(form->CertVT.handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(form->CertVT.handle()),
                     MAKELPARAM(-1, -1));
    }
    KillTimer(nullptr, timer);
    // Cleared so the next iteration loads a new viewer instead of using the freed form.
    form = nullptr;
    EXPECT_FALSE(IsWindow(window)) << c.name;
    EXPECT_TRUE(moduleState().Windows.empty()) << c.name;  // freed once the key's handling returned
    EXPECT_EQ(FindWindowW(L"ZentrovaEntries", nullptr), nullptr) << c.name;
    EXPECT_EQ(FindWindowW(L"#32770", L"Error"), nullptr) << c.name;
    EXPECT_FALSE(std::filesystem::exists(target)) << c.name;  // nothing saved for a closed viewer
    EXPECT_TRUE(recorded.errors.empty()) << c.name;
    EXPECT_TRUE(recorded.shell.empty()) << c.name;
  }
}

TEST_F(CommandsTest, OpenInOSWritesTheDerToATemporaryFileRemovedWhenTheWindowCloses) {
  const struct {
    int32_t tab;
    std::wstring entryPoint;
  } cases[] = {{kCertTab, L"cryptext.dll,CryptExtOpenCER "},
               {kCrlTab, L"cryptext.dll,CryptExtOpenCRL "},
               {kCtlTab, L"cryptext.dll,CryptExtOpenCTL "}};
  std::vector<std::wstring> files;
  for (const auto& c : cases) {
    form->ChooseTab(c.tab);
    pressInTree(VK_RETURN, true, false, false);
    // Exactly one shell call for each press, so every press wrote its own file.
    ASSERT_EQ(recorded.shell.size(), files.size() + 1);
    const auto& [program, parameters] = recorded.shell.back();
    EXPECT_EQ(program, L"rundll32.exe");
    // The parameters are the entry point, a space and the file path; the substr below keeps the
    // path alone.
    ASSERT_EQ(parameters.rfind(c.entryPoint, 0), 0u) << ui::narrow(parameters);
    const std::wstring file = parameters.substr(c.entryPoint.size());
    EXPECT_NE(file.find(L"tmp"), std::wstring::npos);
    files.push_back(file);
  }
  // The certificate and the CRL got different temporary files.
  EXPECT_NE(files[0], files[1]);
  std::ifstream written(std::filesystem::path(files[0]), std::ios::binary);
  EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(written), {}), fixtureBytes("cert_rsa2048.der"));
  // Closed here so the file is not held open when closing the window removes it.
  written.close();
  EXPECT_EQ(recorded.errors, std::vector<std::wstring>{});

  // Neither Ctrl+Enter nor the menu item calls the shell, so the count stays at the three calls
  // above.
  form->ChooseTab(kPubKeyTab);  // no object for the system's viewer
  pressInTree(VK_RETURN, true, false, false);
  form->mnOpenInOSClick();
  EXPECT_EQ(recorded.shell.size(), 3u);

  // Closing the viewer and pumping its messages removes every temporary file it wrote.
  ListCloseWindowImpl(form->handle());
  pump();
  for (const std::wstring& file : files) EXPECT_FALSE(std::filesystem::exists(file)) << ui::narrow(file);
}

TEST_F(CommandsTest, TemporaryFilesGoWhenTheModuleIsUnloadedWithTheWindowOpen) {
  form->ChooseTab(kCertTab);
  form->mnOpenInOSClick();
  ASSERT_EQ(recorded.shell.size(), 1u);
  const std::wstring file = recorded.shell[0].second.substr(std::wstring(L"cryptext.dll,CryptExtOpenCER ").size());
  EXPECT_TRUE(std::filesystem::exists(file));
  // Removes the file while the window is still open; TearDown then calls finalizeModule a second
  // time.
  finalizeModule();
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(CommandsTest, ConsolesAreOpenedThroughTheShell) {
  form->mnOpenMSCClick();
  form->mnOpenLMSCClick();
  using Call = std::pair<std::wstring, std::wstring>;
  // Each console is opened with empty parameters.
  EXPECT_EQ(recorded.shell, (std::vector<Call>{{L"certmgr.msc", L""}, {L"certlm.msc", L""}}));
}

TEST_F(CommandsTest, DefaultKeyFileNameComesFromTheSubjectKeyIdentifier) {
  TCert& withIdentifier = *form->CertList[0];
  const TExtProp* identifier = nullptr;
  for (const TExtProp& ext : withIdentifier.Exts())
    if (ext.PropOID == L"2.5.29.14") identifier = &ext;
  ASSERT_NE(identifier, nullptr);
  EXPECT_EQ(DefaultPublicKeyFileName(withIdentifier), identifier->PropVal + L".key");
  EXPECT_EQ(DefaultPublicKeyFileName(*form->CertList[1]), L"public.key");

  TCert padded(crypto::parseCertificate(fixtureBytes("cert_v1_no_extensions.der")));
  padded.Exts().push_back({L"2.5.29.15", L"Key Usage", L"  Digital Signature  ", false, false});
  padded.Exts().push_back({L"2.5.29.14", L"Subject Key Identifier", L" \t0A 1B\r\n ", false, true});
  padded.Exts().push_back({L"2.5.29.14", L"Subject Key Identifier", L"FF", false, true});
  EXPECT_EQ(DefaultPublicKeyFileName(padded), L"0A 1B.key");
}

// For example, a 294-byte RSA 2048 key info gives 392 base64 characters: six lines of 64 and one
// of 8.
TEST_F(CommandsTest, PemOfA2048BitKeyHasSixFullLinesAndOneShortEachEndingInCrLf) {
  const std::vector<uint8_t> pem = PublicKeyFileBytes(fixtureBytes("cert_rsa2048.der"), true);
  const std::string text(pem.begin(), pem.end());
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits on CR LF only; start reaches the end of text only if the last line is terminated too.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size());  // the last line ends with CR LF too
  // Nine lines: the BEGIN line, six full lines, the short one and the END line.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines.front(), "-----BEGIN PUBLIC KEY-----");
  for (size_t i = 1; i <= 6; ++i) EXPECT_EQ(lines[i].size(), 64u);
  EXPECT_GT(lines[7].size(), 0u);
  EXPECT_LT(lines[7].size(), 64u);
  EXPECT_EQ(lines.back(), "-----END PUBLIC KEY-----");
  // Equal counts of CR and LF, with every line split on CR LF, leave no bare LF anywhere.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), std::count(text.begin(), text.end(), '\r'));

  const std::vector<uint8_t> der = PublicKeyFileBytes(fixtureBytes("cert_rsa2048.der"), false);
  // false gives DER, which must equal the separate public key fixture for this certificate.
  EXPECT_EQ(der, fixtureBytes("pubkey_rsa2048.der"));
}

TEST_F(CommandsTest, SavingAPublicKeyWritesTheChosenFileAndKeepsAnExistingOneOnFailure) {
  form->ChooseTab(kCertTab);
  recorded.saveAs = folder.file("key.pem").wstring();
  // Ctrl+S saves in PEM; the dialog is offered the name DefaultPublicKeyFileName makes.
  pressInTree('S', true, false, false);
  ASSERT_EQ(recorded.dialogTitles.size(), 1u);
  EXPECT_EQ(recorded.dialogTitles[0],
            L"Save public key in PEM format|" + DefaultPublicKeyFileName(*form->CertList[0]));
  EXPECT_EQ(folder.read("key.pem").rfind("-----BEGIN PUBLIC KEY-----\r\n", 0), 0u);

  recorded.saveAs = folder.file("key.der").wstring();
  form->mnSavePublicKeyDERClick();
  EXPECT_EQ(recorded.dialogTitles.back().substr(0, 30), L"Save public key in DER format|");
  const std::string der = folder.read("key.der");
  EXPECT_EQ(std::vector<uint8_t>(der.begin(), der.end()), fixtureBytes("pubkey_rsa2048.der"));
  EXPECT_TRUE(recorded.errors.empty());

  // A certificate whose key cannot be encoded: the user's file stays as it was.
  folder.write("existing.key", "keep me");
  recorded.saveAs = folder.file("existing.key").wstring();
  // Bytes that are not this certificate make encoding the key fail after the user has chosen a
  // file.
  form->CertList[0]->Data = {0x30, 0x03, 0x02, 0x01, 0x01};
  form->mnSavePublicKeyPEMClick();
  EXPECT_EQ(recorded.errors, std::vector<std::wstring>{L"Can't save key."});
  EXPECT_EQ(folder.read("existing.key"), "keep me");
  // Nothing of ours is left beside it.
  size_t files = 0;
  // Counts only regular files, so a leftover temporary file from the failed write would raise the
  // count.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 3u);  // key.pem, key.der, existing.key

  // A cancelled dialog saves nothing and says nothing.
  recorded.saveAs.clear();
  // The v1 certificate's default name is "public.key"; the cancel adds a dialog title but no
  // error.
  form->ChooseTab(kCertV1Tab);
  form->mnSavePublicKeyPEMClick();
  EXPECT_EQ(recorded.dialogTitles.back(), L"Save public key in PEM format|public.key");
  EXPECT_EQ(recorded.errors.size(), 1u);

  // Ctrl+S does nothing on other documents.
  const size_t asked = recorded.dialogTitles.size();
  // On a CRL tab neither the key nor the menu handler opens a save dialog.
  form->ChooseTab(kCrlTab);
  pressInTree('S', true, false, false);
  form->mnSavePublicKeyDERClick();
  EXPECT_EQ(recorded.dialogTitles.size(), asked);
}

TEST_F(CommandsTest, ReplacingAFileIntoAMissingFolderFailsWithoutLeftovers) {
  const std::vector<uint8_t> bytes = {1, 2, 3};
  // A missing folder makes the write throw instead of creating anything.
  EXPECT_THROW(platform::WriteFileReplacing(folder.file("missing/key.der").wstring(), bytes), std::exception);
  platform::WriteFileReplacing(folder.file("new.der").wstring(), bytes);
  EXPECT_EQ(folder.read("new.der"), std::string("\x01\x02\x03"));
  // An empty vector replaces the contents with an empty file.
  platform::WriteFileReplacing(folder.file("new.der").wstring(), {});
  EXPECT_EQ(folder.read("new.der"), "");
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) files += entry.is_regular_file();
  // Only new.der remains: the failed write and both replacements left no other file.
  EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace zentrova
