/*
 * Reads the layer names, the scene list and the scene files of one content folder and connects
 * them to a Runtime. Install reads the first two and registers LoadScene, which later reads a
 * scene's descriptions and builds them into a World. The reading steps throw ContentError inside
 * Refusal, so callers see an optional string in which nullopt means success. Results are gathered
 * in locals and handed over once the whole file has passed. The root path and the template library
 * are shared by all scene loads.
 */
#include "engine/content/content_loader.h"

#include <set>

#include "engine/content/content_error.h"
#include "engine/content/json_file.h"
#include "engine/content/json_value.h"
#include "engine/content/object_reader.h"

namespace sky {
namespace {

// A path ending in a slash has an empty filename after normalising, so "/game/content/" is cut to
// "/game/content". The constructor and Display need that last name for their error texts.
std::filesystem::path Normal(const std::filesystem::path& root) {
  std::filesystem::path p = std::filesystem::absolute(root).lexically_normal();
  return p.filename().empty() ? p.parent_path() : p;
}

// Runs a reading step, turning a refusal into its error line.
template <class F>
std::optional<std::string> Refusal(F&& read) {
  // Catches ContentError alone; other exceptions pass through to the caller.
  try {
    read();
    return std::nullopt;
  } catch (const ContentError& e) {
    return std::string(e.what());
  }
}

}  // namespace

// templates_ is built from root_, so root_ must stay declared before it in the class.
ContentLoader::ContentLoader(std::filesystem::path root)
    : root_(Normal(root)),
      templates_(root_ / "templates", root_.filename().string() + "/templates") {}

std::string ContentLoader::Display(const std::filesystem::path& file) const {
  // The comparison is purely textual and the disk is not asked. With root "/game/content",
  // "/game/content/scenes/x.json" shows as "content/scenes/x.json". A path outside the root, or
  // one with no relative form, is shown as given.
  const auto relative = std::filesystem::path(file).lexically_normal().lexically_relative(root_);
  if (relative.empty() || *relative.begin() == "..") return file.string();
  return (root_.filename() / relative).string();
}

std::optional<std::string> ContentLoader::ReadLayers() {
  const auto file = root_ / "layers.json";
  std::error_code ec;
  // Here nullopt reports success: the layer file is optional, unlike the scene list.
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  return Refusal([&] {
    const std::string display = Display(file);
    const Json j = JsonFile::Read(file, display);
    // Throws every time, so the code after a failed check never runs and may rely on what was
    // checked.
    auto fail = [&](const std::string& where, const std::string& reason) {
      throw ContentError(display + ": " + where + ": " + reason);
    };
    // The size test refuses extra keys beside "layers".
    if (!j.is_object() || !j.contains("layers") || j.size() != 1)
      fail("/", "a layer file is {\"layers\": {\"8\": \"Player\", ...}}");
    const Json& layers = j["layers"];
    if (!layers.is_object())
      fail("/layers", "expected {\"number\": \"name\"}, got " + KindOf(layers));
    std::vector<std::pair<int, std::string>> named;
    for (const auto& [key, value] : layers.items()) {
      const std::string at = "/layers" + PointerStep(key);
      size_t used = 0;
      int layer = -1;
      try {
        // `used` exposes trailing text: "8x" parses as 8 but uses 1 of 2 characters. Text that is
        // no number, or one too big for int, throws and leaves layer at -1, so the range test
        // below refuses it.
        layer = std::stoi(key, &used);
      } catch (const std::exception&) {
      }
      if (used != key.size() || layer < 0 || layer >= Layers::kCount)
        fail(at, "layers are numbered 0 to " + std::to_string(Layers::kCount - 1) + ", not \"" +
                     key + "\"");
      if (!value.is_string() || value.get<std::string>().empty())
        fail(at, "expected a layer name, got " + KindOf(value));
      named.emplace_back(layer, value.get<std::string>());
    }
    // Defined after the loop, so a bad entry late in the file leaves no earlier names defined.
    for (auto& [layer, name] : named) Layers::Define(layer, std::move(name));
  });
}

std::optional<std::string> ContentLoader::ReadSceneList(std::vector<SceneEntry>& entries) {
  const auto file = root_ / "scenes" / "build.json";
  return Refusal([&] {
    const std::string display = Display(file);
    const Json j = JsonFile::Read(file, display);
    auto fail = [&](const std::string& where, const std::string& reason) {
      throw ContentError(display + ": " + where + ": " + reason);
    };
    if (!j.is_object() || !j.contains("scenes") || j.size() != 1)
      fail("/", "a scene list is {\"scenes\": [{\"index\": 0, \"name\": ..., \"file\": ...}]}");
    const Json& scenes = j["scenes"];
    if (!scenes.is_array()) fail("/scenes", "expected a list of scenes, got " + KindOf(scenes));
    // Filled in place of the caller's list, which keeps its old entries if any scene is refused.
    std::vector<SceneEntry> read;
    std::set<int> indices;
    std::set<std::string> names;
    for (size_t i = 0; i < scenes.size(); ++i) {
      const std::string at = "/scenes/" + std::to_string(i);
      const Json& s = scenes[i];
      if (!s.is_object()) fail(at, "expected {\"index\", \"name\", \"file\"}, got " + KindOf(s));
      // Refusing unknown keys makes a misspelt one show up by its own name.
      for (const auto& [key, value] : s.items())
        if (key != "index" && key != "name" && key != "file")
          fail(at + PointerStep(key), "unknown key \"" + key + "\" in a scene entry");
      SceneEntry e;
      if (!s.contains("index") || !s["index"].is_number_integer() || s["index"].get<int64_t>() < 0)
        fail(at + "/index", "a scene needs a build index, a whole number from 0");
      e.index = s["index"].get<int>();
      if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
        fail(at + "/name", "a scene needs a name");
      e.name = s["name"].get<std::string>();
      if (!s.contains("file") || !s["file"].is_string())
        fail(at + "/file", "a scene needs a file, relative to the scene folder");
      const auto path = (root_ / "scenes" / s["file"].get<std::string>()).lexically_normal();
      std::error_code ec;
      // A missing scene file is reported when the list is read, not at the first load. The
      // contents of the file are not looked at here.
      if (!std::filesystem::is_regular_file(path, ec))
        fail(at + "/file", "there is no scene file " + Display(path));
      e.file = path.string();
      // insert() reports false for a value already in the set: with indices 0, 1, 1 the error
      // points at /scenes/2/index.
      if (!indices.insert(e.index).second)
        fail(at + "/index", "another scene already has the build index " + std::to_string(e.index));
      if (!names.insert(e.name).second)
        fail(at + "/name", "another scene is already named \"" + e.name + "\"");
      read.push_back(std::move(e));
    }
    entries = std::move(read);
  });
}

std::optional<std::string> ContentLoader::ReadScene(const std::filesystem::path& file,
                                                    std::vector<ObjectDesc>& objects) {
  return Refusal([&] {
    const std::string display = Display(file);
    ObjectReader reader(templates_, display);
    // If reading throws, the assignment never happens and `objects` keeps its old value.
    objects = reader.ReadScene(JsonFile::Read(file, display));
  });
}

std::optional<std::string> ContentLoader::LoadScene(const SceneEntry& entry, World& world,
                                                    std::vector<SceneObject*>& roots) {
  std::vector<ObjectDesc> objects;
  // The whole file is read before the builder exists, so a refused file puts nothing into the
  // world.
  if (auto error = ReadScene(entry.file, objects)) return error;
  ObjectBuilder builder(world, templates_.Lookup());
  for (const ObjectDesc& d : objects) builder.Build(d);
  if (auto error = builder.Finish()) return error;  // the builder discards what it built
  // Set after Finish() has succeeded; on an error the caller's list is untouched.
  roots = builder.roots();
  return std::nullopt;
}

std::optional<std::string> ContentLoader::Install(Runtime& runtime) {
  if (auto error = ReadLayers()) return error;
  std::vector<SceneEntry> entries;
  if (auto error = ReadSceneList(entries)) return error;
  // The runtime is changed from here on, once both files have been accepted.
  runtime.scenes().Set(std::move(entries));
  // The callback holds `this`, which is why the loader has to outlive its use by the runtime.
  runtime.SetSceneLoader(
      [this](const SceneEntry& entry, World& world, std::vector<SceneObject*>& roots) {
        return LoadScene(entry, world, roots);
      });
  runtime.SetTemplateLookup(templates_.Lookup());
  return std::nullopt;
}

}  // namespace sky
