#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object_desc.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_system.h"
#include "game/state/global_game_state.h"
#include "platform/prefs.h"
#include "platform/runtime.h"

namespace sky::test {

// A headless runtime with physics at 60 frames per second, a fresh run's shared state and
// stored progress, and a fixed random stream.
class CombatTest : public ::testing::Test {
 protected:
  CombatTest() : physics(runtime.AddSystem(std::make_unique<PhysicsSystem>())) {
    Prefs::Use(nullptr);
    GlobalGameState::ResetClassState();
    Rng().Seed(7);
  }
  ~CombatTest() override { Prefs::Use(nullptr); }

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) runtime.RunFrame(1.0f / 60);
  }
  // Frames until the game clock has moved on by `seconds`.
  void RunFor(double seconds) {
    const double until = Time::time() + seconds;
    while (Time::time() < until) Frames();
  }

  // A template of an empty object carrying components of the given types.
  template <class... C>
  static Template MakeTemplate(std::string name, std::string tag = "Untagged") {
    auto desc = std::make_shared<ObjectDesc>();
    desc->name = name;
    desc->tag = std::move(tag);
    (desc->components.push_back(ComponentDesc{&TypeOf<C>(), {}, true, "", ""}), ...);
    return Template(std::move(desc), std::move(name));
  }

  static SceneObject* Make(std::string name, Vec3 position, std::string tag = "Untagged") {
    SceneObject* o = CreateObject(std::move(name));
    o->transform().SetPosition(position);
    o->SetTag(std::move(tag));
    return o;
  }

  // How many root objects of that name exist (effects and wrecks are created at the root).
  int Count(std::string_view name) {
    int n = 0;
    for (SceneObject* o : runtime.world().roots())
      if (o->name() == name) ++n;
    return n;
  }

  Runtime runtime;
  PhysicsSystem* physics;
};

}  // namespace sky::test
