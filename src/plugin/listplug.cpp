// The six functions the host's Lister calls. Each forwards to the viewer and
// lets no failure escape into the host's process.

#include <windows.h>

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
  (void)ListWin;
  (void)Command;
  (void)Parameter;
  return 0;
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
