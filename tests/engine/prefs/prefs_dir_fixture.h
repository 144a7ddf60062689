#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace sky {

// A fresh directory per test, removed afterwards, and the log lines the test produced.
class PrefsDirFixture : public ::testing::Test {
 protected:
  struct LogLine {
    LogLevel level;
    std::string text;
  };

  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "skyfang-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "prefs.json";
    previous_sink_ = SetLogSink([this](LogLevel level, std::string_view text) {
      log_.push_back({level, std::string(text)});
    });
  }

  void TearDown() override {
    SetLogSink(std::move(previous_sink_));
    std::filesystem::remove_all(dir_);
  }

  static void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }

  static std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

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
    return std::any_of(log_.begin(), log_.end(), [&](const LogLine& line) {
      return line.level == level &&
             std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
               return line.text.find(part) != std::string::npos;
             });
    });
  }

  // The whole log, for failure messages.
  std::string LogText() const {
    std::string text;
    for (const LogLine& line : log_) text += line.text + "\n";
    return text;
  }

  size_t CountAtLevel(LogLevel level) const {
    return std::count_if(log_.begin(), log_.end(),
                         [level](const LogLine& line) { return line.level == level; });
  }

  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::vector<LogLine> log_;

 private:
  LogSink previous_sink_;
};

}  // namespace sky
