#pragma once

#include "game/damage/combat_fixture.h"
#include "game/damage/damage_manager.h"
#include "game/enemies/ai_controller.h"
#include "game/enemies/flight_system.h"
#include "game/player/weapon_controller.h"
#include "game/player/weapon_launcher.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace sky::test {

// A jet at (0, 200, 0) with its nose along +z, as the templates build one: a weightless body
// with a hull collider, its flight model, its pilot and a gun that fires "shell" copies, and the
// gunship named "Player" 500 units ahead.
class JetTest : public CombatTest {
 protected:
  void SetUp() override {
    player = Make("Player", {0, 200, 500}, "Player");
    jet = Make("f16a", {0, 200, 0}, "AirEnemy");
    body = jet->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->freezeRotation = true;
    jet->AddComponent<BoxCollider>()->size = {8, 2, 12};
    SceneObject* gunObject = Make("JetGun", {0, 200, 6});
    gunObject->transform().SetParent(jet);
    gun = gunObject->AddComponent<WeaponLauncher>();
    gun->Shell = MakeTemplate("shell");
    gun->ShellOuter = {gunObject};
    gun->FireRate = 0;
    gun->Ammo = gun->AmmoMax = 100000;
    weapons = jet->AddComponent<WeaponController>();
    weapons->WeaponLists = {gun};
    flight = jet->AddComponent<FlightSystem>();
    pilot = jet->AddComponent<AIController>();
  }

  Vec3 Position() const { return jet->transform().position(); }
  float Pitch() const { return jet->transform().eulerAngles().x; }
  int Shots() { return Count("shell(Clone)"); }
  static SceneObject* Wall(const char* name, Vec3 at, Vec3 size, const char* tag = "Untagged") {
    SceneObject* o = Make(name, at, tag);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }

  SceneObject* player = nullptr;
  SceneObject* jet = nullptr;
  Rigidbody* body = nullptr;
  WeaponLauncher* gun = nullptr;
  WeaponController* weapons = nullptr;
  FlightSystem* flight = nullptr;
  AIController* pilot = nullptr;
};

}  // namespace sky::test
