/*
 * Stands in for the GPU behind MeshUploader, storing a copy of each mesh under ids that count up
 * from 1 and are not reused. The creates and updates counters let tests tell a fresh upload from a
 * changed one.
 */
#pragma once

#include <map>

#include "engine/render/mesh_uploader.h"

namespace sky {

// Keeps the meshes it is handed, in place of the GPU.
class FakeMeshUploader : public MeshUploader {
 public:
  gfx::MeshId Create(const gfx::MeshData& mesh) override {
    ++creates;
    const gfx::MeshId id{next++};
    meshes[id.value] = mesh;
    return id;
  }
  void Update(gfx::MeshId id, const gfx::MeshData& mesh) override {
    ++updates;
    meshes[id.value] = mesh;
  }
  void Destroy(gfx::MeshId id) override { meshes.erase(id.value); }

  const gfx::MeshData& operator[](gfx::MeshId id) const { return meshes.at(id.value); }

  std::map<uint32_t, gfx::MeshData> meshes;
  int creates = 0;
  int updates = 0;
  uint32_t next = 1;
};

}  // namespace sky
