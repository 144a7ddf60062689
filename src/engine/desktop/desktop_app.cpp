/*
 * Runs the game in a window from start to exit code. Run reads the script, finds the folders,
 * reads any recording and loads progress and settings; then Open makes the window and renderer,
 * and Play builds a runtime, has Start fill it, and loops over frames. A recording takes the other
 * loop, ViewReplay, which steps by recorded frame lengths instead of measured ones. Both loops
 * call Pump once per turn, so window events reach the game before its next frame. The runtime is
 * gone before Run saves the stores and releases the window.
 */
#include "engine/desktop/desktop_app.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/data_directory.h"
#include "engine/base/file_cache.h"
#include "engine/app/scene_choice.h"
#include "engine/app/script_player.h"
#include "engine/app/step_replayer.h"
#include "engine/base/stop_signals.h"
#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/content/content_root.h"
#include "engine/desktop/engine_services.h"
#include "engine/desktop/frame_pacer.h"
#include "engine/desktop/screenshot_path.h"
#include "engine/desktop/window_input.h"
#include "engine/desktop/window_prefs.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/window.h"
#include "engine/input/input_system.h"
#include "engine/prefs/prefs_store.h"
#include "engine/replay/replay_system.h"
#include "engine/settings/settings_system.h"
#include "engine/ui/screen_size.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace sky {
namespace {

constexpr float kCaptureFrame = 1.0f / 60.0f;
// The wait between turns while nothing is drawn: at 50 ms, window events are still looked at about
// 20 times a second.
constexpr auto kMinimisedNap = std::chrono::milliseconds(50);

void Complain(const std::string& line) {
  std::fprintf(stderr, "skyfang: %s\n", line.c_str());
}

// Writes what has been drawn this frame (before the swap) as a PNG file.
bool SaveScreenshot(const gfx::Renderer& renderer, const gfx::Window& window,
                    const std::filesystem::path& path) {
  // A failure to make the folder is not reported here; the write below then fails and gives the
  // message.
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::string error;
  if (!renderer.ReadPixels(window.width(), window.height()).WritePng(path.string(), error)) {
    LogError("cannot save the screenshot " + path.string() + ": " + error);
    return false;
  }
  Log("screenshot saved to " + path.string());
  return true;
}

}  // namespace

// Later choices overwrite earlier ones: the player's stored settings, then the recording's screen,
// then the size asked for a picture. All of it has to be settled before the window is made.
bool DesktopApp::Open() {
  windowSettings_ = ReadWindowSettings(settings_);
  if (replay_) {
    // The screen the fight was played on, so that its clicks land where they landed.
    const nlohmann::json screen = replay_->start.value("screen", nlohmann::json::array());
    // Anything other than two whole numbers leaves the stored size in place.
    if (screen.size() == 2 && screen[0].is_number_integer() && screen[1].is_number_integer()) {
      windowSettings_.width = screen[0].get<int>();
      windowSettings_.height = screen[1].get<int>();
    }
    windowSettings_.fullscreen = false;
  }
  if (capturing()) {
    windowSettings_.width = options_.captureWidth;
    windowSettings_.height = options_.captureHeight;
    windowSettings_.fullscreen = false;
    windowSettings_.vsync = false;
    // A picture to save needs no one to see the window.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
        !std::getenv("SDL_VIDEODRIVER"))
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }
  std::string error;
  window_ = gfx::Window::Open(windowSettings_, error);
  if (!window_) {
    Complain("cannot open a window (" + error +
             "): no display? Use --headless to run without one.");
    return false;
  }
  display_ = std::make_unique<WindowDisplay>(*window_, windowSettings_, settings_);
  renderer_ = gfx::Renderer::Create(error);
  if (!renderer_) {
    Complain("cannot draw in the window: " + error);
    return false;
  }
  Log(window_->glDescription() + ", video driver " + window_->videoDriver());
  return true;
}

// The order matters: systems first, then the content, then the random seed, and the scene last,
// because its objects run their creation rules while it loads and may use all of these.
bool DesktopApp::Start(Runtime& runtime, ContentLoader& loader, const PrefsStore& progress) {
  ScreenSize::Set(window_->width(), window_->height());
  const ServicePaths paths{content_, data_, config_, CacheDirectory(options_.dataDir)};
  InstallPlaySystems(runtime, paths, settings_);
  runtime.System<SettingsSystem>()->SetDisplay(display_.get());
  InstallDesktopSystems(runtime, paths, settings_, *renderer_);

  if (auto e = loader.Install(runtime)) {
    std::fprintf(stderr, "%s\n", e->c_str());
    return false;
  }
  std::string error;
  // The first source present wins: the recording, then --scene, then the script. With both --scene
  // and a scene in the script, the script's is ignored. A null value means nobody chose.
  const Value scene = replay_ ? Value(replay_->start.value("scene", 0))
                      : !options_.scene.empty()               ? Value(options_.scene)
                      : script_ && !script_->scene().isNull() ? script_->scene()
                                                              : Value();
  const std::optional<int> index = scene.isNull() ? StartingScene(runtime.scenes())
                                                  : ChooseScene(runtime.scenes(), scene, error);
  if (!index) {
    Complain(options_.scene.empty() ? "the scene list has no scenes" : error);
    return false;
  }
  // Pictures to compare come out the same each time; play differs from game to game.
  const uint64_t seed = options_.seed ? *options_.seed
                        : capturing() ? 1
                                      : (static_cast<uint64_t>(std::random_device{}()) << 32) |
                                            std::random_device{}();
  Random::Shared().Seed(seed);
  // Playback is set up before the scene loads, while the system that steps through it is added
  // only once the scene is there.
  if (replay_) runtime.System<ReplaySystem>()->Play(*replay_);
  if (auto e = runtime.LoadSceneNow(*index)) {
    std::fprintf(stderr, "%s\n", e->c_str());
    return false;
  }
  if (replay_)
    runtime.AddSystem(std::make_unique<StepReplayer>(*runtime.System<ReplaySystem>(), runtime,
                                                     loader.templates()));
  // The runtime owns the player; player_ only borrows it, so that Play can look for an error after
  // each frame. The pointer is good only as long as Play's runtime lives.
  if (script_)
    player_ = runtime.AddSystem(
        std::make_unique<ScriptPlayer>(*script_, runtime, loader.templates(), progress));
  return true;
}

void DesktopApp::ToggleFullscreen() {
  display_->SetFullscreen(!display_->fullscreen());
}

// A close request does not cut the loop short: the remaining events are still handed on, and the
// caller stops afterwards.
bool DesktopApp::Pump(InputSystem& input) {
  events_.clear();
  window_->PollEvents(events_);
  bool open = true;
  for (const gfx::WindowEvent& e : events_) {
    using gfx::WindowEventType;
    if (e.type == WindowEventType::Close) open = false;
    // Key repeats are skipped, or holding the key down would flip the mode over and over.
    if (e.type == WindowEventType::KeyDown && !e.repeat && e.name == "F11") ToggleFullscreen();
    if (e.type == WindowEventType::KeyDown && !e.repeat && e.name == "F12") screenshotAsked_ = true;
    if (replay_) viewer_.Notice(e);
    // Only the windowed size is remembered, so the size of the full screen never replaces the one
    // the player chose for the window.
    if (e.type == WindowEventType::Resized && !window_->fullscreen()) {
      windowSettings_.width = static_cast<int>(e.x);
      windowSettings_.height = static_cast<int>(e.y);
    }
    // A run for a picture plays its frames whoever has the focus; a replay has its own pause.
    if (!capturing() && !replay_) hold_.Notice(e);
    // One event may turn into several inputs or none, so the list is emptied for each event;
    // otherwise earlier inputs would be pushed again.
    inputs_.clear();
    translator_.Translate(e, inputs_);
    for (InputEvent& i : inputs_) input.Push(std::move(i));
  }
  return open;
}

// The inner block ends the runtime before the function returns, so destroy rules have run by the
// time Run saves.
int DesktopApp::Play(const PrefsStore& progress) {
  int code = 0;
  {
    // The content loader serves the runtime to its end.
    ContentLoader loader(content_);
    Runtime runtime;
    if (!Start(runtime, loader, progress)) return 1;
    InputSystem& input = *runtime.System<InputSystem>();
    if (replay_) return ViewReplay(runtime, input);
    FramePacer pacer;
    // Zero means no limit. A script of 30 frames with --screenshot and no --frames runs 30, not 1.
    const int frames = options_.frames                ? *options_.frames
                       : script_ && script_->frames() ? *script_->frames()
                       : capturing()                  ? 1
                                                      : 0;
    for (int ran = 0; Pump(input);) {
      if (const int signal = StopSignals::received()) {
        std::fprintf(stderr, "skyfang: stopped by %s\n", StopSignals::Name(signal).c_str());
        break;
      }
      hold_.Apply();
      // Turns spent minimised do not add to `ran`, so a frame limit counts only frames that were
      // run.
      if (window_->minimized()) {
        pacer.Pause();
        std::this_thread::sleep_for(kMinimisedNap);
        continue;
      }
      const auto start = FramePacer::Clock::now();
      const float seconds = pacer.BeginFrame(start);
      ScreenSize::Set(window_->width(), window_->height());
      // The setting is a percentage: 75 becomes 0.75. Reading it each frame lets a change show in
      // the next one.
      renderer_->SetRenderScale(static_cast<float>(SettingsSystem::RenderScale(settings_)) / 100);
      runtime.RunFrame(capturing() ? kCaptureFrame : seconds);
      ++ran;
      // Leaves the loop before any picture is saved or shown, but the runtime still ends in order
      // and Run still saves.
      if (runtime.lastLoadError()) {
        std::fprintf(stderr, "%s\n", runtime.lastLoadError()->c_str());
        code = 1;
        break;
      }
      if (player_ && player_->error()) {
        std::fprintf(stderr, "%s\n", player_->error()->c_str());
        code = 1;
        break;
      }
      // With a limit of 3 this turns true in the third frame, since `ran` has already been raised.
      const bool last = frames > 0 && ran >= frames;
      if (screenshotAsked_) {
        // Cleared first, so one key press gives one file. Unlike the picture of a capture run, a
        // failure here leaves the exit code alone.
        screenshotAsked_ = false;
        SaveScreenshot(*renderer_, *window_, ScreenshotPath(data_, std::time(nullptr)));
      }
      if (last && capturing() && !SaveScreenshot(*renderer_, *window_, options_.screenshot))
        code = 1;
      window_->SwapBuffers();
      if (last || Device::quitRequested()) break;
      // A run for a picture plays frames of a fixed length and has no one to wait for.
      // The player's cap, else the game's own target: without vertical sync nothing else
      // holds the frame rate.
      if (!capturing()) {
        const int cap = display_->frameCap();
        std::this_thread::sleep_for(pacer.Remaining(FramePacer::Clock::now(),
                                                    cap > 0 ? cap : Device::targetFrameRate()));
      }
    }
    // Done while the runtime still exists, whichever way the loop ended.
    hold_.Release();
  }
  // A screenshot run and a replay play at a size of their own; they leave the player's window
  // alone.
  if (!capturing() && !replay_) WriteWindowSettings(settings_, windowSettings_);
  return code;
}

// Frames are paced against a running deadline, `due`, not by the time each one took. The exit code
// is 0 for a match and 1 for a mismatch or a failed load.
int DesktopApp::ViewReplay(Runtime& runtime, InputSystem& input) {
  ReplaySystem& replay = *runtime.System<ReplaySystem>();
  int code = 0;
  int ran = 0;
  std::string title;
  for (FramePacer::Clock::time_point due = FramePacer::Clock::now(); Pump(input);) {
    if (title != viewer_.Title()) window_->SetTitle(title = viewer_.Title());
    if (window_->minimized() || viewer_.paused()) {
      std::this_thread::sleep_for(kMinimisedNap);
      // Moves the deadline up to now; otherwise the frames after a pause would rush by to catch
      // up.
      due = FramePacer::Clock::now();
      continue;
    }
    // Several recorded frames for one drawn at 2x and 4x; each keeps its recorded length.
    double seconds = 0;
    for (int i = 0; i < viewer_.speed() && !viewer_.over(); ++i) {
      // No value means the recording has ended, which is when the verdict is printed and handed to
      // the viewer.
      const std::optional<float> dt = replay.PrepareFrame();
      if (!dt) {
        const ReplaySystem::Verdict verdict = replay.verdict();
        std::printf("%s: %s\n", options_.replay.c_str(), verdict.line.c_str());
        std::fflush(stdout);
        code = verdict.match ? 0 : 1;
        viewer_.End(verdict.match ? "match" : "mismatch");
        break;
      }
      runtime.RunFrame(*dt);
      seconds += *dt;
      ++ran;
      if (runtime.lastLoadError()) {
        std::fprintf(stderr, "%s\n", runtime.lastLoadError()->c_str());
        return 1;
      }
    }
    // `ran` counts recorded frames, not drawn ones, and a batch may step past the limit: at 4x
    // with --frames 10 it goes 4, 8, 12 and stops at 12.
    const bool last = options_.frames && ran >= *options_.frames;
    if (last && capturing() && !SaveScreenshot(*renderer_, *window_, options_.screenshot))
      code = 1;
    window_->SwapBuffers();
    if (last || (capturing() && viewer_.over())) break;
    // The recorded time of the frames drawn, shortened by the speed.
    due += std::chrono::duration_cast<FramePacer::Clock::duration>(
        std::chrono::duration<double>(seconds / viewer_.speed()));
    if (!capturing()) std::this_thread::sleep_until(due);
  }
  return code;
}

// Needs content_ to be set, as the recording is checked against it. A refused recording is dropped
// again, since replay_ being set is what marks a replay run everywhere else.
bool DesktopApp::ReadReplay() {
  std::string error;
  replay_ = ReplayFile::Read(options_.replay, error);
  if (!replay_) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  if (auto refusal = ReplayFile::ContentRefusal(*replay_, content_)) {
    std::fprintf(stderr, "%s: %s\n", options_.replay.c_str(), refusal->c_str());
    replay_.reset();
    return false;
  }
  return true;
}

// Only a reference is kept, so the caller's options must outlive this object.
DesktopApp::DesktopApp(const AppOptions& options) : options_(options) {}

DesktopApp::~DesktopApp() = default;

int DesktopApp::Run() {
  if (!options_.script.empty()) {
    try {
      script_ = SessionScript::Read(options_.script, options_.script);
    } catch (const ContentError& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
  }
  std::string error;
  const auto content = LocateContentRoot(options_.contentDir, options_.executable, error);
  if (!content) {
    Complain(error);
    return 1;
  }
  const auto data = DataDirectory(options_.dataDir, error);
  if (!data) {
    Complain(error);
    return 1;
  }
  content_ = *content;
  data_ = *data;
  // A recording that cannot be played ends with 2, where the other early failures end with 1.
  if (!options_.replay.empty() && !ReadReplay()) return 2;
  // A replay plays from the progress it recorded, kept in memory only.
  PrefsStore progress = replay_ ? PrefsStore() : PrefsStore(data_ / "prefs.json");
  progress.Load();
  // The shared preferences point at this local store from here on, so they must be detached before
  // the function returns.
  Prefs::Use(&progress);
  config_ = ConfigDirectory(options_.dataDir, data_);
  settings_ = PrefsStore(SettingsFile(config_, data_, InputBindings::kSettingsFile));
  settings_.Load();

  int code = 1;
  if (Open()) {
    code = Play(progress);
    // After the world has gone: its destroy rules may still have stored something. A replay
    // leaves the player's files as they were.
    if (!replay_ && (!progress.Save() || !settings_.Save())) code = code == 0 ? 1 : code;
  }
  Prefs::Use(nullptr);
  // The window goes last because the renderer draws in it and the display was built on it. After a
  // failed Open some of these are empty, and resetting them does nothing.
  renderer_.reset();
  display_.reset();
  window_.reset();
  return code;
}

}  // namespace sky
