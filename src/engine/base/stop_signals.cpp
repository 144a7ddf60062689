/*
 * Records the last stop signal in a flag that the program polls, so the handler itself ends
 * nothing.
 */
#include "engine/base/stop_signals.h"

#include <signal.h>

#include <string>


namespace sky::StopSignals {
namespace {

volatile sig_atomic_t g_received = 0;

void Note(int signal) {
  // A handler may interrupt any code, so it does no more than store a sig_atomic_t.
  g_received = signal;
}

}  // namespace

void Install() {
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes start again: a save under way finishes.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int received() {
  return g_received;
}

std::string Name(int signal) {
  switch (signal) {
    case SIGTERM:
      return "SIGTERM";
    case SIGINT:
      return "SIGINT";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "signal " + std::to_string(signal);
  }
}

}  // namespace sky::StopSignals
