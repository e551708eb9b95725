#pragma once
// What the exported Lister functions do; the exports only forward here.

#include <windows.h>

namespace zentrova {

// The extensions the plug-in is offered for, as the host's detect string.
extern const char kDetectString[];

void ListGetDetectStringImpl(char* buffer, int size);
HWND ListLoadImpl(HWND parent, const wchar_t* fileName);
void ListCloseWindowImpl(HWND window);
int ListSearchTextImpl(HWND window, const wchar_t* searchString, int searchParameter);

}  // namespace zentrova
