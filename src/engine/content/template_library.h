#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object_builder.h"
#include "engine/core/object_desc.h"

namespace sky {

// The templates of content/templates/<name>.json (one folder, no subfolders), read the first time
// they are asked for and kept. A template may instance other templates; a template that ends up
// instancing itself is refused.
class TemplateLibrary {
 public:
  // `dir` holds the files; `displayDir` is how error lines name it ("content/templates").
  TemplateLibrary(std::filesystem::path dir, std::string displayDir);

  // The stored object of a template. Throws ContentError naming the file, the place in it and
  // the reason when the template is missing, broken or part of a cycle.
  std::shared_ptr<const ObjectDesc> Desc(std::string_view name);
  // The same as a Template value; on error, nullopt and the reason in `error`.
  std::optional<Template> Find(std::string_view name, std::string& error);
  // Find() as builders take it. The library must outlive the lookup.
  ObjectBuilder::TemplateLookup Lookup();

  // Whether a template of that name is there to be read (without reading it).
  bool Exists(std::string_view name) const;
  // Every template name in the folder, for suggestions.
  std::vector<std::string> Names() const;
  // The templates being read right now, outermost first; a cycle shows up here.
  const std::vector<std::string>& reading() const { return reading_; }

 private:
  std::string DisplayPath(std::string_view name) const;
  std::filesystem::path FileOf(std::string_view name) const;

  std::filesystem::path dir_;
  std::string displayDir_;
  std::map<std::string, std::shared_ptr<const ObjectDesc>, std::less<>> cache_;
  std::vector<std::string> reading_;
};

}  // namespace sky
