// Drives the built module through its exports, as the host does.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"

using testing_support::TempFolder;

namespace {

// The names in a PE file's export directory, read from the file's bytes.
std::vector<std::string> exportedNames(const std::string& image) {
  // Reads in host byte order, which matches the little-endian PE layout on Windows. A read past
  // the end returns 0 instead of touching memory outside the string.
  auto read32 = [&](size_t at) {
    uint32_t v = 0;
    if (at + 4 <= image.size()) std::memcpy(&v, image.data() + at, 4);
    return v;
  };
  auto read16 = [&](size_t at) {
    uint16_t v = 0;
    if (at + 2 <= image.size()) std::memcpy(&v, image.data() + at, 2);
    return v;
  };
  // The dword at 0x3C gives the offset of the PE signature. The optional header starts 24 bytes
  // later: 4 bytes of signature plus the 20-byte file header.
  const size_t pe = read32(0x3C);
  const size_t optional = pe + 24;
  // Magic 0x20B marks PE32+. Its data directories start 112 bytes into the optional header,
  // against 96 for PE32. Entry 0 is the export directory, whose first dword is its RVA.
  const bool pe32plus = read16(optional) == 0x20B;
  const size_t directories = optional + (pe32plus ? 112 : 96);
  const uint32_t exportRva = read32(directories);
  // The section table follows the optional header, whose size is stored at pe + 20. The section
  // count is at pe + 6.
  const size_t sections = optional + read16(pe + 20);
  const unsigned sectionCount = read16(pe + 6);
  // Each 40-byte section header holds VirtualAddress at +12, SizeOfRawData at +16 and
  // PointerToRawData at +20. An RVA inside a section maps to its file offset, and any other RVA
  // maps to 0.
  auto toOffset = [&](uint32_t rva) -> size_t {
    for (unsigned i = 0; i < sectionCount; ++i) {
      const size_t s = sections + i * 40;
      const uint32_t va = read32(s + 12), size = read32(s + 16), raw = read32(s + 20);
      if (rva >= va && rva < va + size) return raw + (rva - va);
    }
    return 0;
  };
  const size_t dir = toOffset(exportRva);
  std::vector<std::string> names;
  // The export directory holds NumberOfNames at +24 and the RVA of the name pointer table at +32.
  // The loop also stops at 1000 names.
  const uint32_t count = read32(dir + 24);
  const size_t nameTable = toOffset(read32(dir + 32));
  for (uint32_t i = 0; i < count && i < 1000; ++i) {
    const size_t at = toOffset(read32(nameTable + i * 4));
    // Each name is read up to its NUL. An offset clamped to the image size reads the terminator of
    // c_str(), which gives an empty name.
    names.emplace_back(image.c_str() + std::min(at, image.size()));
  }
  // Sorting makes the comparison independent of the order in the table.
  std::sort(names.begin(), names.end());
  return names;
}

// Returns the whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The module copied into a folder of its own, so its settings file lands there.
class LoadedModule {
 public:
  // Loads a copy held in a fresh temporary folder, so any settings file written beside the module
  // lands there. If LoadLibraryW fails, module_ stays null, and every test checks that through
  // handle().
  LoadedModule() {
    const std::filesystem::path source = ZENTROVA_MODULE_PATH;
    path_ = folder_.path() / source.filename();
    std::filesystem::copy_file(source, path_);
    module_ = LoadLibraryW(path_.c_str());
  }
  ~LoadedModule() {
    // The destructor body runs before the members are destroyed, so the library is freed before
    // folder_'s destructor runs.
    if (module_) FreeLibrary(module_);
  }
  template <typename Fn>
  Fn get(const char* name) const {
    // GetProcAddress returns FARPROC; the cast through void* turns it into the requested function
    // pointer type. An unknown name gives nullptr.
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }
  HMODULE handle() const { return module_; }
  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
  std::filesystem::path path_;
  HMODULE module_ = nullptr;
};

// Dispatches this thread's messages for about the given time (once at least).
void pumpFor(DWORD milliseconds) {
  // The do-while drains the queue at least once. With 0 milliseconds it never sleeps, so it only
  // dispatches what is already waiting.
  const DWORD end = GetTickCount() + milliseconds;
  MSG msg;
  do {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (milliseconds) Sleep(5);
  } while (GetTickCount() < end);
}

using DetectFn = void(__stdcall*)(char*, int);
using LoadWFn = HWND(__stdcall*)(HWND, wchar_t*, int);
using LoadFn = HWND(__stdcall*)(HWND, char*, int);
using CloseFn = void(__stdcall*)(HWND);
using SearchFn = int(__stdcall*)(HWND, wchar_t*, int);
using SendCommandFn = int(__stdcall*)(HWND, int, int);
// The record ListSetDefaultParams receives: its size in bytes, two version dwords and an ANSI
// settings path of MAX_PATH characters.
struct DefaultParams {
  int size;
  DWORD versionLow;
  DWORD versionHigh;
  char defaultIniName[MAX_PATH];
};
using SetDefaultParamsFn = void(__stdcall*)(DefaultParams*);

}  // namespace

// Reads the export table from the module file on disk, without loading it. The table must list
// exactly these seven names, in sorted order.
TEST(Exports, ExactlyTheListerFunctions) {
  const std::vector<std::string> expected = {"ListCloseWindow", "ListGetDetectString", "ListLoad",
                                             "ListLoadW",       "ListSearchTextW",     "ListSendCommand",
                                             "ListSetDefaultParams"};
  EXPECT_EQ(exportedNames(readFile(ZENTROVA_MODULE_PATH)), expected);
}

TEST(Exports, DetectStringThroughTheExport) {
  LoadedModule module;
  ASSERT_NE(module.handle(), nullptr);
  auto detect = module.get<DetectFn>("ListGetDetectString");
  // A 10-byte buffer holds 9 characters plus the terminator: exactly EXT="CER", the start of the
  // detect string.
  char small[10];
  std::memset(small, 'x', sizeof small);
  detect(small, 10);
  EXPECT_STREQ(small, "EXT=\"CER\"");
  std::vector<char> large(200, 'x');
  detect(large.data(), 200);
  // With 200 bytes the string fills the buffer up to its last byte, which holds the terminator.
  // The nine characters before it are EXT="DLL".
  EXPECT_EQ(std::strlen(large.data()), 199u);
  EXPECT_EQ(std::string(large.data()).substr(190), "EXT=\"DLL\"");
}

TEST(Exports, FileWithoutDocumentsAndForeignHandles) {
  LoadedModule module;
  ASSERT_NE(module.handle(), nullptr);
  // A plain STATIC window serves as the parent window the host would pass.
  HWND parent = CreateWindowExW(0, L"STATIC", L"Lister", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  // A file with an .exe name and no signature, and then a file that does not exist, must each make
  // both load exports return nullptr.
  const auto text = module.folder().write("plain.exe", "MZ but nothing signed here");
  std::wstring wide = text.wstring();
  std::string ansi = text.string();
  EXPECT_EQ(module.get<LoadWFn>("ListLoadW")(parent, wide.data(), 0), nullptr);
  EXPECT_EQ(module.get<LoadFn>("ListLoad")(parent, ansi.data(), 0), nullptr);
  std::wstring missing = (module.folder().path() / "missing.cer").wstring();
  EXPECT_EQ(module.get<LoadWFn>("ListLoadW")(parent, missing.data(), 0), nullptr);
  // A failed load must leave no child window under the parent.
  EXPECT_EQ(FindWindowExW(parent, nullptr, nullptr, nullptr), nullptr);

  // These calls receive the parent, a window the module did not create. The search still returns 1
  // and the command returns 0.
  module.get<CloseFn>("ListCloseWindow")(parent);
  std::wstring word = L"x";
  EXPECT_EQ(module.get<SearchFn>("ListSearchTextW")(parent, word.data(), 0), 1);
  EXPECT_EQ(module.get<SendCommandFn>("ListSendCommand")(parent, 1, 0), 0);
  // Nothing was shown, so no settings file is written beside the module.
  EXPECT_FALSE(std::filesystem::exists(module.folder().file("Zentrova.ini")));
  DestroyWindow(parent);
}

TEST(Exports, UnloadingWithAnOpenWindowAndARunningWorker) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"Lister", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  HWND viewer = nullptr;
  {
    LoadedModule module;
    ASSERT_NE(module.handle(), nullptr);
    std::wstring file = (std::filesystem::path(ZENTROVA_FIXTURES) / "cert_rsa2048.der").wstring();
    // Showing the certificate starts its chain validation on a worker thread
    // once the host's loop has run.
    viewer = module.get<LoadWFn>("ListLoadW")(parent, file.data(), 0);
    // The viewer must be created as a child of the given parent.
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(GetParent(viewer), parent);
    pumpFor(30);  // the window's timer starts the worker: it is still busy afterwards
  }  // FreeLibrary while the window is open and the worker runs
  // The worker keeps the code loaded until it ends; then the window goes too,
  // closed on this thread, and nothing of the module is called any more.
  const DWORD end = GetTickCount() + 10000;
  MSG msg;
  while (IsWindow(viewer) && GetTickCount() < end) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
  EXPECT_FALSE(IsWindow(viewer));
  // Repaints the parent once the viewer is gone.
  InvalidateRect(parent, nullptr, TRUE);
  UpdateWindow(parent);
  DestroyWindow(parent);
}

// Each round loads a fresh copy from a new folder after the previous copy was freed, so the second
// round checks that windows still open after an unload and a reload.
TEST(Exports, LoadedAgainAfterUnloadingItStillOpensWindows) {
  HWND parent = CreateWindowExW(0, L"STATIC", L"Lister", WS_OVERLAPPEDWINDOW, 0, 0, 600, 400, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  std::wstring file = (std::filesystem::path(ZENTROVA_FIXTURES) / "cert_v1_no_extensions.der").wstring();
  for (int round = 0; round < 2; ++round) {
    LoadedModule module;
    ASSERT_NE(module.handle(), nullptr);
    // The host names its own settings file; records it may send malformed are ignored.
    const auto setDefaults = module.get<SetDefaultParamsFn>("ListSetDefaultParams");
    // A null record, then one whose size of 8 is too small, must both be ignored.
    setDefaults(nullptr);
    DefaultParams params{};
    params.size = 8;
    setDefaults(&params);
    params.size = sizeof params;
    // A full-size record whose name has no terminator is also sent.
    std::memset(params.defaultIniName, 'x', sizeof params.defaultIniName);
    setDefaults(&params);
    const std::string hostIni = (module.folder().path() / "host" / "lsplugin.ini").string();
    // The well-formed path is copied with its NUL, into a host subfolder that is never created.
    std::memcpy(params.defaultIniName, hostIni.c_str(), hostIni.size() + 1);
    setDefaults(&params);
    HWND viewer = module.get<LoadWFn>("ListLoadW")(parent, file.data(), 0);
    ASSERT_NE(viewer, nullptr) << round;
    // Closing through the export and then dispatching the queued messages must destroy the viewer.
    module.get<CloseFn>("ListCloseWindow")(viewer);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    EXPECT_FALSE(IsWindow(viewer));
    // Settings are written beside the module that was loaded, whose folder takes them.
    EXPECT_TRUE(std::filesystem::exists(module.folder().file("Zentrova.ini")));
    EXPECT_FALSE(std::filesystem::exists(module.folder().path() / "host" / "Zentrova.ini"));
  }
  DestroyWindow(parent);
}
