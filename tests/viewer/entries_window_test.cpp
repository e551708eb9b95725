// The CRL and CTL entries windows: rows made on demand, sorting that keeps
// column "N", the serial number search, the keys, and closing.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "dialogs/crl_entry_form.h"
#include "dialogs/ctl_entry_form.h"
#include "documents/document_lists.h"
#include "documents/loader.h"
#include "ui/clipboard.h"
#include "ui/tree_test_window.h"
#include "viewer/file_loader.h"
#include "viewer/module_state.h"

using namespace zentrova;

namespace {

std::unique_ptr<TDocuments> load(const std::string& name) {
  EnsureModuleServices();
  const std::wstring path = (std::filesystem::path(ZENTROVA_FIXTURES) / name).wstring();
  auto documents = std::make_unique<TDocuments>(path);
  LoadSettings settings;
  loadDocumentsFromBytes(*documents, ReadWholeFile(path), settings);
  return documents;
}

std::vector<std::wstring> column(dialogs::EntriesWindow& window, int index) {
  std::vector<std::wstring> texts;
  for (uint32_t i = 0; i < window.EntryVT.rootNodeCount(); ++i)
    texts.push_back(window.EntryVT.text(window.EntryVT.rootAt(i), index));
  return texts;
}

void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

TEST(CRLEntryForm, RowsSortFindAndChildren) {
  const auto documents = load("crl_serial_order_same_day_midnight_extensions.der");
  dialogs::TCRLEntryForm form(*documents->CRLList[0]);
  form.CreateFor(nullptr);
  wchar_t caption[64];
  GetWindowTextW(form.handle(), caption, 64);
  EXPECT_STREQ(caption, L"CRL Entries");
  EXPECT_EQ(form.EntryVT.rootNodeCount(), 4u);
  EXPECT_EQ(column(form, 1), (std::vector<std::wstring>{L"0A", L"01 00", L"00 FF 01", L"12 34"}));
  EXPECT_EQ(form.mnFind.caption, L"Find Number\tCtrl+F");
  EXPECT_EQ(form.mnCopyAllXML.caption, L"Copy all as XML\tCtrl+Alt+C");
  EXPECT_EQ(form.mnCopyAllCSV.caption, L"Copy all as TAB delimeted");

  // Sorting by serial number: column N still shows each entry's place in the list.
  form.SortByColumn(1);
  EXPECT_EQ(column(form, 0), (std::vector<std::wstring>{L"3", L"2", L"1", L"4"}));
  form.SortByColumn(1);  // again: reversed
  EXPECT_EQ(column(form, 0), (std::vector<std::wstring>{L"4", L"1", L"2", L"3"}));

  // Children: the entry's extensions, made when it is first expanded.
  ui::VNode* entry = form.EntryVT.rootAt(2);  // "2": 01 00, no extensions
  EXPECT_FALSE(entry->hasChildren());
  ui::VNode* withTwo = form.EntryVT.rootAt(3);  // "3": 00 FF 01
  EXPECT_TRUE(withTwo->hasChildren());
  form.EntryVT.expand(withTwo);
  ASSERT_EQ(form.EntryVT.childCount(withTwo), 2u);
  EXPECT_EQ(form.EntryVT.text(form.EntryVT.getFirstChild(withTwo), 0), L"");
  // Expanded entries stay expanded when the order changes.
  form.SortByColumn(0);
  EXPECT_TRUE(form.EntryVT.rootAt(2)->isExpanded());

  // Find: lower case without blanks finds the upper-case serial with blanks.
  int notFound = 0;
  std::wstring answer = L"00ff01";
  form.AskSerialNumber = [&] { return std::optional<std::wstring>(answer); };
  form.ReportNotFound = [&] { ++notFound; };
  form.SortByColumn(1);
  form.mnFindClick();
  ASSERT_NE(form.EntryVT.focusedNode(), nullptr);
  EXPECT_EQ(form.EntryVT.focusedNode()->index(), 0u);
  EXPECT_EQ(form.EntryVT.focusedColumn(), 1);
  answer = L"00ff";
  form.mnFindClick();
  EXPECT_EQ(notFound, 1);
  EXPECT_EQ(form.EntryVT.focusedNode()->index(), 0u);  // the focus did not move
}

// The focused row's cell lies inside the tree's rows area.
bool inView(ui::VirtualTree& tree, ui::VNode* node) {
  const RECT cell = tree.displayRect(node, 1);
  const RECT rows = tree.clientArea();
  return cell.top >= rows.top && cell.bottom <= rows.bottom;
}

TEST(CRLEntryForm, SortingKeepsTheFocusedRowFocusedSelectedAndInView) {
  const auto documents = load("crl_serial_order_same_day_midnight_extensions.der");
  dialogs::TCRLEntryForm form(*documents->CRLList[0]);
  form.CreateFor(nullptr);
  ui::VirtualTree& tree = form.EntryVT;
  // Room for about two rows: a sort moves the focused entry out of view.
  RECT frame{0, 0, 400, tree.headerHeight() + 2 * tree.defaultNodeHeight + tree.defaultNodeHeight / 2};
  AdjustWindowRectEx(&frame, GetWindowLongW(form.handle(), GWL_STYLE), FALSE, GetWindowLongW(form.handle(), GWL_EXSTYLE));
  SetWindowPos(form.handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The list's order: 0A, 01 00, 00 FF 01 (two extensions), 12 34.
  const struct {
    const char* name;
    uint32_t entry;
    bool child;  // its first extension's row instead
    int sortColumn;
    std::wstring copied;
  } cases[] = {{"last entry, sorted by serial number", 3, false, 1, L"12 34"},
               {"again: reversed, now first", 3, false, 1, L"12 34"},
               {"an extension's row", 2, true, 0, L"CRL Reason Code [2.5.29.21]"},
               {"first entry, by N", 0, false, 0, L"0A"}};
  for (const auto& c : cases) {
    ui::VNode* node = nullptr;
    for (uint32_t i = 0; i < tree.rootNodeCount() && !node; ++i)
      if (form.EntryAt(tree.rootAt(i)) == c.entry) node = tree.rootAt(i);
    ASSERT_NE(node, nullptr) << c.name;
    if (c.child) {
      tree.expand(node);
      node = tree.getFirstChild(node);
    }
    tree.clearSelection();
    tree.setFocus(node, 1);
    tree.setSelected(node, true);
    tree.scrollIntoView(node);
    form.SortByColumn(c.sortColumn);
    ui::VNode* focused = tree.focusedNode();
    ASSERT_NE(focused, nullptr) << c.name;
    EXPECT_EQ(form.EntryAt(focused->parent() ? focused->parent() : focused), c.entry) << c.name;
    EXPECT_EQ(focused->parent() != nullptr, c.child) << c.name;
    EXPECT_EQ(tree.focusedColumn(), 1) << c.name;
    EXPECT_TRUE(focused->isSelected()) << c.name;
    EXPECT_TRUE(inView(tree, focused)) << c.name;
    form.mnCopyClick();
    EXPECT_EQ(ui::clipboardText(), c.copied) << c.name;
  }
}

TEST(CRLEntryForm, CopyTakesTheFocusedCellAnEmptyOneToo) {
  const auto documents = load("crl_serial_order_same_day_midnight_extensions.der");
  dialogs::TCRLEntryForm form(*documents->CRLList[0]);
  form.CreateFor(nullptr);
  ui::VNode* entry = form.EntryVT.rootAt(2);  // "3": 00 FF 01, two extensions
  form.EntryVT.setFocus(entry, 1);
  form.mnCopyClick();
  EXPECT_EQ(ui::clipboardText(), L"00 FF 01");
  // An extension's row has no text in column N: the clipboard gets an empty text.
  form.EntryVT.expand(entry);
  form.EntryVT.setFocus(form.EntryVT.getFirstChild(entry), 0);
  form.mnCopyClick();
  EXPECT_EQ(ui::clipboardText(), L"");
}

TEST(CRLEntryForm, EmptyListOnlyCloses) {
  const auto documents = load("crl_no_entries.der");
  dialogs::TCRLEntryForm form(*documents->CRLList[0]);
  form.CreateFor(nullptr);
  EXPECT_EQ(form.EntryVT.rootNodeCount(), 0u);
  for (ui::MenuItem* item : form.MenuTree.items) EXPECT_EQ(item->enabled, item == &form.mnClose) << item->caption;
  int asked = 0;
  form.AskSerialNumber = [&] { ++asked; return std::optional<std::wstring>(); };
  SendMessageW(form.EntryVT.handle(), WM_KEYDOWN, 'F', 0);  // no Ctrl: nothing either way
  EXPECT_EQ(asked, 0);
  // Esc closes, and the modal loop returns at once.
  SendMessageW(form.EntryVT.handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  form.ShowModal();
  EXPECT_FALSE(form.IsOpen());
}

TEST(CRLEntryForm, ClosedFromOutsideWhileModal) {
  const auto documents = load("crl_two_entries_reason.der");
  dialogs::TCRLEntryForm form(*documents->CRLList[0]);
  form.CreateFor(nullptr);
  // The viewer going away destroys the window: the loop ends, nothing is left.
  PostMessageW(form.handle(), WM_CLOSE, 0, 0);
  form.ShowModal();
  EXPECT_FALSE(form.IsOpen());
  pump();
}

TEST(CTLEntryForm, AttributesOnOneLineHexFontAndUnsortableValueColumn) {
  const auto documents = load("catalog_members_name_values.cat");
  dialogs::TCTLEntryForm form(*documents->CTLList[0]);
  form.HexFontName = L"Courier New";
  form.CreateFor(nullptr);
  EXPECT_EQ(form.EntryVT.rootNodeCount(), 3u);
  EXPECT_FALSE(form.EntryVT.columns[2].clickable);
  EXPECT_TRUE(form.EntryVT.columns[1].clickable);
  form.SortByColumn(2);
  EXPECT_EQ(column(form, 0), (std::vector<std::wstring>{L"1", L"2", L"3"}));
  form.SortByColumn(1);
  EXPECT_EQ(column(form, 0), (std::vector<std::wstring>{L"3", L"1", L"2"}));
  ui::VNode* member = form.EntryVT.rootAt(1);  // entry 1: two name-value attributes
  form.EntryVT.expand(member);
  ASSERT_EQ(form.EntryVT.childCount(member), 2u);
  const std::wstring value = form.EntryVT.text(form.EntryVT.getFirstChild(member), 2);
  EXPECT_EQ(value.find(L'\n'), std::wstring::npos);
  EXPECT_EQ(value.rfind(L"Name=File", 0), 0u);
  ui::TextStyle style;
  form.EntryVT.OnPaintText(form.EntryVT.getFirstChild(member), 2, ui::TextType::Normal, style);
  EXPECT_NE(style.fontName, L"Courier New");
  ui::VNode* hexMember = form.EntryVT.rootAt(0);  // entry 3: an attribute only hex can show
  form.EntryVT.expand(hexMember);
  ui::TextStyle hexStyle;
  form.EntryVT.OnPaintText(form.EntryVT.getFirstChild(hexMember), 2, ui::TextType::Normal, hexStyle);
  EXPECT_EQ(hexStyle.fontName, L"Courier New");
}

// What a user reads in the window: each cell's text drawn once, inside the
// cell, in the entry rows and in their extension and attribute rows.
TEST(EntriesWindows, EachCellShowsItsTextOnce) {
  struct Case {
    const char* fixture;
    bool revocationList;
  };
  const Case cases[] = {{"crl_two_entries_reason.der", true},
                        {"crl_serial_order_same_day_midnight_extensions.der", true},
                        {"catalog_members_name_values.cat", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const auto documents = load(c.fixture);
    std::unique_ptr<dialogs::EntriesWindow> window;
    if (c.revocationList)
      window = std::make_unique<dialogs::TCRLEntryForm>(*documents->CRLList.at(0));
    else
      window = std::make_unique<dialogs::TCTLEntryForm>(*documents->CTLList.at(0));
    window->CreateFor(nullptr);
    window->EntryVT.fullExpand();
    EXPECT_EQ(ui::testing::cellsNotDrawnOnce(window->EntryVT), std::vector<std::wstring>{});
  }
}

// The tab-separated export's dates: the user's short date, and the long time
// after a blank unless the time is exactly midnight; the same texts however
// often a day or a second comes back.
TEST(CRLEntryForm, GeneralDateTimeIsTheShortDateAndTheLongTimeButAtMidnight) {
  auto platformText = [](bool date, const SYSTEMTIME& st) {
    wchar_t buffer[128] = L"";
    if (date)
      GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, buffer, 128);
    else
      GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, buffer, 128);
    return std::wstring(buffer);
  };
  SYSTEMTIME st{};
  st.wYear = 2021;
  st.wMonth = 3;
  st.wDay = 4;
  st.wHour = 17;
  st.wMinute = 5;
  st.wSecond = 9;
  const std::wstring date = platformText(true, st), time = platformText(false, st);
  dialogs::GeneralDateTimeTexts texts;
  for (int round = 0; round < 2; ++round) {
    std::wstring out = L"<";
    texts(out, asn::CivilTime{2021, 3, 4, 0, 0, 0, 0});
    EXPECT_EQ(out, L"<" + date);
    out.clear();
    texts(out, asn::CivilTime{2021, 3, 4, 17, 5, 9, 0});
    EXPECT_EQ(out, date + L" " + time);
  }
}
