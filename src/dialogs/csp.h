#pragma once
// The provider and OID browser: a read-only text window listing the installed
// cryptographic service providers with their algorithms, or the platform's
// object identifiers as a table.

#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/csp_report.h"
#include "ui/dialog_window.h"
#include "ui/input_preview.h"

namespace dialogs {

class TCSPForm : public ui::DialogWindow {
 public:
  // Builds the window and its text (hidden).
  void create(HWND viewer, TShowMode ShowMode, const std::vector<ReportLine>& lines);
  HWND Edit() const { return edit_; }
  // The text as the control holds it, lines separated by CR LF or CR.
  std::wstring text() const;
  // The face the text is drawn in (the design's, or a stand-in that exists).
  const std::wstring& fontName() const { return fontName_; }

 protected:
  void onResized(int width, int height) override;

 private:
  TShowMode FMode = smCSP;
  HWND edit_ = nullptr;
  std::wstring fontName_;
  ui::InputPreview preview_;
};

// The text control's content as rich text: one paragraph per line, each line in
// its colour (or the base colour), in the given monospaced face.
std::string BuildRichText(const std::vector<ReportLine>& lines, const std::wstring& fontName, int fontPixels,
                          COLORREF baseColor);

// Creates the window for the mode from what the system has, limits it to the
// viewer's size, centres it over the viewer and shows it modally.
void ShowCSPForm(HWND viewer, TShowMode ShowMode);

}  // namespace dialogs
