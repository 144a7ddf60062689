/*
 * Runs the game for the end-to-end tests, either inside the test process or as a separate program
 * started through the shell. Both ways hand back the exit code with everything printed to the two
 * output streams, and a session's printed JSON can then be parsed from that. Files a test writes,
 * the player's saved data and the captured output share one temporary folder.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/command_line.h"
#include "engine/app/headless_app.h"
#include "engine/content/json_file.h"
#include "script_target.h"
#include "support/temp_dir.h"

namespace sky::test {

// The code stays -1 unless a run sets it, so a run that never finished cannot pass for exit code
// 0.
struct RunResult {
  int code = -1;
  std::string out;
  std::string err;
};

// A data folder and a scratch folder of its own for each test.
class EndToEndTest : public ::testing::Test {
 protected:
  EndToEndTest() { RegisterEndToEndTypes(); }

  std::string Write(const std::string& name, const std::string& text) {
    return folder_.Write(name, text).string();
  }

  static std::string Content() { return std::string(SKY_SOURCE_DIR) + "/content"; }

  // The command line `skyfang --headless ...` run in this process, as main() runs it.
  RunResult Session(std::vector<std::string> args, const HeadlessHooks& extra = {}) {
    args.insert(args.begin(),
                {"skyfang", "--headless", "--data-dir", dataDir_.string(), "--content", Content()});
    // These pointers look into the strings of args, so args must not change from here until
    // parsing is done.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    AppOptions options;
    RunResult r;
    // A returned code means the command line already settled the outcome, so nothing is run and
    // both texts stay empty.
    if (auto code = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options)) {
      r.code = *code;
      return r;
    }
    std::ostringstream out, err;
    HeadlessHooks hooks = extra;
    hooks.out = &out;
    hooks.err = &err;
    r.code = RunHeadless(options, hooks);
    r.out = out.str();
    r.err = err.str();
    return r;
  }

  // The real game binary; `env` are NAME=value settings for its environment ("-u NAME" takes
  // one away).
  RunResult Binary(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    auto quote = [](const std::string& s) {
      std::string q = "'";
      // A single quote closes the quoted text, adds an escaped quote and reopens it: it's becomes
      // 'it'\''s'.
      for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
      return q + "'";
    };
    std::string command;
    if (!env.empty()) {
      command = "env";
      for (const auto& e : env) command += " " + (e.starts_with("-u ") ? e : quote(e));
      command += " ";
    }
    command += quote(SKYFANG_BINARY);
    for (const auto& a : args) command += " " + quote(a);
    const auto outFile = base_ / "stdout", errFile = base_ / "stderr";
    command += " >" + quote(outFile.string()) + " 2>" + quote(errFile.string());
    const int status = std::system(command.c_str());
    RunResult r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(outFile);
    r.err = Slurp(errFile);
    return r;
  }

  static std::string Slurp(const std::filesystem::path& path) { return ReadText(path); }

  // The one JSON object a session prints.
  static Json Report(const RunResult& r) {
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    return Json::parse(r.out, nullptr, false);
  }

  // The order matters: base_ is built from folder_, and dataDir_ from base_.
  TempDir folder_{"sky-e2e"};
  std::filesystem::path base_ = folder_.path();
  std::filesystem::path dataDir_ = base_ / "data";
};

}  // namespace sky::test
