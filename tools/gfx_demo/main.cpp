// Draws a small scene with everything the renderer offers: an island, the sea, a gunship and
// other models built from primitives, particles, health bars, HUD markers and text. Prints what
// the frames cost; --screenshot saves the last frame.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/content_root.h"
#include "engine/gfx/mesh_builder.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/projection.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/window.h"
#include "engine/render/particle_presets.h"
#include "platform/math.h"

namespace {

using namespace sky;
using namespace sky::gfx;

// ---- The island ----------------------------------------------------------------------------

constexpr int kTerrainCells = 80;
constexpr float kCellSize = 10.0f;
// 80 cells of 10 make 800 across; centred on the origin, the island reaches 400 each way.
constexpr float kIslandHalf = kTerrainCells * kCellSize * 0.5f;

// A repeatable pseudo-random value from 0 to 1 for a lattice point. Unsigned arithmetic wraps, so
// negative coordinates are fine, and the 24 bits kept fit a float exactly.
float Hash(int x, int z) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Blends the hashes of the four lattice points around (x, z). floor, not a plain cast, keeps
// negative positions in the right cell: -0.25 falls in cell -1 with fraction 0.75.
float ValueNoise(float x, float z) {
  int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
  float fx = x - static_cast<float>(ix), fz = z - static_cast<float>(iz);
  // Smoothstep flattens the fraction at both ends (0.25 becomes 0.15625), so the slope does not
  // break at cell borders.
  fx = fx * fx * (3 - 2 * fx);
  fz = fz * fz * (3 - 2 * fz);
  float a = Mathf::LerpUnclamped(Hash(ix, iz), Hash(ix + 1, iz), fx);
  float b = Mathf::LerpUnclamped(Hash(ix, iz + 1), Hash(ix + 1, iz + 1), fx);
  return Mathf::LerpUnclamped(a, b, fz);
}

// Height of the island at a world position: a ridge of hills falling to beaches and sea floor.
float IslandHeight(float x, float z) {
  // The 1.6 makes the island shorter along z: d reaches 1 at about 316 there, against 400 along x.
  float d = std::sqrt(x * x + z * z * 1.6f) / kIslandHalf;
  // Land is 1 up to d = 0.25 and falls to 0 at d = 0.95; at 0.6 it is 0.5.
  float land = 1.0f - Mathf::Clamp01((d - 0.25f) / 0.7f);
  land = land * land * (3 - 2 * land);
  float bumps = 0, amplitude = 1, frequency = 1.0f / 140.0f;
  for (int octave = 0; octave < 4; ++octave) {
    // Taking off 0.5 lets the noise lower the ground as well as raise it; with the halving
    // amplitudes the sum stays within 0.9375 either way.
    bumps += (ValueNoise(x * frequency + 17, z * frequency - 5) - 0.5f) * amplitude;
    amplitude *= 0.5f;
    frequency *= 2.1f;
  }
  // The crest runs along x = -0.4 z; 120 units of x away from it the ridge is down to about 0.37.
  float ridge = std::exp(-std::pow((x + 0.4f * z) / 120.0f, 2.0f));
  // Where land is 0 this is the bare sea floor at -22; at the centre, with land and ridge both 1,
  // it is 68 plus 45 times the bumps.
  return -22.0f + land * (30.0f + 60.0f * ridge + 45.0f * bumps);
}

// The island in chunks, so that the camera skips those behind it, and the sea floor last.
std::vector<MeshData> Island() {
  // 80 cells need 81 samples a side, since both outer edges have one.
  Heightmap map{kTerrainCells + 1, kTerrainCells + 1, {}};
  for (int row = 0; row <= kTerrainCells; ++row) {
    for (int column = 0; column <= kTerrainCells; ++column) {
      // Rows run along z and columns along x, both starting at -kIslandHalf, the corner that is
      // handed to TerrainChunks below.
      map.heights.push_back(
          IslandHeight(column * kCellSize - kIslandHalf, row * kCellSize - kIslandHalf));
    }
  }
  TerrainPalette palette;
  palette.snowHeight = 75.0f;
  palette.rockSlope = 40.0f;
  palette.grass = {0.4f, 0.56f, 0.28f, 1};
  std::vector<MeshData> parts =
      MeshBuilder::TerrainChunks(map, kCellSize, 20, palette, {-kIslandHalf, 0, -kIslandHalf});
  // A sea floor far out, so the sea is not see-through to the sky beyond the island.
  MeshBuilder floor;
  // At -24 the slab stays under the island's outer rim at -22, so the two surfaces do not flicker
  // through each other.
  floor.Box({8000, 1, 8000}, {0.55f, 0.5f, 0.38f, 1},
            Mat4::TRS({0, -24, 0}, Quat::identity(), Vec3::one()));
  parts.push_back(floor.Build());
  return parts;
}

// ---- Models ----------------------------------------------------------------------------------

struct Part {
  const char* shape;
  Vec3 position;
  // Degrees, as Quat::Euler takes them.
  Vec3 rotation;
  Vec3 size;
  Color color;
};

// Merges the parts into one mesh, so a whole model needs a single MeshId and one entry in the
// opaque list. The size goes into the shape itself; the matrix just turns and moves it.
MeshData Model(const std::vector<Part>& parts) {
  MeshBuilder builder;
  for (const Part& p : parts) {
    builder.Shape(p.shape, p.size, p.color,
                  Mat4::TRS(p.position, Quat::Euler(p.rotation), Vec3::one()));
  }
  return builder.Build();
}

// The nose points along +z, the direction LookRotation turns to the flight path in BuildFrame. The
// rotor is left out because it spins and so needs a mesh and a matrix of its own.
MeshData Gunship() {
  const Color olive{0.33f, 0.38f, 0.26f, 1}, dark{0.15f, 0.16f, 0.15f, 1};
  const Color glass{0.2f, 0.3f, 0.38f, 1};
  return Model({
      {"capsule", {0, 0, 0}, {90, 0, 0}, {2.2f, 6.5f, 2.4f}, olive},
      {"sphere", {0, 0.45f, 2.1f}, {0, 0, 0}, {1.7f, 1.3f, 2.0f}, glass},
      {"cylinder", {0, 0.35f, -4.6f}, {90, 0, 0}, {0.6f, 5.0f, 0.7f}, olive},
      {"wedge", {0, 1.3f, -6.9f}, {0, 0, 0}, {0.2f, 2.0f, 1.2f}, olive},
      {"box", {0, -0.3f, 0.3f}, {0, 0, 0}, {4.4f, 0.18f, 1.0f}, olive},
      {"cylinder", {1.95f, -0.6f, 0.4f}, {90, 0, 0}, {0.5f, 1.7f, 0.5f}, dark},
      {"cylinder", {-1.95f, -0.6f, 0.4f}, {90, 0, 0}, {0.5f, 1.7f, 0.5f}, dark},
      {"box", {1.0f, -1.75f, 0}, {0, 0, 0}, {0.15f, 0.15f, 4.6f}, dark},
      {"box", {-1.0f, -1.75f, 0}, {0, 0, 0}, {0.15f, 0.15f, 4.6f}, dark},
      {"box", {1.0f, -1.4f, 1.2f}, {0, 0, 0}, {0.1f, 0.7f, 0.1f}, dark},
      {"box", {-1.0f, -1.4f, 1.2f}, {0, 0, 0}, {0.1f, 0.7f, 0.1f}, dark},
      {"box", {1.0f, -1.4f, -1.2f}, {0, 0, 0}, {0.1f, 0.7f, 0.1f}, dark},
      {"box", {-1.0f, -1.4f, -1.2f}, {0, 0, 0}, {0.1f, 0.7f, 0.1f}, dark},
      {"cylinder", {0, 1.5f, 0}, {0, 0, 0}, {0.35f, 0.9f, 0.35f}, dark},
      {"cylinder", {0, 0.0f, 3.6f}, {90, 0, 0}, {0.12f, 1.6f, 0.12f}, dark},
  });
}

// Two crossed bars centred on the origin, so that a turn about y spins them in place.
MeshData Rotor() {
  const Color blade{0.12f, 0.12f, 0.12f, 1};
  return Model({
      {"box", {0, 0, 0}, {0, 0, 0}, {11.0f, 0.06f, 0.35f}, blade},
      {"box", {0, 0, 0}, {0, 90, 0}, {11.0f, 0.06f, 0.35f}, blade},
  });
}

// The hull is centred at 0.2 and 1.2 high, so it dips to -0.4 and a boat put at sea level sits in
// the water.
MeshData Boat() {
  const Color hull{0.42f, 0.45f, 0.5f, 1}, deck{0.85f, 0.85f, 0.82f, 1};
  return Model({
      {"box", {0, 0.2f, -0.6f}, {0, 0, 0}, {2.6f, 1.2f, 6.5f}, hull},
      {"wedge", {0, 0.2f, 3.6f}, {0, 0, 180}, {2.6f, 1.2f, 1.8f}, hull},
      {"box", {0, 1.3f, -1.4f}, {0, 0, 0}, {1.9f, 1.1f, 2.4f}, deck},
      {"cylinder", {0, 2.3f, -1.6f}, {0, 0, 0}, {0.15f, 1.4f, 0.15f}, deck},
      {"cylinder", {0, 1.1f, 1.6f}, {0, 0, 0}, {0.6f, 0.4f, 0.6f}, hull},
      {"cylinder", {0, 1.2f, 2.4f}, {90, 0, 0}, {0.15f, 1.6f, 0.15f}, hull},
  });
}

// The tracks are centred at 0.45 and 0.9 high, so their undersides are at y = 0 and the tank
// stands on the height place() returns.
MeshData Tank() {
  const Color sand{0.62f, 0.56f, 0.4f, 1}, track{0.2f, 0.2f, 0.18f, 1};
  return Model({
      {"box", {0, 0.75f, 0}, {0, 0, 0}, {2.8f, 0.9f, 5.0f}, sand},
      {"box", {1.55f, 0.45f, 0}, {0, 0, 0}, {0.7f, 0.9f, 5.3f}, track},
      {"box", {-1.55f, 0.45f, 0}, {0, 0, 0}, {0.7f, 0.9f, 5.3f}, track},
      {"box", {0, 1.55f, -0.4f}, {0, 0, 0}, {2.0f, 0.7f, 2.4f}, sand},
      {"cylinder", {0, 1.6f, 1.9f}, {90, 0, 0}, {0.25f, 2.8f, 0.25f}, track},
  });
}

// Trees, rocks and a lighthouse, merged into one mesh: they never move.
MeshData Scenery() {
  MeshBuilder builder;
  // The fixed seed gives the same scenery on each run; adding or dropping a draw shifts everything
  // placed after it.
  Random random(7);
  const Color trunk{0.45f, 0.33f, 0.2f, 1}, leaves{0.2f, 0.45f, 0.18f, 1};
  const Color stone{0.52f, 0.5f, 0.47f, 1};
  int trees = 0;
  // A refused spot uses up an attempt too, so the loop ends after 900 tries even with fewer than
  // 100 trees.
  for (int attempt = 0; attempt < 900 && trees < 100; ++attempt) {
    float x = random.Range(-kIslandHalf, kIslandHalf), z = random.Range(-kIslandHalf, kIslandHalf);
    float h = IslandHeight(x, z);
    // The height differences over 4 units along x and along z, added up: 2 and 1.5 just pass the
    // limit of 3.5 below.
    float slope = std::fabs(IslandHeight(x + 4, z) - h) + std::fabs(IslandHeight(x, z + 4) - h);
    if (h < 4 || h > 55 || slope > 3.5f) continue;
    float tall = random.Range(6.0f, 10.0f);
    Mat4 at = Mat4::TRS({x, h, z}, Quat::Euler(0, random.Range(0.0f, 360.0f), 0), Vec3::one());
    // Trees are many and small: six sides are plenty.
    builder.Cylinder(0.25f, tall, 6, trunk,
                     at * Mat4::TRS({0, tall * 0.5f, 0}, Quat::identity(), Vec3::one()));
    // Trees 0, 3, 6 and so on get a stretched sphere as their crown, the others a cone.
    if (trees % 3) {
      builder.Cone(1.9f, tall * 0.7f, 7, leaves,
                   at * Mat4::TRS({0, tall, 0}, Quat::identity(), Vec3::one()));
    } else {
      // A sphere of radius 1.9 is 3.8 high, so this scale gives the crown the cone's height: for a
      // tall of 7.6 the factor is 1.4 and the crown 5.32 high.
      builder.Sphere(1.9f, 0, leaves,
                     at * Mat4::TRS({0, tall, 0}, Quat::identity(), {1, tall * 0.7f / 3.8f, 1}));
    }
    ++trees;
  }
  for (int i = 0; i < 25; ++i) {
    float x = random.Range(-kIslandHalf, kIslandHalf), z = random.Range(-kIslandHalf, kIslandHalf);
    float h = IslandHeight(x, z);
    // Unlike trees, rocks may lie under water, down to -5.
    if (h < -5 || h > 80) continue;
    float s = random.Range(2.0f, 6.0f);
    builder.Sphere(
        1.0f, 0, stone,
        Mat4::TRS({x, h, z}, Quat::Euler(random.Range(0.0f, 90.0f), random.Range(0.0f, 360.0f), 0),
                  {s, s * 0.6f, s * 0.8f}));
  }
  // The foot takes its height from the terrain, so the lighthouse follows changes to IslandHeight.
  Vec3 cape{150, IslandHeight(150, -205), -205};
  const Color white{0.95f, 0.95f, 0.92f, 1}, red{0.75f, 0.12f, 0.1f, 1};
  for (int band = 0; band < 4; ++band) {
    // Bands are 5 high and centred 2.5 above their foot, so four stack up to 20; the cap, 3 high
    // and centred at 21.5, rests on them.
    builder.Shape("cylinder", {4.0f - band * 0.4f, 5.0f, 4.0f - band * 0.4f},
                  band % 2 ? red : white,
                  Mat4::TRS(cape + Vec3{0, 2.5f + band * 5.0f, 0}, Quat::identity(), Vec3::one()));
  }
  builder.Shape("cone", {3.4f, 3.0f, 3.4f}, red,
                Mat4::TRS(cape + Vec3{0, 21.5f, 0}, Quat::identity(), Vec3::one()));
  return builder.Build();
}

// ---- The frame -------------------------------------------------------------------------------

struct Unit {
  MeshId mesh;
  Vec3 position;
  // Degrees about y; BuildFrame also uses it to set the phase of the bobbing.
  float heading;
  // The share left, 0 to 1.
  float health;
};

// What lasts from frame to frame. main fills in the meshes and places once, Update moves the
// timers and particles on, and BuildFrame turns the result into a frame. The mesh ids mean
// something only to the renderer that made them.
struct Scene {
  // Where the gunship is a second in, and its heading: the action is staged in front of it.
  Vec3 anchor, ahead, right;
  // World positions set in main: the repeating explosion, the burning wreck, the splashes and the
  // centre of the missile's circle.
  Vec3 blast, wreck, splash, orbit;
  std::vector<MeshId> island;
  MeshId scenery, gunship, rotor, water;
  std::vector<Unit> units;
  ParticleSystem particles{4000, 11};
  ParticleEffectId smoke, trail;
  // Times on the demo's clock, in seconds, when Update next plays each effect. The blast light in
  // BuildFrame has the 0.75 and the 3-second interval written out again, so change them together.
  float nextExplosion = 0.75f, nextSplash = 0.5f, nextShot = 0.0f;
  size_t staticTriangles = 0;
};

// The flight path as a pure function of time, so callers get the direction from two moments 0.1 s
// apart. At 6 degrees a second a round takes 60 s, and the height swings between 89 and 101.
Vec3 GunshipPosition(float t) {
  float angle = 200.0f + t * 6.0f;  // degrees around the island
  float radius = 330.0f;
  return {radius * std::sin(angle * Mathf::Deg2Rad), 95.0f + 6.0f * std::sin(t * 0.7f),
          radius * std::cos(angle * Mathf::Deg2Rad)};
}

// The game's effect of that name, as content/particles gives it (checked at start).
ParticleEffect Effect(const char* name, float scale = 1.0f) {
  // The result is used without a null test, so a new name must also join the list main checks at
  // start.
  return FindParticlePreset(name, scale)->effect;
}

// Starts the effects that are due, moves the trail, then steps the particles once. It has to run
// before BuildFrame, which collects the billboards.
void Update(Scene& scene, float t, float dt) {
  ParticleSystem& p = scene.particles;
  // An if and not a loop: after a long frame the effect plays once instead of catching up.
  if (t >= scene.nextExplosion) {
    p.Play(Effect("explosion", 2.5f), scene.blast);
    scene.nextExplosion = t + 3.0f;
  }
  if (t >= scene.nextSplash) {
    // The spot swings up to 6 units either way along the staging direction.
    p.Play(Effect("splash", 2.0f), scene.splash + scene.ahead * (6 * std::sin(t)));
    scene.nextSplash = t + 1.3f;
  }
  Vec3 heli = GunshipPosition(t);
  // BuildFrame derives the direction the same way, so the muzzle flash and the drawn gunship
  // agree.
  Vec3 ahead = Normalized(GunshipPosition(t + 0.1f) - heli);
  if (t >= scene.nextShot) {
    // 4.4 is the front end of the gunship's foremost cylinder, centred at 3.6 and 1.6 long.
    p.Play(Effect("muzzle_flash"), heli + ahead * 4.4f + Vec3{0, -0.1f, 0}, ahead);
    scene.nextShot = t + 0.12f;
  }
  // A missile circling ahead, leaving its trail.
  Vec3 missile =
      scene.orbit + Vec3{60 * std::cos(t * 1.4f), 10 * std::sin(t * 1.7f), 60 * std::sin(t * 1.4f)};
  // Moved before p.Update, so that this step already has the missile's new position.
  p.Move(scene.trail, missile);
  p.Update(dt);
}

// Describes the frame at time t from the scene without drawing anything; DrawFrame does that
// afterwards. Screen items are added back to front, such as a bar's backing before its fill.
void BuildFrame(Scene& scene, Renderer& renderer, float t, int width, int height, float fps,
                FrameDesc& frame) {
  frame.time = t;
  // main passes the same FrameDesc each time; without the clearing the lists would grow by a whole
  // scene per frame.
  frame.opaque.clear();
  frame.water.clear();
  frame.particles.clear();
  frame.bars.clear();
  frame.screen.clear();
  frame.lights.clear();
  frame.cameras.clear();

  Environment& env = frame.environment;
  env.sunDirection = Quat::Euler(38, 120, 0) * Vec3::forward();
  env.skyTop = {0.2f, 0.4f, 0.75f, 1};
  env.skyHorizon = {0.76f, 0.84f, 0.92f, 1};
  env.skyBottom = {0.55f, 0.62f, 0.68f, 1};
  // Sharing the horizon's colour lets distant land and sea fade into the sky without a visible
  // edge.
  env.fogColor = env.skyHorizon;
  env.ambientColor = {0.44f, 0.48f, 0.56f, 1};
  env.fogStart = 250;
  env.fogEnd = 1900;

  Vec3 heli = GunshipPosition(t);
  Vec3 ahead = Normalized(GunshipPosition(t + 0.1f) - heli);
  // Multiplied on the right, the tilt works in the gunship's own axes, whatever its heading.
  Quat heliRotation = Quat::LookRotation(ahead) * Quat::Euler(6, 0, -8);  // nose down, banking

  Camera camera;
  // The level direction from the island's centre to the gunship. The camera stands to this side,
  // behind and above, and looks inwards, so the island fills the view.
  Vec3 outward = Normalized(Vec3{heli.x, 0, heli.z});
  camera.position = heli - ahead * 24.0f + outward * 10.0f + Vec3{0, 7, 0};
  Vec3 target = heli + ahead * 20.0f - outward * 30.0f - Vec3{0, 10, 0};
  camera.rotation = Quat::LookRotation(target - camera.position);
  camera.fieldOfView = 55;
  frame.cameras.push_back(camera);

  for (MeshId part : scene.island) frame.opaque.push_back({part, Mat4::identity()});
  frame.opaque.push_back({scene.scenery, Mat4::identity()});
  Mat4 heliModel = Mat4::TRS(heli, heliRotation, Vec3::one());
  frame.opaque.push_back({scene.gunship, heliModel});
  // Placed in the gunship's space, the rotor tilts with the body while it turns 1400 degrees a
  // second, nearly four rounds.
  frame.opaque.push_back(
      {scene.rotor,
       heliModel * Mat4::TRS({0, 2.0f, 0}, Quat::Euler(0, t * 1400.0f, 0), Vec3::one())});
  for (const Unit& u : scene.units) {
    // Height decides who bobs: whatever stands below 1 counts as afloat. The heading goes into the
    // sine merely to keep the boats out of step.
    Vec3 bob = u.position.y < 1 ? Vec3{0, 0.25f * std::sin(t * 1.3f + u.heading), 0} : Vec3{};
    frame.opaque.push_back(
        {u.mesh, Mat4::TRS(u.position + bob, Quat::Euler(0, u.heading, 0), Vec3::one())});
    // The bar floats 7 above the unit; exactly half health already shows red, as the test is for
    // more than 0.5.
    frame.bars.push_back(
        {u.position + Vec3{0, 7.0f, 0},
         {10, 1.2f},
         u.health,
         {0, 0, 0, 0.55f},
         u.health > 0.5f ? Color{0.25f, 0.9f, 0.3f, 1} : Color{0.95f, 0.35f, 0.2f, 1}});
  }
  // The sea follows the camera in steps of its finest cells.
  Vec3 seaAt{std::round(camera.position.x / 8) * 8, 0, std::round(camera.position.z / 8) * 8};
  WaterItem sea;
  sea.mesh = scene.water;
  // The rounding moves the grid in jumps of 8: a camera at x = 29 puts it at 32, where it stays
  // until x reaches 36.
  sea.model = Mat4::TRS(seaAt, Quat::identity(), Vec3::one());
  sea.color = {0.04f, 0.2f, 0.33f, 0.82f};
  sea.waveHeight = 0.5f;
  sea.waveLength = 22.0f;
  frame.water.push_back(sea);
  scene.particles.AppendBillboards(frame.particles);
  // The blast lights its surroundings for a moment.
  float sinceBlast = t < 0.75f ? 10.0f : std::fmod(t - 0.75f, 3.0f);
  // Before the first blast the 10 stands for long ago and gives no light. Then the strength starts
  // at 3 and is gone after 0.75 s; half a second in it is 3 - 4 * 0.5 = 1.
  frame.lights.push_back({scene.blast + Vec3{0, 4, 0},
                          {1, 0.6f, 0.3f, 1},
                          std::max(0.0f, 3.0f - sinceBlast * 4.0f),
                          45});
  // The fire flickers between 0.9 and 1.5.
  frame.lights.push_back(
      {scene.wreck + Vec3{0, 2, 0}, {1, 0.45f, 0.15f, 1}, 1.2f + 0.3f * std::sin(t * 13.0f), 18});

  // ---- HUD ----
  Rect viewport{0, 0, static_cast<float>(width), static_cast<float>(height)};
  // Rects are x, y, width and height in pixels with y counted upwards from the bottom, hence h
  // minus something for the lines at the top.
  auto text = [&](std::string s, Rect r, FontFace face, float size, Color c, HAlign h, VAlign v) {
    ScreenText item{std::move(s), r, face, size, c, h, v, true};
    frame.screen.push_back(item);
  };
  // The pivot is a fraction of the rect and may lie outside it, which the crosshair uses.
  auto quad = [&](Rect r, Color c, TextureId texture = {}, float rotation = 0,
                  Vec2 pivot = {0.5f, 0.5f}) {
    ScreenQuad q;
    q.rect = r;
    q.color = c;
    q.texture = texture;
    q.rotation = rotation;
    q.pivot = pivot;
    frame.screen.push_back(q);
  };
  float w = static_cast<float>(width), h = static_cast<float>(height);
  Color hud{0.55f, 1.0f, 0.6f, 1};
  text("SKYFANG", {24, h - 70, 400, 50}, FontFace::SansBold, 40, Color::white(), HAlign::Left,
       VAlign::Top);
  text("renderer demo", {26, h - 104, 400, 30}, FontFace::Sans, 18, {0.9f, 0.93f, 1, 0.9f},
       HAlign::Left, VAlign::Top);
  char fpsText[32];
  // The first frame shows 0, as main has measured nothing yet.
  std::snprintf(fpsText, sizeof(fpsText), "%.0f fps", static_cast<double>(fps));
  text(fpsText, {w - 224, h - 44, 200, 30}, FontFace::Hud, 18, Color::white(), HAlign::Right,
       VAlign::Top);

  // Crosshair.
  Vec2 c = viewport.center();
  for (int i = 0; i < 4; ++i) {
    // One tick turned about the viewport's centre in quarter turns. It starts 8 above the centre
    // and is 14 high, so the centre lies 8/14 of its height below it, which is the pivot's -8/14.
    quad({c.x - 1.5f, c.y + 8, 3, 14}, hud, {}, 90.0f * i, {0.5f, -8.0f / 14.0f});
  }
  // Target markers where the units are on screen.
  for (size_t i = 0; i < scene.units.size(); ++i) {
    Vec3 s = WorldToScreen(camera, viewport, scene.units[i].position + Vec3{0, 1.5f, 0});
    // z is the depth in front of the camera; at zero or less the unit is not ahead, and x and y
    // would mark a false spot.
    if (s.z <= 0) continue;
    // Markers shrink with distance: 40 pixels at a depth of 60, held between 28 and 72.
    float size = Mathf::Clamp(2400.0f / s.z, 28.0f, 72.0f);
    bool locked = i == 0;
    quad({s.x - size / 2, s.y - size / 2, size, size}, locked ? Color::white() : hud,
         renderer.Builtin(locked ? BuiltinTexture::LockedSquare : BuiltinTexture::LockBracket));
    if (locked) {
      text("LOCK", {s.x - 60, s.y - size / 2 - 26, 120, 20}, FontFace::HudBold, 16,
           {1, 0.3f, 0.25f, 1}, HAlign::Center, VAlign::Top);
    }
  }
  // Flight data.
  std::string alt = "ALT " + FormatPadded(heli.y, 4) + " m";
  // The speed along the circle, about 34.6 metres a second, times 1.944 gives some 67 knots. The
  // 330 and 6 repeat the radius and turning rate in GunshipPosition and must follow them.
  std::string spd =
      "SPD " + FormatPadded(2 * Mathf::PI * 330.0f * 6.0f / 360.0f * 1.944f, 3) + " kt";
  // The angle from +z towards +x; Repeat brings negative ones into 0 to 360, so -90 reads 270.
  float headingDeg = Mathf::Repeat(std::atan2(ahead.x, ahead.z) * Mathf::Rad2Deg, 360.0f);
  std::string hdg = "HDG " + FormatPadded(headingDeg, 3);
  text(alt + "\n" + spd + "\n" + hdg, {24, 24, 300, 90}, FontFace::Hud, 22, hud, HAlign::Left,
       VAlign::Bottom);
  // Armour bar.
  quad({w * 0.5f - 150, 30, 300, 14}, {0, 0, 0, 0.5f});
  // The fill sits 2 pixels inside its backing and shows a fixed 72 percent, about 213 of 296
  // pixels.
  quad({w * 0.5f - 148, 32, 296 * 0.72f, 10}, hud);
  text("ARMOUR", {w * 0.5f - 150, 46, 300, 20}, FontFace::Hud, 14, hud, HAlign::Center,
       VAlign::Bottom);
  // Radar: a disc with blips and a sweeping line.
  Rect radar{w - 184, 24, 160, 160};
  quad(radar, {0.05f, 0.2f, 0.1f, 0.55f}, renderer.Builtin(BuiltinTexture::RadarBlip));
  Vec2 rc = radar.center();
  // The pivot at the lower end holds the line to the radar's centre; 120 degrees a second make one
  // sweep in 3 s.
  quad({rc.x - 1, rc.y, 2, 76}, {0.5f, 1, 0.6f, 0.6f}, {}, -t * 120.0f, {0.5f, 0});
  for (const Unit& u : scene.units) {
    // Turning the offset into the gunship's view puts what lies ahead at the top of the disc. The
    // scale below maps 700 units to 76 pixels.
    Vec3 d = Inverse(Quat::LookRotation(ahead)) * (u.position - heli);
    Vec2 blip = rc + Vec2{d.x, d.z} * (76.0f / 700.0f);
    // 74 pixels is about 682 units; farther blips are dropped rather than drawn at the rim.
    if (Distance(blip, rc) > 74) continue;
    quad({blip.x - 5, blip.y - 5, 10, 10}, {1, 0.3f, 0.25f, 1},
         renderer.Builtin(BuiltinTexture::RadarBlip));
  }
  // The gunship's own mark comes last, to lie over the sweep and the blips.
  quad({rc.x - 5, rc.y - 5, 10, 10}, Color::white(), renderer.Builtin(BuiltinTexture::RadarBlip));
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Skyfang renderer demo"};
  std::string screenshot;
  int frames = 0;
  int width = 1280, height = 720;
  bool fullscreen = false, noVsync = false;
  app.add_option("--screenshot", screenshot, "save the last frame as a PNG file");
  app.add_option("--frames", frames, "stop after this many frames (0: run until closed)");
  app.add_option("--width", width, "window width")->check(CLI::PositiveNumber);
  app.add_option("--height", height, "window height")->check(CLI::PositiveNumber);
  app.add_flag("--fullscreen", fullscreen, "start full screen (F11 toggles)");
  app.add_flag("--no-vsync", noVsync, "draw as fast as possible");
  CLI11_PARSE(app, argc, argv);
  // A screenshot is taken on the last frame, so an open-ended run gets an end: 30 frames, one
  // second of fixed steps.
  if (!screenshot.empty() && frames == 0) frames = 30;
  // A screenshot needs no visible window.
  if (!screenshot.empty() && !std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }

  std::string error;
  const auto content = LocateContentRoot("", argv[0], error);
  if (!content) {
    std::fprintf(stderr, "gfx_demo: %s\n", error.c_str());
    return 1;
  }
  if (!LoadParticlePresets(*content).empty()) return 1;  // the log has named the fault
  for (const char* name : {"explosion", "splash", "muzzle_flash", "smoke", "missile_trail"}) {
    if (!FindParticlePreset(name, 1)) {
      std::fprintf(stderr, "gfx_demo: %s has no particle effect \"%s\"\n",
                   content->string().c_str(), name);
      return 1;
    }
  }

  WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.fullscreen = fullscreen;
  settings.vsync = !noVsync && screenshot.empty();
  auto window = Window::Open(settings, error);
  if (!window) {
    std::fprintf(stderr, "gfx_demo: %s\n", error.c_str());
    return 1;
  }
  // The renderer needs the window's GL context, so it comes second; as the later local it is also
  // destroyed first.
  auto renderer = Renderer::Create(error);
  if (!renderer) {
    std::fprintf(stderr, "gfx_demo: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s, video driver %s\n", window->glDescription().c_str(),
              window->videoDriver().c_str());

  Scene scene;
  size_t islandTriangles = 0;
  for (const MeshData& part : Island()) {
    scene.island.push_back(renderer->CreateMesh(part));
    islandTriangles += part.triangleCount();
  }
  MeshData scenery = Scenery();
  scene.scenery = renderer->CreateMesh(scenery);
  scene.gunship = renderer->CreateMesh(Gunship());
  scene.rotor = renderer->CreateMesh(Rotor());
  MeshBuilder sea;
  sea.WaterGrid(44, 7000.0f, Color::white(), 12.0f);
  scene.water = renderer->CreateMesh(sea.data());
  MeshId boat = renderer->CreateMesh(Boat()), tank = renderer->CreateMesh(Tank());
  scene.anchor = GunshipPosition(1.0f);
  scene.ahead = Normalized(GunshipPosition(1.1f) - scene.anchor);
  // The order matters: with ahead along +z, up cross ahead is +x. Swapped, the stage would be
  // mirrored.
  scene.right = Cross(Vec3::up(), scene.ahead);
  // Ground (or sea) level at a place given in metres ahead of and to the right of the gunship's
  // position a second in.
  auto place = [&](float forward, float side) {
    Vec3 p = scene.anchor + scene.ahead * forward + scene.right * side;
    // The floor of 0 keeps what is placed off the land on the water's surface instead of on the
    // sea bed.
    return Vec3{p.x, std::max(IslandHeight(p.x, p.z), 0.0f), p.z};
  };
  // The order counts: BuildFrame marks the first unit as locked, and the blast below is staged
  // beside the second.
  scene.units = {
      {tank, place(100, 165), 200, 0.3f},
      {tank, place(135, 235), 150, 0.9f},
      {boat, place(75, 35), 60, 0.8f},
      {boat, place(150, 45), 120, 0.5f},
  };
  scene.wreck = place(118, 195);
  scene.blast = scene.units[1].position + scene.right * 10.0f + Vec3{0, 2, 0};
  scene.splash = place(68, 40);
  scene.orbit = place(150, 70) + Vec3{0, 55, 0};
  scene.smoke = scene.particles.Play(Effect("smoke", 2.0f), scene.wreck + Vec3{0, 2, 0});
  // Played once; Update then moves it along with the missile through the id kept here.
  scene.trail = scene.particles.Play(Effect("missile_trail", 1.5f), scene.orbit);
  // The wreck has been burning for a while already.
  for (int i = 0; i < 120; ++i) scene.particles.Update(1.0f / 30.0f);
  std::printf("triangles: island %zu, scenery %zu, gunship %zu, sea %zu\n", islandTriangles,
              scenery.triangleCount(), renderer->MeshTriangles(scene.gunship), sea.triangleCount());

  using Clock = std::chrono::steady_clock;
  FrameDesc frame;
  std::vector<WindowEvent> events;
  const float fixedStep = 1.0f / 30.0f;
  float t = 0, fps = 0;
  std::vector<double> measured;  // seconds per frame
  size_t triangles = 0;
  int drawCalls = 0;
  bool running = true;
  auto last = Clock::now();
  for (int n = 0; running && (frames == 0 || n < frames); ++n) {
    events.clear();
    window->PollEvents(events);
    for (const WindowEvent& e : events) {
      // This only ends the loop at its next test, so an open window still draws the current frame.
      if (e.type == WindowEventType::Close) running = false;
      if (e.type == WindowEventType::KeyDown && e.name == "Escape") running = false;
      if (e.type == WindowEventType::KeyDown && e.name == "F11") {
        window->SetFullscreen(!window->fullscreen());
      }
    }
    // Sleeping keeps a minimised window from spinning the processor. `last` stays as it was, and
    // the 0.1 s cap below stops the scene from jumping when the window returns.
    if (window->minimized()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    auto start = Clock::now();
    // Screenshots step a fixed time per frame, so the same command gives the same picture.
    float dt = screenshot.empty()
                   ? std::min(std::chrono::duration<float>(start - last).count(), 0.1f)
                   : fixedStep;
    last = start;
    t += dt;
    Update(scene, t, dt);
    BuildFrame(scene, *renderer, t, window->width(), window->height(), fps, frame);
    renderer->DrawFrame(frame, window->width(), window->height());
    // With frames at 0 the run is open-ended and has no last frame.
    bool lastFrame = frames != 0 && n == frames - 1;
    if (lastFrame && !screenshot.empty()) {
      // Read before the swap, after which the back buffer's content is undefined.
      Image image = renderer->ReadPixels(window->width(), window->height());
      if (!image.WritePng(screenshot, error)) {
        std::fprintf(stderr, "gfx_demo: %s\n", error.c_str());
        return 1;
      }
      std::printf("saved %s\n", screenshot.c_str());
    }
    window->SwapBuffers();
    renderer->Finish();  // count the whole frame, not just queueing it
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Smoothed so that the figure can be read: 60 shown and 50 measured gives 54 + 5 = 59. The
    // first value is taken as it is, not blended with 0.
    fps = fps == 0 ? static_cast<float>(1.0 / seconds)
                   : fps * 0.9f + 0.1f * static_cast<float>(1.0 / seconds);
    if (n >= 3) measured.push_back(seconds);  // the first frames compile shaders, bake fonts
    triangles = renderer->stats().triangles;
    drawCalls = renderer->stats().drawCalls;
  }
  // A run of three frames or fewer has measured nothing and prints no figures.
  if (!measured.empty()) {
    // Other programs on the machine disturb single frames; the median is the fair figure.
    double mean = 0;
    for (double m : measured) mean += m / static_cast<double>(measured.size());
    std::sort(measured.begin(), measured.end());
    // With an even count this is the upper of the two middle values, the third of four. The
    // sorting also puts the best time at the front.
    double median = measured[measured.size() / 2];
    std::printf(
        "%zu frames at %dx%d: median %.2f ms (%.1f fps), best %.2f ms, mean %.2f ms; "
        "%zu triangles, %d draw calls\n",
        measured.size(), window->width(), window->height(), median * 1000.0, 1.0 / median,
        measured.front() * 1000.0, mean * 1000.0, triangles, drawCalls);
  }
  return 0;
}
