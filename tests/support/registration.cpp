/*
 * Calls the subsystems' registration functions in turn, so that a test gets the component types
 * with one call. RegisterEveryType runs the engine's five groups first, then the game's eight.
 * Nothing here remembers an earlier call, so a second one runs them again. A new subsystem has to
 * be added to one of the two lists.
 */
#include "support/registration.h"

#include "engine/ads/register_ads_types.h"
#include "engine/audio/register_audio_types.h"
#include "engine/physics/register_physics_types.h"
#include "engine/render/register_render_types.h"
#include "engine/ui/register_ui_types.h"
#include "game/classic_gui/register_classic_types.h"
#include "game/damage/register_damage_types.h"
#include "game/enemies/register_enemy_types.h"
#include "game/frontend/register_frontend_types.h"
#include "game/mission/register_mission_types.h"
#include "game/player/register_player_types.h"
#include "game/presentation/register_presentation_types.h"
#include "game/state/register_state_types.h"

namespace sky::test {

void RegisterEveryEngineType() {
  RegisterPhysicsTypes();
  RegisterUiTypes();
  RegisterAudioTypes();
  RegisterRenderTypes();
  RegisterAdsTypes();
}

void RegisterEveryGameType() {
  RegisterStateTypes();
  RegisterPlayerTypes();
  RegisterMissionTypes();
  RegisterDamageTypes();
  RegisterEnemyTypes();
  RegisterFrontendTypes();
  RegisterClassicTypes();
  RegisterPresentationTypes();
}

void RegisterEveryType() {
  RegisterEveryEngineType();
  RegisterEveryGameType();
}

}  // namespace sky::test
