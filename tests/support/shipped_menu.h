#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/content_loader.h"
#include "engine/core/runtime.h"

namespace sky::test {

// The shipped content folder of the source tree.
std::filesystem::path ShippedContent();

// The main menu as the game ships it (content/scenes/main_menu.json), ready to load into a
// runtime: every type registered, the sounds known by name, the helicopters' paints and the burnt
// look known (the renderer makes them known in the game), the content's templates, and the scene
// list of the menu, the missions, the boss fights and the classic campaign's scenes. Only the
// menu is loaded; every load's scene name goes
// to `loaded`.
class ShippedMenu {
 public:
  ShippedMenu(Runtime& runtime, std::optional<std::string>& loaded);
  ShippedMenu(const ShippedMenu&) = delete;
  ShippedMenu& operator=(const ShippedMenu&) = delete;

  // Loads the menu now; the loader's error, if any.
  std::optional<std::string> Open();
  // Any object of the scene by its path from a root ("UI Root/MainMenu"), shown or not.
  SceneObject* At(std::string_view path) const;

  ContentLoader& content() { return content_; }

 private:
  Runtime& runtime_;
  ContentLoader content_;
};

}  // namespace sky::test
