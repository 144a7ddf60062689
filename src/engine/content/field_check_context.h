#pragma once

#include <optional>
#include <string>

#include "platform/reflect.h"

namespace sky {

class TemplateLibrary;

// Checks field values while a file is read, before anything is built: values are assigned to a
// loose component that never enters the world. References are only checked for their form
// (the builder binds them once the whole file is known); templates must exist, and a template
// field reads as set on the loose component.
class FieldCheckContext final : public LoadContext {
 public:
  explicit FieldCheckContext(TemplateLibrary& templates) : templates_(templates) {}

  // The error of the last reference seen, if its form was wrong; cleared by the call.
  std::optional<std::string> TakeReferenceError();

  void DeferReference(const Value& reference, Bind bind) override;
  std::optional<std::string> ResolveTemplate(const Value& reference, Template& out) override;

 private:
  TemplateLibrary& templates_;
  std::optional<std::string> referenceError_;
};

}  // namespace sky
