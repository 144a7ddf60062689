/*
 * Resolves the references met while fields of live objects are being set. Objects are looked up
 * and bound immediately, so despite its name DeferReference postpones nothing; a failure is kept
 * in error_ until the caller collects it with TakeError.
 */
#include "engine/app/live_load_context.h"

#include "engine/app/object_path.h"
#include "engine/content/template_library.h"
#include "platform/reflect.h"

namespace sky {

std::optional<std::string> LiveLoadContext::TakeError() {
  auto e = std::move(error_);
  // An optional that was moved from still holds a value, so without the reset the next call would
  // report an error again.
  error_.reset();
  return e;
}

void LiveLoadContext::DeferReference(const Value& reference, Bind bind) {
  Object* o = nullptr;
  if (auto* h = std::get_if<Handle>(&reference.v)) {
    o = Object::Resolve(*h);
    if (!o) error_ = "the object referred to no longer exists";
  } else if (const std::string* path = reference.string(); path && !path->starts_with('#')) {
    o = FindObjectAnywhere(world_, *path);
    if (!o) error_ = "no object at the path \"" + *path + "\"";
  } else {
    error_ = "a live object is named by its path, not " +
             (reference.string() ? "an id" : reference.KindName());
  }
  if (!o) return;
  // A later failure replaces an earlier one, but a successful bind does not clear it.
  if (auto e = bind(o)) error_ = *e;
}

std::optional<std::string> LiveLoadContext::ResolveTemplate(const Value& reference, Template& out) {
  const std::string* name = reference.string();
  if (!name) return "expected a template name, got " + reference.KindName();
  std::string error;
  auto t = templates_.Find(*name, error);
  if (!t) return error;
  out = *t;
  return std::nullopt;
}

}  // namespace sky
