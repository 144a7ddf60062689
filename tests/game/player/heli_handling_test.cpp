/*
 * Checks that switching on a gunship model parented to the player brings that model's handling
 * figures into the player's PlayerControl, and that switching to another model replaces them.
 */
#include "game/player/heli_handling.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "game/player/player_control.h"
#include "platform/reflect.h"

namespace sky {
namespace {

TEST(HeliHandling, TheModelSwitchedOnSetsHowTheGunshipFlies) {
  Runtime runtime;
  SceneObject* player = CreateObject("Player");
  auto* pilot = player->AddComponent<PlayerControl>();
  SceneObject* models[2];
  const float turn[2] = {2.5f, 2.2f};
  for (int i = 0; i < 2; ++i) {
    models[i] = CreateObject(i == 0 ? "Viper" : "Hawk");
    // Switched off before HeliHandling is added, so the SetActive(true) below takes effect after
    // the figures are filled in.
    models[i]->SetActive(false);
    models[i]->transform().SetParent(player);
    auto* h = models[i]->AddComponent<HeliHandling>();
    h->turnSpeed = turn[i];
    h->forwardForce = 1000.0f + 100 * i;
  }
  models[1]->SetActive(true);
  EXPECT_FLOAT_EQ(pilot->turnSpeed, 2.2f);
  EXPECT_FLOAT_EQ(pilot->forwardForce, 1100);
  models[1]->SetActive(false);
  models[0]->SetActive(true);
  EXPECT_FLOAT_EQ(pilot->turnSpeed, 2.5f);
}

}  // namespace
}  // namespace sky
