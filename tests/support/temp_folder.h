/*
 * The constructor builds the folder's name from a random number and creates it. The `file`,
 * `write` and `read` methods all join a bare name onto that path, so every file a test makes lands
 * inside it. The destructor then deletes the whole tree, however many files were written.
 */
#pragma once
// A folder of the test's own under the system's temporary folder, removed at the end.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace testing_support {

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    // The random suffix is not checked for an existing folder; `create_directories` also succeeds
    // when the folder is already there.
    path_ = std::filesystem::temp_directory_path() / ("zentrova-test-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    // The `error_code` overload keeps `remove_all` from throwing out of the destructor when files
    // are still open or locked.
    std::filesystem::remove_all(path_, ec);
  }
  // Copying is deleted so that only one object ever removes the folder.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const std::string& name) const { return path_ / name; }

  // `std::ofstream` truncates any earlier file of that name; the returned value is the full path,
  // ready to hand to the code under test.
  std::filesystem::path write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary);
    out << bytes;
    return file(name);
  }
  // When the file is missing, the stream fails and the iterator range is empty, so the result is
  // an empty string.
  std::string read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
