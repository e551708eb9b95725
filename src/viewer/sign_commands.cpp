// The viewer window's signed-message side: the signature tree with its file
// hash check, and the detached-signature and signed-content commands.

#include <optional>
#include <system_error>

#include "crypto/classify.h"
#include "documents/sign_exts.h"
#include "documents/sign_rows.h"
#include "platform/replace_file.h"
#include "viewer/check_prc.h"
#include "viewer/commands.h"
#include "viewer/main_form.h"

namespace zentrova {

namespace {

// The window's file as a signed message, read again: the document keeps no
// copy of it.
std::optional<crypto::SignedMessage> readSignedMessage(const std::wstring& fileName) {
  const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
  std::optional<crypto::Classification> found = crypto::classify(bytes);
  if (!found) return std::nullopt;
  return crypto::signedMessageOf(std::move(*found));
}

bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::wstring folderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring nameWithoutFolder(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

void TMainForm::FillTreeForSign() {
  if (!Sign) return;
  Sign->TakeWinTrustResult();
  // The first fill of an embedded signature starts the file's check; later
  // fills show "checking..." or the verdict without a second worker.
  TWindowWorkers workers(handle(), &deferred_);
  Sign->StartFileHashCheck(workers, FileName);
  RowList rows;
  BuildSignRows(rows, *Sign, *this, Settings.ShowSignValue);
  ShowRows(rows);
}

void TMainForm::WMWinTrustChecked() {
  // The verdict comes from the document's own hand-over; the message only
  // says that one may be there.
  if (!Sign || !Sign->TakeWinTrustResult() || !SignTabShown()) return;
  for (ui::VNode* node = CertVT.getFirst(); node; node = CertVT.getNext(node)) {
    TNodeRec* rec = CertVT.getData<TNodeRec>(node);
    if (rec && rec->NodeType == ntWinTrustStatus) {
      rec->Val = Sign->WinTrustStatus;
      CertVT.invalidateNode(node);
      return;
    }
  }
}

void TMainForm::VerifyDetachSign(const std::wstring& ASignedFile) {
  if (!Sign) return;
  Sign->SignedFile = ASignedFile;
  for (TSign::TSigner& signer : Sign->Signers) signer.Status = false;
  try {
    const std::optional<crypto::SignedMessage> message = readSignedMessage(FileName);
    if (!message) return;
    const std::vector<uint8_t> content = ReadWholeFile(ASignedFile);
    Sign->VerifyDetached(*message, content, ASignedFile);
  } catch (...) {
    // An unreadable file leaves every signer "No".
  }
}

void TMainForm::CheckDetachedSignAtShow() {
  if (!Sign || Sign->IsContent || !IsListedSignExt(FileName, Settings.SignExts)) return;
  const std::optional<std::wstring> dataFile = WithoutLastExtension(FileName);
  if (dataFile && isFile(*dataFile)) VerifyDetachSign(*dataFile);
}

bool TMainForm::SignTabShown() const { return CurrentDocType() == dtSign; }

void TMainForm::mnSignedFileClick() {
  if (!Sign || Sign->IsContent) return;
  SignedFileDialog.initialDir = folderOf(FileName);
  SignedFileDialog.fileName.clear();
  if (!SignedFileDialog.executeOpen(handle())) return;
  VerifyDetachSign(SignedFileDialog.fileName);
  if (SignTabShown()) FillTreeForSign();
  SetFocus(CertVT.handle());
}

DWORD TMainForm::SaveSignedContent(const std::wstring& ATarget) {
  std::optional<crypto::SignedMessage> message;
  try {
    message = readSignedMessage(FileName);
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
  const std::wstring name = nameWithoutFolder(FileName);
  SaveDialog.fileName = WithoutLastExtension(name).value_or(name);
  if (SaveDialog.executeSave(handle())) {
    const DWORD error = SaveSignedContent(SaveDialog.fileName);
    if (error != ERROR_SUCCESS) commandHooks().errorBox(handle(), SystemErrorText(error));
  }
  SetFocus(CertVT.handle());
}

void TMainForm::UpdateSignMenuItems() {
  const bool sign = SignTabShown() && Sign;
  mnSignedFile.visible = sign && !Sign->IsContent;
  mnSave.visible = sign && Sign->IsContent;
}

}  // namespace zentrova
