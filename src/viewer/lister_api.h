#pragma once
// What the exported Lister functions do; the exports only forward here.

#include <windows.h>

#include <cstddef>

namespace zentrova {

// The extensions the plug-in is offered for, as the host's detect string.
extern const char kDetectString[];

void ListGetDetectStringImpl(char* buffer, int size);
HWND ListLoadImpl(HWND parent, const wchar_t* fileName);
void ListCloseWindowImpl(HWND window);
int ListSearchTextImpl(HWND window, const wchar_t* searchString, int searchParameter);
// The host's commands: copy as Ctrl+C does, select every row; 0 when done or
// not ours to do, 1 when it failed.
int ListSendCommandImpl(HWND window, int command, int parameter);
// defaultIniName: the host's default settings file, in the ANSI code page,
// within capacity bytes (not always terminated).
void ListSetDefaultParamsImpl(const char* defaultIniName, size_t capacity);

}  // namespace zentrova
