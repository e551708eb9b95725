// The viewed file read from disk: what cannot be read fails the load, and the
// password that opened a PFX is remembered for the module's next file.

#include "viewer/file_loader.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <winioctl.h>

#include <filesystem>
#include <utility>

#include "documents/document_lists.h"
#include "viewer/module_state.h"

using namespace zentrova;

namespace {

std::wstring fixture(const std::string& name) { return (std::filesystem::path(ZENTROVA_FIXTURES) / name).wstring(); }

// A file of gigabytes on disk (sparse: it takes no space) with the given
// bytes at the given offsets; removed with the object.
class SparseFile {
 public:
  SparseFile(const std::wstring& name, uint64_t size) : path_(std::filesystem::temp_directory_path() / name) {
    file_ = CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD ignored = 0;
    DeviceIoControl(file_, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    SetFilePointerEx(file_, end, nullptr, FILE_BEGIN);
    SetEndOfFile(file_);
  }
  ~SparseFile() {
    CloseHandle(file_);
    DeleteFileW(path_.c_str());
  }
  void write(uint64_t offset, const std::vector<uint8_t>& bytes) {
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    SetFilePointerEx(file_, at, nullptr, FILE_BEGIN);
    DWORD written = 0;
    WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  }
  void close() { CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE)); }
  std::wstring path() const { return path_.wstring(); }

 private:
  std::filesystem::path path_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

std::vector<uint8_t> fixtureBytes(const std::string& name) { return ReadWholeFile(fixture(name)); }

}  // namespace

// Executables are offered whole; only the headers and the signature are read,
// however large the file (a 32-bit process could not even hold this one).
TEST(FileLoader, ASignedExecutableOfGigabytesOpensFromItsHeaders) {
  std::vector<uint8_t> image = fixtureBytes("pe_signed.exe");
  const uint32_t pe = image[0x3C] | image[0x3D] << 8 | image[0x3E] << 16 | static_cast<uint32_t>(image[0x3F]) << 24;
  const size_t optional = pe + 24;
  const size_t directory = optional + ((image[optional] | image[optional + 1] << 8) == 0x20B ? 108 : 92) + 4 + 4 * 8;
  const uint32_t tableAt = image[directory] | image[directory + 1] << 8 | image[directory + 2] << 16 |
                           static_cast<uint32_t>(image[directory + 3]) << 24;
  const std::vector<uint8_t> table(image.begin() + tableAt, image.end());
  const uint64_t movedTo = 3ull << 30;
  for (int i = 0; i < 4; ++i) image[directory + i] = static_cast<uint8_t>((movedTo >> (8 * i)) & 0xFF);
  image.resize(tableAt);
  SparseFile signedFile(L"zentrova-huge-signed.exe", movedTo + table.size());
  signedFile.write(0, image);
  signedFile.write(movedTo, table);
  signedFile.close();
  TDocuments documents(signedFile.path());
  LoadDocuments(documents, {});
  EXPECT_TRUE(documents.Sign);
  EXPECT_FALSE(documents.CertList.empty());

  // Unsigned, or a large file whose first bytes are no object: no window, at once.
  SparseFile unsignedFile(L"zentrova-huge-unsigned.exe", 1ull << 30);
  const std::vector<uint8_t> signedImage = fixtureBytes("pe_signed.exe");
  unsignedFile.write(0, std::vector<uint8_t>(signedImage.begin(), signedImage.begin() + 1024));
  unsignedFile.close();
  TDocuments none(unsignedFile.path());
  EXPECT_THROW(LoadDocuments(none, {}), SilentAbort);
  SparseFile randomBytes(L"zentrova-random.cer", 100ull << 20);
  randomBytes.write(0, {0x8F, 0x03, 0x01, 0xC2, 0x55});
  randomBytes.close();
  TDocuments nothing(randomBytes.path());
  EXPECT_THROW(LoadDocuments(nothing, {}), SilentAbort);
}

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
