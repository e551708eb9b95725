/*
 * Shows the provider or OID report in a read-only rich edit window. ShowCSPForm builds the report
 * lines, and create makes the frame and the control. create then turns the lines into RTF with
 * BuildRichText and feeds it in through streamOut. ShowCSPForm finally shrinks the window to the
 * viewer, centres it and shows it modally. In the control, Enter or Escape posts WM_CLOSE, and
 * text() reads the content back as UTF-16.
 */
#include "dialogs/csp.h"

#include <richedit.h>

#include <map>

#include "ui/centre.h"
#include "ui/font_families.h"

namespace dialogs {

namespace {

constexpr int kEditId = 100;
// COLORREF is 0x00BBGGRR, so this is blue at 0x80.
constexpr COLORREF kNavy = 0x800000;

const wchar_t* richEditClass() {
  // Resolved once per process. If riched20.dll cannot be loaded, the plain EDIT class is used
  // instead.
  static const wchar_t* name = [] {
    // The library stays loaded for the process: its class outlives our windows.
    return LoadLibraryW(L"riched20.dll") ? RICHEDIT_CLASSW : L"EDIT";
  }();
  return name;
}

void appendEscaped(std::string& out, const std::wstring& text) {
  for (wchar_t c : text) {
    if (c == L'\\' || c == L'{' || c == L'}') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c >= 0x20 && c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c == L'\t') {
      out += "\\tab ";
    } else if (c >= 0x80) {
      out += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
    }
  }
}

// cookie points at (text, offset). Each call copies up to size bytes from the offset and advances
// it. Once the text is used up, *done is 0, which ends the stream. Returning 0 reports no error.
DWORD CALLBACK streamOut(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* done) {
  auto* source = reinterpret_cast<std::pair<const std::string*, size_t>*>(cookie);
  const size_t left = source->first->size() - source->second;
  const size_t n = std::min<size_t>(left, static_cast<size_t>(size));
  memcpy(buffer, source->first->data() + source->second, n);
  source->second += n;
  *done = static_cast<LONG>(n);
  return 0;
}

}  // namespace

std::string BuildRichText(const std::vector<ReportLine>& lines, const std::wstring& fontName, int fontPixels,
                          COLORREF baseColor) {
  // The base colour gets index 1 and others follow in order of first use from 2 on. Index 0 is the
  // automatic entry made by the leading ";" of the colour table. For example, base black, then
  // maroon, green, maroon: maroon is 2 and green is 3.
  std::map<COLORREF, int> colorIndex{{baseColor, 1}};
  for (const ReportLine& line : lines)
    if (line.color && !colorIndex.count(*line.color)) colorIndex.emplace(*line.color, static_cast<int>(colorIndex.size()) + 1);
  std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset204 ";
  appendEscaped(out, fontName);
  out += ";}}{\\colortbl;";
  std::vector<COLORREF> table(colorIndex.size());
  // The map is ordered by colour, so the table is rebuilt in index order.
  for (const auto& [color, index] : colorIndex) table[static_cast<size_t>(index - 1)] = color;
  for (COLORREF color : table)
    out += "\\red" + std::to_string(GetRValue(color)) + "\\green" + std::to_string(GetGValue(color)) + "\\blue" +
           std::to_string(GetBValue(color)) + ";";
  // Half points at the screen's 96 pixels per inch.
  out += "}\\f0\\fs" + std::to_string((fontPixels * 72 * 2 + 48) / 96) + " ";
  for (size_t i = 0; i < lines.size(); ++i) {
    // at() cannot miss here: every line colour was added above.
    out += "\\cf" + std::to_string(colorIndex.at(lines[i].color.value_or(baseColor))) + " ";
    appendEscaped(out, lines[i].text);
    // \par goes between lines only, so no empty paragraph follows the last one.
    if (i + 1 < lines.size()) out += "\\par\n";
  }
  out += "}";
  return out;
}

void TCSPForm::create(HWND viewer, TShowMode ShowMode, const std::vector<ReportLine>& lines) {
  // The mode is set first because the caption and the base colour depend on it.
  FMode = ShowMode;
  const std::wstring caption = FMode == smCSP ? L"Cryptography Service Providers" : L"ASN.1 Object Identifiers";
  createFrame(viewer, {.className = L"ZentrovaCSPForm", .caption = caption, .client = {984, 761}, .sizable = true,
                       .toolWindow = true});
  edit_ = addControl(richEditClass(), L"",
                     ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL |
                         WS_TABSTOP | ES_NOHIDESEL,
                     {0, 0, 984, 761}, kEditId, WS_EX_CLIENTEDGE);
  fontName_ = ui::existingMonospacedFont(L"Fixedsys");
  // The limit is raised before streaming, so a long report is not cut at the control's default
  // size.
  SendMessageW(edit_, EM_EXLIMITTEXT, 0, 64 * 1024 * 1024);
  SendMessageW(edit_, EM_SETBKGNDCOLOR, 0, GetSysColor(COLOR_WINDOW));
  const std::string rtf = BuildRichText(lines, fontName_, 13, FMode == smOID ? kNavy : GetSysColor(COLOR_WINDOWTEXT));
  // source lives on this frame while the EM_STREAMIN call below reads from it.
  std::pair<const std::string*, size_t> source{&rtf, 0};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, &streamOut};
  SendMessageW(edit_, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  // The caret goes to the start and is scrolled to, so the window opens at the top of the report.
  SendMessageW(edit_, EM_SETSEL, 0, 0);
  SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
  preview_.onKeyDown = [this](WPARAM key) {
    if (key == VK_RETURN || key == VK_ESCAPE) PostMessageW(handle(), WM_CLOSE, 0, 0);
  };
  ui::installInputPreview(edit_, &preview_);
}

std::wstring TCSPForm::text() const {
  // Code page 1200 is UTF-16LE; the length is counted in characters.
  GETTEXTLENGTHEX length{GTL_DEFAULT, 1200};
  const LRESULT n = SendMessageW(edit_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
  // One extra character for the terminator, because cb is the buffer size in bytes, terminator
  // included.
  std::wstring out(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
  GETTEXTEX get{static_cast<DWORD>(out.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr, nullptr};
  const LRESULT got = SendMessageW(edit_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(out.data()));
  // got is the number of characters copied, so the terminator is cut off.
  out.resize(static_cast<size_t>(got > 0 ? got : 0));
  return out;
}

void TCSPForm::onResized(int width, int height) {
  // The control fills the client area. The check covers resizes that arrive from createFrame
  // before edit_ exists.
  if (edit_) MoveWindow(edit_, 0, 0, width, height, TRUE);
}

void ShowCSPForm(HWND viewer, TShowMode ShowMode) {
  // The report is built before any window exists.
  const std::vector<ReportLine> lines = ShowMode == smCSP ? ProviderReport(EnumerateProviders()) : OIDReport(EnumerateOIDs());
  TCSPForm form;
  form.create(viewer, ShowMode, lines);
  // No larger than the viewer, then centred over it.
  RECT main{}, self{};
  GetWindowRect(viewer, &main);
  GetWindowRect(form.handle(), &self);
  // For example, a 1000-pixel-wide form over an 800-pixel viewer becomes 800 wide; a smaller form
  // keeps its size.
  const int width = std::min(self.right - self.left, main.right - main.left);
  const int height = std::min(self.bottom - self.top, main.bottom - main.top);
  SetWindowPos(form.handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ui::centreOver(form.handle(), viewer);
  form.showModal();
}

}  // namespace dialogs
