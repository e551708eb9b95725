#pragma once
// The common file-open and file-save dialogs.

#include <windows.h>

#include <string>

namespace ui {

struct FileDialog {
  std::wstring title;
  // Pairs separated by "|": "Key files (*.key)|*.key|Any file (*.*)|*.*".
  std::wstring filter;
  std::wstring defaultExt;
  std::wstring fileName;  // in: proposed name; out: the chosen one
  std::wstring initialDir;  // the folder shown first; the system's choice when empty
  bool overwritePrompt = false;
  bool mustExist = false;
  bool hideReadOnly = true;
  bool resizable = true;

  // True when the user chose a file.
  bool executeOpen(HWND owner);
  bool executeSave(HWND owner);
};

}  // namespace ui
