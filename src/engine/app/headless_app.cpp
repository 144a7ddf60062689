#include "engine/app/headless_app.h"

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/app/data_directory.h"
#include "engine/app/scene_choice.h"
#include "engine/app/script_player.h"
#include "engine/app/session_script.h"
#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/content/content_root.h"
#include "engine/prefs/prefs_store.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace sky {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr uint64_t kHeadlessSeed = 1;

// Game time builds up from float frame durations; a report shows it to the microsecond.
double Rounded(double seconds) {
  return std::round(seconds * 1e6) / 1e6;
}

}  // namespace

int RunHeadless(const AppOptions& options, const HeadlessHooks& hooks) {
  std::ostream& out = *hooks.out;
  std::ostream& err = *hooks.err;
  // Engine messages go to the same place as the run's own errors.
  LogSink previousSink = SetLogSink([&err](LogLevel level, std::string_view line) {
    err << (level == LogLevel::Error     ? "error: "
            : level == LogLevel::Warning ? "warning: "
                                         : "")
        << line << '\n';
  });
  struct RestoreSink {
    LogSink& previous;
    ~RestoreSink() { SetLogSink(std::move(previous)); }
  } restoreSink{previousSink};

  std::string error;
  const auto root = LocateContentRoot(options.contentDir, options.executable, error);
  if (!root) {
    err << "skyfang: " << error << '\n';
    return 1;
  }
  ContentLoader content(*root);

  std::optional<SessionScript> script;
  if (!options.script.empty()) {
    try {
      script = SessionScript::Read(options.script, options.script);
    } catch (const ContentError& e) {
      err << e.what() << '\n';
      return 1;
    }
  }
  const Value scene = !options.scene.empty() ? Value(options.scene)
                      : script               ? script->scene()
                                             : Value();
  const std::optional<int> frames = options.frames ? options.frames
                                    : script       ? script->frames()
                                                   : std::nullopt;
  if (!frames) {
    err << "skyfang: how many frames? use --frames N"
        << (script ? " or \"frames\" in the script" : "") << '\n';
    return 1;
  }
  const uint64_t seed = options.seed               ? *options.seed
                        : script && script->seed() ? *script->seed()
                                                   : kHeadlessSeed;

  const auto dataDir = DataDirectory(options.dataDir, error);
  if (!dataDir) {
    err << "skyfang: " << error << '\n';
    return 1;
  }
  PrefsStore store(*dataDir / "prefs.json");
  store.Load();
  Prefs::Use(&store);

  int code = 0;
  {
    Runtime runtime;
    if (hooks.setup) hooks.setup(runtime);
    std::optional<int> index;
    if (auto e = content.Install(runtime)) {
      err << *e << '\n';
      code = 1;
    } else if (!(index = ChooseScene(runtime.scenes(), scene, error))) {
      err << "skyfang: " << error << '\n';
      code = 1;
    }
    if (code == 0) {
      Random::Shared().Seed(seed);
      if (auto e = runtime.LoadSceneNow(*index)) {
        err << *e << '\n';
        code = 1;
      }
    }
    ScriptPlayer* player = nullptr;
    if (code == 0 && script)
      player = runtime.AddSystem(
          std::make_unique<ScriptPlayer>(*script, runtime, content.templates(), store));

    const auto wallStart = std::chrono::steady_clock::now();
    int ran = 0;
    while (code == 0 && ran < *frames) {
      runtime.RunFrame(kFrame);
      ++ran;
      if (runtime.lastLoadError()) {
        err << *runtime.lastLoadError() << '\n';
        code = 1;
      } else if (player && player->error()) {
        err << *player->error() << '\n';
        code = 1;
      } else if ((player && player->Finished()) || (hooks.stop && hooks.stop())) {
        break;
      }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    if (code == 0 && player) {
      for (const std::string& where : player->Unfired())
        err << "warning: " << script->file() << ": the step at " << where
            << " never came due before the session ended\n";
      Json report = Json::object();
      report["scene"] = runtime.scenes().activeName();
      report["frames"] = ran;
      report["time"] = Rounded(runtime.clock().time());
      report["objects"] = runtime.world().objectCount();
      if (auto e = player->Report(report)) {
        err << *e << '\n';
        code = 1;
      } else {
        out << report.dump() << '\n';
      }
    } else if (code == 0 && hooks.summary) {
      hooks.summary(out, wall);
    } else if (code == 0) {
      char line[256];
      std::snprintf(
          line, sizeof line,
          "scene \"%s\" (%d): %d frames, %.3f s simulated, %.3f s wall, %zu objects alive",
          runtime.scenes().activeName().c_str(), runtime.scenes().activeIndex(), ran,
          runtime.clock().time(), wall, runtime.world().objectCount());
      out << line << '\n';
    }
  }
  // After the world has gone: its destroy rules may still have stored something.
  if (!store.Save()) code = code == 0 ? 1 : code;
  Prefs::Use(nullptr);
  return code;
}

}  // namespace sky
