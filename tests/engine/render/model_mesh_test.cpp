// Model parts: read from content, built into one mesh, shared between identical models.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/render/mesh_cache.h"
#include "fake_mesh_uploader.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/runtime.h"

namespace sky {
namespace {

// The parts read here name no template, texture or clip, so the resolvers just answer with an
// error text. A read that came to depend on one would fail.
class NoReferences : public LoadContext {
 public:
  void DeferReference(const Value&, Bind) override {}
  std::optional<std::string> ResolveTemplate(const Value&, Template&) override { return "none"; }
  std::optional<std::string> ResolveTexture(const Value&, Texture&) override { return "none"; }
  std::optional<std::string> ResolveClip(const Value&, AudioClip&) override { return "none"; }
};

ModelPart Part(std::string shape, Vec3 position, Vec3 size, Color color, Vec3 rotation = {}) {
  ModelPart p;
  p.shape = std::move(shape);
  p.position = position;
  p.rotation = rotation;
  p.size = size;
  p.color = color;
  return p;
}

// Assign returns nothing on success and otherwise the error text, which names the key at fault.
TEST(ModelPartField, ReadsTheMapAndRefusesWhatIsNotAPart) {
  NoReferences ctx;
  ModelPart part;
  const Value v =
      Value::Map{{"shape", "cone"}, {"position", Value::List{1, 2, 3}}, {"color", "#ff0000"}};
  ASSERT_EQ(FieldTraits<ModelPart>::Assign(part, v, ctx), std::nullopt);
  EXPECT_EQ(part.shape, "cone");
  EXPECT_EQ(part.position, Vec3(1, 2, 3));
  EXPECT_EQ(part.size, Vec3::one());  // left out: the default
  EXPECT_EQ(part.color, Color::red());

  ModelPart copy;
  // Writes the part out with Read and assigns the result to a fresh one, so Read must produce what
  // Assign accepts.
  ASSERT_EQ(FieldTraits<ModelPart>::Assign(copy, FieldTraits<ModelPart>::Read(part), ctx),
            std::nullopt);
  // Equal keys mean equal models to the cache, so one comparison stands in for checking field by
  // field.
  EXPECT_EQ(MeshCache::ModelKey({&copy, 1}), MeshCache::ModelKey({&part, 1}));

  struct Bad {
    Value value;
    const char* says;
  };
  const Bad bad[] = {{Value::Map{{"shape", "torus"}}, "shape: \"torus\" is not a shape"},
                     {Value::Map{{"colour", "#ff0000"}}, "colour: unknown key"},
                     {Value::Map{{"size", Value::List{1, 2}}}, "size: "},
                     {Value("box"), "expected a model part"}};
  for (const Bad& b : bad) {
    // Starts from the defaults, so the check for \"box\" below shows that a refused value leaves
    // the shape as it was.
    ModelPart untouched;
    auto error = FieldTraits<ModelPart>::Assign(untouched, b.value, ctx);
    ASSERT_TRUE(error.has_value()) << b.says;
    EXPECT_NE(error->find(b.says), std::string::npos) << *error;
    EXPECT_EQ(untouched.shape, "box");
  }
}

TEST(ModelMesh, EachPartIsPlacedTurnedAndColouredOnItsOwn) {
  const Color red = Color::red(), blue = Color::blue();
  // A long box turned a quarter about y, and a wedge off to the right.
  const ModelPart parts[] = {Part("box", {0, 1, 0}, {4, 1, 1}, red, {0, 90, 0}),
                             Part("wedge", {5, 0, 0}, {1, 1, 1}, blue)};
  const gfx::MeshData mesh = MeshCache::BuildModel(parts);
  EXPECT_EQ(mesh.triangleCount(), 12u + 8u);  // six faces of two, two triangles and three quads
  int reds = 0, blues = 0;
  for (const gfx::Vertex& v : mesh.vertices) {
    if (v.color == red) {
      ++reds;
      // The box is 4 long and centred, so its ends lie 2 from the middle; the quarter turn moves
      // them from x to z.
      EXPECT_NEAR(std::fabs(v.position.z), 2, 1e-4f);  // its length now runs along z
      EXPECT_NEAR(std::fabs(v.position.x), 0.5f, 1e-4f);
      EXPECT_NEAR(std::fabs(v.position.y - 1), 0.5f, 1e-4f);
    } else {
      ASSERT_EQ(v.color, blue);
      ++blues;
      // A unit wedge centred on x = 5 spans 4.5 to 5.5, so the first part's turn has not touched
      // it.
      EXPECT_NEAR(v.position.x, 5, 0.5f + 1e-4f);
    }
  }
  EXPECT_GT(reds, 0);
  EXPECT_GT(blues, 0);
}

TEST(ModelMesh, IdenticalModelsShareOneUploadedMesh) {
  // There is no world fixture in this test, so a Runtime must exist before CreateObject is called.
  Runtime runtime;
  FakeMeshUploader gpu;
  MeshCache cache(gpu);
  auto model = [](Color c) {
    auto* m = CreateObject("tank")->AddComponent<ModelRenderer>();
    m->parts = {Part("box", {}, {3, 1, 5}, c), Part("cylinder", {0, 1, 2}, {0.3f, 3, 0.3f}, c)};
    return m;
  };
  ModelRenderer* a = model(Color::green());
  ModelRenderer* b = model(Color::green());
  ModelRenderer* other = model(Color::yellow());

  // Entries are found by the content of the parts, so the same pointer for two renderers means one
  // shared model.
  MeshCache::Entry* ea = cache.Model(a->parts);
  ASSERT_NE(ea, nullptr);
  EXPECT_EQ(cache.Model(b->parts), ea);
  EXPECT_NE(cache.Model(other->parts), ea);
  EXPECT_EQ(cache.modelCount(), 2u);
  // A model without parts has no entry; callers have to expect null.
  EXPECT_EQ(cache.Model({}), nullptr);

  const gfx::MeshId id = cache.Upload(*ea);
  // Uploading an entry a second time returns the id it already has and creates nothing.
  EXPECT_EQ(cache.Upload(*cache.Model(b->parts)), id);
  EXPECT_EQ(gpu.creates, 1);
  EXPECT_EQ(gpu[id].triangleCount(), ea->data.triangleCount());

  // An edited model is another model; the first stays for its twin.
  a->parts[0].size.x = 4;
  // The width went from 3 to 4, so the lookup gives a new entry. The pointer ea stays valid while
  // others are added.
  EXPECT_NE(cache.Model(a->parts), ea);
  EXPECT_EQ(cache.Model(b->parts), ea);
}

}  // namespace
}  // namespace sky
