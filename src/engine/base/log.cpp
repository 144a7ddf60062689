/*
 * Passes each line to the installed sink or, when there is none, to stderr with a prefix for its
 * level. SetLogSink returns the sink it replaces, so a caller can put it back.
 */
#include "platform/log.h"

#include <cstdio>

namespace sky {
namespace {

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

void Write(LogLevel level, std::string_view line) {
  if (Sink()) {
    Sink()(level, line);
    return;
  }
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // The explicit length is needed because a string_view need not end in a null.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

}  // namespace

void Log(std::string_view line) { Write(LogLevel::Info, line); }
void LogWarning(std::string_view line) { Write(LogLevel::Warning, line); }
void LogError(std::string_view line) { Write(LogLevel::Error, line); }

LogSink SetLogSink(LogSink sink) {
  LogSink previous = std::move(Sink());
  Sink() = std::move(sink);
  return previous;
}

}  // namespace sky
