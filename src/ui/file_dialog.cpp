/*
 * Runs the common open or save dialog from a FileDialog's fields and, when the user confirms,
 * writes the chosen path back into fileName.
 */
#include "ui/file_dialog.h"

#include <commdlg.h>

#include <vector>

namespace ui {

namespace {

bool run(FileDialog& d, HWND owner, bool save) {
  std::wstring filter = d.filter;
  // The dialog wants strings separated by zeros and ended by an empty string, hence the two extra
  // zeros pushed after the last one.
  for (wchar_t& c : filter)
    if (c == L'|') c = L'\0';
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  std::vector<wchar_t> name(32768, L'\0');
  // The buffer holds 32767 characters and a zero; a longer proposed name is cut.
  d.fileName.copy(name.data(), std::min(d.fileName.size(), name.size() - 1));

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = d.filter.empty() ? nullptr : filter.c_str();
  ofn.lpstrFile = name.data();
  ofn.nMaxFile = static_cast<DWORD>(name.size());
  ofn.lpstrInitialDir = d.initialDir.empty() ? nullptr : d.initialDir.c_str();
  ofn.lpstrTitle = d.title.empty() ? nullptr : d.title.c_str();
  ofn.lpstrDefExt = d.defaultExt.empty() ? nullptr : d.defaultExt.c_str();
  // OFN_NOCHANGEDIR leaves the process's current directory where it was.
  ofn.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | (d.overwritePrompt ? OFN_OVERWRITEPROMPT : 0) |
              (d.mustExist ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST : 0) | (d.hideReadOnly ? OFN_HIDEREADONLY : 0) |
              (d.resizable ? OFN_ENABLESIZING : 0);
  const BOOL ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  // On cancel or failure fileName keeps the proposed name.
  if (!ok) return false;
  d.fileName = name.data();
  return true;
}

}  // namespace

bool FileDialog::executeOpen(HWND owner) { return run(*this, owner, false); }
bool FileDialog::executeSave(HWND owner) { return run(*this, owner, true); }

}  // namespace ui
