#include <benchmark/benchmark.h>

#include "engine/core/runtime.h"
#include "platform/runtime.h"

namespace sky::bench {
namespace {

// A tag held by 10 objects, searched in scenes of different sizes: the cost should not grow
// with the scene.
void BM_FindObjectsWithTag(benchmark::State& state) {
  Runtime runtime;
  const int objects = static_cast<int>(state.range(0));
  for (int i = 0; i < objects; ++i) {
    SceneObject* o = CreateObject("Filler");
    if (i % (objects / 10) == 0) o->SetTag("Target");
  }
  size_t found = 0;
  for (auto _ : state) {
    auto targets = FindObjectsWithTag("Target");
    found = targets.size();
    benchmark::DoNotOptimize(targets.data());
  }
  if (found != 10) state.SkipWithError("expected 10 tagged objects");
}
BENCHMARK(BM_FindObjectsWithTag)->Arg(1000)->Arg(100000);

// A scene of many objects of one name made and then unloaded: the cost per object should not
// grow with their number.
void BM_SameNameLoadAndUnload(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Runtime runtime;
    for (int i = 0; i < objects; ++i) CreateObject("Crate");
    runtime.world().DestroyScene();
    if (runtime.world().objectCount() != 0) state.SkipWithError("objects were left behind");
  }
  state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_SameNameLoadAndUnload)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky::bench
