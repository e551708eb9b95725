#pragma once
// The settings dialog: edits a viewer window's settings and hands every change
// back at once, so fonts and colours of the open window follow while it is up.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "ui/dialog_window.h"

namespace dialogs {

struct SettingsValues {
  std::wstring MainFontName;
  std::wstring HexFontName;
  int32_t FontSize = 10;
  bool Colorize = true;
  std::wstring SignExts;
  bool HideOID = false;
  bool ShowSignValue = false;
  bool ShowStructureTab = false;
};

// What a change asks the viewer to redo.
enum class SettingsChange { Fonts, Colors, Nothing };

class TSettingsForm : public ui::DialogWindow {
 public:
  // Called after each change has been written into Values.
  std::function<void(SettingsChange)> OnChange;
  SettingsValues Values;

  void create(HWND viewer);
  // Selects the values in the controls (their change events write the same
  // values back).
  void TuneControls();

  HWND cbMainFontName = nullptr, cbHexFontName = nullptr, edFontSize = nullptr, chColorize = nullptr,
       edSignExts = nullptr, chHideOID = nullptr, chShowSignValue = nullptr, chShowStructureTab = nullptr,
       btnClose = nullptr;

 protected:
  bool onCommand(int id, int code, HWND control) override;
  void onClose() override;

 private:
  void changed(SettingsChange change);
  HWND spin_ = nullptr;
  bool tuning_ = false;
};

// Runs the dialog modally, centred over the viewer; the signature extensions
// are taken when it closes, whatever closes it.
void ShowSettingsForm(HWND viewer, SettingsValues& values, const std::function<void(SettingsChange)>& onChange);

}  // namespace dialogs
