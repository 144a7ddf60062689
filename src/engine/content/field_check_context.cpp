#include "engine/content/field_check_context.h"

#include <memory>

#include "engine/base/nearest_name.h"
#include "engine/content/template_library.h"
#include "engine/core/object_desc.h"

namespace sky {

std::optional<std::string> FieldCheckContext::TakeReferenceError() {
  auto e = std::move(referenceError_);
  referenceError_.reset();
  return e;
}

void FieldCheckContext::DeferReference(const Value& reference, Bind) {
  if (const std::string* path = reference.string()) {
    if (path->empty() || *path == "#") referenceError_ = "an empty reference";
    return;
  }
  if (const Value* id = reference.Find("id"); id && id->string() && !id->string()->empty()) {
    if (reference.map()->size() != 1) referenceError_ = "a reference by id has only the key \"id\"";
    return;
  }
  referenceError_ =
      "expected a reference (a path, \"#id\" or {\"id\": ...}), got " + reference.KindName();
}

std::optional<std::string> FieldCheckContext::ResolveTemplate(const Value& reference,
                                                              Template& out) {
  const std::string* name = reference.string();
  if (!name) return "expected a template name, got " + reference.KindName();
  if (!templates_.Exists(*name))
    return "no template named \"" + *name + "\"" + DidYouMean(*name, templates_.Names());
  // The loose component only has to know that the field is set (its content check may ask);
  // the template itself is read when the object is built.
  static const auto kStandIn = std::make_shared<const ObjectDesc>();
  out = Template(kStandIn, *name);
  return std::nullopt;
}

}  // namespace sky
