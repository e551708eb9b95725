/*
 * These tests call `ui::InputQuery` on the test thread while a second thread, started first, acts
 * as the user. That thread polls for a visible dialog captioned "Password" and records its edit
 * text, password character and caption into a `SeenDialog`. It then optionally replaces the text
 * and posts a button click to the dialog. The dialog's loop handles that click, and `InputQuery`
 * returns the result. `join` ensures the thread has finished writing before the test reads `seen`.
 */
#include "ui/input_dialog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

struct SeenDialog {
  std::wstring prefilled;
  wchar_t passwordChar = 0;
  std::wstring caption;
};

// Plays the user: waits for the dialog, reads it, types and presses a button.
std::thread answer(SeenDialog& seen, const wchar_t* typed, int button) {
  return std::thread([&seen, typed, button] {
    HWND dialog = nullptr;
    // The thread tries up to 500 times with 10 ms sleeps, about five seconds; if no dialog shows
    // in that time, it returns and leaves `seen` empty.
    for (int i = 0; i < 500 && !dialog; ++i) {
      dialog = FindWindowW(L"#32770", L"Password");
      // The caption is set before the edit is filled: the dialog is ready once
      // it shows, after its initialisation.
      if (dialog && !IsWindowVisible(dialog)) dialog = nullptr;
      if (!dialog) Sleep(10);
    }
    if (!dialog) return;
    HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
    wchar_t text[256] = {};
    GetWindowTextW(edit, text, 256);
    seen.prefilled = text;
    seen.passwordChar = static_cast<wchar_t>(SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0));
    wchar_t caption[64] = {};
    GetWindowTextW(dialog, caption, 64);
    seen.caption = caption;
    if (typed) SetWindowTextW(edit, typed);
    // The message is posted rather than sent, so the click is handled by the thread that runs the
    // dialog.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
  });
}

}  // namespace

TEST(InputQuery, MaskedPrefilledAndAnswered) {
  SeenDialog seen;
  std::thread user = answer(seen, L"s3cret", IDOK);
  const auto result = ui::InputQuery(nullptr, L"Password", L"Enter password:", L"last tried", true);
  user.join();
  EXPECT_EQ(seen.caption, L"Password");
  EXPECT_EQ(seen.prefilled, L"last tried");
  EXPECT_EQ(seen.passwordChar, L'*');
  EXPECT_EQ(result, std::optional<std::wstring>(L"s3cret"));
}

TEST(InputQuery, CancelGivesNothing) {
  SeenDialog seen;
  // The text typed into the edit before Cancel must not reach the result.
  std::thread user = answer(seen, L"ignored", IDCANCEL);
  const auto result = ui::InputQuery(nullptr, L"Password", L"Enter password:", L"", true);
  user.join();
  EXPECT_EQ(result, std::nullopt);
}
