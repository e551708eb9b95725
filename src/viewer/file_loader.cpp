#include "viewer/file_loader.h"

#include <algorithm>
#include <stdexcept>

#include "crypto/classify.h"
#include "crypto/pe_signature.h"
#include "documents/document_lists.h"
#include "platform/sequential_file.h"
#include "viewer/module_state.h"

namespace zentrova {

namespace {

// Files up to this size are read whole at once: reading them costs less than
// deciding which part to read.
constexpr uint64_t kReadWholeBelow = 1024 * 1024;

// The viewed file and its size, told once.
class ViewedFile {
 public:
  explicit ViewedFile(const std::wstring& fileName) : file_(fileName), size_(file_.size()) {}

  uint64_t size() const { return size_; }

  // Up to size bytes from offset; fewer at the end of the file.
  std::vector<uint8_t> readAt(uint64_t offset, size_t size) const {
    if (offset >= size_) return {};
    return file_.readAt(offset, static_cast<size_t>(std::min<uint64_t>(size, size_ - offset)));
  }

  std::vector<uint8_t> readWhole() const {
    if (size_ > std::min<unsigned long long>(SIZE_MAX / 2, 0x7FFFFFFF)) throw std::runtime_error("the file is too large");
    return readAt(0, static_cast<size_t>(size_));
  }

 private:
  platform::SequentialFile file_;
  uint64_t size_;
};

}  // namespace

std::vector<uint8_t> ReadWholeFile(const std::wstring& fileName) { return ViewedFile(fileName).readWhole(); }

std::optional<crypto::SignedMessage> ReadSignedMessage(const std::wstring& fileName) {
  const std::vector<uint8_t> bytes = ReadWholeFile(fileName);
  std::optional<crypto::Classification> found = crypto::classify(bytes);
  if (!found) return std::nullopt;
  return crypto::signedMessageOf(std::move(*found));
}

void loadDocumentsFromFile(TDocuments& documents, const PasswordPrompt& prompt, bool ShowStructureTab) {
  const ViewedFile file(documents.FileName);
  // An executable's signature is found from its headers: the file (an
  // installer of gigabytes, perhaps) is never read whole here; the trust
  // provider hashes it on its worker.
  const std::vector<uint8_t> head = file.readAt(0, crypto::kPeHeadersRead);
  if (crypto::isPeImage(head)) {
    std::optional<std::vector<uint8_t>> signature = crypto::embeddedSignature(
        file.size(), [&file](uint64_t offset, size_t size) { return file.readAt(offset, size); });
    if (!signature) throw SilentAbort();
    LoadEmbeddedSignature(documents, std::move(*signature));
    return;
  }
  if (file.size() >= kReadWholeBelow && !crypto::mayHoldObjects(head)) throw SilentAbort();
  std::vector<uint8_t> bytes = file.readWhole();
  LoadSettings settings;
  settings.Prompt = prompt;
  settings.ShowStructureTab = ShowStructureTab;
  settings.LastPFXPassword = moduleState().LastPFXPassword;
  // A PFX that opened is remembered even when it held no certificate.
  try {
    loadDocumentsFromBytes(documents, std::move(bytes), settings);
  } catch (...) {
    moduleState().LastPFXPassword = settings.LastPFXPassword;
    throw;
  }
  moduleState().LastPFXPassword = settings.LastPFXPassword;
}

}  // namespace zentrova
