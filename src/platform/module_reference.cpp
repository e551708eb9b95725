#include "platform/module_reference.h"

#include <memory>
#include <stdexcept>

namespace platform {

namespace {

struct ThreadStart {
  std::function<void()> work;
  HMODULE module = nullptr;
};

DWORD WINAPI threadMain(LPVOID parameter) {
  HMODULE module = nullptr;
  {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(parameter));
    module = start->module;
    try {
      start->work();
    } catch (...) {
      // A worker's failure ends the worker, never the host.
    }
  }
  if (module) FreeLibraryAndExitThread(module, 0);
  return 0;
}

}  // namespace

void StartModuleThread(std::function<void()> work) {
  auto start = std::make_unique<ThreadStart>();
  start->work = std::move(work);
  // A counted reference: GetModuleHandleEx without the unchanged-refcount flag.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&threadMain), &start->module);
  HANDLE thread = CreateThread(nullptr, 0, &threadMain, start.get(), 0, nullptr);
  if (!thread) {
    if (start->module) FreeLibrary(start->module);
    throw std::runtime_error("cannot start a worker thread");
  }
  start.release();  // the thread owns it now
  CloseHandle(thread);
}

}  // namespace platform
