#pragma once
// A top-level tool window of the viewer: a frame of a given client size whose
// controls sit at pixel positions designed at 96 dpi and scaled to the
// window's DPI (the viewer's when it is created), shown modally over the viewer (the viewer's
// top-level window disabled meanwhile) or on its own. Enter, Esc and Tab work
// as in a dialog.

#include <windows.h>

#include <string>

#include "ui/dpi.h"
#include "ui/font.h"
#include "ui/window.h"

namespace ui {

class DialogWindow : public Window {
 public:
  struct Frame {
    const wchar_t* className = nullptr;
    std::wstring caption;
    SIZE client{200, 100};
    bool sizable = false;
    bool toolWindow = false;  // a small caption with only a close button
    std::wstring fontName = L"Tahoma";
    int fontPixels = 11;
  };

  // Creates the window hidden; `viewer` is the window it belongs to.
  void createFrame(HWND viewer, const Frame& frame);
  // Shows the window and runs the loop until it is hidden or destroyed, or the
  // viewer is gone. WM_QUIT ends the loop and is passed on.
  void showModal();
  // Hides the window (which ends a modal loop).
  void close();
  bool isModal() const { return modal_; }
  HWND viewer() const { return viewer_; }
  HFONT font() const { return font_.handle(); }
  int dpi() const { return dpi_; }
  // A 96-dpi design size at the window's DPI.
  int scaled(int value) const { return ui::scaled(value, dpi_); }

  // A child control at 96-dpi client pixels, in the window's font.
  // Labels, check boxes and buttons are widened to their text (ui/control_fit.h).
  HWND addControl(const wchar_t* className, const std::wstring& text, DWORD style, RECT bounds, int id,
                  DWORD exStyle = 0);
  // Gives a control another font, widening it as addControl would for that font.
  void setControlFont(HWND control, HFONT font);

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // WM_COMMAND from a control or from the keyboard (IDOK for Enter, IDCANCEL
  // for Esc); true when handled. By default both close the window.
  virtual bool onCommand(int id, int code, HWND control);
  virtual void onClose() { close(); }
  virtual void onResized(int width, int height) {
    (void)width;
    (void)height;
  }
  // After the window moved to a screen of another DPI and its controls and
  // font were scaled: fonts of the window's own are made again here.
  virtual void onDpiChanged() {}

 private:
  // Moves bounds off the left edge and widens the window to hold them.
  RECT keepInside(RECT bounds);
  void dpiChanged(int dpi, const RECT& suggested);
  HWND viewer_ = nullptr;
  Font font_;
  int fontPixels_ = 11;  // at 96 dpi
  std::wstring fontName_;
  int dpi_ = kDesignDpi;
  bool modal_ = false;
};

}  // namespace ui
