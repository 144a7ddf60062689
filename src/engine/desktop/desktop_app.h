#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/app_options.h"
#include "engine/app/session_script.h"
#include "engine/core/runtime.h"
#include "engine/desktop/window_display.h"
#include "engine/desktop/focus_hold.h"
#include "engine/desktop/replay_viewer.h"
#include "engine/desktop/window_input.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/window.h"
#include "engine/prefs/prefs_store.h"
#include "engine/replay/replay_file.h"

namespace sky {

class ContentLoader;
class InputSystem;
class ScriptPlayer;

// The game in a window, with graphics and sound. Opens a resizable window titled "Skyfang"
// (size, full screen and vertical sync from settings.json in the data folder, one settings
// store shared with the controls and the volume sliders), starts at the scene --scene names or
// else at the main menu (build index 0, or the list's first scene), and runs frames of real
// duration until the window closes or the game quits, saving progress and settings on the way
// out. F11 toggles full screen, F12 saves a screenshot into the data folder. While the window is
// minimised the game stands still. With --frames N it stops after N frames; with --screenshot
// FILE it also saves the last one, at 1280 x 720, stepping a fixed 1/60 s per frame so the same
// command draws the same picture (without a display it draws offscreen); --script then plays a
// scripted session's steps before the picture, to open a page, say. With --replay FILE it plays
// a recorded fight at the size it was played, with saved progress and settings left alone (see
// ReplayViewer for its keys), and prints how it compared when it ends.
//   return DesktopApp(options).Run();
class DesktopApp {
 public:
  explicit DesktopApp(const AppOptions& options);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // The exit code: 0, or 1 after printing why the game could not start or go on.
  int Run();

 private:
  bool capturing() const { return !options_.screenshot.empty(); }
  // Opens the window and the renderer; false after saying why.
  bool Open();
  // Runs the game in the open window.
  int Play(const PrefsStore& progress);
  // The systems, the content, the first scene and the scripted session's player; false after
  // saying why.
  bool Start(Runtime& runtime, ContentLoader& loader, const PrefsStore& progress);
  // Handles the window's own keys and events and hands the player's input on; false once the
  // window has been closed.
  bool Pump(InputSystem& input);
  // --replay FILE: reads the recording; false after saying why it cannot be played.
  bool ReadReplay();
  // Plays the recording in the open window until it is closed; the exit code.
  int ViewReplay(Runtime& runtime, InputSystem& input);
  void ToggleFullscreen();

  const AppOptions& options_;
  std::filesystem::path content_;
  std::filesystem::path data_;
  std::filesystem::path config_;  // the player's settings
  PrefsStore settings_;
  gfx::WindowSettings windowSettings_;
  std::unique_ptr<gfx::Window> window_;
  // The window as the settings page and F11 change it.
  std::unique_ptr<WindowDisplay> display_;
  std::unique_ptr<gfx::Renderer> renderer_;
  WindowInput translator_;
  FocusHold hold_;
  std::vector<gfx::WindowEvent> events_;
  std::vector<InputEvent> inputs_;
  bool screenshotAsked_ = false;
  std::optional<SessionScript> script_;
  ScriptPlayer* player_ = nullptr;
  std::optional<ReplayRecording> replay_;
  ReplayViewer viewer_;
};

}  // namespace sky
