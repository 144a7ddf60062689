/*
 * Reads templates on demand and keeps them by name. Desc() goes through the cache, the existence
 * test and the cycle test, then starts an ObjectReader, which calls back into Desc() for each
 * template instanced inside. `reading_` follows that nesting, and a template enters `cache_` only
 * when it has been read completely.
 */
#include "engine/content/template_library.h"

#include <algorithm>

#include "engine/base/nearest_name.h"
#include "engine/content/content_error.h"
#include "engine/content/json_file.h"
#include "engine/content/object_reader.h"

namespace sky {
namespace {

// Names are file names in the folder without ".json": "tank", "heli_gunship".
bool ValidName(std::string_view name) {
  // A separator would make the name point into another folder.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos;
}

}  // namespace

TemplateLibrary::TemplateLibrary(std::filesystem::path dir, std::string displayDir)
    : dir_(std::move(dir)), displayDir_(std::move(displayDir)) {}

std::filesystem::path TemplateLibrary::FileOf(std::string_view name) const {
  return dir_ / (std::string(name) + ".json");
}

std::string TemplateLibrary::DisplayPath(std::string_view name) const {
  return displayDir_ + "/" + std::string(name) + ".json";
}

bool TemplateLibrary::Exists(std::string_view name) const {
  // A template already read still exists here even if its file has gone since.
  if (cache_.count(name)) return true;
  std::error_code ec;
  return ValidName(name) && std::filesystem::is_regular_file(FileOf(name), ec);
}

std::vector<std::string> TemplateLibrary::Names() const {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing folder or a failing step ends the walk quietly with the names found so far, as they
  // only serve for suggestions.
  for (auto it = std::filesystem::directory_iterator(dir_, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::shared_ptr<const ObjectDesc> TemplateLibrary::Desc(std::string_view name) {
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  if (!Exists(name))
    throw ContentError(DisplayPath(name) + ": no template named \"" + std::string(name) + "\"" +
                       DidYouMean(name, Names()));
  if (std::find(reading_.begin(), reading_.end(), name) != reading_.end())
    throw ContentError(DisplayPath(name) + ": the template instances itself");

  // Takes the name off again on every way out. Without it, a template that failed with an
  // exception would look like a cycle when next asked for.
  struct Reading {
    std::vector<std::string>& list;
    ~Reading() { list.pop_back(); }
  } reading{reading_};
  reading_.emplace_back(name);
  const std::string display = DisplayPath(name);
  ObjectReader reader(*this, display);
  auto desc = std::make_shared<const ObjectDesc>(
      reader.ReadTemplate(JsonFile::Read(FileOf(name), display), name));
  // Reached only on success, so a broken template is read afresh at the next request.
  cache_.emplace(std::string(name), desc);
  return desc;
}

std::optional<Template> TemplateLibrary::Find(std::string_view name, std::string& error) {
  try {
    // Only content errors become a message; other exceptions pass through to the caller.
    return Template(Desc(name), std::string(name));
  } catch (const ContentError& e) {
    error = e.what();
    return std::nullopt;
  }
}

ObjectBuilder::TemplateLookup TemplateLibrary::Lookup() {
  return [this](std::string_view name, std::string& error) { return Find(name, error); };
}

}  // namespace sky
