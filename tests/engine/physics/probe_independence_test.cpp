#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_system.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky::test {
namespace {

// Writes every contact that begins into one shared log, in the order the reports come.
class ContactLog : public Behaviour {
  SKY_COMPONENT(ContactLog)
 public:
  std::vector<std::string>* log = nullptr;
  void OnCollisionEnter(const Collision& c) override {
    log->push_back(name() + ">" + c.collider->name() + "@" + std::to_string(Time::frameCount()));
  }
};
void ContactLog::Describe(TypeInfo<ContactLog>&) {}

// What game rules do to the world in a frame: a gate (static scenery) and a pusher (a kinematic
// body) moved by their transforms, a shell fired now and then, a crate that grows, a ball that
// goes. With `probes`, rays and spheres are cast between every one of those changes, as units'
// sight lines and proximity checks would.
class Stage : public Behaviour {
  SKY_COMPONENT(Stage)
 public:
  int probes = 0;
  std::vector<std::string>* log = nullptr;
  SceneObject* gate = nullptr;
  SceneObject* pusher = nullptr;
  SceneObject* crate = nullptr;
  SceneObject* doomed = nullptr;
  int answers = 0;  // what the probes found, so that they are not optimised away

  void Probe() {
    for (int i = 0; i < probes; ++i) {
      RaycastHit hit;
      if (Physics::Raycast({0.3f * i, 8, 0.2f}, {0, -1, 0}, &hit, 20)) answers += hit.point.y > 0;
      answers += static_cast<int>(Physics::OverlapSphere({0, 1, 0}, 2.5f).size());
      answers += static_cast<int>(Physics::RaycastAll({-6, 0.5f, 0}, {1, 0, 0}, 12).size());
    }
  }

  void Update() override {
    const int frame = Time::frameCount();
    Probe();
    gate->transform().SetPosition({-3.0f + 0.05f * static_cast<float>(frame % 120), 0.5f, 2});
    Probe();
    pusher->transform().SetPosition({2.5f - 0.02f * static_cast<float>(frame), 0.5f, -1});
    Probe();
    if (frame % 15 == 7) {
      SceneObject* shell = CreateObject("Shell" + std::to_string(frame));
      shell->transform().SetPosition({0.1f * static_cast<float>(frame % 7), 6, 0.3f});
      shell->AddComponent<Rigidbody>()->SetVelocity({0, -12, 0});
      shell->AddComponent<SphereCollider>()->radius = 0.2f;
      shell->AddComponent<ContactLog>()->log = log;
      Probe();
    }
    if (frame == 40) crate->GetComponent<BoxCollider>()->size = {1.5f, 1.5f, 1.5f};
    if (frame == 70 && doomed) {
      Destroy(doomed);
      doomed = nullptr;
    }
    Probe();
  }
};
void Stage::Describe(TypeInfo<Stage>&) {}

// The bodies' placements and velocities, bit for bit, and the contact reports in order.
struct Outcome {
  std::vector<uint32_t> bits;
  std::vector<std::string> contacts;
  int answers = 0;
};

void Put(std::vector<uint32_t>& out, Vec3 v) {
  for (float f : {v.x, v.y, v.z}) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    out.push_back(b);
  }
}

Outcome Play(int probes, int frames) {
  Runtime runtime;
  runtime.AddSystem(std::make_unique<PhysicsSystem>());
  Rng().Seed(1);
  Outcome out;

  auto box = [](const std::string& name, Vec3 at, Vec3 size) {
    SceneObject* o = CreateObject(name);
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  };
  box("Ground", {0, -0.5f, 0}, {30, 1, 30});
  SceneObject* ramp = box("Ramp", {-2, 0.5f, -2}, {3, 0.2f, 3});
  ramp->transform().SetRotation(Quat::Euler(20, 0, 10));
  SceneObject* crate = box("Crate", {1.5f, 0.5f, 1.5f}, {1, 1, 1});
  SceneObject* gate = box("Gate", {-3, 0.5f, 2}, {0.3f, 1, 2});
  SceneObject* pusher = box("Pusher", {2.5f, 0.5f, -1}, {0.5f, 1, 2});
  pusher->AddComponent<Rigidbody>()->isKinematic = true;

  std::vector<SceneObject*> balls;
  for (int i = 0; i < 12; ++i) {
    SceneObject* ball = CreateObject("Ball" + std::to_string(i));
    ball->transform().SetPosition({0.37f * static_cast<float>(i % 4) - 0.5f,
                                   1.0f + 0.9f * static_cast<float>(i / 4),
                                   0.29f * static_cast<float>(i % 3) - 0.3f});
    ball->AddComponent<Rigidbody>()->mass = 1.0f + 0.1f * static_cast<float>(i);
    ball->AddComponent<SphereCollider>()->radius = 0.4f;
    ball->AddComponent<ContactLog>()->log = &out.contacts;
    balls.push_back(ball);
  }

  Stage* stage = CreateObject("Stage")->AddComponent<Stage>();
  stage->probes = probes;
  stage->log = &out.contacts;
  stage->gate = gate;
  stage->pusher = pusher;
  stage->crate = crate;
  stage->doomed = balls[5];

  for (int i = 0; i < frames; ++i) runtime.RunFrame(1.0f / 60);

  for (Component* c : runtime.world().FindComponents(TypeOf<Rigidbody>())) {
    const auto& body = static_cast<const Rigidbody&>(*c);
    Put(out.bits, body.transform().position());
    const Quat q = body.transform().rotation();
    Put(out.bits, {q.x, q.y, q.z});
    Put(out.bits, {q.w, 0, 0});
    Put(out.bits, body.velocity());
    Put(out.bits, body.angularVelocity());
  }
  out.answers = stage->answers;
  return out;
}

// The world a step sees is the same whether game rules asked it nothing or many questions in
// between: every body ends bit for bit where it ends without the questions, and the same
// contacts are reported in the same order.
TEST(ProbeIndependenceTest, BodiesEndTheSameWhateverTheQueriesBetweenSteps) {
  const Outcome quiet = Play(0, 150);
  const Outcome probed = Play(3, 150);
  ASSERT_FALSE(quiet.contacts.empty());
  EXPECT_GT(probed.answers, 0);
  EXPECT_EQ(quiet.bits, probed.bits);
  EXPECT_EQ(quiet.contacts, probed.contacts);
}

}  // namespace
}  // namespace sky::test
