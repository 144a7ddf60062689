#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/template_library.h"
#include "engine/core/runtime.h"

namespace sky {

// The game's content folder: the layer names (layers.json), the scene list
// (scenes/build.json), the scene files and the templates. Every refusal is one line naming the
// file, the JSON pointer and the reason, and leaves nothing behind.
class ContentLoader {
 public:
  explicit ContentLoader(std::filesystem::path root);
  ContentLoader(const ContentLoader&) = delete;
  ContentLoader& operator=(const ContentLoader&) = delete;

  const std::filesystem::path& root() const { return root_; }
  TemplateLibrary& templates() { return templates_; }
  // How error lines name a file of the folder: "content/scenes/x.json".
  std::string Display(const std::filesystem::path& file) const;

  // Names the layers of layers.json ({"layers": {"8": "Player"}}); no file names none.
  std::optional<std::string> ReadLayers();
  // The entries of scenes/build.json ({"scenes": [{"index", "name", "file"}]}), with the full
  // path of each scene file.
  std::optional<std::string> ReadSceneList(std::vector<SceneEntry>& entries);
  // The stored root objects of a scene file.
  std::optional<std::string> ReadScene(const std::filesystem::path& file,
                                       std::vector<ObjectDesc>& objects);
  // Builds the staged roots of a scene (a SceneLoader); on error nothing is left staged.
  std::optional<std::string> LoadScene(const SceneEntry& entry, World& world,
                                       std::vector<SceneObject*>& roots);
  // Layers, the scene list, the scene loader and the template lookup, into `runtime`. The loader
  // must outlive the runtime's use of them.
  std::optional<std::string> Install(Runtime& runtime);

 private:
  std::filesystem::path root_;
  TemplateLibrary templates_;
};

}  // namespace sky
