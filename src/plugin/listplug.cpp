// The seven functions the host's Lister calls. Each forwards to the viewer and
// lets no failure escape into the host's process.

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "viewer/lister_api.h"
#include "viewer/module_state.h"

// Exported by name through zentrova.def, undecorated on both architectures.
#define LISTER_EXPORT extern "C"

LISTER_EXPORT void __stdcall ListGetDetectString(char* DetectString, int maxlen) {
  try {
    zentrova::ListGetDetectStringImpl(DetectString, maxlen);
  } catch (...) {
  }
}

LISTER_EXPORT HWND __stdcall ListLoadW(HWND ParentWin, WCHAR* FileToLoad, int ShowFlags) {
  (void)ShowFlags;
  try {
    return zentrova::ListLoadImpl(ParentWin, FileToLoad);
  } catch (...) {
    return nullptr;
  }
}

LISTER_EXPORT HWND __stdcall ListLoad(HWND ParentWin, char* FileToLoad, int ShowFlags) {
  try {
    if (!FileToLoad) return nullptr;
    const int n = MultiByteToWideChar(CP_ACP, 0, FileToLoad, -1, nullptr, 0);
    if (n <= 0) return nullptr;
    std::wstring path(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, FileToLoad, -1, path.data(), n);
    return ListLoadW(ParentWin, path.data(), ShowFlags);
  } catch (...) {
    return nullptr;
  }
}

LISTER_EXPORT void __stdcall ListCloseWindow(HWND ListWin) {
  try {
    zentrova::ListCloseWindowImpl(ListWin);
  } catch (...) {
  }
}

LISTER_EXPORT int __stdcall ListSearchTextW(HWND ListWin, WCHAR* SearchString, int SearchParameter) {
  try {
    return zentrova::ListSearchTextImpl(ListWin, SearchString, SearchParameter);
  } catch (...) {
    return 1;
  }
}

LISTER_EXPORT int __stdcall ListSendCommand(HWND ListWin, int Command, int Parameter) {
  try {
    return zentrova::ListSendCommandImpl(ListWin, Command, Parameter);
  } catch (...) {
    return 1;
  }
}

// The host's interface version and the path of its default settings file,
// sent once after loading; the layout is the host's.
struct ListDefaultParamStruct {
  int size;
  DWORD PluginInterfaceVersionLow;
  DWORD PluginInterfaceVersionHi;
  char DefaultIniName[MAX_PATH];
};

LISTER_EXPORT void __stdcall ListSetDefaultParams(ListDefaultParamStruct* dps) {
  try {
    // A host of an older layout may send a shorter record: read only what it holds.
    if (!dps || dps->size < static_cast<int>(offsetof(ListDefaultParamStruct, DefaultIniName) + 1)) return;
    const size_t capacity = std::min(sizeof dps->DefaultIniName,
                                     static_cast<size_t>(dps->size) - offsetof(ListDefaultParamStruct, DefaultIniName));
    zentrova::ListSetDefaultParamsImpl(dps->DefaultIniName, capacity);
  } catch (...) {
  }
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  try {
    if (reason == DLL_PROCESS_ATTACH) {
      zentrova::initializeModule();
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
      // Only on FreeLibrary: at process exit other threads and windows are
      // already gone and must not be touched.
      zentrova::finalizeModule();
    }
  } catch (...) {
  }
  return TRUE;
}
