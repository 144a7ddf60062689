#pragma once

#include <optional>
#include <string>

#include "engine/core/world.h"
#include "platform/reflect.h"

namespace sky {

class TemplateLibrary;

// Sets fields of live objects (a session's "set" steps): references are bound at once to the
// object at a path (inactive ones too), templates come from the library.
class LiveLoadContext final : public LoadContext {
 public:
  LiveLoadContext(const World& world, TemplateLibrary& templates)
      : world_(world), templates_(templates) {}

  // The error of a reference that could not be bound, if any; cleared by the call.
  std::optional<std::string> TakeError();

  void DeferReference(const Value& reference, Bind bind) override;
  std::optional<std::string> ResolveTemplate(const Value& reference, Template& out) override;

 private:
  const World& world_;
  TemplateLibrary& templates_;
  std::optional<std::string> error_;
};

}  // namespace sky
