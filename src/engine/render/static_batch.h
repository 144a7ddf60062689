#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/frame_desc.h"
#include "engine/gfx/mesh_data.h"
#include "engine/render/mesh_uploader.h"
#include "platform/math.h"

namespace sky {

// Geometry that never moves, merged into a few meshes: terrain in one, the static models in
// another, one more for each texture they use. Each frame the pieces are listed again; a merged
// mesh is rebuilt only when its list differs from the last frame's (a piece came, went, moved or
// changed colour).
class StaticBatch {
 public:
  explicit StaticBatch(MeshUploader& uploader) : uploader_(uploader) {}
  ~StaticBatch();
  StaticBatch(const StaticBatch&) = delete;
  StaticBatch& operator=(const StaticBatch&) = delete;

  void Begin();
  // `mesh` stays valid until End; `key` is the same for the same triangles. The tint is baked
  // into the merged colours.
  void Add(const gfx::MeshData& mesh, uint64_t key, const Mat4& model, Color tint,
           gfx::TextureId texture, bool terrain);
  // Rebuilds what changed and appends one draw item per merged mesh.
  void End(std::vector<gfx::DrawItem>& out);

  // Merged meshes built since construction (for tests and statistics).
  int rebuilds() const { return rebuilds_; }
  size_t meshCount() const { return buckets_.size(); }
  size_t triangleCount() const;

 private:
  struct Piece {
    const gfx::MeshData* mesh;
    Mat4 model;
    Color tint;
  };
  struct Bucket {
    gfx::TextureId texture;
    bool terrain = false;
    std::vector<Piece> pieces;  // this frame's
    uint64_t signature = 0;     // of this frame's pieces
    uint64_t built = 0;         // of the pieces merged into mesh
    gfx::MeshId mesh;
    size_t triangles = 0;
  };

  void Rebuild(Bucket& bucket);

  MeshUploader& uploader_;
  std::vector<Bucket> buckets_;
  gfx::MeshData merged_;  // reused between rebuilds
  int rebuilds_ = 0;
};

}  // namespace sky
