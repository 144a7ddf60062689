#include "engine/app/headless_app.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/app/data_directory.h"
#include "engine/app/scene_choice.h"
#include "engine/app/script_player.h"
#include "engine/app/session_script.h"
#include "engine/app/step_replayer.h"
#include "engine/base/stop_signals.h"
#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/content/content_root.h"
#include "engine/prefs/prefs_store.h"
#include "engine/replay/replay_system.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint64_t kHeadlessSeed = 1;

// Each step of a run gives the line that ends it, or nothing when the run goes on.
using Refusal = std::optional<std::string>;

// Game time builds up from float frame durations; a report shows it to the microsecond.
double Rounded(double seconds) {
  return std::round(seconds * 1e6) / 1e6;
}

// Engine messages go to the same place as the run's own errors while it lasts.
class LogToStream {
 public:
  explicit LogToStream(std::ostream& err)
      : previous_(SetLogSink([&err](LogLevel level, std::string_view line) {
          err << (level == LogLevel::Error     ? "error: "
                  : level == LogLevel::Warning ? "warning: "
                                               : "")
              << line << '\n';
        })) {}
  LogToStream(const LogToStream&) = delete;
  LogToStream& operator=(const LogToStream&) = delete;
  ~LogToStream() { SetLogSink(std::move(previous_)); }

 private:
  LogSink previous_;
};

// The session of --script, when there is one.
Refusal ReadScript(const AppOptions& options, std::optional<SessionScript>& script) {
  if (options.script.empty()) return std::nullopt;
  try {
    script = SessionScript::Read(options.script, options.script);
  } catch (const ContentError& e) {
    return e.what();
  }
  return std::nullopt;
}

// What the run plays: the command line wins over the script, which wins over the defaults.
struct RunPlan {
  Value scene;  // a name, a build index, or null for the first scene
  int frames = 0;
  uint64_t seed = kHeadlessSeed;
};

Refusal PlanRun(const AppOptions& options, const std::optional<SessionScript>& script,
                RunPlan& plan) {
  plan.scene = !options.scene.empty() ? Value(options.scene)
               : script               ? script->scene()
                                      : Value();
  const std::optional<int> frames = options.frames ? options.frames
                                    : script       ? script->frames()
                                                   : std::nullopt;
  if (!frames)
    return std::string("skyfang: how many frames? use --frames N") +
           (script ? " or \"frames\" in the script" : "");
  plan.frames = *frames;
  plan.seed = options.seed               ? *options.seed
              : script && script->seed() ? *script->seed()
                                         : kHeadlessSeed;
  return std::nullopt;
}

// The hooks' systems, the content, then the chosen scene loaded with the run's seed.
Refusal StartScene(Runtime& runtime, ContentLoader& content, const HeadlessHooks& hooks,
                   const RunPlan& plan) {
  if (hooks.setup) hooks.setup(runtime);
  if (auto e = content.Install(runtime)) return e;
  std::string error;
  const std::optional<int> index = ChooseScene(runtime.scenes(), plan.scene, error);
  if (!index) return "skyfang: " + error;
  Random::Shared().Seed(plan.seed);
  return runtime.LoadSceneNow(*index);
}

// How the frames went: how many ran and the wall time they took.
struct FramesRun {
  int ran = 0;
  double wall = 0;
};

// Up to `frames` frames, ended early by the script's "until" or the hooks' stop; a scene that
// failed to load or a failed step ends the run.
Refusal RunFrames(Runtime& runtime, ScriptPlayer* player, const HeadlessHooks& hooks, int frames,
                  FramesRun& run) {
  const auto wallStart = std::chrono::steady_clock::now();
  while (run.ran < frames) {
    float length = kFrame;
    if (hooks.frame) {
      const std::optional<float> next = hooks.frame();
      if (!next) break;
      length = *next;
    }
    runtime.RunFrame(length);
    ++run.ran;
    if (runtime.lastLoadError()) return *runtime.lastLoadError();
    if (player && player->error()) return *player->error();
    if ((player && player->Finished()) || (hooks.stop && hooks.stop())) break;
    if (const int signal = StopSignals::received()) {
      *hooks.err << "skyfang: stopped by " << StopSignals::Name(signal) << " after " << run.ran
                 << " frames\n";
      break;
    }
  }
  run.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  return std::nullopt;
}

// The session's JSON report, after a warning for each step that never fired.
Refusal ReportSession(Runtime& runtime, const ScriptPlayer& player, const SessionScript& script,
                      const FramesRun& run, std::ostream& out, std::ostream& err) {
  for (const std::string& where : player.Unfired())
    err << "warning: " << script.file() << ": the step at " << where
        << " never came due before the session ended\n";
  Json report = Json::object();
  report["scene"] = runtime.scenes().activeName();
  report["frames"] = run.ran;
  report["time"] = Rounded(runtime.clock().time());
  report["objects"] = runtime.world().objectCount();
  if (auto e = player.Report(report)) return e;
  out << report.dump() << '\n';
  return std::nullopt;
}

// The one line of a plain run.
void ReportScene(Runtime& runtime, const FramesRun& run, std::ostream& out) {
  char line[256];
  std::snprintf(line, sizeof line,
                "scene \"%s\" (%d): %d frames, %.3f s simulated, %.3f s wall, %zu objects alive",
                runtime.scenes().activeName().c_str(), runtime.scenes().activeIndex(), run.ran,
                runtime.clock().time(), run.wall, runtime.world().objectCount());
  out << line << '\n';
}

// The scene played for the planned frames, and its report; the world is gone on return.
// `refused` tells a run the hooks turned down before its first frame.
Refusal Play(ContentLoader& content, PrefsStore& store, const std::optional<SessionScript>& script,
             const RunPlan& plan, const HeadlessHooks& hooks, bool& refused) {
  Runtime runtime;
  if (auto e = StartScene(runtime, content, hooks, plan)) return e;
  if (hooks.refuse)
    if (auto reason = hooks.refuse()) {
      refused = true;
      return "skyfang: " + *reason;
    }
  // A recording's scripted steps are done again where a session's player does them.
  if (ReplaySystem* replay = runtime.System<ReplaySystem>(); replay && replay->playing())
    runtime.AddSystem(std::make_unique<StepReplayer>(*replay, runtime, content.templates()));
  ScriptPlayer* player = nullptr;
  if (script)
    player = runtime.AddSystem(
        std::make_unique<ScriptPlayer>(*script, runtime, content.templates(), store));
  FramesRun run;
  if (auto e = RunFrames(runtime, player, hooks, plan.frames, run)) return e;
  if (player) return ReportSession(runtime, *player, *script, run, *hooks.out, *hooks.err);
  if (hooks.summary)
    hooks.summary(*hooks.out, run.wall);
  else
    ReportScene(runtime, run, *hooks.out);
  return std::nullopt;
}

}  // namespace

int RunHeadless(const AppOptions& options, const HeadlessHooks& hooks) {
  std::ostream& err = *hooks.err;
  LogToStream log(err);
  auto refuse = [&err](const std::string& line) {
    err << line << '\n';
    return 1;
  };

  std::string error;
  const auto root = LocateContentRoot(options.contentDir, options.executable, error);
  if (!root) return refuse("skyfang: " + error);
  ContentLoader content(*root);
  std::optional<SessionScript> script;
  if (auto e = ReadScript(options, script)) return refuse(*e);
  RunPlan plan;
  if (auto e = PlanRun(options, script, plan)) return refuse(*e);
  const auto dataDir = DataDirectory(options.dataDir, error);
  if (!dataDir) return refuse("skyfang: " + error);

  PrefsStore store(*dataDir / "prefs.json");
  store.Load();
  Prefs::Use(&store);
  int code = 0;
  bool refused = false;
  if (auto e = Play(content, store, script, plan, hooks, refused))
    code = refuse(*e);
  else if (hooks.exitCode)
    code = hooks.exitCode();
  if (refused) code = 2;
  // After the world has gone: its destroy rules may still have stored something. A refused run
  // leaves the saved progress as it found it.
  if (!refused && !store.Save()) code = 1;
  Prefs::Use(nullptr);
  return code;
}

}  // namespace sky
