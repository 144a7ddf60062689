#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/gfx/frame_desc.h"
#include "engine/gfx/particle_system.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_uploader.h"
#include "engine/render/static_batch.h"

namespace sky {

// Describes what the world shows for one frame as the renderer's plain data: cameras in depth
// order, the environment, lamps, models, terrain, the sea, particles and world bars. Meshes are
// built once and kept; static models and terrain come merged. Needs no GL: meshes go to the
// uploader it is given.
class FrameBuilder {
 public:
  using TextureTable = std::unordered_map<uint32_t, gfx::TextureId>;

  explicit FrameBuilder(MeshUploader& uploader, size_t particleCapacity = 6000);
  ~FrameBuilder();
  FrameBuilder(const FrameBuilder&) = delete;
  FrameBuilder& operator=(const FrameBuilder&) = delete;

  // Poses the playing animations for `time`, steps the particles by `deltaTime`, then fills
  // the world part of `frame` (its screen items are left alone). `textures` turns the pictures
  // renderers name into the renderer's textures.
  void Build(World& world, double time, float deltaTime, const TextureTable& textures,
             gfx::FrameDesc& frame);

  MeshCache& meshes() { return meshes_; }
  const StaticBatch& statics() const { return statics_; }
  const gfx::ParticleSystem& particles() const { return particles_; }
  // Emitters with an effect out in the particle system.
  size_t emitterCount() const { return emitters_.size(); }

 private:
  struct EmitterState {
    gfx::ParticleEffectId effect;
    double startedAt = -1;  // the emitter's start this effect belongs to
    uint32_t seen = 0;      // the last frame the emitter was live
  };

  // Returns whether an animation moves the object (its own or an ancestor's).
  bool Visit(SceneObject& object, bool animated, double time, const TextureTable& textures,
             gfx::FrameDesc& frame);
  void AddCamera(const Camera& camera);
  void AddModel(ModelRenderer& model, bool animated, const TextureTable& textures,
                gfx::FrameDesc& frame);
  void AddWater(const WaterRenderer& water, gfx::FrameDesc& frame);
  // Moves the seas that follow the camera under the first one.
  void FollowFirstCamera(gfx::FrameDesc& frame);
  void DriveEmitter(const ParticleEmitter& emitter);
  void StopUnseenEmitters();

  MeshUploader& uploader_;
  MeshCache meshes_;
  StaticBatch statics_;
  gfx::ParticleSystem particles_;
  std::unordered_map<uint64_t, EmitterState> emitters_;    // by component handle
  std::vector<std::pair<float, gfx::MeshId>> waterGrids_;  // by size
  std::vector<std::pair<size_t, float>> followers_;   // this frame's following seas: index, size
  std::vector<std::pair<SceneObject*, bool>> stack_;  // and whether an ancestor is animated
  struct CameraSlot {
    int depth;
    size_t order;
    gfx::Camera view;
  };
  std::vector<CameraSlot> cameras_;
  bool environmentFound_ = false;
  uint32_t frameNumber_ = 0;
};

}  // namespace sky
