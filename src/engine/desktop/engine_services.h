#pragma once

#include <filesystem>

#include "engine/app/app_options.h"
#include "engine/app/headless_hooks.h"
#include "engine/core/runtime.h"

namespace sky {

class InputSystem;
class PrefsStore;
class RenderSystem;

namespace gfx {
class Renderer;
}

// Where a run's services find their files: the content folder, the player's data folder and
// the folder of the player's settings.
struct ServicePaths {
  std::filesystem::path content;
  std::filesystem::path data;
  std::filesystem::path config;
  // Where sounds and textures made at start are kept between runs; empty: made every time.
  std::filesystem::path cache;
};

// Makes the engine modules' component types known by name to scene files: bodies and
// colliders, the screen UI, sound sources, cameras and renderers, ad cards.
void RegisterEngineTypes();

// "replay.record" in settings.json: 0 records no fights.
constexpr const char* kRecordSetting = "replay.record";

// The systems every run plays with, in frame order: input (its controls from `settings`, the
// player's settings.json), the fights' recorder (into <data>/replays, unless the settings turn
// it off), the settings the menu changes and saves there (`settings` must outlive
// the runtime; no display until the desktop installs its window), physics, the screen UI and the
// ad networks (the shipped ad settings with the player's own laid over them). Returns the input
// system.
InputSystem& InstallPlaySystems(Runtime& runtime, const ServicePaths& paths, PrefsStore& settings);

// What a desktop run adds to the play systems, after them: sound (the volumes from `settings`,
// which must outlive the runtime) and drawing through `renderer`, with the pictures content names
// painted. Returns the render system.
RenderSystem& InstallDesktopSystems(Runtime& runtime, const ServicePaths& paths,
                                    PrefsStore& settings, gfx::Renderer& renderer);

// A headless run of the game: the play systems, and the sounds and pictures of the desktop
// known by name, length and size without a sound device or GL. Nothing opens a window or a
// device, and web addresses are logged instead of opened. The run stops early when the game
// asks to quit.
HeadlessHooks HeadlessGameHooks(const AppOptions& options);

}  // namespace sky
