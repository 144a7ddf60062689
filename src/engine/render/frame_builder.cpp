/*
 * Walks the world's active objects once a frame and turns their components into the plain lists of
 * a gfx::FrameDesc. Visit poses an object's animations, then hands its drawable components to the
 * Add and Drive helpers; static geometry is gathered in statics_ and joins the opaque list only
 * after the walk. Cameras are sorted next, since the following seas need to know the first one.
 * Emitter state lasts from frame to frame in emitters_, and frameNumber_ tells which emitters the
 * walk has just met.
 */
#include "engine/render/frame_builder.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/gfx/mesh_builder.h"
#include "engine/render/particle_presets.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {
namespace {

// The sea: finer near its middle, reaching the horizon with few cells.
constexpr int kWaterCells = 56;
constexpr float kWaterCentreDetail = 12.0f;

// An empty id stands for no texture, both when none is named and when the table lacks the picture.
gfx::TextureId TextureOf(const Texture& t, const FrameBuilder::TextureTable& textures) {
  if (!t) return {};
  auto it = textures.find(t.id);
  return it == textures.end() ? gfx::TextureId{} : it->second;
}

void Convert(const Environment& e, gfx::Environment& out) {
  out.sunDirection = Quat::Euler(e.sunAngles) * Vec3::forward();
  out.sunColor = e.sunColor * e.sunIntensity;
  // Keeps the intensity out of the alpha.
  out.sunColor.a = 1;
  out.ambientColor = e.ambientColor;
  out.fogColor = e.fogColor;
  out.fogStart = e.fogStart;
  out.fogEnd = e.fogEnd;
  out.skyTop = e.skyTop;
  out.skyHorizon = e.skyHorizon;
  out.skyBottom = e.skyBottom;
  out.stars = Mathf::Clamp01(e.stars);
  out.moon = e.moon;
  // The cast goes by number, so SkyWeather and gfx::Weather must give the same weather the same
  // value.
  out.weather = static_cast<gfx::Weather>(e.weather);
  out.weatherAmount = Mathf::Clamp01(e.weatherAmount);
}

}  // namespace

FrameBuilder::FrameBuilder(MeshUploader& uploader, size_t particleCapacity)
    : uploader_(uploader),
      meshes_(uploader),
      statics_(uploader),
      particles_(particleCapacity, 0x5eed) {}

// The sea grids are kept outside meshes_, so they are given back here; the uploader must still be
// alive.
FrameBuilder::~FrameBuilder() {
  for (auto& [size, mesh] : waterGrids_) uploader_.Destroy(mesh);
}

void FrameBuilder::Build(World& world, double time, float deltaTime, const TextureTable& textures,
                         gfx::FrameDesc& frame) {
  ++frameNumber_;
  frame.time = static_cast<float>(time);
  frame.environment = {};
  frame.cameras.clear();
  frame.lights.clear();
  frame.opaque.clear();
  frame.water.clear();
  frame.particles.clear();
  frame.bars.clear();
  cameras_.clear();
  followers_.clear();
  environmentFound_ = false;
  statics_.Begin();

  // Every active object, parents before children, each at most once.
  stack_.clear();
  auto roots = world.roots();
  // The stack is last in, first out, so roots and children are pushed in reverse to be visited in
  // their own order.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack_.push_back({*it, false});
  while (!stack_.empty()) {
    auto [o, animated] = stack_.back();
    stack_.pop_back();
    // Skipping here also skips the whole subtree, as its children are not pushed.
    if (!o->activeInHierarchy()) continue;
    animated = Visit(*o, animated, time, textures, frame);
    auto children = o->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      stack_.push_back({*it, animated});
  }

  statics_.End(frame.opaque);
  meshes_.DropUnusedTerrain();
  // std::sort may reorder equals, so the order of discovery settles cameras of the same depth.
  std::sort(cameras_.begin(), cameras_.end(), [](const CameraSlot& a, const CameraSlot& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
  });
  for (const CameraSlot& c : cameras_) frame.cameras.push_back(c.view);
  FollowFirstCamera(frame);

  // Runs before the update, so an effect whose emitter has gone is stopped before this frame's
  // step.
  StopUnseenEmitters();
  particles_.Update(deltaTime);
  particles_.AppendBillboards(frame.particles);
}

bool FrameBuilder::Visit(SceneObject& object, bool animated, double time,
                         const TextureTable& textures, gfx::FrameDesc& frame) {
  // Animations first: what they move is drawn where they put it this frame.
  for (Component* c : object.components())
    if (!c->type().isBehaviour)
      if (auto* a = dynamic_cast<Animation*>(c); a && a->enabled() && a->isPlaying()) {
        // Sampling comes before the components of this object and its children read their
        // placement. The flag also passes down to the children, which move along with it.
        a->Sample(time);
        animated = true;
      }

  for (Component* c : object.components()) {
    // The game's rules are behaviours; nothing drawn is one.
    if (!c->enabled() || c->type().isBehaviour) continue;
    if (auto* model = dynamic_cast<ModelRenderer*>(c)) {
      AddModel(*model, animated, textures, frame);
    } else if (auto* terrain = dynamic_cast<TerrainRenderer*>(c)) {
      if (MeshCache::Entry* e = meshes_.Terrain(*terrain))
        statics_.Add(e->data, e->key, terrain->transform().localToWorldMatrix(), terrain->color,
                     TextureOf(terrain->mainTexture, textures), true);
    } else if (auto* water = dynamic_cast<WaterRenderer*>(c)) {
      AddWater(*water, frame);
    } else if (auto* camera = dynamic_cast<Camera*>(c)) {
      AddCamera(*camera);
    } else if (auto* light = dynamic_cast<Light*>(c)) {
      // A flash that has faded out lights nothing.
      if (light->intensity > 0 && light->range > 0)
        frame.lights.push_back(
            {light->transform().position(), light->color, light->intensity, light->range});
    } else if (auto* bar = dynamic_cast<WorldBar*>(c)) {
      gfx::WorldBar b;
      b.position = bar->transform().position() + bar->offset;
      b.size = bar->size;
      b.fill = Mathf::Clamp01(bar->value);
      b.background = bar->backColor;
      b.fillColor = bar->fillColor;
      frame.bars.push_back(b);
    } else if (auto* emitter = dynamic_cast<ParticleEmitter*>(c)) {
      DriveEmitter(*emitter);
    } else if (auto* env = dynamic_cast<Environment*>(c); env && !environmentFound_) {
      // The first enabled environment met wins; without one the frame keeps the defaults set in
      // Build.
      Convert(*env, frame.environment);
      environmentFound_ = true;
    }
  }
  return animated;
}

void FrameBuilder::AddCamera(const Camera& camera) {
  gfx::Camera v;
  v.position = camera.transform().position();
  // Shake is a set of Euler angles applied in the camera's own frame, and only to the drawn view;
  // the transform is left as it was.
  v.rotation = camera.shake == Vec3::zero()
                   ? camera.transform().rotation()
                   : camera.transform().rotation() * Quat::Euler(camera.shake);
  v.fieldOfView = camera.fieldOfView;
  v.nearClip = camera.nearClipPlane;
  v.farClip = camera.farClipPlane;
  v.viewport = camera.viewport;
  v.clear = camera.drawSky ? gfx::ClearMode::Sky : gfx::ClearMode::Color;
  v.clearColor = camera.backgroundColor;
  // The number of cameras so far serves as the tie-breaker for the sort.
  cameras_.push_back({camera.depth, cameras_.size(), v});
}

void FrameBuilder::AddModel(ModelRenderer& model, bool animated, const TextureTable& textures,
                            gfx::FrameDesc& frame) {
  MeshCache::Entry* e = meshes_.Model(model.parts);
  if (!e) return;
  const Mat4& placement = model.transform().localToWorldMatrix();
  const gfx::TextureId texture = TextureOf(model.mainTexture, textures);
  // A static model that an animation moves would be merged again every frame.
  if (model.isStatic && !animated) {
    // Passes on the kept triangles, so no mesh is uploaded for the model itself.
    statics_.Add(e->data, e->key, placement, model.color, texture, false);
    return;
  }
  gfx::DrawItem item;
  item.mesh = meshes_.Upload(*e);
  item.model = placement;
  item.tint = model.color;
  item.texture = texture;
  frame.opaque.push_back(item);
}

void FrameBuilder::AddWater(const WaterRenderer& water, gfx::FrameDesc& frame) {
  gfx::MeshId grid;
  // Sizes are compared exactly; each different size gets a grid that lives as long as the builder.
  for (const auto& [size, mesh] : waterGrids_)
    if (size == water.size) grid = mesh;
  if (!grid) {
    gfx::MeshBuilder builder;
    builder.WaterGrid(kWaterCells, water.size, Color::white(), kWaterCentreDetail);
    grid = uploader_.Create(builder.data());
    waterGrids_.push_back({water.size, grid});
  }
  gfx::WaterItem item;
  item.mesh = grid;
  item.model = water.transform().localToWorldMatrix();
  item.color = water.deepColor * water.color;
  item.shallowColor = water.shallowColor * water.color;
  item.waveHeight = water.waveHeight;
  item.waveLength = water.waveLength;
  frame.water.push_back(item);
  // Holds an index, not a pointer, because adding later seas may move the items.
  if (water.followCamera) followers_.push_back({frame.water.size() - 1, water.size});
}

void FrameBuilder::FollowFirstCamera(gfx::FrameDesc& frame) {
  if (frame.cameras.empty()) return;
  const Vec3 eye = frame.cameras.front().position;
  for (const auto& [index, size] : followers_) {
    // In steps of the finest cells, so the waves near the camera stay where they are.
    const float step = size / static_cast<float>(kWaterCells) / kWaterCentreDetail;
    Mat4& m = frame.water[index].model;
    // Replaces the x and z of the translation and leaves the height. For a size of 1344 the step
    // is 1344 / 56 / 12 = 2, so an eye at x = 7.3 puts the sea at x = 8.
    m.at(0, 3) = std::round(eye.x / step) * step;
    m.at(2, 3) = std::round(eye.z / step) * step;
  }
}

void FrameBuilder::DriveEmitter(const ParticleEmitter& emitter) {
  const bool playing = emitter.isPlaying();
  const uint64_t key = emitter.handle().key();
  auto it = emitters_.find(key);
  // An emitter that isn't playing and has no state needs none, so idle ones don't fill the map.
  if (!playing && it == emitters_.end()) return;
  EmitterState& s = it != emitters_.end() ? it->second : emitters_[key];
  // Marks the emitter as met, which keeps StopUnseenEmitters from dropping it.
  s.seen = frameNumber_;
  const Transform& t = emitter.transform();
  if (!playing) {
    if (s.effect) particles_.Stop(s.effect);
    s.effect = {};
    return;
  }
  // A new start, or a looping effect that has run its course, begins again.
  const bool restart = s.startedAt != emitter.startedAt() ||
                       (s.effect && emitter.loop && !particles_.IsAlive(s.effect));
  if (!restart) {
    // A running effect is given its emitter's new position; the aim is passed only at the start.
    if (s.effect) particles_.Move(s.effect, t.position());
    return;
  }
  if (s.effect) particles_.Stop(s.effect);
  s.effect = {};
  // Noted before the lookup: an unknown preset then counts as started and isn't looked up again
  // every frame.
  s.startedAt = emitter.startedAt();
  auto preset = FindParticlePreset(emitter.effect, emitter.scale);
  if (!preset) return;  // isPlaying has said so in the log
  Vec3 aim = Vec3::up();
  if (preset->aim == EffectAim::Forward) aim = t.forward();
  if (preset->aim == EffectAim::Back) aim = -t.forward();
  s.effect = particles_.Play(preset->effect, t.position(), aim);
}

void FrameBuilder::StopUnseenEmitters() {
  // Switched off or destroyed: no more particles, but those out there live on.
  for (auto it = emitters_.begin(); it != emitters_.end();) {
    EmitterState& s = it->second;
    if (s.seen == frameNumber_) {
      ++it;
      continue;
    }
    if (s.effect) particles_.Stop(s.effect);
    // erase gives the next iterator, so the loop must not step on as well.
    it = emitters_.erase(it);
  }
}

}  // namespace sky
