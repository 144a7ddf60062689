// The world described for the renderer, without GL: what is drawn, merged, lit and emitted.
#include "engine/render/frame_builder.h"

#include <gtest/gtest.h>

#include "fake_mesh_uploader.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"
#include "shipped_particles.h"
#include "support/headless_world.h"

namespace sky {
namespace {

// One part with only its colour set, which leaves the default unit box. The triangle counts below
// rely on its 12 triangles.
std::vector<ModelPart> Crate(Color c) {
  ModelPart p;
  p.color = c;
  return {p};
}

class FrameBuilderTest : public test::HeadlessWorld {
 protected:
  void SetUp() override { LoadShippedParticles(); }
  // Describes the world without running it. Particles advance by dt alone, so repeated calls age
  // them even though no frame runs.
  void Build(float dt = 1.0f / 60) {
    builder.Build(runtime.world(), Time::time(), dt, textures, frame);
  }
  ModelRenderer* Model(std::string name, Vec3 at, bool isStatic, Color c = Color::white()) {
    SceneObject* o = CreateObject(std::move(name));
    o->transform().SetPosition(at);
    auto* m = o->AddComponent<ModelRenderer>();
    m->parts = Crate(c);
    m->isStatic = isStatic;
    return m;
  }
  // Staged, so the generator and sample count are set before the object is placed. The merge test
  // expects 8 x 8 cells of two triangles from this, 128 in all.
  TerrainRenderer* Ground() {
    SceneObject* o = runtime.world().CreateStaged("ground");
    auto* t = o->AddComponent<TerrainRenderer>();
    t->generator = "desert";
    t->samplesX = 9;
    runtime.world().Place(o);
    return t;
  }
  // The draw items that are not merged: their tint shows, as merged ones bake it in.
  size_t TrianglesIn(const gfx::DrawItem& item) const { return gpu[item.mesh].triangleCount(); }

  FakeMeshUploader gpu;
  // Members are constructed in order of declaration, so gpu has to stand before the builder that
  // is given it.
  FrameBuilder builder{gpu};
  FrameBuilder::TextureTable textures;
  gfx::FrameDesc frame;
};

TEST_F(FrameBuilderTest, CamerasGoInDepthOrderAndTheFirstEnvironmentLights) {
  auto camera = [&](const char* name, int depth, bool sky) {
    auto* c = CreateObject(name)->AddComponent<Camera>();
    c->depth = depth;
    c->drawSky = sky;
    c->backgroundColor = Color::red();
    return c;
  };
  // Added in the order 5, -1 so that passing needs a sort by depth, not the order of creation.
  camera("overlay", 5, false)->fieldOfView = 30;
  camera("main", -1, true)->transform().SetPosition({1, 2, 3});
  // A disabled camera and one on an inactive object are both left out, which leaves two of the
  // four.
  camera("off", 0, true)->SetEnabled(false);
  SceneObject* hidden = CreateObject("hidden");
  hidden->AddComponent<Camera>();
  hidden->SetActive(false);
  auto* sun = CreateObject("sun")->AddComponent<Environment>();
  // A pitch of 90 degrees turns the forward axis to -y, hence the sun direction expected below.
  sun->sunAngles = {90, 0, 0};  // straight down
  sun->fogEnd = 777;
  // Its fogEnd of 1 would show in the frame if a later environment replaced the first.
  CreateObject("second sun")->AddComponent<Environment>()->fogEnd = 1;

  Build();
  ASSERT_EQ(frame.cameras.size(), 2u);
  EXPECT_EQ(frame.cameras[0].position, Vec3(1, 2, 3));
  EXPECT_EQ(frame.cameras[0].clear, gfx::ClearMode::Sky);
  EXPECT_EQ(frame.cameras[1].fieldOfView, 30);
  EXPECT_EQ(frame.cameras[1].clear, gfx::ClearMode::Color);
  EXPECT_EQ(frame.cameras[1].clearColor, Color::red());
  EXPECT_NEAR(frame.environment.sunDirection.y, -1, 1e-5f);
  EXPECT_EQ(frame.environment.fogEnd, 777);
}

TEST_F(FrameBuilderTest, MovingModelsAreDrawnTintedAndSwitchedOffOnesAreNot) {
  ModelRenderer* a = Model("a", {5, 0, 0}, false, Color::green());
  ModelRenderer* b = Model("b", {-5, 0, 0}, false, Color::green());
  // This colour is a tint carried by the draw item, unlike the part's colour, which is built into
  // the mesh. That is why a and b can still share one mesh.
  b->color = {1, 0, 0, 1};
  Model("gone", {}, false)->SetEnabled(false);
  SceneObject* inactive = CreateObject("inactive parent");
  // The child is switched on itself; only its parent's state keeps it out of the frame.
  Model("child", {}, false)->transform().SetParent(inactive);
  inactive->SetActive(false);

  Build();
  ASSERT_EQ(frame.opaque.size(), 2u);
  EXPECT_EQ(frame.opaque[0].mesh, frame.opaque[1].mesh);  // the same model, one mesh
  EXPECT_EQ(frame.opaque[0].model.column(3), Vec4(5, 0, 0, 1));
  EXPECT_EQ(frame.opaque[1].tint, Color(1, 0, 0, 1));
  EXPECT_EQ(TrianglesIn(frame.opaque[0]), 12u);

  a->SetEnabled(false);
  Build();
  ASSERT_EQ(frame.opaque.size(), 1u);
  EXPECT_EQ(frame.opaque[0].tint, b->color);
  // The mesh is kept from one build to the next, so the second Build uploads nothing.
  EXPECT_EQ(gpu.creates, 1);
}

TEST_F(FrameBuilderTest, StaticModelsAndTerrainMergeAndRebuildOnlyWhenTheyChange) {
  std::vector<ModelRenderer*> trees;
  // The trees stand 3 apart along x, which puts trees[3], the one tinted next, at x = 9.
  for (int i = 0; i < 10; ++i) trees.push_back(Model("tree", {i * 3.0f, 0, 0}, true));
  trees[3]->color = {0.5f, 0.5f, 0.5f, 1};
  Ground();
  Model("heli", {}, false);

  Build();
  // One merged mesh for the ground, one for the models, and the moving one on its own.
  ASSERT_EQ(frame.opaque.size(), 3u);
  EXPECT_EQ(builder.statics().meshCount(), 2u);
  // The counter goes up once per merged mesh, so the first Build counts two: ground and models.
  EXPECT_EQ(builder.statics().rebuilds(), 2);
  size_t merged = 0;
  for (const gfx::DrawItem& item : frame.opaque) merged += TrianglesIn(item);
  // 128 triangles of ground and 12 for each of eleven boxes, ten trees and the moving heli: 260.
  EXPECT_EQ(merged, 8u * 8u * 2u + 11u * 12u);
  // The grey tree's tint went into its colours, at its place.
  int grey = 0;
  // Merged items carry no tint of their own, so the grey is looked for in the vertices that were
  // uploaded.
  for (const auto& [id, mesh] : gpu.meshes)
    for (const gfx::Vertex& v : mesh.vertices)
      if (v.color == Color(0.5f, 0.5f, 0.5f, 1)) {
        ++grey;
        EXPECT_NEAR(v.position.x, 9, 0.5f + 1e-4f);
      }
  // One box has six faces of four vertices, so exactly one tree is grey.
  EXPECT_EQ(grey, 24);

  // Building again with nothing changed must neither merge nor upload.
  for (int i = 0; i < 5; ++i) Build();
  EXPECT_EQ(builder.statics().rebuilds(), 2);
  EXPECT_EQ(gpu.updates, 0);

  // A tree moves: the models are merged again, the ground is not.
  trees[0]->transform().SetPosition({0, 0, 40});
  Build();
  EXPECT_EQ(builder.statics().rebuilds(), 3);
  // The merged mesh is updated in place under its old id, not created anew.
  EXPECT_EQ(gpu.updates, 1);
  // A tree goes: the same.
  Destroy(&trees[1]->gameObject());
  // Runs a frame after Destroy so that the next Build meets the world without the tree.
  runtime.RunFrame(0.01f);
  Build();
  EXPECT_EQ(builder.statics().rebuilds(), 4);
  // Nine trees are left: 128 + 108 = 236. The heli is not counted, since this total covers merged
  // meshes only.
  EXPECT_EQ(builder.statics().triangleCount(), 8u * 8u * 2u + 9u * 12u);
}

// Being marked static is not enough to be merged: an Animation on the object or on its parent
// keeps it out. Otherwise its movement would force a new merge in each frame, which the single
// rebuild at the end rules out.
TEST_F(FrameBuilderTest, StaticModelsThatAnAnimationMovesAreDrawnOnTheirOwn) {
  Model("rock", {}, true);
  Model("palm", {5, 0, 0}, true)->gameObject().AddComponent<Animation>()->Play("sway");
  SceneObject* turntable = CreateObject("turntable");
  turntable->AddComponent<Animation>()->Play("spin");
  Model("on the turntable", {}, true)->transform().SetParent(turntable);
  for (int i = 0; i < 5; ++i) {
    runtime.RunFrame(0.05f);
    Build();
  }
  EXPECT_EQ(frame.opaque.size(), 3u);  // the rock merged, the other two apart
  EXPECT_EQ(builder.statics().rebuilds(), 1);
}

TEST_F(FrameBuilderTest, LightsBarsAndWaterGoWhereTheyBelong) {
  SceneObject* wreck = CreateObject("wreck");
  wreck->transform().SetPosition({10, 1, 10});
  auto* lamp = wreck->AddComponent<Light>();
  lamp->range = 12;
  // A light whose intensity has dropped below zero is left out, so only the lamp remains.
  CreateObject("spent flash")->AddComponent<Light>()->intensity = -0.2f;
  auto* bar = wreck->AddComponent<WorldBar>();
  // Past full on purpose: the fill is clamped to 1.
  bar->value = 1.7f;
  SceneObject* sea = CreateObject("sea");
  sea->transform().SetPosition({0, -1, 0});
  auto* water = sea->AddComponent<WaterRenderer>();
  water->waveHeight = 0.9f;
  // The colour multiplies the water's own colours, so an alpha of 0.5 halves that of deepColor.
  water->color = {1, 1, 1, 0.5f};
  SceneObject* lake = CreateObject("lake");
  lake->transform().SetPosition({-300, 20, 0});
  lake->AddComponent<WaterRenderer>()->followCamera = false;
  // Far from both waters, so that following the camera and staying put give clearly different
  // places.
  CreateObject("eye")->transform().SetPosition({500, 40, -1000});
  FindObject("eye")->AddComponent<Camera>();

  Build();
  ASSERT_EQ(frame.lights.size(), 1u);
  EXPECT_EQ(frame.lights[0].position, Vec3(10, 1, 10));
  EXPECT_EQ(frame.lights[0].range, 12);
  ASSERT_EQ(frame.bars.size(), 1u);
  EXPECT_EQ(frame.bars[0].position, Vec3(10, 4, 10));  // the default offset is 3 up
  EXPECT_EQ(frame.bars[0].fill, 1);
  ASSERT_EQ(frame.water.size(), 2u);
  EXPECT_EQ(frame.water[0].mesh, frame.water[1].mesh);  // the same size, one grid
  EXPECT_EQ(frame.water[0].waveHeight, 0.9f);
  EXPECT_EQ(frame.water[0].color.a, water->deepColor.a * 0.5f);
  // The sea keeps its height under the camera, near enough to leave its waves in place; the
  // lake stays where it is.
  const Vec4 seaAt = frame.water[0].model.column(3), lakeAt = frame.water[1].model.column(3);
  EXPECT_NEAR(seaAt.x, 500, 5);
  EXPECT_NEAR(seaAt.z, -1000, 5);
  EXPECT_EQ(seaAt.y, -1);
  EXPECT_EQ(lakeAt, Vec4(-300, 20, 0, 1));
}

TEST_F(FrameBuilderTest, EmittersStartStopAndLetTheirParticlesLiveOn) {
  SceneObject* blast = CreateObject("blast");
  blast->AddComponent<ParticleEmitter>()->effect = "explosion";
  SceneObject* chimney = CreateObject("chimney");
  chimney->transform().SetPosition({0, 50, 0});
  auto* smoke = chimney->AddComponent<ParticleEmitter>();
  // Staged so that playOnAwake is off before the object wakes; otherwise the emitter would already
  // be playing.
  SceneObject* gun = runtime.world().CreateStaged("gun");
  auto* later = gun->AddComponent<ParticleEmitter>();
  later->playOnAwake = false;
  runtime.world().Place(gun);

  Build();
  // The gun has not played yet, so it has no emitter in the builder.
  EXPECT_EQ(builder.emitterCount(), 2u);
  EXPECT_GT(frame.particles.size(), 20u);  // the blast's burst
  for (int i = 0; i < 60; ++i) Build();
  bool smokeHigh = false;
  // The chimney stands at 50 and the blast at the origin, so a height above 45 picks out the
  // chimney's smoke.
  for (const gfx::Billboard& b : frame.particles) smokeHigh = smokeHigh || b.position.y > 45;
  EXPECT_TRUE(smokeHigh);

  smoke->Stop();
  Destroy(blast);
  runtime.RunFrame(0.01f);
  Build();
  EXPECT_EQ(builder.emitterCount(), 1u);  // the stopped smoke keeps its place, idle
  EXPECT_GT(frame.particles.size(), 0u);  // what is out there fades on its own
  // 600 steps of 0.02 s make 12 s, long enough for the last smoke to fade.
  for (int i = 0; i < 600; ++i) Build(0.02f);
  EXPECT_EQ(frame.particles.size(), 0u);

  later->Play();
  Build();
  // The idle smoke still counts, and the gun joins it on its first Play.
  EXPECT_EQ(builder.emitterCount(), 2u);
}

}  // namespace
}  // namespace sky
