#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace sky {

// A fresh directory per test, removed afterwards, and the log lines the test produced.
class PrefsDirFixture : public ::testing::Test {
 protected:
  static void WriteText(const std::filesystem::path& path, const std::string& text) {
    test::WriteText(path, text);
  }

  static std::string ReadText(const std::filesystem::path& path) { return test::ReadText(path); }

  std::filesystem::path Sibling(const std::string& suffix) const {
    return std::filesystem::path(file_.string() + suffix);
  }

  // Names in the test directory that start with `prefix`, sorted.
  std::vector<std::string> NamesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Whether a line at `level` contains every one of `parts`.
  bool Logged(LogLevel level, const std::vector<std::string>& parts) const {
    return log_.Logged(level, parts);
  }

  // The whole log, for failure messages.
  std::string LogText() const { return log_.Text(); }

  size_t CountAtLevel(LogLevel level) const { return log_.CountAtLevel(level); }

  test::TempDir folder_{"skyfang-prefs"};
  std::filesystem::path dir_ = folder_.path();
  std::filesystem::path file_ = dir_ / "prefs.json";
  test::LogCapture log_;  // the lines so far: log_.lines()
};

}  // namespace sky
