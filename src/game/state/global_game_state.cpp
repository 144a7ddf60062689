#include "game/state/global_game_state.h"

#include "platform/log.h"
#include "platform/reflect.h"

namespace sky {

void GlobalGameState::Start() {
  if (!cam) LogError("Camera not assigned!");
  myhealth = maxHealth;
}

void GlobalGameState::RefillPools() {
  c_bulletCount = kFullBullets;
  c_missileCount = kFullMissiles;
  c_guideMissileCount = kFullGuideMissiles;
}

void GlobalGameState::ResetClassState() {
  maxHealth = kFullHealth;
  myhealth = kFullHealth;
  RefillPools();
}

void GlobalGameState::Describe(TypeInfo<GlobalGameState>& t) {
  t.Field("cam", &GlobalGameState::cam);
}

}  // namespace sky
