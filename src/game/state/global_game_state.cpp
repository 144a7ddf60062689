/*
 * Holds the shared health and ammunition counts. Count maps a pool to its counter, which PoolLeft
 * reads and TakeFromPool lowers, while the refill and the full check use the three fields
 * directly.
 */
#include "game/state/global_game_state.h"

#include "platform/log.h"
#include "platform/reflect.h"

namespace sky {

void GlobalGameState::Start() {
  // A missing camera is only logged; the health is still set.
  if (!cam) LogError("Camera not assigned!");
  myhealth = maxHealth;
}

void GlobalGameState::Damage(float amount) {
  // Not held at 0: a hit of 15 with 10 left gives -5, so readers must allow for negative health.
  myhealth -= amount;
}

void GlobalGameState::Heal() {
  myhealth = kFullHealth;
}

bool GlobalGameState::HealthFull() {
  return myhealth >= kFullHealth;
}

namespace {
int& Count(GlobalGameState::Pool pool) {
  switch (pool) {
    case GlobalGameState::Pool::Bullets:
      return GlobalGameState::c_bulletCount;
    case GlobalGameState::Pool::Missiles:
      return GlobalGameState::c_missileCount;
    case GlobalGameState::Pool::GuideMissiles:
      break;
  }
  // Guided missiles return here, so that each path through the function yields a counter.
  return GlobalGameState::c_guideMissileCount;
}
}  // namespace

int GlobalGameState::PoolLeft(Pool pool) {
  return Count(pool);
}

void GlobalGameState::TakeFromPool(Pool pool) {
  int& count = Count(pool);
  count = count > 0 ? count - 1 : 0;
}

bool GlobalGameState::PoolsFull() {
  // A pool above its full value counts as full too, though RefillPools would bring it down to that
  // value.
  return c_bulletCount >= kFullBullets && c_missileCount >= kFullMissiles &&
         c_guideMissileCount >= kFullGuideMissiles;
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
  t.Field("cam", &GlobalGameState::cam)
      .ClassField("maxHealth", &GlobalGameState::maxHealth)
      .ClassField("myhealth", &GlobalGameState::myhealth)
      .ClassField("c_bulletCount", &GlobalGameState::c_bulletCount)
      .ClassField("c_missileCount", &GlobalGameState::c_missileCount)
      .ClassField("c_guideMissileCount", &GlobalGameState::c_guideMissileCount);
}

}  // namespace sky
