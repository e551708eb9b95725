#include "viewer/lister_api.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "viewer/main_form.h"
#include "viewer/module_state.h"

namespace zentrova {

const char kDetectString[] =
    "EXT=\"CER\"|EXT=\"DER\"|EXT=\"PEM\"|EXT=\"CRT\"|EXT=\"SST\"|EXT=\"P7S\"|EXT=\"P7B\"|EXT=\"P7X\"|EXT=\"P10\"|"
    "EXT=\"P12\"|EXT=\"PFX\"|EXT=\"SIG\"|EXT=\"SGN\"|EXT=\"CRL\"|EXT=\"STL\"|EXT=\"CAT\"|EXT=\"CSR\"|EXT=\"KEY\"|"
    "EXT=\"EXE\"|EXT=\"DLL\"";

void ListGetDetectStringImpl(char* buffer, int size) {
  if (!buffer || size <= 0) return;
  const size_t count = std::min(std::strlen(kDetectString), static_cast<size_t>(size) - 1);
  std::memcpy(buffer, kDetectString, count);
  buffer[count] = '\0';
}

HWND ListLoadImpl(HWND parent, const wchar_t* fileName) {
  struct ServicesStarted {
    ~ServicesStarted() { FinishStartingModuleServices(); }
  } servicesStarted;
  TMainForm* form = nullptr;
  try {
    if (!fileName) return nullptr;
    EnsureModuleServices();
    form = &AdoptForm(std::make_unique<TMainForm>(parent, fileName));
    form->FormShow();
    return form->handle();
  } catch (...) {
    // A window that was made but could not be shown must not stay behind.
    try {
      if (form) TakeOwnedForm(form).reset();
    } catch (...) {
    }
    return nullptr;
  }
}

void ListCloseWindowImpl(HWND window) {
  if (TMainForm* form = ReleaseMainForm(window)) form->Release();
}

int ListSearchTextImpl(HWND window, const wchar_t* searchString, int searchParameter) {
  constexpr int kFound = 0, kNotFound = 1;
  // Bit 0x01 (a new text rather than a repeat) changes nothing: every search
  // starts after the focused cell.
  constexpr int kMatchCase = 0x02, kWholeWords = 0x04, kBackwards = 0x08;
  try {
    TMainForm* form = FindMainFormByHandle(window);
    // Not our window: nothing was searched, so nothing was found.
    if (!form || !searchString) return kNotFound;
    return form->Find(searchString, (searchParameter & kMatchCase) != 0, (searchParameter & kWholeWords) != 0,
                      (searchParameter & kBackwards) != 0)
               ? kFound
               : kNotFound;
  } catch (...) {
    return kNotFound;
  }
}

int ListSendCommandImpl(HWND window, int command, int parameter) {
  (void)parameter;
  constexpr int kCopy = 1, kSelectAll = 3;
  constexpr int kOk = 0, kError = 1;
  if (command != kCopy && command != kSelectAll) return kOk;  // new parameters and the like: nothing to redo
  TMainForm* form = FindMainFormByHandle(window);
  if (!form) return kOk;  // not our window: nothing to do
  // As from the menu: the user asked for it, so a failure is shown.
  const bool done = command == kCopy ? form->RunCommand([form] { form->mnCopyClick(); })
                                     : form->RunCommand([form] { form->SelectAllRows(); });
  return done ? kOk : kError;
}

void ListSetDefaultParamsImpl(const char* defaultIniName, size_t capacity) {
  if (!defaultIniName) return;
  const size_t length = strnlen(defaultIniName, capacity);
  if (length == 0 || length == capacity) return;  // empty, or no terminator within the field
  const int n = MultiByteToWideChar(CP_ACP, 0, defaultIniName, static_cast<int>(length), nullptr, 0);
  if (n <= 0) return;
  std::wstring path(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, defaultIniName, static_cast<int>(length), path.data(), n);
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) return;
  moduleState().HostSettingsFileName = folder / L"Zentrova.ini";
}

}  // namespace zentrova
