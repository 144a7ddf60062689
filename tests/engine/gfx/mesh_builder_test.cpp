/*
 * Builds primitives, terrain and water with MeshBuilder and checks the vertices and indices that
 * come out. Shapes are added to one growing mesh, which data() shows in place and Build() hands
 * over, leaving the builder empty. Faces must wind clockwise seen from outside and agree with
 * their stored normals, also after a mirroring placement. A shared helper checks this face by face
 * for primitives, merged meshes and terrain; water has its own check of winding alone.
 */
#include "engine/gfx/mesh_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace sky::gfx {
namespace {

// One shape with its size fixed inside `build`; the placement is left open so that the same shape
// can be tried turned, stretched and mirrored.
struct PrimitiveCase {
  std::string name;
  std::function<void(MeshBuilder&, const Mat4&)> build;
  size_t triangles;
};

// The counts follow from the shapes. A box has 6 faces of 2 triangles. An eight-sided cylinder has
// 16 on its side and 6 for each end, 28 in all; the cone has 8 and one end of 6. A sphere starts
// from 20 triangles and each subdivision makes four of one, so two give 20 x 16 = 320. The wedge
// is a prism: two triangular ends and three faces of two.
std::vector<PrimitiveCase> Primitives() {
  Color c = Color::red();
  return {
      {"box",
       [c](MeshBuilder& b, const Mat4& m) {
         b.Box({1, 2, 3}, c, m);
       },
       12},
      {"cylinder", [c](MeshBuilder& b, const Mat4& m) { b.Cylinder(0.5f, 2, 8, c, m); }, 28},
      {"cone", [c](MeshBuilder& b, const Mat4& m) { b.Cone(0.5f, 2, 8, c, m); }, 14},
      {"ico0", [c](MeshBuilder& b, const Mat4& m) { b.Sphere(1, 0, c, m); }, 20},
      {"ico2", [c](MeshBuilder& b, const Mat4& m) { b.Sphere(1, 2, c, m); }, 320},
      {"capsule", [c](MeshBuilder& b, const Mat4& m) { b.Capsule(0.5f, 3, 8, c, m); }, 64},
      {"wedge",
       [c](MeshBuilder& b, const Mat4& m) {
         b.Wedge({1, 1, 2}, c, m);
       },
       8},
  };
}

// Checks every triangle: one shared unit normal per face (flat shading), pointing away from
// `inside`, and clockwise winding seen from that side (the left-handed cross product of the
// edges points along the normal).
void ExpectFlatOutwardFaces(const MeshData& mesh, Vec3 inside, const std::string& what) {
  // ASSERT leaves just this helper, not the test that called it.
  ASSERT_EQ(mesh.indices.size() % 3, 0u) << what;
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const Vertex& a = mesh.vertices[mesh.indices[i]];
    const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
    const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
    SCOPED_TRACE(what + " triangle " + std::to_string(i / 3));
    EXPECT_NEAR(Length(a.normal), 1.0f, 1e-4f);
    EXPECT_EQ(a.normal, b.normal);
    EXPECT_EQ(a.normal, c.normal);
    Vec3 centre = (a.position + b.position + c.position) / 3.0f;
    // The sign test works when `inside` lies behind the plane of each face, so the caller has to
    // choose that point to suit the shape.
    EXPECT_GT(Dot(a.normal, centre - inside), 0.0f) << "normal points inwards";
    Vec3 winding = Normalized(Cross(b.position - a.position, c.position - a.position));
    // A cosine of 0.99 allows about 8 degrees between the two, enough for rounding but not for a
    // normal that was merely rotated under an uneven scale.
    EXPECT_GT(Dot(winding, a.normal), 0.99f) << "winding disagrees with the normal";
  }
}

TEST(MeshBuilderTest, PrimitivesHaveExpectedTriangleCountsAndOutwardFlatFaces) {
  const Mat4 placements[] = {
      Mat4::identity(),
      Mat4::TRS({3, -1, 7}, Quat::Euler(30, 45, 10), {2, 0.5f, 1}),
      // A mirror image must still face outwards.
      Mat4::TRS({-2, 0, 1}, Quat::Euler(0, 20, 0), {-1, 1, 1}),
  };
  for (const PrimitiveCase& p : Primitives()) {
    for (const Mat4& m : placements) {
      MeshBuilder builder;
      p.build(builder, m);
      EXPECT_EQ(builder.triangleCount(), p.triangles) << p.name;
      Vec3 inside = m.MultiplyPoint(Vec3::zero());
      // The wedge's origin lies on its sloping face, where the test for inwards normals would give
      // 0. The middle of its triangular section is used instead: y is (-0.5 - 0.5 + 0.5) / 3 =
      // -1/6 and z is (-1 + 1 - 1) / 3 = -2/6.
      if (p.name == "wedge") inside = m.MultiplyPoint({0, -1.0f / 6, -2.0f / 6});
      ExpectFlatOutwardFaces(builder.data(), inside, p.name);
    }
  }
}

TEST(MeshBuilderTest, PrimitivesFillTheirSize) {
  MeshBuilder builder;
  builder.Box({2, 4, 6}, Color::white(), Mat4::TRS({10, 0, 0}, Quat::identity(), Vec3::one()));
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi = -lo;
  for (const Vertex& v : builder.data().vertices) {
    lo = Min(lo, v.position);
    hi = Max(hi, v.position);
  }
  // Sizes are full extents about the centre: 2 wide at x = 10 reaches from 9 to 11.
  EXPECT_EQ(lo, (Vec3{9, -2, -3}));
  EXPECT_EQ(hi, (Vec3{11, 2, 3}));

  MeshBuilder sphere;
  sphere.Sphere(2.5f, 1, Color::white());
  for (const Vertex& v : sphere.data().vertices) EXPECT_NEAR(Length(v.position), 2.5f, 1e-4f);
}

TEST(MeshBuilderTest, NamedShapesFillTheirSize) {
  const Vec3 size{2, 3, 1};
  const Mat4 placement = Mat4::TRS({10, 0, 0}, Quat::identity(), Vec3::one());
  for (const char* shape : {"box", "cylinder", "cone", "sphere", "capsule", "wedge"}) {
    MeshBuilder builder;
    ASSERT_TRUE(builder.Shape(shape, size, Color::white(), placement)) << shape;
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi = -lo;
    for (const Vertex& v : builder.data().vertices) {
      lo = Min(lo, v.position);
      hi = Max(hi, v.position);
    }
    // Ten-sided round shapes reach the full width on some axis, and nearly on the other.
    EXPECT_NEAR(hi.y - lo.y, size.y, 1e-4f) << shape;
    // A ten-sided ring has corners on one axis, but across the other it reaches cos 18° = 0.951 of
    // the width. That loses 0.098 of a width of 2 and 0.049 of a width of 1, just within these two
    // tolerances.
    EXPECT_NEAR(hi.x - lo.x, size.x, 0.11f) << shape;
    EXPECT_NEAR(hi.z - lo.z, size.z, 0.06f) << shape;
    EXPECT_NEAR((lo.x + hi.x) / 2, 10.0f, 0.06f) << shape;
  }
  // A long capsule keeps round ends instead of being stretched into an egg: where each end
  // starts, one radius from the tip, it is still the full width (an egg would be a third
  // narrower there).
  MeshBuilder capsule;
  capsule.Shape("capsule", {1, 4, 1}, Color::white());
  float widest = 0;
  for (const Vertex& v : capsule.data().vertices) {
    // The tip is at y = 2 and the radius is 0.5, so the round end starts at 1.5. If no vertex lies
    // there, `widest` stays 0 and the check fails.
    if (std::fabs(std::fabs(v.position.y) - 1.5f) < 1e-3f) widest = std::max(widest, v.position.x);
  }
  EXPECT_NEAR(widest, 0.5f, 1e-4f);

  MeshBuilder unknown;
  // An unknown name is reported by the return value and leaves the mesh untouched.
  EXPECT_FALSE(unknown.Shape("teapot", size, Color::white()));
  EXPECT_EQ(unknown.triangleCount(), 0u);
}

TEST(MeshBuilderTest, PrimitivesAppendIntoOneMeshWithTheirColours) {
  MeshBuilder builder;
  builder.Box({1, 1, 1}, Color::red())
      .Cone(0.5f, 1, 6, Color::blue(), Mat4::TRS({0, 1, 0}, Quat::identity(), Vec3::one()));
  MeshData mesh = builder.Build();
  // The six-sided cone has 6 triangles on its side and 4 in its base.
  EXPECT_EQ(mesh.triangleCount(), 12u + 10u);
  EXPECT_EQ(builder.triangleCount(), 0u);
  size_t red = 0, blue = 0;
  for (const Vertex& v : mesh.vertices) {
    red += v.color == Color::red();
    blue += v.color == Color::blue();
  }
  EXPECT_EQ(red + blue, mesh.vertices.size());
  EXPECT_EQ(red, 24u);  // four corners per box face, not shared between faces
  for (uint32_t i : mesh.indices) EXPECT_LT(i, mesh.vertices.size());
}

TEST(MeshBuilderTest, AppendMovesMeshesAndKeepsMirroredCopiesFacingOut) {
  MeshBuilder part;
  part.Wedge({1, 1, 2}, Color::gray());
  MeshData wedge = part.Build();

  MeshBuilder merged;
  // A scale of -1 along x turns clockwise triangles into anticlockwise ones, so Append has to
  // reverse their order for this copy but not for the other.
  Mat4 left = Mat4::TRS({-5, 0, 0}, Quat::identity(), {-1, 1, 1});
  Mat4 right = Mat4::TRS({5, 0, 0}, Quat::Euler(0, 90, 0), {2, 2, 2});
  merged.Append(wedge, left).Append(wedge, right);
  EXPECT_EQ(merged.triangleCount(), 2 * wedge.triangleCount());

  MeshData mesh = merged.Build();
  MeshData first, second;
  // Both copies have the same number of triangles and are appended in turn, so the first half of
  // the indices belongs to the left one.
  size_t half = mesh.indices.size() / 2;
  // Indices count from the start of the merged vertices, so both halves need the whole vertex
  // list.
  first.vertices = second.vertices = mesh.vertices;
  first.indices.assign(mesh.indices.begin(), mesh.indices.begin() + static_cast<ptrdiff_t>(half));
  second.indices.assign(mesh.indices.begin() + static_cast<ptrdiff_t>(half), mesh.indices.end());
  ExpectFlatOutwardFaces(first, left.MultiplyPoint({0, -1.0f / 6, -2.0f / 6}), "mirrored");
  ExpectFlatOutwardFaces(second, right.MultiplyPoint({0, -1.0f / 6, -2.0f / 6}), "turned");
}

TEST(MeshBuilderTest, TerrainIsFlatShadedAndColouredByHeightAndSlope) {
  // Strips along z: flat beach at 0, a cliff, flat meadow at 20, a cliff, a snowfield at 100.
  const float rowHeights[] = {0, 0, 20, 20, 100, 100};
  Heightmap map{5, 6, {}};
  // Heights are stored row by row along x: five equal values for each step in z.
  for (float h : rowHeights) map.heights.insert(map.heights.end(), 5, h);
  TerrainPalette palette;
  // Without variation a face has exactly its palette colour, so the colours can be compared for
  // equality.
  palette.variation = 0.0f;
  MeshBuilder builder;
  builder.Terrain(map, 10.0f, palette, {100, 0, 0});
  const MeshData& mesh = builder.data();
  ASSERT_EQ(builder.triangleCount(), 4u * 5u * 2u);

  auto faceColour = [&](float x, float z) {
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
      const Vertex& a = mesh.vertices[mesh.indices[i]];
      const Vertex& b = mesh.vertices[mesh.indices[i + 1]];
      const Vertex& c = mesh.vertices[mesh.indices[i + 2]];
      Vec3 centre = (a.position + b.position + c.position) / 3.0f;
      // In a cell of 10 m the two triangle centres lie 1.7 m from the cell's middle on each axis,
      // those of the next cell at least 8.3 m on one. A limit of 4 picks the right cell.
      if (std::fabs(centre.x - x) < 4 && std::fabs(centre.z - z) < 4) return a.color;
    }
    return Color::clear();
  };
  EXPECT_EQ(faceColour(115, 5), palette.sand);
  // Between z = 10 and 20 the ground climbs 20 m in 10 m; such a slope is rock whatever its
  // height.
  EXPECT_EQ(faceColour(115, 15), palette.rock);
  EXPECT_EQ(faceColour(125, 25), palette.grass);
  EXPECT_EQ(faceColour(135, 35), palette.rock);
  EXPECT_EQ(faceColour(105, 45), palette.snow);
  // A point far below the ground makes upward count as outward, on the cliffs too.
  ExpectFlatOutwardFaces(mesh, {120, -1000, 25}, "terrain");

  MeshBuilder tooSmall;
  // One column of heights encloses no cell, so nothing is added.
  tooSmall.Terrain(Heightmap{1, 3, {0, 0, 0}}, 1.0f);
  EXPECT_EQ(tooSmall.triangleCount(), 0u);
}

TEST(MeshBuilderTest, TerrainChunksFitTogetherIntoTheWholeTerrain) {
  Heightmap map{11, 8, {}};  // 10 x 7 cells
  // A repeatable jumble of heights from 0 to 22 makes neighbouring cells differ, so a chunk that
  // reads the wrong cells is noticed.
  for (int i = 0; i < 11 * 8; ++i) map.heights.push_back(static_cast<float>((i * 37) % 23));
  const Vec3 origin{-50, 3, 20};
  MeshBuilder whole;
  whole.Terrain(map, 5.0f, {}, origin);
  // Chunks hold up to 4 x 4 cells and the last ones take what is left: 10 cells split into 4, 4
  // and 2, and 7 into 4 and 3. The last chunk therefore has 2 x 3 cells.
  std::vector<MeshData> chunks = MeshBuilder::TerrainChunks(map, 5.0f, 4, {}, origin);
  ASSERT_EQ(chunks.size(), 3u * 2u);
  EXPECT_EQ(chunks.front().triangleCount(), 4u * 4u * 2u);
  EXPECT_EQ(chunks.back().triangleCount(), 2u * 3u * 2u);

  // Same faces, same colours: no seams and no change of look at chunk edges.
  auto key = [](const Vertex& v) {
    return std::array{v.position.x, v.position.z, v.position.y, v.color.r, v.color.g, v.normal.y};
  };
  std::vector<std::array<float, 6>> expected, actual;
  for (const Vertex& v : whole.data().vertices) expected.push_back(key(v));
  for (const MeshData& chunk : chunks) {
    for (const Vertex& v : chunk.vertices) actual.push_back(key(v));
  }
  // Chunks list their vertices in another order than the whole terrain, so both lists are sorted
  // first. The comparison is exact: a chunk must work out positions and colours just as the whole
  // does, not from indices that restart in the chunk.
  std::sort(expected.begin(), expected.end());
  std::sort(actual.begin(), actual.end());
  EXPECT_EQ(actual, expected);
}

TEST(MeshBuilderTest, WaterGridSharesVerticesAndFacesUp) {
  MeshBuilder builder;
  builder.WaterGrid(4, 100.0f, Color::blue());
  const MeshData& mesh = builder.data();
  // Four cells a side share 5 x 5 vertices and make 4 x 4 x 2 triangles.
  EXPECT_EQ(mesh.vertices.size(), 25u);
  EXPECT_EQ(builder.triangleCount(), 32u);
  EXPECT_EQ(mesh.vertices.front().position, (Vec3{-50, 0, -50}));
  EXPECT_EQ(mesh.vertices.back().position, (Vec3{50, 0, 50}));
  auto facesUp = [](const MeshData& m) {
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      Vec3 a = m.vertices[m.indices[i]].position;
      Vec3 winding = Cross(m.vertices[m.indices[i + 1]].position - a,
                           m.vertices[m.indices[i + 2]].position - a);
      EXPECT_GT(winding.y, 0.0f);
    }
  };
  facesUp(mesh);

  // Graded: the same span, lines packed towards the middle.
  MeshBuilder graded;
  graded.WaterGrid(10, 1000.0f, Color::blue(), 5.0f);
  const auto& v = graded.data().vertices;
  EXPECT_NEAR(v.front().position.x, -500.0f, 1e-3f);
  EXPECT_NEAR(v.back().position.z, 500.0f, 1e-3f);
  // The first row has 11 vertices, with number 5 in the middle. An even grid would space them 100
  // m apart; here the step beside the middle must be under 25 m and the one at the rim over 200 m.
  float middle = v[6].position.x - v[5].position.x;
  float edge = v[10].position.x - v[9].position.x;
  EXPECT_LT(middle, 100.0f / 4);
  EXPECT_GT(edge, 100.0f * 2);
  facesUp(graded.data());
}

}  // namespace
}  // namespace sky::gfx
