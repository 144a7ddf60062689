/*
 * Builds triangle meshes by adding parts to one growing vertex and index buffer, data_. The solid
 * shapes and the terrain compute corner points, already transformed, and pass them polygon by
 * polygon to Face, which works out a flat normal and the winding from a point known to lie inside.
 * The water grid and appended meshes bring their own normals and write to the buffers directly.
 * Indices are offset by the vertex count at the start of each addition, so parts can be chained in
 * any order until Build hands the mesh over and empties the builder.
 */
#include "engine/gfx/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace sky::gfx {
namespace {

// The translation sits in the fourth column and is added by hand after the 3x3 part.
Vec3 TransformPoint(const Mat4& m, Vec3 p) {
  return m.MultiplyVector(p) + Vec3{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

Vec3 Column3(const Mat4& m, int col) {
  return {m.at(0, col), m.at(1, col), m.at(2, col)};
}

// The triple product of the columns. Append needs only its sign, which is negative when the
// transform mirrors: scaling by (-1, 1, 1) gives -1.
float Determinant3(const Mat4& m) {
  return Dot(Cross(Column3(m, 0), Column3(m, 1)), Column3(m, 2));
}

// Turns normals the way the transform turns surfaces (the cofactor matrix, which is the inverse
// transpose scaled by the determinant; the sign is fixed up by the caller).
Vec3 TransformNormal(const Mat4& m, Vec3 n) {
  Vec3 c0 = Column3(m, 0), c1 = Column3(m, 1), c2 = Column3(m, 2);
  // With a scale of (2, 1, 1) the rows are (1, 0, 0), (0, 2, 0) and (0, 0, 2), so normal (1, 1, 0)
  // becomes (1, 2, 0), still square to the stretched surface. Nothing is divided, so a zero scale
  // on an axis does no harm here; the length is left for the caller to normalise.
  Vec3 r0 = Cross(c1, c2), r1 = Cross(c2, c0), r2 = Cross(c0, c1);
  return r0 * n.x + r1 * n.y + r2 * n.z;
}

// Repeatable jitter in [-1, 1] for a grid face.
float Jitter(int column, int row, int half) {
  // Unsigned arithmetic wraps on overflow, so the same face gets the same value on each run.
  uint32_t h = static_cast<uint32_t>(column) * 73856093u ^ static_cast<uint32_t>(row) * 19349663u ^
               static_cast<uint32_t>(half) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The low 16 bits are mapped linearly: 0 gives -1 and 65535 gives 65535 / 32767.5 - 1 = 1.
  return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

Color Brighten(Color c, float factor) {
  return {Mathf::Clamp01(c.r * factor), Mathf::Clamp01(c.g * factor), Mathf::Clamp01(c.b * factor),
          c.a};
}

}  // namespace

// Adds one flat convex polygon. The points must go round its edge, in either direction, and uvs
// needs an entry for each of them. The first three points set the normal, so they must not lie on
// one line. Vertices are not shared with other faces, because each face carries its own normal and
// colour.
void MeshBuilder::Face(std::span<const Vec3> points, std::span<const Vec2> uvs, Color color,
                       Vec3 inside) {
  if (points.size() < 3) return;
  Vec3 normal = Normalized(Cross(points[1] - points[0], points[2] - points[0]));
  if (normal == Vec3::zero()) return;  // degenerate face: nothing to see
  Vec3 centre;
  for (Vec3 p : points) centre += p;
  centre /= static_cast<float>(points.size());
  // The vector from the inside point to the face's centre leads outward, so a normal that goes
  // against it points into the solid. Negating the normal and reversing the corners together keeps
  // winding and normal in agreement.
  bool flip = Dot(normal, centre - inside) < 0.0f;
  if (flip) normal = -normal;

  uint32_t base = static_cast<uint32_t>(data_.vertices.size());
  size_t count = points.size();
  for (size_t i = 0; i < count; ++i) {
    // Reversing the corner order (keeping the first) reverses the winding.
    size_t k = flip ? (count - i) % count : i;
    // Position and uv use the same k, so texture corners stay with their points; a flipped quad is
    // emitted as 0, 3, 2, 1.
    data_.vertices.push_back({points[k], normal, color, uvs[k]});
  }
  // A fan around the first corner: a quad gives (0, 1, 2) and (0, 2, 3). This is why the polygon
  // must be convex.
  for (uint32_t i = 1; i + 1 < count; ++i) {
    data_.indices.insert(data_.indices.end(), {base, base + i, base + i + 1});
  }
}

MeshBuilder& MeshBuilder::Box(Vec3 size, Color color, const Mat4& local) {
  Vec3 h = size * 0.5f;
  std::array<Vec3, 8> c;
  // The bits of i choose the sign on each axis, x lowest: corner 5 is binary 101, so +x, -y, +z.
  // The face table relies on this numbering.
  for (int i = 0; i < 8; ++i) {
    c[static_cast<size_t>(i)] =
        TransformPoint(local, {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  }
  // Corners of each face, going round it.
  static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                       {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  static constexpr std::array<Vec2, 4> kUv = {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}};
  Vec3 inside = TransformPoint(local, Vec3::zero());
  for (const auto& f : kFaces) {
    std::array<Vec3, 4> quad = {c[f[0]], c[f[1]], c[f[2]], c[f[3]]};
    Face(quad, kUv, color, inside);
  }
  return *this;
}

// Spins a profile of (radius, height) points around the y axis and closes its open ends. The
// profile needs at least two points, ordered from one end to the other, and should bulge outward
// as seen from the middle of the axis, since that point decides which way the faces look. A radius
// of exactly 0 marks a tip.
void MeshBuilder::Lathe(std::span<const Vec2> profile, int segments, Color color,
                        const Mat4& local) {
  segments = std::max(segments, 3);
  size_t rings = profile.size();
  std::vector<Vec3> ring(rings * static_cast<size_t>(segments));
  // The column wraps round, so at(i, segments) is at(i, 0) and the last strip meets the first
  // without a gap. Its uv still runs on to u = 1, because Face stores separate vertices.
  auto at = [&](size_t i, int j) -> Vec3& {
    return ring[i * static_cast<size_t>(segments) + static_cast<size_t>(j % segments)];
  };
  float lowest = profile.front().y, highest = profile.back().y;
  for (size_t i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      float angle = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
      at(i, j) = TransformPoint(
          local, {profile[i].x * std::cos(angle), profile[i].y, profile[i].x * std::sin(angle)});
    }
  }
  Vec3 inside = TransformPoint(local, {0, (lowest + highest) * 0.5f, 0});
  float du = 1.0f / static_cast<float>(segments);
  // The texture's v advances evenly per ring, whatever the height between rings.
  float dv = 1.0f / static_cast<float>(rings - 1);
  for (size_t i = 0; i + 1 < rings; ++i) {
    float v0 = static_cast<float>(i) * dv, v1 = v0 + dv;
    for (int j = 0; j < segments; ++j) {
      float u0 = static_cast<float>(j) * du, u1 = u0 + du;
      // A ring of radius 0 is one point repeated, so a quad there would have two equal corners; a
      // triangle is emitted instead. If both rings have radius 0, the three points lie on the axis
      // and Face drops them.
      if (profile[i].x == 0.0f) {
        std::array<Vec3, 3> tri = {at(i, j), at(i + 1, j + 1), at(i + 1, j)};
        std::array<Vec2, 3> uv = {Vec2{u0, v0}, Vec2{u1, v1}, Vec2{u0, v1}};
        Face(tri, uv, color, inside);
      } else if (profile[i + 1].x == 0.0f) {
        std::array<Vec3, 3> tri = {at(i, j), at(i, j + 1), at(i + 1, j)};
        std::array<Vec2, 3> uv = {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u0, v1}};
        Face(tri, uv, color, inside);
      } else {
        std::array<Vec3, 4> quad = {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)};
        std::array<Vec2, 4> uv = {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}};
        Face(quad, uv, color, inside);
      }
    }
  }
  // Each end is a single polygon with one corner per segment, textured with the circle inscribed
  // in the unit square.
  std::vector<Vec3> cap(static_cast<size_t>(segments));
  std::vector<Vec2> capUv(static_cast<size_t>(segments));
  for (int j = 0; j < segments; ++j) {
    float angle = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
    capUv[static_cast<size_t>(j)] = {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)};
  }
  for (size_t i : {size_t{0}, rings - 1}) {
    // An end that comes to a tip is already closed by its triangles.
    if (profile[i].x == 0.0f) continue;
    for (int j = 0; j < segments; ++j) cap[static_cast<size_t>(j)] = at(i, j);
    Face(cap, capUv, color, inside);
  }
}

// Centred on the local origin with its axis along y; Lathe adds both end discs.
MeshBuilder& MeshBuilder::Cylinder(float radius, float height, int segments, Color color,
                                   const Mat4& local) {
  std::array<Vec2, 2> profile = {Vec2{radius, -height * 0.5f}, Vec2{radius, height * 0.5f}};
  Lathe(profile, segments, color, local);
  return *this;
}

MeshBuilder& MeshBuilder::Cone(float radius, float height, int segments, Color color,
                               const Mat4& local) {
  // The tip's radius is a literal 0, which Lathe tests for exactly, so only the base gets a disc.
  std::array<Vec2, 2> profile = {Vec2{radius, -height * 0.5f}, Vec2{0.0f, height * 0.5f}};
  Lathe(profile, segments, color, local);
  return *this;
}

MeshBuilder& MeshBuilder::Capsule(float radius, float height, int segments, Color color,
                                  const Mat4& local) {
  segments = std::max(segments, 3);
  // Half the length of the straight middle. A height of 5 with radius 1 gives 1.5; a height below
  // twice the radius gives 0, leaving a ball that is taller than asked for.
  float half = std::max(height * 0.5f - radius, 0.0f);
  // Each rounded end gets a quarter of the segments as rings, at least two.
  int capRings = std::max(segments / 4, 2);
  std::vector<Vec2> profile;
  // The lower end runs from the bottom tip at -90 degrees up to the full radius at 0 degrees; the
  // next loop continues from there to the top tip. Lathe draws the straight side between the two
  // rings of full radius.
  for (int k = 0; k <= capRings; ++k) {
    float a = -Mathf::PI * 0.5f + Mathf::PI * 0.5f * static_cast<float>(k) / capRings;
    // The cosine of a rounded quarter turn is not exactly 0, so the tip's radius is written out
    // for Lathe's comparison to recognise it.
    profile.push_back({k == 0 ? 0.0f : radius * std::cos(a), -half + radius * std::sin(a)});
  }
  for (int k = 0; k <= capRings; ++k) {
    float a = Mathf::PI * 0.5f * static_cast<float>(k) / capRings;
    profile.push_back({k == capRings ? 0.0f : radius * std::cos(a), half + radius * std::sin(a)});
  }
  Lathe(profile, segments, color, local);
  return *this;
}

// Starts from an icosahedron of 20 faces and splits each triangle into four per level, so 1
// subdivision gives 80 faces and the upper limit of 4 gives 5120.
MeshBuilder& MeshBuilder::Sphere(float radius, int subdivisions, Color color, const Mat4& local) {
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<Vec3> points = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                              {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                              {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (Vec3& p : points) p = Normalized(p);
  std::vector<std::array<uint32_t, 3>> faces = {
      {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (int level = 0; level < std::clamp(subdivisions, 0, 4); ++level) {
    // Neighbouring triangles share an edge but may name its ends in opposite order. Sorting the
    // pair finds the same midpoint for both, so each one is created once per level.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
    auto midpoint = [&](uint32_t a, uint32_t b) {
      auto key = std::minmax(a, b);
      auto [it, added] = midpoints.try_emplace(key, static_cast<uint32_t>(points.size()));
      // The index reserved just above is the slot this push fills. Normalising lifts the midpoint
      // from the flat edge onto the unit sphere.
      if (added) points.push_back(Normalized((points[a] + points[b]) * 0.5f));
      return it->second;
    };
    std::vector<std::array<uint32_t, 3>> finer;
    finer.reserve(faces.size() * 4);
    for (const auto& f : faces) {
      uint32_t ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
      // Three triangles at the corners and one in the middle, all going round the same way as the
      // original.
      finer.push_back({f[0], ab, ca});
      finer.push_back({f[1], bc, ab});
      finer.push_back({f[2], ca, bc});
      finer.push_back({ab, bc, ca});
    }
    faces = std::move(finer);
  }
  Vec3 inside = TransformPoint(local, Vec3::zero());
  for (const auto& f : faces) {
    std::array<Vec3, 3> tri;
    std::array<Vec2, 3> uv;
    for (size_t i = 0; i < 3; ++i) {
      Vec3 p = points[f[i]];
      tri[i] = TransformPoint(local, p * radius);
      // Taken from the unit point, so radius and local transform do not affect the texture: u
      // follows the angle round the y axis, and v goes from 0 at y = -1 to 1 at y = 1.
      uv[i] = {0.5f + std::atan2(p.z, p.x) / (2.0f * Mathf::PI), 0.5f + p.y * 0.5f};
    }
    Face(tri, uv, color, inside);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Wedge(Vec3 size, Color color, const Mat4& local) {
  Vec3 h = size * 0.5f;
  // a: bottom back, b: bottom front, c: top back; on the left (0) and right (1) sides.
  auto corner = [&](float x, float y, float z) { return TransformPoint(local, {x, y, z}); };
  Vec3 a0 = corner(-h.x, -h.y, -h.z), b0 = corner(-h.x, -h.y, h.z), c0 = corner(-h.x, h.y, -h.z);
  Vec3 a1 = corner(h.x, -h.y, -h.z), b1 = corner(h.x, -h.y, h.z), c1 = corner(h.x, h.y, -h.z);
  // The box's centre will not do here: it lies on the sloping face, where Face could not tell in
  // from out. The mean of the six corners is strictly inside a wedge with volume.
  Vec3 inside = (a0 + b0 + c0 + a1 + b1 + c1) / 6.0f;
  static constexpr std::array<Vec2, 3> kTriUv = {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}};
  static constexpr std::array<Vec2, 4> kQuadUv = {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}};
  Face(std::array{a0, b0, c0}, kTriUv, color, inside);
  Face(std::array{a1, b1, c1}, kTriUv, color, inside);
  Face(std::array{a0, b0, b1, a1}, kQuadUv, color, inside);
  Face(std::array{a0, c0, c1, a1}, kQuadUv, color, inside);
  Face(std::array{b0, c0, c1, b1}, kQuadUv, color, inside);
  return *this;
}

// Returns false only for an unknown name, in which case nothing is added. Size is the full extent
// along each axis before placement.
bool MeshBuilder::Shape(std::string_view shape, Vec3 size, Color color, const Mat4& placement) {
  // Round parts keep the game's low-poly look: ten sides, 80-face spheres.
  constexpr int kSides = 10;
  // The stretch applies before placement, so the size follows the shape's own axes. Round shapes
  // are built with diameter and height 1 and stretched to size; their normals stay right because
  // Face derives them from the transformed points.
  Mat4 stretched = placement * Mat4::TRS(Vec3::zero(), Quat::identity(), size);
  if (shape == "box") {
    Box(size, color, placement);
  } else if (shape == "wedge") {
    Wedge(size, color, placement);
  } else if (shape == "cylinder") {
    Cylinder(0.5f, 1.0f, kSides, color, stretched);
  } else if (shape == "cone") {
    Cone(0.5f, 1.0f, kSides, color, stretched);
  } else if (shape == "sphere") {
    Sphere(0.5f, 1, color, stretched);
  } else if (shape == "capsule") {
    // Stretching would squash the round ends: build the true length, widen only across.
    float radius = 0.5f * std::min(size.x, size.z);
    // The name is known, so this succeeds with nothing to draw, and the divisions below never see
    // a zero radius.
    if (radius <= 0.0f) return true;
    // Size (1, 3, 2) gives radius 0.5 and a widening of (1, 1, 2), so the capsule is 1 by 2 across
    // and its height stays 3.
    Vec3 across{size.x / (2.0f * radius), 1.0f, size.z / (2.0f * radius)};
    Capsule(radius, size.y, kSides, color,
            placement * Mat4::TRS(Vec3::zero(), Quat::identity(), across));
  } else {
    return false;
  }
  return true;
}

namespace {

// At least two samples each way are needed to make one cell, and TerrainCells divides by columns -
// 1 and rows - 1.
bool UsableHeightmap(const Heightmap& heights) {
  return heights.columns >= 2 && heights.rows >= 2 &&
         heights.heights.size() >= static_cast<size_t>(heights.columns * heights.rows);
}

}  // namespace

MeshBuilder& MeshBuilder::Terrain(const Heightmap& heights, float cellSize,
                                  const TerrainPalette& palette, Vec3 origin) {
  if (UsableHeightmap(heights)) {
    TerrainCells(heights, cellSize, palette, origin, 0, 0, heights.columns - 1, heights.rows - 1);
  }
  return *this;
}

// Splits the map into separate meshes, listed row by row, without touching this builder's own
// data. Neighbouring chunks both use the samples on their common border, so their edges meet. With
// 5 columns, which make 4 cells, and chunkCells 3, the chunks cover cells 0 to 2 and cell 3.
std::vector<MeshData> MeshBuilder::TerrainChunks(const Heightmap& heights, float cellSize,
                                                 int chunkCells, const TerrainPalette& palette,
                                                 Vec3 origin) {
  std::vector<MeshData> chunks;
  if (!UsableHeightmap(heights)) return chunks;
  chunkCells = std::max(chunkCells, 1);
  for (int row = 0; row < heights.rows - 1; row += chunkCells) {
    for (int column = 0; column < heights.columns - 1; column += chunkCells) {
      MeshBuilder builder;
      builder.TerrainCells(heights, cellSize, palette, origin, column, row,
                           std::min(column + chunkCells, heights.columns - 1),
                           std::min(row + chunkCells, heights.rows - 1));
      chunks.push_back(builder.Build());
    }
  }
  return chunks;
}

// Builds the cells from column0 and row0 up to but not including column1 and row1, reading samples
// up to and including those. Positions, uvs and jitter use indices of the whole map, so a chunk
// looks just like the same area of an undivided terrain.
void MeshBuilder::TerrainCells(const Heightmap& heights, float cellSize,
                               const TerrainPalette& palette, Vec3 origin, int column0, int row0,
                               int column1, int row1) {
  float uScale = 1.0f / static_cast<float>(heights.columns - 1);
  float vScale = 1.0f / static_cast<float>(heights.rows - 1);
  auto point = [&](int column, int row) {
    return origin + Vec3{column * cellSize, heights.at(column, row), row * cellSize};
  };
  auto uv = [&](int column, int row) {
    return Vec2{static_cast<float>(column) * uScale, static_cast<float>(row) * vScale};
  };
  auto colour = [&](const std::array<Vec3, 3>& tri, int column, int row, int half) {
    // Measured from origin.y, so raising the whole terrain does not move the sand and snow lines.
    float height = (tri[0].y + tri[1].y + tri[2].y) / 3.0f - origin.y;
    Vec3 normal = Normalized(Cross(tri[1] - tri[0], tri[2] - tri[0]));
    // The winding has not been settled yet and the normal may point down, hence the absolute
    // value. The clamp keeps a rounding error above 1 from making acos return NaN. Level ground
    // gives 0 degrees.
    float slope = std::acos(Mathf::Clamp(std::fabs(normal.y), 0.0f, 1.0f)) * Mathf::Rad2Deg;
    Color base = palette.grass;
    // Steepness is tested first, so a cliff is rock even at sand or snow height.
    if (slope > palette.rockSlope) {
      base = palette.rock;
    } else if (height < palette.sandHeight) {
      base = palette.sand;
    } else if (height > palette.snowHeight) {
      base = palette.snow;
    }
    // A variation of 0.1 scales the brightness by 0.9 to 1.1.
    return Brighten(base, 1.0f + palette.variation * Jitter(column, row, half));
  };
  for (int row = row0; row < row1; ++row) {
    for (int column = column0; column < column1; ++column) {
      Vec3 p00 = point(column, row), p10 = point(column + 1, row);
      Vec3 p01 = point(column, row + 1), p11 = point(column + 1, row + 1);
      Vec2 t00 = uv(column, row), t10 = uv(column + 1, row);
      Vec2 t01 = uv(column, row + 1), t11 = uv(column + 1, row + 1);
      // Alternate the diagonal like a checkerboard: the facets look less regular.
      std::array<std::array<Vec3, 3>, 2> tris;
      std::array<std::array<Vec2, 3>, 2> uvs;
      if ((row + column) % 2 == 0) {
        tris = {{{p00, p01, p11}, {p00, p11, p10}}};
        uvs = {{{t00, t01, t11}, {t00, t11, t10}}};
      } else {
        tris = {{{p00, p01, p10}, {p10, p01, p11}}};
        uvs = {{{t00, t01, t10}, {t10, t01, t11}}};
      }
      for (int half = 0; half < 2; ++half) {
        const auto& tri = tris[static_cast<size_t>(half)];
        // A point one unit straight below the triangle serves as the inside, so Face always turns
        // terrain upward.
        Vec3 below = (tri[0] + tri[1] + tri[2]) / 3.0f - Vec3::up();
        Face(tri, uvs[static_cast<size_t>(half)], colour(tri, column, row, half), below);
      }
    }
  }
}

// Adds a flat sheet centred on the origin at y = 0. Unlike faces made by Face, its cells share
// vertices: n cells a side need (n + 1) squared of them.
MeshBuilder& MeshBuilder::WaterGrid(int cells, float size, Color color, float centreDetail) {
  cells = std::max(cells, 1);
  uint32_t base = static_cast<uint32_t>(data_.vertices.size());
  uint32_t side = static_cast<uint32_t>(cells) + 1;
  // u in -1..1 maps to u (a + (1 - a) u^2): slope a at the middle, 3 - 2a at the edges.
  float a = 1.0f / Mathf::Clamp(centreDetail, 1.0f, 20.0f);
  // Gives the coordinate of a grid line. With centreDetail 4, a is 0.25 and u = 0.5 maps to
  // 0.21875, so lines crowd towards the middle, while u = -1 and 1 stay put and the sheet keeps
  // its size. A centreDetail of 1 spaces them evenly.
  auto line = [&](uint32_t i) {
    float u = 2.0f * static_cast<float>(i) / static_cast<float>(cells) - 1.0f;
    return 0.5f * size * u * (a + (1.0f - a) * u * u);
  };
  for (uint32_t row = 0; row < side; ++row) {
    for (uint32_t column = 0; column < side; ++column) {
      Vec3 p{line(column), 0.0f, line(row)};
      Vec2 uv{static_cast<float>(column) / cells, static_cast<float>(row) / cells};
      data_.vertices.push_back({p, Vec3::up(), color, uv});
    }
  }
  for (uint32_t row = 0; row < side - 1; ++row) {
    for (uint32_t column = 0; column < side - 1; ++column) {
      uint32_t i00 = base + row * side + column, i10 = i00 + 1;
      uint32_t i01 = i00 + side, i11 = i01 + 1;
      // Both triangles run in the order whose cross product points along +y, matching the stored
      // normals.
      data_.indices.insert(data_.indices.end(), {i00, i01, i11, i00, i11, i10});
    }
  }
  return *this;
}

// Copies a finished mesh in, shifting its indices past the vertices already here: with 24 present,
// index 0 becomes 24.
MeshBuilder& MeshBuilder::Append(const MeshData& mesh, const Mat4& transform) {
  uint32_t base = static_cast<uint32_t>(data_.vertices.size());
  bool mirrored = Determinant3(transform) < 0.0f;
  for (const Vertex& v : mesh.vertices) {
    // Under a mirroring transform the cofactor matrix yields normals pointing the wrong way, so
    // they are negated below.
    Vec3 normal = Normalized(TransformNormal(transform, v.normal));
    data_.vertices.push_back(
        {TransformPoint(transform, v.position), mirrored ? -normal : normal, v.color, v.uv});
  }
  // Written as i + 2 < size so that an empty list does not underflow; leftover indices that make
  // no full triangle are ignored.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    // A mirroring transform turns clockwise faces anticlockwise; swap two corners back.
    uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1],
             c = base + mesh.indices[i + 2];
    if (mirrored) std::swap(b, c);
    data_.indices.insert(data_.indices.end(), {a, b, c});
  }
  return *this;
}

MeshData MeshBuilder::Build() {
  MeshData out = std::move(data_);
  // A moved-from value is not guaranteed to be empty, so it is reset explicitly and the builder
  // can start another mesh from index 0.
  data_ = MeshData{};
  return out;
}

}  // namespace sky::gfx
