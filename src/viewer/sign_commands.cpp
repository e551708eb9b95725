// The viewer window's signed-message side: the signature tree with its file
// hash check, and the detached-signature and signed-content commands.

#include <optional>
#include <system_error>

#include "documents/sign_exts.h"
#include "documents/sign_rows.h"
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
  Sign->TakeDetachedResult();
  // The first fill of an embedded signature starts the file's check; later
  // fills show "checking..." or the verdict without a second worker.
  TWindowWorkers workers(handle(), &deferred_);
  Sign->StartFileHashCheck(workers, FileName);
  ShowRowsInPieces(SignRowPieces(*Sign, *this, Settings.ShowSignValue));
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
  TWindowWorkers workers(handle(), &deferred_);
  Sign->StartDetachedCheck(workers, FileName, ASignedFile);
}

void TMainForm::WMDetachedChecked() {
  if (!Sign || !Sign->TakeDetachedResult() || !SignTabShown()) return;
  // Each signer group holds one "Verified" row, in the order of the signers.
  size_t signer = 0;
  for (ui::VNode* group = CertVT.getFirst(); group; group = CertVT.getNextSibling(group)) {
    const TNodeRec* groupRec = CertVT.getData<TNodeRec>(group);
    if (!groupRec || groupRec->NodeType != ntSigner) continue;
    if (signer >= Sign->Signers.size()) return;
    const TNodeRec cell = VerifiedCell(*Sign, Sign->Signers[signer++]);
    for (ui::VNode* node = CertVT.getFirstChild(group); node; node = CertVT.getNextSibling(node)) {
      TNodeRec* rec = CertVT.getData<TNodeRec>(node);
      if (!rec || rec->Param != kVerifiedCaption) continue;
      rec->Val = cell.Val;
      rec->Descr = cell.Descr;
      rec->NodeType = cell.NodeType;
      CertVT.invalidateNode(node);
    }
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
  bool chosen = false;
  if (!RunModal([&] { chosen = SignedFileDialog.executeOpen(handle()); }) || !chosen) return;
  VerifyDetachSign(SignedFileDialog.fileName);
  if (SignTabShown()) FillTreeForSign();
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
  const std::wstring name = nameWithoutFolder(FileName);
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
  const bool sign = SignTabShown() && Sign;
  mnSignedFile.visible = sign && !Sign->IsContent;
  mnSave.visible = sign && Sign->IsContent;
}

}  // namespace zentrova
