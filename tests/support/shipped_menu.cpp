/*
 * Prepares a runtime to load the shipped main menu. The constructor registers types, clip names
 * and textures, then gives the runtime its scene list, template lookup and scene loader; Open asks
 * for scene 0, which comes back through that loader. The loader keeps this object's address and a
 * reference to `loaded`, so both must outlive any load.
 */
#include "support/shipped_menu.h"

#include <vector>

#include "engine/audio/register_clip_names.h"
#include "platform/assets.h"
#include "support/registration.h"

namespace sky::test {

std::filesystem::path ShippedContent() {
  return std::filesystem::path(SKY_SOURCE_DIR) / "content";
}

ShippedMenu::ShippedMenu(Runtime& runtime, std::optional<std::string>& loaded)
    : runtime_(runtime), content_(ShippedContent()) {
  RegisterEveryType();
  RegisterClipNamesOnly(ShippedContent());
  Assets::RegisterTexture("paint_viper", 256, 256);
  Assets::RegisterTexture("paint_hawk", 256, 256);
  Assets::RegisterTexture("burnt", 256, 256);
  std::vector<SceneEntry> scenes = {
      {0, "main menu", (ShippedContent() / "scenes" / "main_menu.json").string()},
      {1, "missions", ""},
      {2, "boss fights", ""}};
  // The classic campaign's scenes, by name.
  for (const char* name : {"Loading", "Level1", "Level2", "Sea", "Desert", "ArabianCity", "Snow",
                           "DarkOcean", "Sea 1", "Desert 1", "Sea 2", "Snow 1", "DarkOcean 1"})
    scenes.push_back({static_cast<int>(scenes.size()), name, ""});
  // Indices follow the list's order: after the three fixed entries Loading is 3 and DarkOcean 1 is
  // 15.
  runtime.scenes().Set(std::move(scenes));
  runtime.SetTemplateLookup(content_.templates().Lookup());
  runtime.SetSceneLoader(
      [this, &loaded](const SceneEntry& e, World& w, std::vector<SceneObject*>& roots) {
        loaded = e.name;
        // An empty optional means no error, so other scenes count as loaded.
        return e.index == 0 ? content_.LoadScene(e, w, roots) : std::optional<std::string>();
      });
}

std::optional<std::string> ShippedMenu::Open() {
  return runtime_.LoadSceneNow(0);
}

SceneObject* ShippedMenu::At(std::string_view path) const {
  // For "UI Root/MainMenu" the slash is at 7: the root is "UI Root" and Find gets "MainMenu".
  const size_t slash = path.find('/');
  for (SceneObject* root : runtime_.world().roots())
    if (root->name() == path.substr(0, slash))
      return slash == std::string_view::npos ? root
                                             : root->transform().Find(path.substr(slash + 1));
  return nullptr;
}

}  // namespace sky::test
