#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_system.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"
#include "support/headless_world.h"

namespace sky::test {

// Writes down every contact and trigger report its object receives, by the other's name.
class Recorder : public Behaviour {
  SKY_COMPONENT(Recorder)
 public:
  struct Hit {
    std::string collider;    // the other side's collider's object
    std::string gameObject;  // the other side's body object, or its collider's object
    bool hasBody = false;
    Vec3 normal, relativeVelocity, impulse;
  };
  std::vector<Hit> hits;
  std::vector<std::string> enters, exits;
  std::function<void(const Collision&)> onHit;

  void OnCollisionEnter(const Collision& c) override {
    hits.push_back({c.collider->name(), c.gameObject->name(), c.rigidbody != nullptr, c.normal,
                    c.relativeVelocity, c.impulse});
    if (onHit) onHit(c);
  }
  void OnTriggerEnter(Collider& other) override { enters.push_back(other.name()); }
  void OnTriggerExit(Collider& other) override { exits.push_back(other.name()); }
};
inline void Recorder::Describe(TypeInfo<Recorder>&) {}

// A headless runtime with physics, run at 60 frames per second.
class TestWorld : public HeadlessWorld {
 protected:
  TestWorld() : physics(runtime.AddSystem(std::make_unique<PhysicsSystem>())) {}

  void RunFrame(float dt = 1 / 60.f) { runtime.RunFrame(dt); }
  void RunFrames(int n) { Frames(n); }

  static SceneObject* Make(const std::string& name, Vec3 position) {
    SceneObject* o = CreateObject(name);
    o->transform().SetPosition(position);
    return o;
  }
  // A static box (no body), with a recorder.
  static SceneObject* StaticBox(const std::string& name, Vec3 position, Vec3 size) {
    SceneObject* o = Make(name, position);
    o->AddComponent<BoxCollider>()->size = size;
    o->AddComponent<Recorder>();
    return o;
  }
  // A dynamic ball with a recorder.
  static SceneObject* Ball(const std::string& name, Vec3 position, float radius = 0.5f) {
    SceneObject* o = Make(name, position);
    o->AddComponent<Rigidbody>();
    o->AddComponent<SphereCollider>()->radius = radius;
    o->AddComponent<Recorder>();
    return o;
  }
  static Recorder& Rec(SceneObject* o) { return *o->GetComponent<Recorder>(); }
  static Rigidbody& Body(SceneObject* o) { return *o->GetComponent<Rigidbody>(); }

  PhysicsSystem* physics;
};

}  // namespace sky::test
