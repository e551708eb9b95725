// The field tree's context menu and keyboard shortcuts, and the commands
// behind them.

#include <stdexcept>

#include "dialogs/about.h"
#include "dialogs/csp.h"
#include "platform/replace_file.h"
#include "ui/clipboard.h"
#include "ui/window.h"
#include "viewer/commands.h"
#include "viewer/main_form.h"

namespace zentrova {

namespace {

// The viewer's own object files for the system's viewer: by document kind.
struct OpenInOSKind {
  // The menu text; the part after the tab is the shortcut shown at the item's right, Ctrl+Enter,
  // which CertVTKeyDown handles.
  const wchar_t* caption;
  // The rundll32 argument up to the file name: mnOpenInOSClick appends the temporary file's path
  // directly after the trailing space.
  const wchar_t* entryPoint;
  // Shown in an error box when writing the temporary file or starting the system viewer throws.
  const wchar_t* failure;
};

// Returns nullptr for every kind but certificate, CRL and CTL, which both hides the menu item and
// makes Ctrl+Enter do nothing. The entries are function statics, so the returned pointers stay
// valid for the module's lifetime.
const OpenInOSKind* openInOSKind(TDocType type) {
  static const OpenInOSKind cert{L"Open certificate\tCtrl+Enter", L"cryptext.dll,CryptExtOpenCER ",
                                 L"Can't open certificate."};
  static const OpenInOSKind crl{L"Open CRL\tCtrl+Enter", L"cryptext.dll,CryptExtOpenCRL ", L"Can't open CRL."};
  static const OpenInOSKind ctl{L"Open CTL\tCtrl+Enter", L"cryptext.dll,CryptExtOpenCTL ", L"Can't open CTL."};
  switch (type) {
    case dtCert:
      return &cert;
    case dtCRL:
      return &crl;
    case dtCTL:
      return &ctl;
    default:
      return nullptr;
  }
}

}  // namespace

void TMainForm::ConnectCommands() {
  MenuTree.onPopup = [this] { MenuTreePopup(); };
  // Turns a member-function pointer into a click handler that captures this and the pointer by
  // value, so every item runs its command through RunCommand the same way.
  const auto command = [this](void (TMainForm::*click)()) {
    return [this, click] { RunCommand([this, click] { (this->*click)(); }); };
  };
  mnCopy.onClick = command(&TMainForm::mnCopyClick);
  mnShowEntries.onClick = command(&TMainForm::mnShowEntriesClick);
  mnOpenInOS.onClick = command(&TMainForm::mnOpenInOSClick);
  mnSignedFile.onClick = command(&TMainForm::mnSignedFileClick);
  mnSave.onClick = command(&TMainForm::mnSaveClick);
  mnSavePublicKeyPEM.onClick = command(&TMainForm::mnSavePublicKeyPEMClick);
  mnSavePublicKeyDER.onClick = command(&TMainForm::mnSavePublicKeyDERClick);
  mnOpenMSC.onClick = command(&TMainForm::mnOpenMSCClick);
  mnOpenLMSC.onClick = command(&TMainForm::mnOpenLMSCClick);
  mnCSPs.onClick = command(&TMainForm::mnCSPsClick);
  mnOIDs.onClick = command(&TMainForm::mnOIDsClick);
  mnSettings.onClick = command(&TMainForm::mnSettingsClick);
  mnAbout.onClick = command(&TMainForm::mnAboutClick);
  // The key goes on to the tree even when a shortcut matched; handled is set only once the window
  // is gone.
  CertVT.OnKeyDown = [this](WPARAM key, ui::ShiftState shift, bool& handled) {
    CertVTKeyDown(key, shift);
    // Closed under the command: the tree's own keys have nothing left to act on.
    if (!handle()) handled = true;
  };
}

// Visibility is recomputed at every popup because the current tab, and with it the document kind,
// may have changed. With no current document, is() is false for every kind and kind is nullptr, so
// every kind-specific item is hidden.
void TMainForm::MenuTreePopup() {
  const std::optional<TDocType> type = currentDocType();
  const auto is = [&](TDocType t) { return type && *type == t; };
  UpdateSignMenuItems();
  mnShowEntries.visible = is(dtCRL) || is(dtCTL);
  mnSavePublicKeyPEM.visible = is(dtCert);
  mnSavePublicKeyDER.visible = is(dtCert);
  const OpenInOSKind* kind = type ? openInOSKind(*type) : nullptr;
  mnOpenInOS.visible = kind != nullptr;
  // The caption is set only when the item is shown; a hidden item keeps its last caption.
  if (kind) mnOpenInOS.caption = kind->caption;
}

void TMainForm::CertVTKeyDown(WPARAM Key, ui::ShiftState Shift) {
  if (!Shift.ctrl || Shift.shift || Shift.alt) return;  // exactly Ctrl
  const std::optional<TDocType> type = currentDocType();
  switch (Key) {
    case 'C':
      RunCommand([this] { mnCopyClick(); });
      break;
    case VK_RETURN:
      // Same test that makes mnOpenInOS visible, so Ctrl+Enter acts only where the menu item would
      // appear.
      if (type && openInOSKind(*type)) RunCommand([this] { mnOpenInOSClick(); });
      break;
    case 'S':
      // Same condition that shows mnSavePublicKeyPEM; Ctrl+S always saves the PEM form.
      if (type && *type == dtCert) RunCommand([this] { mnSavePublicKeyPEMClick(); });
      break;
    case 'O':
      // Which asks only for a detached signature.
      if (signTabShown()) RunCommand([this] { mnSignedFileClick(); });
      break;
    case 'E':
      RunCommand([this] { mnShowEntriesClick(); });  // only a CRL or CTL has entries
      break;
    default:
      break;
  }
}

void TMainForm::mnCopyClick() {
  ui::VNode* node = CertVT.focusedNode();
  const int column = CertVT.focusedColumn();
  // Returns silently with no focused node or a column index outside columns, for example -1 when
  // no column has focus.
  if (!node || column < 0 || column >= static_cast<int>(CertVT.columns.size())) return;
  completeShownRows();
  ui::CopyToClipboard(CertVT.text(node, column, ui::TextType::Normal), handle());
}

void TMainForm::SelectAllRows() {
  completeShownRows();
  // Walks from getFirst through getNext until it returns null, selecting each node.
  for (ui::VNode* node = CertVT.getFirst(); node; node = CertVT.getNext(node)) CertVT.setSelected(node, true);
}

// Looked up as certificate, then CRL, then CTL; empty when nothing is shown or the shown document
// is of another kind. CRL and CTL data are reached through a pointer and copied out here.
std::vector<uint8_t> TMainForm::shownObjectDer() const {
  const std::optional<ConstTabDocument> shown = shownDocument();
  if (!shown) return {};
  if (shown->cert) return shown->cert->Data;
  if (shown->crl) return *shown->crl->Data;
  if (shown->ctl) return *shown->ctl->Data;
  return {};
}

void TMainForm::mnOpenInOSClick() {
  const std::optional<TDocType> type = currentDocType();
  const OpenInOSKind* kind = type ? openInOSKind(*type) : nullptr;
  if (!kind) return;
  // GetTempFileNameW with unique 0 creates the empty file itself, so the name is taken before
  // anything is written into it.
  wchar_t folder[MAX_PATH + 1] = {}, name[MAX_PATH + 1] = {};
  if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"tmp", 0, name))
    throw std::runtime_error(ui::narrow(SystemErrorText(GetLastError())));
  // Listed at once: the file goes when the window closes, whatever happens next.
  if (!FilesToDelete) FilesToDelete = std::make_unique<std::vector<std::wstring>>();
  FilesToDelete->push_back(name);
  try {
    const std::vector<uint8_t> der = shownObjectDer();
    // Share mode 0 keeps other openers out while writing; CREATE_ALWAYS truncates the empty file
    // just created.
    HANDLE file = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write the temporary file");
    DWORD written = 0;
    const BOOL ok = WriteFile(file, der.data(), static_cast<DWORD>(der.size()), &written, nullptr);
    CloseHandle(file);
    // The handle is already closed here, so a failed or short write releases it before throwing
    // into the catch.
    if (!ok || written != der.size()) throw std::runtime_error("cannot write the temporary file");
    commandHooks().shellOpen(L"rundll32.exe", std::wstring(kind->entryPoint) + name);
  } catch (...) {
    // The file is deleted at once on failure, but its name stays in FilesToDelete.
    DeleteFileW(name);
    (void)RunModal([&] { commandHooks().errorBox(handle(), kind->failure); });
  }
}

void TMainForm::mnOpenMSCClick() { commandHooks().shellOpen(L"certmgr.msc", L""); }

void TMainForm::mnOpenLMSCClick() { commandHooks().shellOpen(L"certlm.msc", L""); }

void TMainForm::mnSavePublicKeyDERClick() {
  SaveKeyDialog.title = L"Save public key in DER format";
  SavePublicKey(false);
}

void TMainForm::mnSavePublicKeyPEMClick() {
  SaveKeyDialog.title = L"Save public key in PEM format";
  SavePublicKey(true);
}

// PEM selects the encoding passed to PublicKeyFileBytes; callers set the dialog title first.
// Returns without a dialog when no certificate is shown, and without writing when RunModal returns
// false or the user cancels.
void TMainForm::SavePublicKey(bool PEM) {
  TCert* cert = shownCertificate();
  if (!cert) return;
  SaveKeyDialog.fileName = DefaultPublicKeyFileName(*cert);
  // What is saved is taken before the dialog: the window may close under it.
  const std::vector<uint8_t> certificate = cert->Data;
  bool chosen = false;
  if (!RunModal([&] { chosen = commandHooks().executeSave(SaveKeyDialog, handle()); }) || !chosen) return;
  try {
    // Any exception from building or writing the bytes ends in the same error box.
    platform::WriteFileReplacing(SaveKeyDialog.fileName, PublicKeyFileBytes(certificate, PEM));
  } catch (...) {
    (void)RunModal([this] { commandHooks().errorBox(handle(), L"Can't save key."); });
  }
}

// The CSP and OID lists share one form, chosen by the mode argument.
void TMainForm::mnCSPsClick() { (void)RunModal([this] { dialogs::ShowCSPForm(handle(), dialogs::smCSP); }); }

void TMainForm::mnOIDsClick() { (void)RunModal([this] { dialogs::ShowCSPForm(handle(), dialogs::smOID); }); }

void TMainForm::mnAboutClick() { (void)RunModal([this] { dialogs::ShowAboutForm(handle()); }); }

}  // namespace zentrova
