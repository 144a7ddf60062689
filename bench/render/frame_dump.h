#pragma once

// The triangles one frame of a scene draws, as plain numbers in a file: what the game's render
// benchmark writes and the bare GL program draws. Only the standard library, so the bare program
// owes nothing to the engine.
//
//   "SKYTRI01"
//   float viewProjection[16] (column-major, OpenGL clip space), eye[3], toSun[3], sun[3],
//         ambient[3], clear[3]
//   uint32 meshCount; per mesh: uint32 vertexCount, indexCount; vertexCount x DumpVertex;
//                               indexCount x uint32
//   uint32 itemCount; per item: uint32 mesh; float model[16] (column-major); float tint[4]
// Items come nearest first, only those the camera sees.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace sky::bench {

struct DumpVertex {
  float position[3];
  float normal[3];
  float color[4];
};

struct DumpMesh {
  std::vector<DumpVertex> vertices;
  std::vector<uint32_t> indices;
};

struct DumpItem {
  uint32_t mesh = 0;
  std::array<float, 16> model{};
  std::array<float, 4> tint{1, 1, 1, 1};
};

struct FrameDump {
  std::array<float, 16> viewProjection{};
  std::array<float, 3> eye{}, toSun{}, sun{}, ambient{}, clear{};
  std::vector<DumpMesh> meshes;
  std::vector<DumpItem> items;

  size_t Triangles() const {
    size_t n = 0;
    for (const DumpItem& i : items) n += meshes[i.mesh].indices.size() / 3;
    return n;
  }

  bool Write(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto put = [f](const void* data, size_t bytes) { std::fwrite(data, 1, bytes, f); };
    auto u32 = [&](uint32_t v) { put(&v, sizeof v); };
    put("SKYTRI01", 8);
    put(viewProjection.data(), sizeof viewProjection);
    for (const auto* a : {&eye, &toSun, &sun, &ambient, &clear}) put(a->data(), sizeof *a);
    u32(static_cast<uint32_t>(meshes.size()));
    for (const DumpMesh& m : meshes) {
      u32(static_cast<uint32_t>(m.vertices.size()));
      u32(static_cast<uint32_t>(m.indices.size()));
      put(m.vertices.data(), m.vertices.size() * sizeof(DumpVertex));
      put(m.indices.data(), m.indices.size() * sizeof(uint32_t));
    }
    u32(static_cast<uint32_t>(items.size()));
    for (const DumpItem& i : items) {
      u32(i.mesh);
      put(i.model.data(), sizeof i.model);
      put(i.tint.data(), sizeof i.tint);
    }
    return std::fclose(f) == 0;
  }

  // False when the file is missing, short or not a frame dump.
  bool Read(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool ok = true;
    auto get = [&](void* data, size_t bytes) { ok = ok && std::fread(data, 1, bytes, f) == bytes; };
    auto u32 = [&] {
      uint32_t v = 0;
      get(&v, sizeof v);
      return v;
    };
    char magic[8] = {};
    get(magic, sizeof magic);
    ok = ok && std::memcmp(magic, "SKYTRI01", 8) == 0;
    get(viewProjection.data(), sizeof viewProjection);
    for (auto* a : {&eye, &toSun, &sun, &ambient, &clear}) get(a->data(), sizeof *a);
    meshes.resize(ok ? u32() : 0);
    for (DumpMesh& m : meshes) {
      const uint32_t vertices = u32(), indices = u32();
      if (!ok) break;
      m.vertices.resize(vertices);
      m.indices.resize(indices);
      get(m.vertices.data(), vertices * sizeof(DumpVertex));
      get(m.indices.data(), indices * sizeof(uint32_t));
    }
    items.resize(ok ? u32() : 0);
    for (DumpItem& i : items) {
      i.mesh = u32();
      get(i.model.data(), sizeof i.model);
      get(i.tint.data(), sizeof i.tint);
      ok = ok && i.mesh < meshes.size();
    }
    std::fclose(f);
    return ok;
  }
};

}  // namespace sky::bench
