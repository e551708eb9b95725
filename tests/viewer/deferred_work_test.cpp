// What a window holds back until the host's loop has painted it: the tabs
// beyond the visible row and the workers of its fills. Nothing of it is lost,
// and whatever needs it sooner gets it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "documents/trust_status.h"
#include "support/viewer_window.h"
#include "viewer/deferred_work.h"

using namespace zentrova;
using namespace testing_support;

namespace {

// A window whose timer runs its deferred work, as the viewer window's does.
class TimerWindow {
 public:
  TimerWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &TimerWindow::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ZentrovaDeferredWorkTest";
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(0, wc.lpszClassName, L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                           wc.hInstance, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~TimerWindow() { DestroyWindow(hwnd); }
  static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TimerWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && message == WM_TIMER && wParam == self->work.TimerId()) {
      self->work.RunAll(hwnd);
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  DeferredWork work{7};
  HWND hwnd = nullptr;
};

TEST(DeferredWork, RunsInOrderAtTheTimerAndAtOnceWithoutAWindow) {
  TimerWindow window;
  std::vector<int> done;
  window.work.Add(window.hwnd, [&] { done.push_back(1); });
  window.work.Add(window.hwnd, [&] {
    done.push_back(2);
    // Queued while running: waits for the next turn of the timer.
    window.work.Add(window.hwnd, [&] { done.push_back(3); });
  });
  EXPECT_TRUE(done.empty());
  for (int i = 0; i < 100 && done.size() < 3; ++i) pumpFor(10);
  EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));

  window.work.Add(nullptr, [&] { done.push_back(4); });
  EXPECT_EQ(done.back(), 4);

  // Needed sooner: run on the spot, and the timer then finds nothing to do.
  window.work.Add(window.hwnd, [&] { done.push_back(5); });
  window.work.RunAll(window.hwnd);
  EXPECT_EQ(done.back(), 5);
  pumpFor(50);
  EXPECT_EQ(done.size(), 5u);
}

// Sixty copies of a certificate, then a certificate whose subject has the
// "OU" values "Row 000" to "Row 299": more tabs than a row shows.
class HeldBackInWindow : public ListerWindowTest {
 protected:
  void SetUp() override {
    ListerWindowTest::SetUp();
    const std::filesystem::path file = folder.file("many.pem");
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 60; ++i) out << fixtureString("cert_rsa2048.pem");
    out << fixtureString("pem_second_cert_with_300_name_rows.pem");
    out.close();
    form = open(file);
    ASSERT_NE(form, nullptr);
    tabs = tabCount(form->Counts());
    ASSERT_EQ(tabs, 62);
  }
  std::vector<std::wstring> captions() const {
    std::vector<std::wstring> out;
    for (int i = 0; i < form->TabControl.count(); ++i) out.push_back(form->TabControl.caption(i));
    return out;
  }
  TMainForm* form = nullptr;
  int tabs = 0;
};

}  // namespace

TEST_F(HeldBackInWindow, TabsBeyondTheRowComeInWhenTheHostLoopHasRun) {
  EXPECT_LT(form->TabControl.count(), tabs);
  for (int i = 0; i < 100 && form->TabControl.count() < tabs; ++i) pumpFor(10);
  std::vector<std::wstring> expected;
  for (int tab = 0; tab < tabs; ++tab) expected.push_back(form->TabCaption(tab));
  EXPECT_EQ(captions(), expected);
  EXPECT_EQ(form->TabControl.selected(), 0);
}

TEST_F(HeldBackInWindow, TheHostsSearchReachesATabStillHeldBack) {
  ASSERT_LT(form->TabControl.count(), tabs);
  EXPECT_EQ(ListSearchTextImpl(window, L"Row 299", 0), 0);
  EXPECT_EQ(form->TabControl.count(), tabs);
  EXPECT_EQ(form->TabControl.selected(), tabs - 1);
  EXPECT_EQ(SendMessageW(window, CellQueryMessage(), 0, 0), tabs - 1);
}

TEST_F(HeldBackInWindow, ValidationStartsOnceTheHostLoopHasRun) {
  TCert& first = *form->CertList[0];
  EXPECT_EQ(first.TrustStatus, kValidating);
  ASSERT_NE(first.CheckPrc, nullptr);
  // Without a turn of the host's loop no worker runs, however long it takes.
  Sleep(300);
  EXPECT_FALSE(first.CheckPrc->Finished.load());
  for (int i = 0; i < 400 && first.TrustStatus == kValidating; ++i) pumpFor(10);
  EXPECT_NE(first.TrustStatus, kValidating);
  EXPECT_FALSE(first.TrustStatus.empty());
}
