#pragma once
// The system libraries that the platform's object formatter and trust provider
// load on their own the first time an extension's formatter is looked up.

namespace platform {

// Loads wintrust.dll and cryptdlg.dll from the system folder and keeps them for
// the life of the process. Called once, on the host's window thread, before the
// first document is built (never from DllMain: loading libraries under the
// loader lock is not allowed).
//
// Why: 32-bit Wine's loader can fail an internal assertion and end the host's
// process when CryptFormatObject (for certificate policies, among others) loads
// cryptui.dll, wintrust.dll and cryptdlg.dll in one go from inside a format
// call. With the two already in the process the formatter finds them loaded.
// On Windows the same libraries are loaded by the formatter anyway; loading
// them a little earlier changes nothing there.
void PreloadFormatterModules();

}  // namespace platform
