#pragma once
// What the context menu's commands hand to the system (the shell, file
// dialogs, message boxes), gathered so that tests can stand in for it; and the
// pure rules behind the commands.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/file_dialog.h"
#include "documents/cert.h"

namespace zentrova {

struct CommandHooks {
  // The shell's "open" of a file with parameters (no parent, shown normally).
  std::function<void(const std::wstring& file, const std::wstring& parameters)> shellOpen;
  // A save dialog; true when the user chose a file.
  std::function<bool(ui::FileDialog& dialog, HWND owner)> executeSave;
  // A message box captioned "Error" with an OK button.
  std::function<void(HWND owner, const std::wstring& text)> errorBox;
};

// The module's hooks; by default the real shell, dialogs and message boxes.
CommandHooks& commandHooks();
// Puts the defaults back.
void resetCommandHooks();

// "public.key", or the certificate's first subject key identifier text
// (blanks and control characters trimmed from both ends) followed by ".key".
std::wstring DefaultPublicKeyFileName(const TCert& Cert);

// The SubjectPublicKeyInfo of a certificate (its DER given) in DER, or as PEM
// text ("PUBLIC KEY", Base64 lines of 64 characters, CR LF after every line).
std::vector<uint8_t> PublicKeyFileBytes(const std::vector<uint8_t>& certificateDer, bool PEM);

// The platform's standard text for a failed system call: code and message.
std::wstring SystemErrorText(DWORD code);

}  // namespace zentrova
