#pragma once
// Scoped owners for GDI state: an object selected into a DC, a saved DC, a
// memory DC with its bitmap, and solid brushes kept one per colour; and a
// solid fill that needs no brush.

#include <windows.h>

#include <vector>

namespace ui {

// Fills the rectangle with the colour (the DC's background colour is left set
// to it).
inline void fillSolid(HDC dc, const RECT& rect, COLORREF color) {
  SetBkColor(dc, color);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

// Selects an object into a DC and puts the previous one back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (old_) SelectObject(dc_, old_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Everything selected or clipped in a DC meanwhile is undone at the end.
class SavedDC {
 public:
  explicit SavedDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
  ~SavedDC() {
    if (saved_) RestoreDC(dc_, saved_);
  }
  SavedDC(const SavedDC&) = delete;
  SavedDC& operator=(const SavedDC&) = delete;

 private:
  HDC dc_;
  int saved_;
};

// A DC of its own, compatible with the screen or with a given DC.
class OwnedDC {
 public:
  explicit OwnedDC(HDC compatibleWith = nullptr) : dc_(CreateCompatibleDC(compatibleWith)) {}
  ~OwnedDC() {
    if (dc_) DeleteDC(dc_);
  }
  OwnedDC(const OwnedDC&) = delete;
  OwnedDC& operator=(const OwnedDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// An off-screen bitmap to paint into and copy to the screen in one go.
class MemoryCanvas {
 public:
  MemoryCanvas(HDC target, int width, int height)
      : dc_(target), bitmap_(CreateCompatibleBitmap(target, width, height)), selected_(dc_.get(), bitmap_) {}
  ~MemoryCanvas() = default;
  MemoryCanvas(const MemoryCanvas&) = delete;
  MemoryCanvas& operator=(const MemoryCanvas&) = delete;
  HDC dc() const { return dc_.get(); }

 private:
  struct Bitmap {
    HBITMAP handle;
    Bitmap(HBITMAP h) : handle(h) {}  // NOLINT: converts from the handle it owns
    ~Bitmap() {
      if (handle) DeleteObject(handle);
    }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    operator HGDIOBJ() const { return handle; }
  };
  OwnedDC dc_;
  Bitmap bitmap_;              // deleted after it is deselected below
  SelectedObject selected_;
};

// Solid brushes, one per colour, for the lifetime of the owner.
class BrushCache {
 public:
  BrushCache() = default;
  BrushCache(const BrushCache&) = delete;
  BrushCache& operator=(const BrushCache&) = delete;
  ~BrushCache() {
    for (const Entry& entry : brushes_) DeleteObject(entry.brush);
  }
  HBRUSH brush(COLORREF color) {
    for (const Entry& entry : brushes_)
      if (entry.color == color) return entry.brush;
    HBRUSH created = CreateSolidBrush(color);
    if (created) brushes_.push_back({color, created});
    return created;
  }

 private:
  struct Entry {
    COLORREF color;
    HBRUSH brush;
  };
  std::vector<Entry> brushes_;
};

}  // namespace ui
