#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object_desc.h"
#include "engine/physics/physics_system.h"
#include "game/state/class_state.h"
#include "game/state/global_game_state.h"
#include "platform/prefs.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "support/headless_world.h"

namespace sky::test {

// A headless runtime with physics at 60 frames per second, a fresh run's shared state and
// stored progress, and a fixed random stream.
class CombatTest : public HeadlessWorld {
 protected:
  CombatTest() : HeadlessWorld(7), physics(runtime.AddSystem(std::make_unique<PhysicsSystem>())) {
    ClassState::Reset();
  }

  // Frames until the game clock has moved on by `seconds`.
  void RunFor(double seconds) { GameSeconds(seconds); }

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

  PhysicsSystem* physics;
};

}  // namespace sky::test
