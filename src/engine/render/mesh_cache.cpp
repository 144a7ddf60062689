/*
 * Builds meshes from model parts and terrain heights and keeps them for later frames. Models are
 * found by a hash of their parts and stay until the cache is destroyed; terrains are found by
 * component handle and go when DropUnusedTerrain finds them unrequested. Model and Terrain prepare
 * the triangles, and Upload creates the uploader's mesh when first needed. Each entry has its own
 * heap block, so a pointer to it survives a rehash of the maps.
 */
#include "engine/render/mesh_cache.h"

#include <cstring>
#include <set>
#include <string>

#include "engine/gfx/mesh_builder.h"
#include "engine/render/terrain_generator.h"
#include "platform/log.h"

namespace sky {
namespace {

// FNV-1a over the bytes of plain values.
class Hasher {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      h_ ^= p[i];
      h_ *= 0x100000001b3ull;
    }
  }
  void Float(float f) { Bytes(&f, sizeof f); }
  void Vec(Vec3 v) {
    Float(v.x);
    Float(v.y);
    Float(v.z);
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

// Compares exactly, since parts that differ even slightly need a mesh of their own.
bool SamePart(const ModelPart& a, const ModelPart& b) {
  return a.shape == b.shape && a.position == b.position && a.rotation == b.rotation &&
         a.size == b.size && a.color == b.color;
}

bool SameParts(std::span<const ModelPart> a, std::span<const ModelPart> b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!SamePart(a[i], b[i])) return false;
  return true;
}

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, m] : models_) Release(m->entry);
  for (auto& [key, t] : terrain_) Release(t->entry);
}

// Entries that were never uploaded hold no mesh and are passed over.
void MeshCache::Release(Entry& entry) {
  if (entry.mesh) uploader_.Destroy(entry.mesh);
  entry.mesh = {};
}

uint64_t MeshCache::ModelKey(std::span<const ModelPart> parts) {
  Hasher h;
  for (const ModelPart& p : parts) {
    h.Bytes(p.shape.data(), p.shape.size());
    // Marks the end of the name, which varies in length.
    h.Bytes("|", 1);
    h.Vec(p.position);
    h.Vec(p.rotation);
    h.Vec(p.size);
    h.Float(p.color.r);
    h.Float(p.color.g);
    h.Float(p.color.b);
    h.Float(p.color.a);
  }
  return h.value();
}

gfx::MeshData MeshCache::BuildModel(std::span<const ModelPart> parts) {
  gfx::MeshBuilder builder;
  for (const ModelPart& p : parts) {
    // The size goes to Shape itself, so the placement keeps a scale of one.
    const Mat4 placement = Mat4::TRS(p.position, Quat::Euler(p.rotation), Vec3::one());
    if (!builder.Shape(p.shape, p.size, p.color, placement)) {
      static std::set<std::string, std::less<>> reported;
      if (reported.insert(p.shape).second)
        LogWarning("model part shape \"" + p.shape +
                   "\" is unknown (box, cylinder, cone, sphere, capsule, wedge); it is left out");
    }
  }
  return builder.Build();
}

gfx::MeshData MeshCache::BuildTerrain(const TerrainRenderer& terrain) {
  gfx::Heightmap map;
  map.columns = terrain.samplesX;
  map.rows = terrain.samplesZ;
  map.heights = terrain.heights;
  // Scales the copy; the terrain's own heights stay as they are.
  for (float& h : map.heights) h *= terrain.heightScale;
  gfx::MeshBuilder builder;
  builder.Terrain(map, terrain.cellSize, TerrainGenerator::Palette(terrain.generator));
  return builder.Build();
}

MeshCache::Entry* MeshCache::Model(std::span<const ModelPart> parts) {
  if (parts.empty()) return nullptr;
  uint64_t key = ModelKey(parts);
  // Two different models whose keys clash take neighbouring slots.
  for (;; ++key) {
    // If slot 7 holds other parts, 8 is tried next. Single models are never erased, so a search
    // can stop at the first free slot.
    auto it = models_.find(key);
    if (it == models_.end()) break;
    if (SameParts(it->second->parts, parts)) return &it->second->entry;
  }
  auto m = std::make_unique<ModelEntry>();
  m->parts.assign(parts.begin(), parts.end());
  m->entry.data = BuildModel(parts);
  // The slot's number rather than the raw hash, so clashing models still have different keys.
  m->entry.key = key;
  Entry* out = &m->entry;
  models_.emplace(key, std::move(m));
  return out;
}

MeshCache::Entry* MeshCache::Terrain(const TerrainRenderer& terrain) {
  const bool grid = terrain.samplesX >= 2 && terrain.samplesZ >= 2 &&
                    terrain.heights.size() >= static_cast<size_t>(terrain.samplesX) *
                                                  static_cast<size_t>(terrain.samplesZ);
  if (!grid) return nullptr;
  const uint64_t key = terrain.handle().key();
  auto& slot = terrain_[key];
  if (!slot || slot->revision != terrain.revision()) {
    if (!slot) slot = std::make_unique<TerrainEntry>();
    slot->entry.data = BuildTerrain(terrain);
    slot->revision = terrain.revision();
    Hasher h;
    // Mixing in the handle tells apart two terrains that share a revision number.
    h.Bytes(&key, sizeof key);
    h.Bytes(&slot->revision, sizeof slot->revision);
    slot->entry.key = h.value();
    // A mesh already uploaded is updated under its present id; otherwise the new triangles wait
    // for Upload.
    if (slot->entry.mesh) uploader_.Update(slot->entry.mesh, slot->entry.data);
  }
  slot->used = true;
  return &slot->entry;
}

gfx::MeshId MeshCache::Upload(Entry& entry) {
  if (!entry.mesh) entry.mesh = uploader_.Create(entry.data);
  return entry.mesh;
}

void MeshCache::DropUnusedTerrain() {
  for (auto it = terrain_.begin(); it != terrain_.end();) {
    if (it->second->used) {
      // With the mark cleared, the terrain must be asked for again before the next call or it is
      // dropped then.
      it->second->used = false;
      ++it;
    } else {
      Release(it->second->entry);
      it = terrain_.erase(it);
    }
  }
}

}  // namespace sky
