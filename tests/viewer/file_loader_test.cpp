// The viewed file read from disk: what cannot be read fails the load, and the
// password that opened a PFX is remembered for the module's next file.

#include "viewer/file_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "documents/document_lists.h"
#include "support/huge_files.h"
#include "viewer/module_state.h"

using namespace zentrova;

namespace {

std::wstring fixture(const std::string& name) { return (std::filesystem::path(ZENTROVA_FIXTURES) / name).wstring(); }

std::vector<uint8_t> fixtureBytes(const std::string& name) { return ReadWholeFile(fixture(name)); }

}  // namespace

// Executables are offered whole; only the headers and the signature are read,
// however large the file (a 32-bit process could not even hold this one).
TEST(FileLoader, ASignedExecutableOfGigabytesOpensFromItsHeaders) {
  const uint64_t movedTo = 3ull << 30;
  const testing_support::MovedSignature moved = testing_support::MoveCertificateTable(fixtureBytes("pe_signed.exe"), movedTo);
  testing_support::SparseFile signedFile(L"zentrova-huge-signed.exe", movedTo + moved.table.size());
  signedFile.write(0, moved.headers);
  signedFile.write(movedTo, moved.table);
  signedFile.close();
  TDocuments documents(signedFile.path());
  loadDocumentsFromFile(documents, {});
  EXPECT_TRUE(documents.Sign);
  EXPECT_FALSE(documents.CertList.empty());

  // Unsigned, or a large file whose first bytes are no object: no window, at once.
  testing_support::SparseFile unsignedFile(L"zentrova-huge-unsigned.exe", 1ull << 30);
  const std::vector<uint8_t> signedImage = fixtureBytes("pe_signed.exe");
  unsignedFile.write(0, std::vector<uint8_t>(signedImage.begin(), signedImage.begin() + 1024));
  unsignedFile.close();
  TDocuments none(unsignedFile.path());
  EXPECT_THROW(loadDocumentsFromFile(none, {}), SilentAbort);
  testing_support::SparseFile randomBytes(L"zentrova-random.cer", 100ull << 20);
  randomBytes.write(0, {0x8F, 0x03, 0x01, 0xC2, 0x55});
  randomBytes.close();
  TDocuments nothing(randomBytes.path());
  EXPECT_THROW(loadDocumentsFromFile(nothing, {}), SilentAbort);
}

TEST(FileLoader, UnreadableFileFailsTheLoad) {
  TDocuments documents(fixture("does-not-exist.cer"));
  EXPECT_ANY_THROW(loadDocumentsFromFile(documents, {}));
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
  loadDocumentsFromFile(first, answer);
  EXPECT_FALSE(first.CertList.empty());
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(moduleState().LastPFXPassword, L"Zentrova-pass1");

  TDocuments second(fixture("pfx_legacy_3des_rc2.pfx"));
  loadDocumentsFromFile(second, {});
  EXPECT_FALSE(second.CertList.empty());
  moduleState().LastPFXPassword.clear();
}
