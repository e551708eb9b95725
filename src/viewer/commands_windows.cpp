// The viewer's tool windows: the certificate list from the tab strip and the
// settings dialog; and the temporary files the system's viewer was given.

#include "dialogs/options.h"
#include "viewer/main_form.h"

namespace zentrova {

void TMainForm::DeleteTemporaryFiles() noexcept {
  if (!FilesToDelete) return;
  // A file the system's viewer still holds stays; nothing to report.
  for (const std::wstring& file : *FilesToDelete) DeleteFileW(file.c_str());
  FilesToDelete.reset();
}

void TMainForm::mnSettingsClick() {
  dialogs::SettingsValues values{Settings.MainFontName, Settings.HexFontName, Settings.FontSize, Settings.Colorize,
                                 Settings.SignExts,     Settings.HideOID,     Settings.ShowSignValue,
                                 Settings.ShowStructureTab};
  auto apply = [this](const dialogs::SettingsValues& v) {
    Settings.MainFontName = v.MainFontName;
    Settings.HexFontName = v.HexFontName;
    Settings.FontSize = v.FontSize;
    Settings.Colorize = v.Colorize;
    Settings.SignExts = v.SignExts;
    Settings.HideOID = v.HideOID;
    Settings.ShowSignValue = v.ShowSignValue;
    Settings.ShowStructureTab = v.ShowStructureTab;
  };
  const bool open = RunModal([&] {
    dialogs::ShowSettingsForm(handle(), values, [&](dialogs::SettingsChange change) {
      if (!handle()) return;  // the viewer closed under the dialog
      apply(values);
      if (change == dialogs::SettingsChange::Fonts) UpdateFonts();
      if (change == dialogs::SettingsChange::Colors) UpdateColors();
    });
  });
  if (!open) return;
  apply(values);
  SaveSettings();
}

void TMainForm::TabControlContextPopup() {
  if (CertList.empty()) return;
  if (!ListForm) CreateListForm();
  ListForm->Show();
}

void TMainForm::CreateListForm() {
  dialogs::TListSource source;
  source.Count = static_cast<uint32_t>(CertList.size());
  source.Row = [this](uint32_t index) {
    dialogs::TListRec row;
    if (index >= CertList.size()) return row;
    const TCert& cert = *CertList[index];
    row.Issuer = cert.IssuerShort.empty() ? cert.IssuerStr : cert.IssuerShort;
    row.Subject = cert.SubjectShort.empty() ? cert.SubjectStr : cert.SubjectShort;
    row.SelfSigned = cert.SelfSigned;
    row.Signing = cert.Signing;
    row.TabIndex = GetTabByCertIdx(Counts(), static_cast<int32_t>(index));
    row.CertIndex = static_cast<int32_t>(index) + 1;
    return row;
  };
  source.CurrentCertTab = [this]() -> std::optional<int32_t> {
    if (currentDocType() != dtCert) return std::nullopt;
    return TabControl.selected();
  };
  source.ChooseTab = [this](int32_t tab) {
    if (!handle()) return;
    ChooseTab(tab);
    SendMessageW(TabControl.handle(), WM_SIZE, 0, 0);
  };
  source.Colorize = [this] { return Settings.Colorize; };

  // The list's corner at the tab control's left edge, 3 pixels below the top
  // of the field tree; at most half the tree's height.
  RECT tree{};
  GetWindowRect(CertVT.handle(), &tree);
  MapWindowPoints(nullptr, TabControl.handle(), reinterpret_cast<POINT*>(&tree), 2);
  dialogs::TListForm::Placement placement;
  placement.topLeft = {-1, tree.top + 3};
  ClientToScreen(TabControl.handle(), &placement.topLeft);
  placement.maxHeight = (tree.bottom - tree.top) / 2;
  RECT viewer{};
  GetWindowRect(handle(), &viewer);
  placement.viewerWidth = viewer.right - viewer.left;

  ListForm = std::make_unique<dialogs::TListForm>();
  ListForm->create(handle(), FileName, std::move(source), CertVT.fontName, placement);
}

}  // namespace zentrova
