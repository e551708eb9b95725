// The viewed file read from disk: what cannot be read fails the load, and the
// password that opened a PFX is remembered for the module's next file.

#include "viewer/file_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "documents/document_lists.h"
#include "viewer/module_state.h"

using namespace zentrova;

namespace {

std::wstring fixture(const std::string& name) { return (std::filesystem::path(ZENTROVA_FIXTURES) / name).wstring(); }

}  // namespace

TEST(FileLoader, UnreadableFileFailsTheLoad) {
  TDocuments documents(fixture("does-not-exist.cer"));
  EXPECT_ANY_THROW(LoadDocuments(documents, {}));
  EXPECT_FALSE(documents.HasDocuments());
}

TEST(FileLoader, PasswordThatOpenedAPfxIsRememberedForTheNextFile) {
  EnsureModuleServices();
  moduleState().LastPFXPassword.clear();
  int prompts = 0;
  const PasswordPrompt answer = [&prompts](const std::wstring&) -> std::optional<std::wstring> {
    ++prompts;
    return std::wstring(L"Zentrova-pass1");
  };
  TDocuments first(fixture("pfx_aes256_sha256_rsa.pfx"));
  LoadDocuments(first, answer);
  EXPECT_FALSE(first.CertList.empty());
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(moduleState().LastPFXPassword, L"Zentrova-pass1");

  TDocuments second(fixture("pfx_legacy_3des_rc2.pfx"));
  LoadDocuments(second, {});
  EXPECT_FALSE(second.CertList.empty());
  moduleState().LastPFXPassword.clear();
}
