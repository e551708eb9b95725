/*
 * Builds the about box and its version line. ModuleVersionText reads the module file's version
 * resource and takes ProductVersion and ReleaseDate through versionString. versionString tries
 * each language and code-page block the resource lists, then one fixed block. TAboutForm creates
 * the frame and its two labels, and onDpiChanged builds the bold font at the current scale for
 * both labels.
 */
#include "dialogs/about.h"

#include <vector>

#include "ui/centre.h"

namespace dialogs {

namespace {

std::wstring versionString(const std::vector<BYTE>& info, const wchar_t* name) {
  struct Translation {
    WORD language, codePage;
  };
  Translation* translations = nullptr;
  UINT size = 0;
  std::vector<std::wstring> blocks;
  if (VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &size))
    for (UINT i = 0; i < size / sizeof(Translation); ++i) {
      wchar_t block[16];
      // Each block name is the language and code page as eight hex digits, the key form under
      // StringFileInfo.
      swprintf(block, 16, L"%04x%04x", translations[i].language, translations[i].codePage);
      blocks.push_back(block);
    }
  // Tried after every listed block, so a resource without a translation table can still be read.
  blocks.push_back(L"040904b0");
  for (const std::wstring& block : blocks) {
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring path = L"\\StringFileInfo\\" + block + L"\\" + name;
    // The first non-empty value wins. wcsnlen bounds the copy by length, so a value without a
    // terminator is not overrun.
    if (VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) && value && length)
      return std::wstring(value, wcsnlen(value, length));
  }
  return {};
}

}  // namespace

std::wstring ModuleVersionText(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD n = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
  // A result that fills the buffer may be cut short, and 0 means failure; either way the path is
  // emptied and no version is read.
  path.resize(n < path.size() ? n : 0);
  std::wstring version, released;
  DWORD ignored = 0;
  const DWORD size = path.empty() ? 0 : GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size) {
    std::vector<BYTE> info(size);
    if (GetFileVersionInfoW(path.c_str(), 0, size, info.data())) {
      version = versionString(info, L"ProductVersion");
      released = versionString(info, L"ReleaseDate");
    }
  }
  std::wstring text = L"Version";
  if (!version.empty()) text += L" " + version;
  if (!released.empty()) text += L", " + released;
  return text;
}

void TAboutForm::create(HWND viewer) {
  createFrame(viewer, {.className = L"ZentrovaAboutForm", .caption = L"About", .client = {174, 115},
                       .fontPixels = 13});
  name_ = addControl(L"STATIC", L"Zentrova", SS_LEFT | SS_NOPREFIX, {55, 12, 55 + 63, 12 + 16}, 103);
  version_ = addControl(L"STATIC", ModuleVersionText(ui::moduleInstance()), SS_CENTER | SS_NOPREFIX,
                        {14, 40, 14 + 146, 40 + 16}, 101);
  // Both labels must exist first, because onDpiChanged sets their font.
  onDpiChanged();
  HWND ok = addControl(L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, {50, 78, 50 + 75, 78 + 25}, IDOK);
  SetFocus(ok);
}

void TAboutForm::onDpiChanged() {
  ui::Font bold = ui::Font::fromPixels(L"Tahoma", scaled(13), true);
  for (HWND label : {name_, version_}) setControlFont(label, bold.handle());
  // The font is kept in a member because the labels go on using its handle. The old font is
  // replaced only after the labels have the new one.
  boldFont_ = std::move(bold);
}

void ShowAboutForm(HWND viewer) {
  TAboutForm form;
  form.create(viewer);
  ui::centreOver(form.handle(), viewer);
  form.showModal();
}

}  // namespace dialogs
