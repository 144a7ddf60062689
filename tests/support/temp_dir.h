#pragma once

#include <filesystem>
#include <string>

namespace sky::test {

// A fresh folder under the system's temporary directory, removed with everything in it when
// this goes.
class TempDir {
 public:
  // Named `<prefix>-XXXXXX`.
  explicit TempDir(const std::string& prefix = "sky-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const {
    return path_ / relative;
  }
  // Writes `text` to a file of the folder, making the folders on its way; returns its path.
  std::filesystem::path Write(const std::filesystem::path& relative, const std::string& text) const;

 private:
  std::filesystem::path path_;
};

// The whole text of a file; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);
// Replaces a file's text (bytes as given).
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace sky::test
