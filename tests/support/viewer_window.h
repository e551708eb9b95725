#pragma once
// What the tests of the viewer window share: running the thread's messages,
// reading fixtures, and a stand-in Lister window to open files in.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "viewer/lister_api.h"
#include "viewer/main_form.h"
#include "viewer/module_state.h"

namespace testing_support {

// Dispatches the messages waiting for this thread.
inline void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Dispatches this thread's messages for about the given time.
inline void pumpFor(DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  do {
    pump();
    Sleep(5);
  } while (GetTickCount() < end);
}

// A fixture file's bytes; none when it cannot be read.
inline std::string fixtureString(const std::string& name) {
  std::ifstream in(std::string(ZENTROVA_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<uint8_t> fixtureBytes(const std::string& name) {
  const std::string bytes = fixtureString(name);
  return {bytes.begin(), bytes.end()};
}

// A Lister window of the host's size, with the settings file in the test's
// folder; the module is finalized after each test.
class ListerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zentrova::moduleState().SettingsFileName = folder.file("Zentrova.ini");
    lister = CreateWindowExW(0, L"STATIC", L"Lister", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  }
  void TearDown() override {
    zentrova::finalizeModule();
    DestroyWindow(lister);
  }
  // A viewer window for the file; none when it yields no document.
  zentrova::TMainForm* open(const std::filesystem::path& file) {
    window = zentrova::ListLoadImpl(lister, file.wstring().c_str());
    return zentrova::FindMainFormByHandle(window);
  }

  TempFolder folder;
  HWND lister = nullptr;
  HWND window = nullptr;
};

}  // namespace testing_support
