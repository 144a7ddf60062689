/*
 * Measures what the scene layer adds to a physics frame by running one pile of bodies two ways: as
 * objects with components under a Runtime, and as bare bodies in a bullet::PhysicsWorld. Each way
 * is timed with and without a ring of moving units that cast rays and ask for overlaps. The pile,
 * the ring's poses and the sizes come from pile_scene.h, so the pairs can be compared only while
 * both builders use them alike. Every iteration builds a fresh world and destroys it with the
 * clock stopped, leaving kPileFrames frames or steps as the timed part.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/bullet/physics_world.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics_system.h"
#include "pile_scene.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/runtime.h"

namespace sky::bench {
namespace {

// The per-frame rule of the crowd: counts its frames.
class Ticker : public Behaviour {
  SKY_COMPONENT(Ticker)
 public:
  int frames = 0;
  void Update() override { ++frames; }
};
void Ticker::Describe(TypeInfo<Ticker>&) {}

// Looks for the enemies ten times a frame, as targeting and radar rules do.
class Scout : public Behaviour {
  SKY_COMPONENT(Scout)
 public:
  size_t seen = 0;
  void Update() override {
    // With the 20 tagged objects of BuildFrameScene, each search adds 20, so seen grows by 200 a
    // frame.
    for (int i = 0; i < 10; ++i) seen += FindObjectsWithTag("Enemy").size();
  }
};
void Scout::Describe(TypeInfo<Scout>&) {}

// A unit of the ring: moves its object and probes, every frame.
class Prober : public Behaviour {
  SKY_COMPONENT(Prober)
 public:
  // The unit's place in the ring, set by AddProbers before the first frame runs.
  int index = 0;
  size_t seen = 0;
  void Update() override {
    // The pose depends only on the index and the frame number, not on the previous pose, so every
    // run follows the same path.
    const ProberPose p = ProberAt(index, Time::frameCount());
    transform().SetPosition(p.position);
    RaycastHit hit;
    // The hit details are not used; only whether something was struck is counted.
    seen += Physics::Raycast(p.position, p.forward, &hit, kAheadRay) ? 1 : 0;
    seen += Physics::Raycast(p.position, Vec3::down(), &hit, kBelowRay) ? 1 : 0;
    seen += Physics::OverlapSphere(p.position, kFeelRadius).size();
  }
};
void Prober::Describe(TypeInfo<Prober>&) {}

constexpr int kCrowd = 1000;
// How many of the kCrowd objects carry the tag that Scout looks for.
constexpr int kEnemies = 20;

// Fills the current scene, so the Runtime and its PhysicsSystem must already exist. The ground
// gets a collider but no Rigidbody, which keeps it still, while the balls and crates get both and
// fall. Its sizes must stay in step with those of BarePile and BM_BarePhysicsStep.
void BuildFrameScene() {
  SceneObject* ground = CreateObject("Ground");
  ground->AddComponent<BoxCollider>()->size = kGroundSize;
  for (const PileBody& b : PileBodies()) {
    SceneObject* o = CreateObject(b.ball ? "Ball" : "Crate");
    o->transform().SetPosition(b.position);
    o->AddComponent<Rigidbody>();
    if (b.ball)
      o->AddComponent<SphereCollider>()->radius = kBallRadius;
    else
      o->AddComponent<BoxCollider>()->size = Vec3::one() * kBoxSize;
  }
  for (int i = 0; i < kCrowd; ++i) {
    SceneObject* o = CreateObject("Crowd");
    o->AddComponent<Ticker>();
    if (i < kEnemies) o->SetTag("Enemy");
  }
  CreateObject("Scout")->AddComponent<Scout>();
}

// The units have a collider but no Rigidbody: Prober moves them through their transforms, as the
// bare version does with SetPose.
void AddProbers() {
  for (int i = 0; i < kProbers; ++i) {
    SceneObject* o = CreateObject("Prober");
    o->transform().SetPosition(ProberAt(i, 0).position);
    o->AddComponent<BoxCollider>()->size = Vec3::one() * kProberSize;
    o->AddComponent<Prober>()->index = i;
  }
}

// One headless frame per physics step: 1,000 per-frame rules, 10 tag searches and the pile.
void BM_HeadlessFrame(benchmark::State& state) {
  // A pile that has come to rest can cost less to step than a falling one, so each iteration
  // starts again from a new Runtime.
  for (auto _ : state) {
    state.PauseTiming();
    auto runtime = std::make_unique<Runtime>();
    runtime->AddSystem(std::make_unique<PhysicsSystem>());
    BuildFrameScene();
    runtime->RunFrame(0);  // first-frame rules, outside the measure
    state.ResumeTiming();
    // Each frame is given exactly one fixed step of time, which matches the one Step per frame of
    // the bare benchmarks.
    for (int f = 0; f < kPileFrames; ++f) runtime->RunFrame(Clock::kFixedStep);
    state.PauseTiming();
    runtime.reset();
    state.ResumeTiming();
  }
  // Rate and invert together give time per frame: if an iteration had 100 frames and took 0.2 s,
  // this would show 2 ms.
  state.counters["per_frame"] = benchmark::Counter(
      kPileFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

// The same frame with the ring of probing units: compare with BM_BareStepWithProbes.
void BM_HeadlessFrameWithProbes(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto runtime = std::make_unique<Runtime>();
    runtime->AddSystem(std::make_unique<PhysicsSystem>());
    BuildFrameScene();
    // Added before the first frame, so that the units' first-frame work also stays outside the
    // measure.
    AddProbers();
    runtime->RunFrame(0);
    state.ResumeTiming();
    for (int f = 0; f < kPileFrames; ++f) runtime->RunFrame(Clock::kFixedStep);
    state.PauseTiming();
    runtime.reset();
    state.ResumeTiming();
  }
  state.counters["per_frame"] = benchmark::Counter(
      kPileFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessFrameWithProbes)->Unit(benchmark::kMillisecond);

// The same pile stepped by the Bullet layer alone.
std::unique_ptr<bullet::PhysicsWorld> BarePile() {
  auto world = std::make_unique<bullet::PhysicsWorld>();
  bullet::ShapeDesc groundShape;
  // The Bullet layer takes half extents where BoxCollider takes the full size, hence the halves
  // here and for the crates.
  groundShape.halfExtents = kGroundSize * 0.5f;
  bullet::BodyDesc ground;
  ground.isStatic = true;
  ground.shapes = {groundShape};
  world->CreateBody(ground);
  for (const PileBody& b : PileBodies()) {
    bullet::ShapeDesc shape;
    if (b.ball) {
      shape.kind = bullet::ShapeDesc::Kind::Sphere;
      shape.radius = kBallRadius;
    } else {
      // A box leaves the shape's kind at its default; only a ball sets it.
      shape.halfExtents = Vec3::one() * (0.5f * kBoxSize);
    }
    bullet::BodyDesc body;
    body.position = b.position;
    body.shapes = {shape};
    world->CreateBody(body);
  }
  return world;
}

// The pile and the ring of units done by hand on the Bullet layer: the units' boxes moved, their
// rays and spheres asked, the world stepped, with nothing of the scene in between.
void BM_BareStepWithProbes(benchmark::State& state) {
  size_t seen = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = BarePile();
    std::vector<bullet::BodyId> units;
    for (int i = 0; i < kProbers; ++i) {
      bullet::ShapeDesc shape;
      shape.halfExtents = Vec3::one() * (0.5f * kProberSize);
      bullet::BodyDesc body;
      // Static, so the step does not push the units; they move only when SetPose is called.
      body.isStatic = true;
      body.position = ProberAt(i, 0).position;
      body.shapes = {shape};
      units.push_back(world->CreateBody(body));
    }
    state.ResumeTiming();
    for (int f = 0; f < kPileFrames; ++f) {
      for (int i = 0; i < kProbers; ++i) {
        // The units were created at pose 0, so the first timed step uses pose 1 and each later one
        // moves on by one.
        const ProberPose p = ProberAt(i, f + 1);
        // The unit is moved before it probes, in the same order as Prober::Update.
        world->SetPose(units[static_cast<size_t>(i)], p.position, Quat::identity());
        seen += world->Raycast(p.position, p.forward, kAheadRay) ? 1 : 0;
        seen += world->Raycast(p.position, Vec3::down(), kBelowRay) ? 1 : 0;
        seen += world->OverlapSphere(p.position, kFeelRadius).size();
      }
      world->Step(Clock::kFixedStep);
    }
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  // Keeps the compiler from dropping the queries because nothing else reads their results.
  benchmark::DoNotOptimize(seen);
  state.counters["per_frame"] = benchmark::Counter(
      kPileFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareStepWithProbes)->Unit(benchmark::kMillisecond);

// The pile alone, without scene or probes, to set beside BM_HeadlessFrame: the difference is the
// cost of the objects, the 1,000 tickers and the tag searches. The pile is built in place with the
// same shapes as BarePile, so a change to one has to be made in the other.
void BM_BarePhysicsStep(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<bullet::PhysicsWorld>();
    bullet::ShapeDesc groundShape;
    groundShape.halfExtents = kGroundSize * 0.5f;
    bullet::BodyDesc ground;
    ground.isStatic = true;
    ground.shapes = {groundShape};
    world->CreateBody(ground);
    for (const PileBody& b : PileBodies()) {
      bullet::ShapeDesc shape;
      if (b.ball) {
        shape.kind = bullet::ShapeDesc::Kind::Sphere;
        shape.radius = kBallRadius;
      } else {
        shape.halfExtents = Vec3::one() * (0.5f * kBoxSize);
      }
      bullet::BodyDesc body;
      body.position = b.position;
      body.shapes = {shape};
      world->CreateBody(body);
    }
    state.ResumeTiming();
    // Nothing but the steps is timed, one for each frame of the scene version.
    for (int f = 0; f < kPileFrames; ++f) world->Step(Clock::kFixedStep);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["per_frame"] = benchmark::Counter(
      kPileFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BarePhysicsStep)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky::bench
