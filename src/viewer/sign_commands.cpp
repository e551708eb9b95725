// The viewer window's signed-message side: the signature tree with its file
// hash check, and the detached-signature and signed-content commands.

#include <optional>
#include <system_error>

#include "decoding/file_names.h"
#include "documents/sign_exts.h"
#include "platform/replace_file.h"
#include "viewer/check_prc.h"
#include "viewer/commands.h"
#include "viewer/main_form.h"

namespace zentrova {

namespace {

bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

void TMainForm::WMWinTrustChecked() {
  // The verdict comes from the document's own hand-over; the message only
  // says that one may be there.
  if (Sign && Sign->TakeWinTrustResult() && signTabShown()) refreshShownRows();
}

void TMainForm::VerifyDetachSign(const std::wstring& ASignedFile) {
  if (!Sign) return;
  TWindowWorkers workers(handle(), &deferred_);
  Sign->StartDetachedCheck(workers, FileName, ASignedFile);
}

void TMainForm::WMDetachedChecked() {
  if (Sign && Sign->TakeDetachedResult() && signTabShown()) refreshShownRows();
}

void TMainForm::CheckDetachedSignAtShow() {
  if (!Sign || Sign->IsContent || !IsListedSignExt(FileName, Settings.SignExts)) return;
  const std::optional<std::wstring> dataFile = WithoutLastExtension(FileName);
  if (dataFile && isFile(*dataFile)) VerifyDetachSign(*dataFile);
}

bool TMainForm::signTabShown() const { return currentDocType() == dtSign; }

void TMainForm::mnSignedFileClick() {
  if (!Sign || Sign->IsContent) return;
  SignedFileDialog.initialDir = asn::folderOf(FileName);
  SignedFileDialog.fileName.clear();
  bool chosen = false;
  if (!RunModal([&] { chosen = SignedFileDialog.executeOpen(handle()); }) || !chosen) return;
  VerifyDetachSign(SignedFileDialog.fileName);
  if (signTabShown()) fillShownTab();
  SetFocus(CertVT.handle());
}

DWORD TMainForm::SaveSignedContent(const std::wstring& ATarget) {
  std::optional<crypto::SignedMessage> message;
  try {
    message = ReadSignedMessage(FileName);
  } catch (...) {
    return GetLastError() ? GetLastError() : static_cast<DWORD>(ERROR_READ_FAULT);
  }
  if (!message) return static_cast<DWORD>(CRYPT_E_ASN1_BADTAG);
  if (!message->content) return ERROR_SUCCESS;  // nothing to save, and nothing said
  // Written beside the target and moved into its place: a failure leaves a
  // file that was there as it was.
  try {
    platform::WriteFileReplacing(ATarget, *message->content);
  } catch (const std::system_error& e) {
    return static_cast<DWORD>(e.code().value());
  }
  return ERROR_SUCCESS;
}

void TMainForm::mnSaveClick() {
  if (!Sign) return;
  const std::wstring name = asn::nameWithoutFolder(FileName);
  SaveDialog.fileName = WithoutLastExtension(name).value_or(name);
  bool chosen = false;
  if (!RunModal([&] { chosen = SaveDialog.executeSave(handle()); })) return;
  if (chosen) {
    const DWORD error = SaveSignedContent(SaveDialog.fileName);
    if (error != ERROR_SUCCESS && !RunModal([&] { commandHooks().errorBox(handle(), SystemErrorText(error)); }))
      return;
  }
  SetFocus(CertVT.handle());
}

void TMainForm::UpdateSignMenuItems() {
  const bool sign = signTabShown() && Sign;
  mnSignedFile.visible = sign && !Sign->IsContent;
  mnSave.visible = sign && Sign->IsContent;
}

}  // namespace zentrova
