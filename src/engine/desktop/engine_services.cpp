#include "engine/pointer/pointer_system.h"
#include "engine/desktop/engine_services.h"

#include <memory>
#include <string>

#include "engine/ads/ads_system.h"
#include "engine/ads/register_ads_types.h"
#include "engine/app/data_directory.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/register_audio_types.h"
#include "engine/audio/register_clip_names.h"
#include "engine/base/file_cache.h"
#include "engine/content/content_root.h"
#include "engine/device/url_opener.h"
#include "engine/gfx/named_textures.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/register_physics_types.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/particle_presets.h"
#include "engine/render/register_render_types.h"
#include "engine/render/render_system.h"
#include "engine/replay/replay_system.h"
#include "engine/settings/settings_system.h"
#include "engine/ui/register_ui_types.h"
#include "engine/ui/ui_system.h"
#include "platform/assets.h"
#include "platform/device.h"
#include "platform/log.h"

namespace sky {

void RegisterEngineTypes() {
  RegisterPhysicsTypes();
  RegisterUiTypes();
  RegisterAudioTypes();
  RegisterRenderTypes();
  RegisterAdsTypes();
}

InputSystem& InstallPlaySystems(Runtime& runtime, const ServicePaths& paths, PrefsStore& settings) {
  // Emitters know how long their effects last, drawn or not.
  LoadParticlePresets(paths.content);
  auto* input =
      runtime.AddSystem(std::make_unique<InputSystem>(InputBindings::FromSettings(settings)));
  // After the input, whose frame it records.
  ReplaySystem::Options replays;
  replays.folder = paths.data / "replays";
  replays.content = paths.content;
  replays.record = settings.GetInt(kRecordSetting, 1) != 0;
  auto* replay = runtime.AddSystem(std::make_unique<ReplaySystem>(std::move(replays)));
  runtime.AddSystem(std::make_unique<SettingsSystem>(settings));
  runtime.AddSystem(std::make_unique<PhysicsSystem>());
  runtime.AddSystem(std::make_unique<UiSystem>());
  // After the screen UI, which decides whether the pointer is over it.
  runtime.AddSystem(std::make_unique<PointerSystem>());
  const AdSettings shipped = AdSettings::Load(paths.content / "settings" / "ads.json", {});
  auto* ads = runtime.AddSystem(std::make_unique<AdsSystem>(
      AdSettings::Load(SettingsFile(paths.config, paths.data, "ads.json"), shipped)));
  // The ads a fight may take (a revive for a video) depend on what the networks had loaded
  // before it, in the menu.
  replay->Carry({"ads", [ads] { return ads->State(); },
                 [ads](const nlohmann::json& s) { ads->RestoreSettings(s); },
                 [ads](const nlohmann::json& s) { ads->RestoreNetworks(s); }});
  return *input;
}

RenderSystem& InstallDesktopSystems(Runtime& runtime, const ServicePaths& paths,
                                    PrefsStore& settings, gfx::Renderer& renderer) {
  AudioSystem::Options audio;
  audio.contentDir = paths.content;
  audio.settings = &settings;
  const FileCache cache(paths.cache);
  audio.cache = cache;
  renderer.fonts().KeepIn(cache);
  runtime.AddSystem(std::make_unique<AudioSystem>(std::move(audio)));
  auto* render = runtime.AddSystem(std::make_unique<RenderSystem>(renderer));
  for (const gfx::NamedTextureSize& t : gfx::NamedTextureSizes()) {
    // Painted once, then kept: the painting is the slow part of a start.
    const size_t bytes = static_cast<size_t>(t.width) * t.height * 4;
    std::vector<uint8_t> rgba = cache.Get("texture-" + std::string(t.name),
                                          FileCache::Hash(std::to_string(bytes), FileCache::Hash(t.name)),
                                          [&] { return gfx::MakeNamedTexture(t.name).rgba; });
    gfx::Image image(t.width, t.height);
    if (rgba.size() == bytes)
      image.rgba = std::move(rgba);
    else
      image = gfx::MakeNamedTexture(t.name);
    render->AddTexture(std::string(t.name), image);
  }
  return *render;
}

HeadlessHooks HeadlessGameHooks(const AppOptions& options) {
  HeadlessHooks hooks;
  // The settings outlive the run's systems, which read them as they stand.
  auto settings = std::make_shared<PrefsStore>();
  hooks.setup = [options, settings](Runtime& runtime) {
    // The run has found both folders before it asks for its systems.
    std::string error;
    ServicePaths paths;
    paths.content = LocateContentRoot(options.contentDir, options.executable, error).value();
    paths.data = DataDirectory(options.dataDir, error).value();
    paths.config = ConfigDirectory(options.dataDir, paths.data);
    *settings =
        PrefsStore(SettingsFile(paths.config, paths.data, InputBindings::kSettingsFile));
    settings->Load();
    InstallPlaySystems(runtime, paths, *settings);
    runtime.System<UiSystem>()->SetDrawing(false);  // nobody sees it
    RegisterClipNamesOnly(paths.content);
    for (const gfx::NamedTextureSize& t : gfx::NamedTextureSizes())
      Assets::RegisterTexture(std::string(t.name), t.width, t.height);
    UrlOpener::SetSpawner([](const std::vector<std::string>& argv) {
      Log("headless run: not opening " + argv.back());
      return true;
    });
  };
  hooks.stop = [] { return Device::quitRequested(); };
  return hooks;
}

}  // namespace sky
