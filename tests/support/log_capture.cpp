/*
 * Puts a sink of its own in place of the current log sink and stores the lines it is given; the
 * queries scan that store from the start. The sink holds this object's address, so the object must
 * stay put until its destructor hands the former sink back.
 */
#include "support/log_capture.h"

#include <algorithm>
#include <utility>

namespace sky::test {

LogCapture::LogCapture() {
  previous_ = SetLogSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  SetLogSink(std::move(previous_));
}

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> out;
  for (const Line& line : lines_) out.push_back(line.text);
  return out;
}

bool LogCapture::Logged(LogLevel level, const std::vector<std::string>& parts) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
    // With no parts, a line at the level is enough.
    return line.level == level &&
           std::all_of(parts.begin(), parts.end(), [&](const std::string& part) {
             return line.text.find(part) != std::string::npos;
           });
  });
}

size_t LogCapture::CountAtLevel(LogLevel level) const {
  return std::count_if(lines_.begin(), lines_.end(),
                       [level](const Line& line) { return line.level == level; });
}

std::string LogCapture::Text() const {
  std::string text;
  for (const Line& line : lines_) text += line.text + "\n";
  return text;
}

}  // namespace sky::test
