/*
 * Plays recorded fights back, reporting each as a line on stdout and an exit code. A single
 * recording plays inside this process: ReplayOne checks the file, prepares a scratch data folder
 * and calls RunHeadless with hooks that feed in the recorded frames and collect the verdict. A
 * folder is played by child processes of the same program, one per file, each taking that
 * single-file path; ReplayFolder gathers their lines and codes and returns the worst.
 */
#include "engine/app/replay_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/headless_app.h"
#include "engine/content/content_root.h"
#include "engine/core/runtime.h"
#include "engine/replay/replay_file.h"
#include "engine/replay/replay_system.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// The numbers rise with severity, so std::max picks the worst, and they index the counts in
// ReplayFolder.
constexpr int kMatch = 0, kMismatch = 1, kRefused = 2;

// A folder of its own under the system's temporary folder, removed with it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "skyfang-replay-XXXXXX").string();
    // mkdtemp replaces the X's in place and creates the folder. On failure path_ stays empty,
    // which tells the destructor to remove nothing and ReplayOne to refuse.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

int ReplayOne(const AppOptions& options, const GameHooks& game) {
  const fs::path file = options.replay;
  std::string error;
  std::optional<ReplayRecording> recording = ReplayFile::Read(file, error);
  if (!recording) {
    std::printf("%s\n", error.c_str());
    return kRefused;
  }
  const auto root = LocateContentRoot(options.contentDir, options.executable, error);
  if (!root) {
    std::printf("%s: %s\n", file.c_str(), error.c_str());
    return kRefused;
  }
  // A fresh recording is made on today's content; a plain playback needs the content it was
  // recorded on.
  if (const std::optional<std::string> refusal = ReplayFile::ContentRefusal(*recording, *root)) {
    if (!options.rerecord) {
      std::printf("%s: %s\n", file.c_str(), refusal->c_str());
      return kRefused;
    }
    std::fprintf(stderr, "%s: %s\n", file.c_str(), refusal->c_str());
  }
  const nlohmann::json& start = recording->start;
  // The order matters: reading a missing key of a const JSON object is undefined, so contains()
  // has to come first.
  if (!start.contains("scene") || !start["scene"].is_number_integer()) {
    std::printf("%s: the start of the fight names no scene\n", file.c_str());
    return kRefused;
  }

  ScratchFolder scratch;
  if (scratch.path().empty()) {
    std::printf("%s: cannot make a scratch data folder\n", file.c_str());
    return kRefused;
  }
  {
    // The settings the fight was flown with; nothing is recorded over again.
    nlohmann::json settings = start.value("settings", nlohmann::json::object());
    settings["replay.record"] = 0;
    std::ofstream(scratch.path() / "settings.json") << settings.dump(2) << '\n';
    // The stored keys come from the recording as its scene loads.
    std::ofstream(scratch.path() / "prefs.json") << "{}\n";
  }
  AppOptions run = options;
  run.headless = true;
  run.scene = std::to_string(start["scene"].get<int>());
  // One more than was recorded, so that the frame hook can end the run itself: 100 recorded frames
  // give a limit of 101. This must be read before the setup hook moves the recording away.
  run.frames = static_cast<int>(recording->frames.size()) + 1;
  run.dataDir = scratch.path().string();
  run.level.reset();
  run.boss.reset();
  run.campaign = false;
  run.script.clear();

  // An empty path means no recording is made. A bare file name has an empty parent, so it is made
  // absolute first.
  const fs::path recordInto = options.rerecord ? fs::absolute(file).parent_path() : fs::path();

  // The hooks share these three. The runtime is gone when RunHeadless asks for the exit code, so
  // the summary hook, which runs while it still exists, has to store the verdict in `line` and
  // `code`.
  auto system = std::make_shared<ReplaySystem*>(nullptr);
  auto line = std::make_shared<std::string>();
  auto code = std::make_shared<int>(kMatch);
  HeadlessHooks hooks = game(run);
  hooks.setup = [setup = hooks.setup, system, &recording, recordInto](Runtime& runtime) {
    if (setup) setup(runtime);
    *system = runtime.System<ReplaySystem>();
    if (*system) (*system)->Play(std::move(*recording), recordInto);
  };
  hooks.frame = [system]() -> std::optional<float> {
    // Without a replay system the run ends before its first frame, and the summary then reports it
    // as refused.
    if (!*system) return std::nullopt;
    return (*system)->PrepareFrame();
  };
  hooks.summary = [=](std::ostream&, double) {
    if (!*system) {
      *line = "no recorder in this run";
      *code = kRefused;
      return;
    }
    const ReplaySystem::Verdict verdict = (*system)->verdict();
    *line = verdict.line;
    *code = verdict.match ? kMatch : kMismatch;
    if (!recordInto.empty()) {
      // The fresh recording is what was asked for; the line says whether it still matches.
      (*system)->Finish();
      if (!(*system)->written().empty()) {
        *line += "; recorded again as " + (*system)->written().back().string();
        *code = kMatch;
      } else {
        *code = kRefused;
      }
    }
  };
  hooks.exitCode = [code] { return *code; };
  const int ran = RunHeadless(run, hooks);
  if (line->empty()) {
    // The run was refused before it played; it has said why.
    std::printf("%s: the fight could not be played\n", file.c_str());
    // No summary was made, so this must not pass for a match: 0 becomes 2, while a 1 or 2 is
    // passed on.
    return ran == 0 ? kRefused : std::max(ran, kMismatch);
  }
  std::printf("%s: %s\n", file.c_str(), line->c_str());
  return *code;
}

// One child process playing one file, its line read from a pipe.
struct Child {
  pid_t pid = -1;
  int out = -1;
  std::string line;
  int code = kRefused;
};

Child Start(const AppOptions& options, const fs::path& file) {
  Child c;
  int fds[2];
  if (pipe(fds) != 0) return c;
  // execv does not search PATH, so this has to be a path to the program. No data folder is passed
  // on, since each child makes its own scratch folder.
  std::vector<std::string> args = {options.executable.string(), "--headless", "--replay",
                                   file.string()};
  if (!options.contentDir.empty()) args.insert(args.end(), {"--content", options.contentDir});
  if (options.rerecord) args.push_back("--rerecord");
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The parent's copy of the write end must go, or Finish would never see the end of the child's
  // output.
  close(fds[1]);
  c.pid = pid;
  c.out = fds[0];
  // Finish returns early for a child that never started, so the read end is closed here.
  if (pid < 0) close(c.out);
  return c;
}

void Finish(Child& c, const fs::path& file) {
  if (c.pid < 0) {
    c.line = file.string() + ": cannot start a process to play it";
    return;
  }
  char buffer[4096];
  // The output is drained before waiting: a child blocked on a full pipe would never exit.
  for (ssize_t n; (n = read(c.out, buffer, sizeof buffer)) > 0;)
    c.line.append(buffer, static_cast<size_t>(n));
  close(c.out);
  int status = 0;
  waitpid(c.pid, &status, 0);
  c.code = WIFEXITED(status) ? WEXITSTATUS(status) : kRefused;
  // Keeps the code within the three counts; the 127 of a failed execv, for example, becomes 2.
  if (c.code > kRefused) c.code = kRefused;
  while (!c.line.empty() && c.line.back() == '\n') c.line.pop_back();
  if (c.line.empty()) c.line = file.string() + ": the replay ended without a word";
}

int ReplayFolder(const AppOptions& options) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(options.replay, ec))
    if (entry.is_regular_file() && entry.path().extension() == ReplayFile::kExtension)
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  if (ec || files.empty()) {
    std::printf("%s: no recordings (*%s) to play\n", options.replay.c_str(),
                std::string(ReplayFile::kExtension).c_str());
    return kRefused;
  }
  std::vector<Child> children(files.size());
  const size_t jobs = static_cast<size_t>(std::max(1, options.jobs));
  int counts[3] = {0, 0, 0};
  int worst = kMatch;
  // Up to `jobs` running; lines go out in the files' order as soon as each is known.
  size_t started = 0;
  for (size_t next = 0; next < files.size(); ++next) {
    // The window moves with the oldest unfinished file. With 5 files and 2 jobs, files 0 and 1
    // start first, and file 2 starts once file 0 has been read to its end, even if file 1 was done
    // earlier.
    while (started < files.size() && started < next + jobs) {
      children[started] = Start(options, files[started]);
      ++started;
    }
    Finish(children[next], files[next]);
    std::printf("%s\n", children[next].line.c_str());
    std::fflush(stdout);
    ++counts[children[next].code];
    worst = std::max(worst, children[next].code);
  }
  std::printf("%zu replays: %d match, %d mismatch, %d refused\n", files.size(), counts[kMatch],
              counts[kMismatch], counts[kRefused]);
  return worst;
}

}  // namespace

int RunReplays(const AppOptions& options, const GameHooks& game) {
  std::error_code ec;
  const int code =
      fs::is_directory(options.replay, ec) ? ReplayFolder(options) : ReplayOne(options, game);
  std::fflush(stdout);
  return code;
}

}  // namespace sky
