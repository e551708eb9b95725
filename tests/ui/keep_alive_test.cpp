// Freeing a group of windows waits for the calls into it that are on the
// stack; the modal watch ends the dialogs that appeared over its viewer only.

#include "ui/keep_alive.h"
#include "ui/modal_watch.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(KeepAlive, ReleaseWaitsForTheOutermostCall) {
  std::vector<std::string> events;
  ui::KeepAlive group;
  {
    ui::KeepAlive::Scope outer(&group);
    {
      ui::KeepAlive::Scope inner(&group);
      group.releaseWhenIdle([&] { events.push_back("released"); });
      EXPECT_TRUE(group.busy());
    }
    events.push_back("inner returned");
  }
  events.push_back("outer returned");
  EXPECT_EQ(events, (std::vector<std::string>{"inner returned", "released", "outer returned"}));

  // Idle: at once. A null group counts nothing.
  bool released = false;
  { ui::KeepAlive::Scope none(nullptr); }
  group.releaseWhenIdle([&] { released = true; });
  EXPECT_TRUE(released);
}

TEST(KeepAlive, TheReleaseMayFreeTheGroupItself) {
  auto group = std::make_unique<ui::KeepAlive>();  // freed by its release, as a form is
  {
    ui::KeepAlive::Scope call(group.get());
    group->releaseWhenIdle([&group] { group.reset(); });
    EXPECT_NE(group, nullptr);
  }
  EXPECT_EQ(group, nullptr);
}

// A message box elsewhere is up; inside its loop a watch is taken over the
// viewer and a box opens over the viewer's Lister; inside that one's loop the
// watch ends its dialogs.
struct WatchScript {
  HWND viewer = nullptr;
  HWND lister = nullptr;
  std::optional<ui::ModalWatch> watch;
  int phase = 0;
  int overViewer = 0;
  bool elsewhereStayed = false;
};
WatchScript script;

HWND visibleBox(const wchar_t* caption) {
  HWND box = FindWindowW(L"#32770", caption);
  return box && IsWindowVisible(box) ? box : nullptr;
}

void CALLBACK watchStep(HWND, UINT, UINT_PTR, DWORD) {
  if (script.phase == 0) {
    HWND elsewhere = visibleBox(L"Elsewhere");
    if (!elsewhere) return;
    script.phase = 1;
    script.watch.emplace(script.viewer);
    script.overViewer = MessageBoxW(script.lister, L"text", L"Over the viewer", MB_OK);
    script.elsewhereStayed = IsWindow(elsewhere) && IsWindowVisible(elsewhere);
    script.phase = 3;
    PostMessageW(elsewhere, WM_COMMAND, IDOK, 0);
  } else if (script.phase == 1 && visibleBox(L"Over the viewer")) {
    script.phase = 2;
    script.watch->end();
  }
}

TEST(ModalWatch, EndsTheDialogsThatAppearedOverItsViewerOnly) {
  script = {};
  script.lister = CreateWindowExW(0, L"STATIC", L"Lister", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                  nullptr, nullptr);
  script.viewer = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 100, 100, script.lister, nullptr, nullptr,
                                  nullptr);
  HWND other = CreateWindowExW(0, L"STATIC", L"Other", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                               nullptr, nullptr);
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &watchStep);
  const int elsewhere = MessageBoxW(other, L"text", L"Elsewhere", MB_OK);
  KillTimer(nullptr, timer);
  EXPECT_EQ(script.phase, 3);
  EXPECT_EQ(script.overViewer, IDCANCEL);  // ended by the watch
  EXPECT_TRUE(script.elsewhereStayed);     // there before, and another window's
  EXPECT_EQ(elsewhere, IDOK);
  script.watch.reset();
  DestroyWindow(other);
  DestroyWindow(script.lister);
}

}  // namespace
