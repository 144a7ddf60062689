/*
 * Converts a model part between its content form and ModelPart, and lists the ModelRenderer fields
 * content may set. Assign hands each key's value to the FieldTraits of that field's type and
 * returns an error text, or nullopt on success. Read writes the same five keys that Assign
 * accepts.
 */
#include <array>
#include <string_view>

#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {
namespace {

// The error text in Assign spells these names out again, so a new shape has to be added in both
// places.
constexpr std::array<std::string_view, 6> kShapes = {"box",    "cylinder", "cone",
                                                     "sphere", "capsule",  "wedge"};

bool KnownShape(std::string_view s) {
  for (std::string_view k : kShapes)
    if (k == s) return true;
  return false;
}

}  // namespace

FieldError FieldTraits<ModelPart>::Assign(ModelPart& f, const Value& v, LoadContext& ctx) {
  const Value::Map* map = v.map();
  if (!map) return "expected a model part {\"shape\", \"position\", ...}, got " + v.KindName();
  // Filled apart from f, so a part refused halfway leaves the caller's value as it was. Keys left
  // out get ModelPart's defaults, not f's former values.
  ModelPart part;
  for (const auto& [key, value] : *map) {
    FieldError e;
    if (key == "shape") {
      e = FieldTraits<std::string>::Assign(part.shape, value, ctx);
      // Looked up only once the string was assigned, so an error about the value's type is not
      // overwritten.
      if (!e && !KnownShape(part.shape))
        e = "\"" + part.shape + "\" is not a shape (box, cylinder, cone, sphere, capsule, wedge)";
    } else if (key == "position") {
      e = FieldTraits<Vec3>::Assign(part.position, value, ctx);
    } else if (key == "rotation") {
      e = FieldTraits<Vec3>::Assign(part.rotation, value, ctx);
    } else if (key == "size") {
      e = FieldTraits<Vec3>::Assign(part.size, value, ctx);
    } else if (key == "color") {
      e = FieldTraits<Color>::Assign(part.color, value, ctx);
    } else {
      e = "unknown key (a part has shape, position, rotation, size and color)";
    }
    // The first error ends the loop, with its key in front: shape: "cube" is not a shape (...).
    if (e) return key + ": " + *e;
  }
  f = std::move(part);
  return std::nullopt;
}

Value FieldTraits<ModelPart>::Read(const ModelPart& f) {
  return Value::Map{{"shape", f.shape},
                    {"position", FieldTraits<Vec3>::Read(f.position)},
                    {"rotation", FieldTraits<Vec3>::Read(f.rotation)},
                    {"size", FieldTraits<Vec3>::Read(f.size)},
                    {"color", FieldTraits<Color>::Read(f.color)}};
}

void ModelRenderer::Describe(TypeInfo<ModelRenderer>& t) {
  t.Base<Renderer>()
      .Field("parts", &ModelRenderer::parts)
      .Field("isStatic", &ModelRenderer::isStatic);
}

}  // namespace sky
