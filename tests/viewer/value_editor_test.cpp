/*
 * Tests the in-place value editor that a double-click on a tree cell opens. The fixture connects
 * the field-tree rendering and the editor to one tree, and each created memo is recorded and given
 * the same key preview as the tree. It then fills three rows and paints once. Each test sends
 * WM_LBUTTONDBLCLK to a cell and checks the memo's font, place, text, read-only colours and key
 * handling. It also checks canCloseOnEsc, which the editor clears while it is open and sets again
 * whenever the edit ends, fails or is cancelled.
 */
#include "viewer/value_editor.h"

#include <gtest/gtest.h>

#include "documents/row_model.h"
#include "ui/input_preview.h"
#include "ui/tree_test_window.h"
#include "viewer/tree_rendering.h"

namespace zentrova {
namespace {

using ui::testing::pumpMessages;

// The test window is never shown, so only the editor's own style tells.
bool shown(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

class ValueEditorTest : public ::testing::Test {
 protected:
  // rendering gets tree and the three settings declared above it; members are built in declaration
  // order, so declaring rendering earlier would hand it unbuilt fields.
  ValueEditorTest() : rendering(tree, hexFontName, colorize, flTreePainted) {
    configureFieldTree(tree, 300);
    rendering.connect();
    // The window's key preview on the tree and on every editor: Esc reaches
    // the host only while no editor is open.
    preview.onKeyDown = [this](WPARAM key) {
      // Only this counter shows whether an Esc got past an open editor, so the tests compare it
      // rather than watch the host.
      if (key == VK_ESCAPE && canCloseOnEsc) ++escapesToHost;
    };
    // Runs for each memo the editor makes: memo always holds the latest one, and the preview makes
    // an Esc pressed in it count like one pressed in the tree.
    connectValueEditor(tree, hexFontName, canCloseOnEsc, [this](HWND memo) {
      this->memo = memo;
      ui::installInputPreview(memo, &preview);
    });
    tree.create(window.handle(), RECT{0, 0, 700, 400});
    // The tree's handle exists only after create, so its preview can be installed no earlier.
    ui::installInputPreview(tree.handle(), &preview);

    RowList rows;
    // The Modulus row's final true is the flag the "flagged hexadecimal" case relies on. Version's
    // 0xD0FFFF is a COLORREF, red in the low byte, which the colour test reads back as RGB(0xFF,
    // 0xFF, 0xD0).
    Row* key = rows.AddNode(L"Public key", L"30 82 01 0A 02 82 01 01", L"", ntHex, 0xE9E9E9, nullptr, false);
    rows.AddNode(L"Modulus", L"00 C3 9F", L"", ntGeneral, 0xE0FFE9, key, true);
    rows.AddNode(L"Version", L"3", L"", ntGeneral, 0xD0FFFF, nullptr, false);
    // Expanding the key lays Modulus out as a visible row, so it has a cell to double-click.
    key->Expanded = true;
    addRowsToTree(tree, rows);
    tree.paintTo(canvas.dc());
  }
  // Drains messages the editor posted before the members, tree included, are destroyed.
  ~ValueEditorTest() override { pumpMessages(); }

  void doubleClick(ui::VNode* node, int column) {
    const RECT cell = tree.displayRect(node, column);
    // The click lands 30 px right of and 3 px below the cell's top-left corner, inside any cell of
    // these widths.
    SendMessageW(tree.handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.left + 30, cell.top + 3));
  }
  RECT memoRect() {
    RECT r;
    GetWindowRect(memo, &r);
    // Converts the screen rectangle to the tree's client coordinates so it compares directly with
    // displayRect.
    MapWindowPoints(nullptr, tree.handle(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  std::wstring memoFont() {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(memo, WM_GETFONT, 0, 0)), sizeof(font), &font);
    return font.lfFaceName;
  }
  std::wstring memoText() {
    wchar_t text[256] = {};
    // Text past 255 characters is cut off here; the megabyte test reads the memo's text itself.
    GetWindowTextW(memo, text, 256);
    return text;
  }

  ui::testing::TestWindow window;
  ui::VirtualTree tree;
  std::wstring hexFontName = L"Courier New";
  bool colorize = true;
  bool flTreePainted = true;
  bool canCloseOnEsc = true;
  int escapesToHost = 0;
  HWND memo = nullptr;
  ui::InputPreview preview;
  FieldTreeRendering rendering;
  ui::testing::Canvas canvas{700, 400};
};

// Only the Field column of the child row adds tree.indent to the inset; the root row sits at level
// 0, so it gets the bare 2 px margin in both columns.
TEST_F(ValueEditorTest, OpensOverTheCellInTheRightFontAndPlace) {
  ui::VNode* key = tree.rootAt(0);
  ui::VNode* modulus = tree.getFirstChild(key);
  struct Case {
    ui::VNode* node;
    int column;
    const wchar_t* font;
    int inset;  // the text margin, plus one indent per level in the Field column
  } cases[] = {
      {key, 1, L"Courier New", 2},
      {key, 0, L"Tahoma", 2},
      {modulus, 1, L"Courier New", 2},  // flagged hexadecimal
      {modulus, 0, L"Tahoma", 2 + tree.indent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    doubleClick(c.node, c.column);
    ASSERT_TRUE(tree.isEditing());
    ASSERT_TRUE(memo && shown(memo));
    // An open editor must hold back the host's Esc.
    EXPECT_FALSE(canCloseOnEsc);
    EXPECT_EQ(memoFont(), c.font);
    const RECT cell = tree.displayRect(c.node, c.column);
    const RECT r = memoRect();
    EXPECT_EQ(r.left, cell.left + c.inset);
    EXPECT_EQ(r.right, cell.right - c.inset);
    EXPECT_EQ(r.top, cell.top);
    EXPECT_EQ(r.bottom, cell.bottom - 1);
    // The memo shows the same text the cell paints in its normal text type.
    EXPECT_EQ(memoText(), cellText(*tree.getData<TNodeRec>(c.node), c.column, ui::TextType::Normal));
    tree.endEditNode();
    EXPECT_TRUE(canCloseOnEsc);
    // Lets the close finish before the next case double-clicks.
    pumpMessages();
  }
}

// colorize is turned off after the fixture is built. The memo must still take the row's own
// colour.
TEST_F(ValueEditorTest, IsReadOnlyInTheRowColourEvenWithoutColorize) {
  colorize = false;
  ui::VNode* version = tree.rootAt(1);
  doubleClick(version, 1);
  ASSERT_TRUE(memo);
  // Neither a typed character nor Delete may change the read-only text.
  SendMessageW(memo, WM_CHAR, L'x', 0);
  SendMessageW(memo, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(memoText(), L"3");

  HDC dc = GetDC(memo);
  // A read-only edit control asks its parent for colours through WM_CTLCOLORSTATIC. A non-zero
  // reply is the brush, and the tree sets the DC's colours as it answers.
  EXPECT_NE(SendMessageW(tree.handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                         reinterpret_cast<LPARAM>(memo)),
            0);
  EXPECT_EQ(GetBkColor(dc), RGB(0xFF, 0xFF, 0xD0));
  EXPECT_EQ(GetTextColor(dc), RGB(128, 128, 128));
  ReleaseDC(memo, dc);

  // Enter ends the edit and keeps the row's value as it was.
  SendMessageW(memo, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_FALSE(tree.isEditing());
  EXPECT_FALSE(shown(memo));
  EXPECT_TRUE(canCloseOnEsc);
  EXPECT_EQ(tree.getData<TNodeRec>(version)->Val, L"3");
}

TEST_F(ValueEditorTest, TheFirstEscClosesOnlyTheEditor) {
  doubleClick(tree.rootAt(0), 1);
  ASSERT_TRUE(tree.isEditing());
  SendMessageW(memo, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(tree.isEditing());  // the key-down is swallowed; the key-up cancels
  // 0xC0000001 is a key-up's lParam: repeat count 1, with bit 30 (previously down) and bit 31
  // (released) set.
  SendMessageW(memo, WM_KEYUP, VK_ESCAPE, 0xC0000001);
  EXPECT_FALSE(tree.isEditing());
  EXPECT_EQ(escapesToHost, 0);
  EXPECT_TRUE(canCloseOnEsc);
  pumpMessages();
  // With the editor gone, the next Esc reaches the host exactly once.
  SendMessageW(tree.handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(escapesToHost, 1);
}

TEST_F(ValueEditorTest, UpAndDownMoveTheTreeFocus) {
  ui::VNode* key = tree.rootAt(0);
  ui::VNode* modulus = tree.getFirstChild(key);
  doubleClick(key, 1);
  ASSERT_EQ(tree.focusedNode(), key);
  SendMessageW(memo, WM_KEYDOWN, VK_DOWN, 0);
  pumpMessages();
  EXPECT_EQ(tree.focusedNode(), modulus);
  EXPECT_FALSE(tree.isEditing());
  EXPECT_TRUE(canCloseOnEsc);
  doubleClick(modulus, 1);
  SendMessageW(memo, WM_KEYDOWN, VK_UP, 0);
  pumpMessages();
  EXPECT_EQ(tree.focusedNode(), key);
}

// Refuses the creation of every edit control on this thread while it lives.
class RefuseEditControls {
 public:
  // The hook is installed for this thread only; hook_ stays null if installation fails, which
  // active() reports.
  RefuseEditControls() : hook_(SetWindowsHookExW(WH_CBT, &refuse, nullptr, GetCurrentThreadId())) {}
  ~RefuseEditControls() {
    if (hook_) UnhookWindowsHookEx(hook_);
  }
  bool active() const { return hook_ != nullptr; }

 private:
  // Returning non-zero for HCBT_CREATEWND makes CreateWindow fail. The 16-character buffer holds
  // "Edit", compared case-insensitively; every other class passes on down the chain.
  static LRESULT CALLBACK refuse(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
      wchar_t className[16] = {};
      GetClassNameW(reinterpret_cast<HWND>(wParam), className, 16);
      if (lstrcmpiW(className, L"Edit") == 0) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HHOOK hook_;
};

// When the editor's memo cannot be created, the tree must not stay in edit mode and Esc must go
// back to the host. The hook ends with the inner scope, so the later edit is made normally.
TEST_F(ValueEditorTest, ATextBoxThatCannotBeMadeLeavesNoEditOpen) {
  {
    RefuseEditControls refuse;
    ASSERT_TRUE(refuse.active());
    doubleClick(tree.rootAt(1), 1);
    EXPECT_FALSE(tree.isEditing());
    EXPECT_TRUE(canCloseOnEsc);
  }
  SendMessageW(tree.handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(escapesToHost, 1);
  // The next edit opens as usual.
  doubleClick(tree.rootAt(1), 1);
  EXPECT_TRUE(tree.isEditing());
  EXPECT_TRUE(memo && shown(memo));
  tree.cancelEditNode();
}

// The loop runs (1 << 20) / 3 = 349525 times, giving 1048575 characters of "A5 ", and "EE" brings
// the value to 1048577. That is past any 256-character read, and the 3 << 20 reservation covers
// it.
TEST_F(ValueEditorTest, AMegabyteValueOpensWhole) {
  RowList rows;
  std::wstring value;
  value.reserve(3u << 20);
  for (size_t i = 0; i < (1u << 20) / 3; ++i) value += L"A5 ";
  value += L"EE";
  rows.AddNode(L"Long", value, L"", ntHex, 0xE9E9E9, nullptr, false);
  // Replaces the fixture's rows so that rootAt(0) is the long row.
  tree.clear();
  addRowsToTree(tree, rows);
  doubleClick(tree.rootAt(0), 1);
  ASSERT_TRUE(tree.isEditing());
  ASSERT_TRUE(memo && shown(memo));
  EXPECT_EQ(static_cast<size_t>(GetWindowTextLengthW(memo)), value.size());
  const int length = GetWindowTextLengthW(memo);
  // One extra element is for the terminating NUL. substr(size - 6, 5) therefore takes the last
  // five characters before it, which prove that the end of the value arrived.
  std::wstring whole(static_cast<size_t>(length) + 1, L'\0');
  GetWindowTextW(memo, whole.data(), length + 1);
  EXPECT_EQ(whole.substr(whole.size() - 6, 5), L"A5 EE");
  tree.endEditNode();
  EXPECT_TRUE(canCloseOnEsc);
}

}  // namespace
}  // namespace zentrova
