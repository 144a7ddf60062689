#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/gfx/mesh_data.h"
#include "platform/math.h"

namespace sky::gfx {

// Heights sampled on a regular grid, row by row: heights[row * columns + column]. Columns run
// along x, rows along z.
struct Heightmap {
  int columns = 0;
  int rows = 0;
  std::vector<float> heights;

  float at(int column, int row) const {
    return heights[static_cast<size_t>(row * columns + column)];
  }
};

// How terrain faces are coloured from their height and steepness.
struct TerrainPalette {
  float sandHeight = 2.0f;   // faces lower than this are beach and sea floor
  float snowHeight = 70.0f;  // faces higher than this are snow unless they are steep
  float rockSlope = 36.0f;   // degrees; steeper faces are bare rock
  Color sand{0.84f, 0.76f, 0.55f, 1};
  Color grass{0.36f, 0.56f, 0.25f, 1};
  Color rock{0.5f, 0.47f, 0.43f, 1};
  Color snow{0.94f, 0.95f, 0.97f, 1};
  float variation = 0.07f;  // brightness jitter per face, so flat ground still shows its facets
};

// Builds one flat-shaded mesh out of coloured primitives, terrain and other meshes. Every face
// gets its own vertices and its outward normal, and winds clockwise seen from outside.
// Primitives are centred on their local origin, then placed by their `local` transform.
class MeshBuilder {
 public:
  MeshBuilder& Box(Vec3 size, Color color, const Mat4& local = Mat4::identity());
  // Axis along y; `segments` sides around it (at least 3).
  MeshBuilder& Cylinder(float radius, float height, int segments, Color color,
                        const Mat4& local = Mat4::identity());
  // Base at -height/2, tip at +height/2 on the y axis.
  MeshBuilder& Cone(float radius, float height, int segments, Color color,
                    const Mat4& local = Mat4::identity());
  // Icosphere: 20 faces, four times as many per subdivision (0..4).
  MeshBuilder& Sphere(float radius, int subdivisions, Color color,
                      const Mat4& local = Mat4::identity());
  // Along y; height is the full length including the rounded ends.
  MeshBuilder& Capsule(float radius, float height, int segments, Color color,
                       const Mat4& local = Mat4::identity());
  // A model part by shape name: "box", "cylinder", "cone", "sphere", "capsule" or "wedge",
  // filling `size` (extents along x, y, z; round shapes run along y), then placed. Returns false
  // and adds nothing for an unknown name.
  bool Shape(std::string_view shape, Vec3 size, Color color,
             const Mat4& placement = Mat4::identity());
  // Triangular prism spanning size: the cross-section is the right triangle with its right angle
  // at the bottom back (-y, -z) corner, so the sloped face looks forward and up. Extruded along x.
  MeshBuilder& Wedge(Vec3 size, Color color, const Mat4& local = Mat4::identity());

  // Two triangles per grid cell, sample (0, 0) at origin, cells cellSize apart along x and z.
  MeshBuilder& Terrain(const Heightmap& heights, float cellSize, const TerrainPalette& palette = {},
                       Vec3 origin = {});
  // The same terrain cut into square meshes of chunkCells cells a side (the last ones smaller),
  // in world positions, which fit together without seams. A camera then skips the chunks it
  // cannot see: worth it for ground much larger than the view.
  static std::vector<MeshData> TerrainChunks(const Heightmap& heights, float cellSize,
                                             int chunkCells, const TerrainPalette& palette = {},
                                             Vec3 origin = {});
  // A flat square grid in the xz plane, centred on the origin, with shared vertices (the water
  // shader moves them). cells per side. centreDetail above 1 packs the lines towards the middle:
  // the centre cells are that many times smaller than even spacing, the outer ones larger, so a
  // grid that follows the camera is fine nearby and still reaches the horizon.
  MeshBuilder& WaterGrid(int cells, float size, Color color = Color::white(),
                         float centreDetail = 1.0f);

  // Adds an existing mesh, moved by transform; used to merge static meshes into one buffer.
  MeshBuilder& Append(const MeshData& mesh, const Mat4& transform = Mat4::identity());

  size_t triangleCount() const { return data_.triangleCount(); }
  const MeshData& data() const { return data_; }
  // Hands over the mesh and leaves the builder empty.
  MeshData Build();

 private:
  // Adds a convex planar polygon, turned so that its normal points away from `inside`.
  void Face(std::span<const Vec3> points, std::span<const Vec2> uvs, Color color, Vec3 inside);
  // A solid of revolution about y from a profile of (radius, y) pairs, bottom to top. Ends whose
  // radius is not zero are closed with flat caps.
  void Lathe(std::span<const Vec2> profile, int segments, Color color, const Mat4& local);
  // The cells [column0, column1) x [row0, row1) of a terrain.
  void TerrainCells(const Heightmap& heights, float cellSize, const TerrainPalette& palette,
                    Vec3 origin, int column0, int row0, int column1, int row1);

  MeshData data_;
};

}  // namespace sky::gfx
