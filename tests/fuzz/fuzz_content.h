#pragma once

// What the content fuzzers share: the game's types registered and its real content folder
// installed once, as the game does at start-up.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/ads/register_ads_types.h"
#include "engine/audio/register_audio_types.h"
#include "engine/audio/register_clip_names.h"
#include "engine/content/content_loader.h"
#include "engine/core/runtime.h"
#include "engine/gfx/named_textures.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/particle_presets.h"
#include "engine/render/register_render_types.h"
#include "engine/ui/register_ui_types.h"
#include "platform/assets.h"
#include "game/damage/register_damage_types.h"
#include "game/enemies/register_enemy_types.h"
#include "game/frontend/register_frontend_types.h"
#include "game/mission/register_mission_types.h"
#include "game/player/register_player_types.h"
#include "game/presentation/register_presentation_types.h"
#include "game/state/register_state_types.h"
#include "platform/log.h"

namespace sky::fuzz {

inline std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("SKY_CONTENT_DIR")) return dir;
  return std::filesystem::path(SKY_SOURCE_DIR) / "content";
}

// The loader of the real content, with every type the game registers. Log lines (refusals of
// fuzzed files) are dropped.
inline ContentLoader& Content() {
  static ContentLoader* loader = [] {
    SetLogSink([](LogLevel, std::string_view) {});
    RegisterPhysicsTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterAdsTypes();
    // The names content refers to, as a headless run knows them.
    RegisterClipNamesOnly(ContentDir());
    for (const gfx::NamedTextureSize& t : gfx::NamedTextureSizes())
      Assets::RegisterTexture(std::string(t.name), t.width, t.height);
    LoadParticlePresets(ContentDir());
    RegisterStateTypes();
    RegisterPlayerTypes();
    RegisterMissionTypes();
    RegisterDamageTypes();
    RegisterEnemyTypes();
    RegisterFrontendTypes();
    RegisterPresentationTypes();
    auto* l = new ContentLoader(ContentDir());
    Runtime runtime;
    if (auto error = l->Install(runtime)) {
      std::fprintf(stderr, "fuzz: the content does not load: %s\n", error->c_str());
      std::abort();
    }
    return l;
  }();
  return *loader;
}

}  // namespace sky::fuzz
