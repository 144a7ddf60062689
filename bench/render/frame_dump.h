#pragma once

// The triangles one frame of a scene draws, as plain numbers in a file: what the game's render
// benchmark writes and the bare GL program draws. Only the standard library, so the bare program
// owes nothing to the engine.
//
//   "SKYTRI02"
//   float viewProjection[16] (column-major, OpenGL clip space), eye[3], toSun[3], sun[3],
//         ambient[3], clear[3]
//   uint32 meshCount; per mesh: uint32 vertexCount, indexCount; vertexCount x DumpVertex;
//                               indexCount x uint32
//   uint32 itemCount; per item: uint32 mesh; float model[16] (column-major); float tint[4]
//   uint32 textureCount; per texture: uint32 width, height, minFilter, magFilter;
//                                     width x height x rgba8 (rows as GL keeps them)
//   uint32 passCount; per pass: float viewProjection[16]; uint32 depthTest, blend;
//                               uint32 vertexCount; vertexCount x DumpSpriteVertex;
//                               uint32 runCount; runCount x DumpRun
// Items come nearest first, only those the camera sees; they are the meshes and the sea. The
// passes follow them in the order the game drew them: the sky, the sun, the bars and particles,
// the screen's quads and text.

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

struct DumpSpriteVertex {
  float position[3];
  float uv[2];
  float color[4];
};

struct DumpTexture {
  uint32_t width = 0, height = 0;
  uint32_t minFilter = 0, magFilter = 0;  // GL enums
  std::vector<uint8_t> rgba;
};

// Consecutive triangles of a pass sharing a texture and blend mode.
struct DumpRun {
  uint32_t texture = 0;           // index into the textures
  uint32_t mode = 0;  // 0: alpha blended (when the pass blends), 1: additive light, 2: opaque
  uint32_t first = 0, count = 0;  // vertices
};

struct DumpPass {
  std::array<float, 16> viewProjection{};
  uint32_t depthTest = 1;  // tested against the meshes, never writing depth
  uint32_t blend = 1;
  std::vector<DumpSpriteVertex> vertices;
  std::vector<DumpRun> runs;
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
  std::vector<DumpTexture> textures;
  std::vector<DumpPass> passes;

  size_t Triangles() const {
    size_t n = 0;
    for (const DumpItem& i : items) n += meshes[i.mesh].indices.size() / 3;
    for (const DumpPass& p : passes) n += p.vertices.size() / 3;
    return n;
  }
  size_t DrawCalls() const {
    size_t n = items.size();
    for (const DumpPass& p : passes) n += p.runs.size();
    return n;
  }

  bool Write(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto put = [f](const void* data, size_t bytes) { std::fwrite(data, 1, bytes, f); };
    auto u32 = [&](uint32_t v) { put(&v, sizeof v); };
    put("SKYTRI02", 8);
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
    u32(static_cast<uint32_t>(textures.size()));
    for (const DumpTexture& t : textures) {
      for (uint32_t v : {t.width, t.height, t.minFilter, t.magFilter}) u32(v);
      put(t.rgba.data(), t.rgba.size());
    }
    u32(static_cast<uint32_t>(passes.size()));
    for (const DumpPass& p : passes) {
      put(p.viewProjection.data(), sizeof p.viewProjection);
      u32(p.depthTest);
      u32(p.blend);
      u32(static_cast<uint32_t>(p.vertices.size()));
      put(p.vertices.data(), p.vertices.size() * sizeof(DumpSpriteVertex));
      u32(static_cast<uint32_t>(p.runs.size()));
      put(p.runs.data(), p.runs.size() * sizeof(DumpRun));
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
    ok = ok && std::memcmp(magic, "SKYTRI02", 8) == 0;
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
    textures.resize(ok ? u32() : 0);
    for (DumpTexture& t : textures) {
      t.width = u32();
      t.height = u32();
      t.minFilter = u32();
      t.magFilter = u32();
      if (!ok || t.width > 16384 || t.height > 16384) {
        ok = false;
        break;
      }
      t.rgba.resize(size_t{t.width} * t.height * 4);
      get(t.rgba.data(), t.rgba.size());
    }
    passes.resize(ok ? u32() : 0);
    for (DumpPass& p : passes) {
      get(p.viewProjection.data(), sizeof p.viewProjection);
      p.depthTest = u32();
      p.blend = u32();
      p.vertices.resize(ok ? u32() : 0);
      get(p.vertices.data(), p.vertices.size() * sizeof(DumpSpriteVertex));
      p.runs.resize(ok ? u32() : 0);
      get(p.runs.data(), p.runs.size() * sizeof(DumpRun));
      for (const DumpRun& r : p.runs)
        ok = ok && r.texture < textures.size() && r.first + r.count <= p.vertices.size();
      if (!ok) break;
    }
    std::fclose(f);
    return ok;
  }
};

}  // namespace sky::bench
