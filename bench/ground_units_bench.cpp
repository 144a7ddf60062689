#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/physics/physics_system.h"
#include "game/enemies/patrol_move_controller.h"
#include "game/enemies/shoot_bullet.h"
#include "game/enemies/soldier_behaviour.h"
#include "game/player/damage_control.h"
#include "platform/reflect.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace sky::bench {
namespace {

constexpr int kFrames = 60;

// N ground and sea units around a hovering gunship, all within range: half of them soldiers,
// the other half gun muzzles on patrolling boats, so that each one probes its line of sight
// to the gunship every frame (and the boats move).
void BuildUnits(int n) {
  Layers::Define(8, "Player");
  SceneObject* ground = CreateObject("Ground");
  ground->SetTag("Terrain");
  ground->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
  ground->transform().SetPosition({0, -0.5f, 0});
  SceneObject* player = CreateObject("Player");
  player->SetTag("Player");
  player->SetLayer(8);
  player->transform().SetPosition({0, 70, 0});
  player->AddComponent<SphereCollider>()->radius = 3;
  SceneObject* route = CreateObject("Route");
  auto* lane = route->AddComponent<PatrolRoute>();
  for (int i = 0; i < 4; ++i) {
    SceneObject* p = CreateObject("P");
    p->transform().SetPosition({i % 2 ? 150.0f : -150.0f, 0, i / 2 ? 150.0f : -150.0f});
    lane->patrolPoints.emplace_back(p->AddComponent<PatrolPoint>());
  }
  for (int i = 0; i < n; ++i) {
    const float a = static_cast<float>(i) * 2.39996f;  // a sunflower spiral, all within 200
    const float r = 20 + 180 * std::sqrt(static_cast<float>(i + 1) / static_cast<float>(n));
    SceneObject* unit = CreateObject(i % 2 ? "soldier" : "gunboat");
    unit->SetTag("Enemy");
    unit->transform().SetPosition({r * std::sin(a), 0, r * std::cos(a)});
    unit->AddComponent<DamageControl>();
    unit->AddComponent<BoxCollider>()->size = {2, 2, 2};
    SceneObject* muzzle = CreateObject("Muzzle");
    muzzle->transform().SetParent(unit, false);
    muzzle->transform().SetLocalPosition({0, 2, 1.5f});
    if (i % 2) {
      auto* s = unit->AddComponent<SoldierBehaviour>();
      s->shootPos = muzzle;
      s->shootableDistance = 400;
    } else {
      auto* gun = muzzle->AddComponent<ShootBullet>();
      gun->shootableDistance = 400;
      unit->AddComponent<PatrolMoveController>()->patrolRoute = lane;
    }
  }
}

void BM_GroundUnitsProbingLineOfSight(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto runtime = std::make_unique<Runtime>();
    runtime->AddSystem(std::make_unique<PhysicsSystem>());
    BuildUnits(n);
    runtime->RunFrame(0);
    state.ResumeTiming();
    for (int f = 0; f < kFrames; ++f) runtime->RunFrame(1.0f / 60);
    state.PauseTiming();
    runtime.reset();
    state.ResumeTiming();
  }
  // Time per unit and frame: flat when the cost grows with the units and nothing else.
  state.counters["per_unit_frame"] = benchmark::Counter(
      static_cast<double>(n) * kFrames,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GroundUnitsProbingLineOfSight)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky::bench
