// The field tree: filling it, a million virtual rows, and painting while scrolling.

#include <windows.h>

#include <string>

#include "bench.h"
#include "documents/row_model.h"
#include "ui/virtual_tree.h"
#include "viewer/tree_rendering.h"

namespace {

// An invisible 1000 by 800 top-level window with the default window procedure, used only as the
// tree's parent; it is never shown.
class HostWindow {
 public:
  HostWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZentrovaTreeBenchHost";
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 1000, 800,
                           nullptr, nullptr, wc.hInstance, nullptr);
  }
  ~HostWindow() { DestroyWindow(hwnd); }
  HWND hwnd;
};

// A memory DC holding a screen-compatible bitmap, so that paints are measured without drawing on
// screen.
class Canvas {
 public:
  Canvas(int width, int height) : dc(CreateCompatibleDC(nullptr)) {
    HDC screen = GetDC(nullptr);
    bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
  }
  ~Canvas() {
    // The previous object is selected back first so that the bitmap is no longer selected into the
    // DC when it is deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

// A certificate-like mix: groups with children, long wrapped values, hex rows.
zentrova::RowList sampleRows(int count) {
  using namespace zentrova;
  RowList rows;
  std::wstring hex;
  // 64 groups of "3F ", 192 characters, long enough to wrap in a 350-wide column.
  for (int i = 0; i < 64; ++i) hex += L"3F ";
  Row* group = nullptr;
  for (int i = 0; i < count; ++i) {
    // Every tenth row opens a new expanded group. Of the others, multiples of 3 are CN rows and
    // the rest are hex rows, all children of the latest group; rows 0 to 9 give a group, CN rows
    // at 3, 6 and 9, and six hex rows.
    if (i % 10 == 0) {
      group = rows.AddNode(L"Extensions", L"", L"", ntGeneral, 0xF0FBFF, nullptr, false);
      group->Expanded = true;
    } else if (i % 3 == 0) {
      rows.AddNode(L"CN", L"Example Name " + std::to_wstring(i), L"Common Name", ntSingleLine, 0xFFFFF4, group, false);
    } else {
      rows.AddNode(L"Public key", hex, L"", ntHex, 0xE9E9E9, group, false);
    }
  }
  return rows;
}

}  // namespace

void runTreeBenchmarks(const char* arch) {
  using namespace zentrova;
  HostWindow host;
  Canvas canvas(900, 700);
  std::wstring hexFontName = L"Courier New";
  bool colorize = true;
  // Handed to the rendering, then cleared after the fill, just before the timed paints.
  bool flTreePainted = true;

  {
    ui::VirtualTree tree;
    configureFieldTree(tree, 350);
    FieldTreeRendering rendering(tree, hexFontName, colorize, flTreePainted);
    // The rendering is connected before the window is created.
    rendering.connect();
    tree.create(host.hwnd, RECT{0, 0, 900, 700});
    const RowList rows = sampleRows(10'000);
    // The timing covers the clear, the fill and both paints.
    const auto start = bench::Clock::now();
    tree.clear();
    addRowsToTree(tree, rows);
    flTreePainted = false;
    tree.paintTo(canvas.dc);
    tree.paintTo(canvas.dc);  // the re-measured first screen
    bench::report(arch, "tree_fill_10k_rows", bench::millisecondsSince(start), "ms");

    // One screen while scrolling down page by page: every paint measures new rows.
    const int pages = 40;
    const auto scrollStart = bench::Clock::now();
    for (int page = 1; page <= pages; ++page) {
      // 40 pages of 650 move the top from 650 to 26,000, each step a little less than the 700-high
      // canvas.
      tree.setScrollTop(static_cast<int64_t>(page) * 650);
      tree.paintTo(canvas.dc);
    }
    // The average time of one scrolled paint.
    bench::report(arch, "tree_paint_scrolled_screen", bench::millisecondsSince(scrollStart) / pages, "ms");

    // One very long value (a 20,000-byte dump) wrapped into a tall row.
    RowList big;
    std::wstring dump;
    // 20,000 groups of "5A " make 60,000 characters, hence the report's name.
    for (int i = 0; i < 20'000; ++i) dump += L"5A ";
    big.AddNode(L"Content", dump, L"", ntHex, 0xE9E9E9, nullptr, false);
    tree.clear();
    addRowsToTree(tree, big);
    const auto wrapStart = bench::Clock::now();
    tree.paintTo(canvas.dc);
    bench::report(arch, "tree_paint_60k_char_value", bench::millisecondsSince(wrapStart), "ms");
  }

  {
    ui::VirtualTree tree;
    configureFieldTree(tree, 350);
    // Each node's data is its own index, and a cell's text is twice that plus the column, so row
    // 5, column 1 reads 11.
    tree.OnInitNode = [](ui::VNode*, ui::VNode* node, ui::InitFlags&) { node->data() = node->index(); };
    tree.OnGetText = [&tree](ui::VNode* node, int column, ui::TextType type, std::wstring& text) {
      if (type == ui::TextType::Normal) text = std::to_wstring(*tree.getData<uint32_t>(node) * 2 + column);
    };
    tree.create(host.hwnd, RECT{0, 0, 900, 700});
    const auto start = bench::Clock::now();
    // The timing covers setting a million root nodes and the first paint.
    tree.setRootNodeCount(1'000'000);
    tree.paintTo(canvas.dc);
    bench::report(arch, "tree_million_virtual_rows_first_paint", bench::millisecondsSince(start), "ms");
  }
}
