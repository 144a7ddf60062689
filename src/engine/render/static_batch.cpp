/*
 * Merges static pieces into one mesh per pair of texture and terrain flag. Each frame runs Begin,
 * then Add for each piece, then End, which rebuilds a bucket only if the hash of its pieces
 * differs from the one its mesh was built with.
 */
#include "engine/render/static_batch.h"

#include "engine/gfx/mesh_builder.h"

namespace sky {
namespace {

// Begin and new buckets must start from the same value, or an unchanged list would hash
// differently.
constexpr uint64_t kEmpty = 0xcbf29ce484222325ull;

void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;
  }
}

}  // namespace

StaticBatch::~StaticBatch() {
  for (Bucket& b : buckets_)
    if (b.mesh) uploader_.Destroy(b.mesh);
}

// Mesh and built hash stay, for End to compare against.
void StaticBatch::Begin() {
  for (Bucket& b : buckets_) {
    b.pieces.clear();
    b.signature = kEmpty;
  }
}

void StaticBatch::Add(const gfx::MeshData& mesh, uint64_t key, const Mat4& model, Color tint,
                      gfx::TextureId texture, bool terrain) {
  Bucket* bucket = nullptr;
  for (Bucket& b : buckets_)
    if (b.texture == texture && b.terrain == terrain) bucket = &b;
  if (!bucket) {
    buckets_.push_back({});
    bucket = &buckets_.back();
    bucket->texture = texture;
    bucket->terrain = terrain;
    bucket->signature = kEmpty;
  }
  bucket->pieces.push_back({&mesh, model, tint});
  // The key stands in for the triangles, which are not hashed: changed geometry under an old key
  // would not be rebuilt. Order counts as well, so the same pieces listed differently cause a
  // rebuild.
  Mix(bucket->signature, &key, sizeof key);
  Mix(bucket->signature, model.m, sizeof model.m);
  Mix(bucket->signature, &tint, sizeof tint);
}

void StaticBatch::Rebuild(Bucket& bucket) {
  gfx::MeshBuilder builder;
  std::vector<size_t> starts;
  starts.reserve(bucket.pieces.size());
  for (const Piece& p : bucket.pieces) {
    // The first vertex of each piece: pieces of 24 and 30 vertices start at 0 and 24, and the last
    // one runs to the end, 54.
    starts.push_back(builder.data().vertices.size());
    builder.Append(*p.mesh, p.model);
  }
  merged_ = builder.Build();
  for (size_t i = 0; i < bucket.pieces.size(); ++i) {
    const Color tint = bucket.pieces[i].tint;
    if (tint == Color::white()) continue;
    const size_t end = i + 1 < starts.size() ? starts[i + 1] : merged_.vertices.size();
    for (size_t v = starts[i]; v < end; ++v)
      merged_.vertices[v].color = merged_.vertices[v].color * tint;
  }
  if (bucket.mesh)
    uploader_.Update(bucket.mesh, merged_);
  else
    bucket.mesh = uploader_.Create(merged_);
  bucket.triangles = merged_.triangleCount();
  bucket.built = bucket.signature;
  ++rebuilds_;
}

void StaticBatch::End(std::vector<gfx::DrawItem>& out) {
  for (size_t i = 0; i < buckets_.size();) {
    Bucket& b = buckets_[i];
    if (b.pieces.empty()) {
      // Nothing of this kind is left: the merged mesh goes.
      if (b.mesh) uploader_.Destroy(b.mesh);
      // The next bucket moves into place i, so i is not advanced.
      buckets_.erase(buckets_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!b.mesh || b.signature != b.built) Rebuild(b);
    gfx::DrawItem item;
    item.mesh = b.mesh;
    item.texture = b.texture;
    out.push_back(item);
    ++i;
  }
}

size_t StaticBatch::triangleCount() const {
  size_t n = 0;
  for (const Bucket& b : buckets_) n += b.triangles;
  return n;
}

}  // namespace sky
