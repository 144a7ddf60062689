/*
 * Gives the player tests a headless world with physics and short ways to fill it. A test steps the
 * world by frames, and builds objects either directly or from templates, for which Comp turns
 * field names and values into component descriptions that MakeTemplate gathers under one name and
 * tag. The helpers that make objects are static and put them in the current world, so they need
 * the fixture's runtime to exist.
 */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object_desc.h"
#include "engine/physics/physics_system.h"
#include "game/player/player_control.h"
#include "game/state/class_state.h"
#include "game/state/global_game_state.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "support/headless_world.h"

namespace sky::test {

// A headless runtime with physics, stepped one physics step (0.02 s) per frame so that game
// time and physics time agree.
class GunshipTest : public HeadlessWorld {
 protected:
  static constexpr float kStep = 0.02f;

  GunshipTest() : HeadlessWorld(7, kStep) {
    runtime.AddSystem(std::make_unique<PhysicsSystem>());
    // Class-wide state outlives a single runtime, so it is cleared here or one test would start
    // with what the last one left.
    ClassState::Reset();
  }

  void Steps(int n = 1) { Frames(n); }
  // Runs whole steps until the game clock has passed `seconds`.
  void RunUntil(double seconds) { RunPast(seconds); }
  using HeadlessWorld::RunUntil;

  using Fields = std::initializer_list<std::pair<const char*, Value>>;
  static ComponentDesc Comp(const TypeDesc& type, Fields fields = {}) {
    ComponentDesc c;
    // Only the address is kept, so the type must outlive the description.
    c.type = &type;
    for (const auto& [name, value] : fields) {
      FieldSetting s;
      s.field = type.FindField(name);
      // A misspelt field name fails the test and says which type lacks it.
      EXPECT_NE(s.field, nullptr) << type.name << " has no field " << name;
      s.value = value;
      c.fields.push_back(std::move(s));
    }
    return c;
  }
  static Template MakeTemplate(std::string name, std::vector<ComponentDesc> components,
                               std::string tag = "Untagged") {
    ObjectDesc d;
    // Copied, not moved, because the name is needed again for the Template below.
    d.name = name;
    d.tag = std::move(tag);
    d.components = std::move(components);
    return Template(std::make_shared<ObjectDesc>(std::move(d)), std::move(name));
  }
  // A weightless body without gravity or drag: what a push gives it, it keeps.
  static ComponentDesc FreeBody() {
    return Comp(TypeOf<Rigidbody>(), {{"useGravity", false}, {"angularDrag", 0.0}});
  }

  static SceneObject* Child(SceneObject* parent, std::string name, Vec3 localPosition = {}) {
    SceneObject* o = CreateObject(std::move(name));
    o->transform().SetParent(parent, false);
    // Set after the parenting, so the position is read in the parent's space.
    o->transform().SetLocalPosition(localPosition);
    return o;
  }
  static SceneObject* Tagged(std::string name, std::string tag, Vec3 position) {
    SceneObject* o = CreateObject(std::move(name));
    o->SetTag(std::move(tag));
    o->transform().SetPosition(position);
    return o;
  }

};

// The tolerance bounds the whole distance, not each axis: an error of 0.001 on all three axes is
// 0.0017 apart and fails at 1e-3f. A NaN coordinate fails too.
inline bool Near(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  return Distance(a, b) <= tolerance;
}

}  // namespace sky::test
