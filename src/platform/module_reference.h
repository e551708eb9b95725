#pragma once
// Keeps the module that contains this code loaded while a worker thread runs in
// it: the host may unload the plug-in while chain building still goes on.

#include <windows.h>

#include <functional>

namespace platform {

// Runs work on a new thread that holds a reference on this module and drops it
// as the thread exits (FreeLibraryAndExitThread), so the code under the thread
// cannot be unloaded first. Throws when no thread can be started.
void StartModuleThread(std::function<void()> work);

}  // namespace platform
