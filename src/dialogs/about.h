#pragma once
// The about box: the product's name and the module's version.

#include <windows.h>

#include <string>

#include "ui/dialog_window.h"

namespace dialogs {

// "Version 2.9.2, Jul 2024" from the module's version resource; "Version"
// alone with whatever part is missing left out.
std::wstring ModuleVersionText(HMODULE module);

class TAboutForm : public ui::DialogWindow {
 public:
  void create(HWND viewer);

 protected:
  void onDpiChanged() override;

 private:
  ui::Font boldFont_;
  HWND name_ = nullptr, version_ = nullptr;
};

// Creates the box, centres it over the viewer and shows it modally.
void ShowAboutForm(HWND viewer);

}  // namespace dialogs
