#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/log.h"

namespace sky::test {

// Takes the game's log lines while it lives, in the order they were written, and gives the log
// back to whoever had it before.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };

  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  // Just the texts.
  std::vector<std::string> texts() const;
  // Whether a line at `level` contains every one of `parts`.
  bool Logged(LogLevel level, const std::vector<std::string>& parts) const;
  size_t CountAtLevel(LogLevel level) const;
  // Every line, one to a row, for failure messages.
  std::string Text() const;
  size_t size() const { return lines_.size(); }
  void clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  LogSink previous_;
};

}  // namespace sky::test
