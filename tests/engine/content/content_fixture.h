#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content_probe.h"
#include "engine/content/content_loader.h"
#include "platform/scenes.h"
#include "support/headless_world.h"
#include "support/temp_dir.h"

namespace sky::test {

// A content folder of its own in a temporary directory, and a runtime to load it into.
class ContentTest : public HeadlessWorld {
 protected:
  ContentTest() {
    RegisterContentTestTypes();
    ContentProbe::awakened = 0;
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "templates");
  }

  void Write(const std::string& relative, const std::string& text) {
    WriteText(root_ / relative, text);
  }
  void WriteScene(const std::string& file, const std::string& text) {
    Write("scenes/" + file, text);
  }
  void WriteTemplate(const std::string& name, const std::string& text) {
    Write("templates/" + name + ".json", text);
  }

  // Loads a scene file into the world now, as the first scene.
  std::optional<std::string> Load(const std::string& file) {
    SceneEntry entry{0, file, (root_ / "scenes" / file).string()};
    std::vector<SceneObject*> roots;
    auto error = content().LoadScene(entry, runtime.world(), roots);
    if (!error) runtime.world().PlaceAll(roots);
    return error;
  }

  // Copies made at run time find their templates here too, as after ContentLoader::Install.
  ContentLoader& content() {
    if (!content_) {
      content_ = std::make_unique<ContentLoader>(root_);
      runtime.SetTemplateLookup(content_->templates().Lookup());
    }
    return *content_;
  }

  SceneObject* Find(const std::string& path) { return runtime.world().Find(path); }
  ContentProbe* Probe(const std::string& path) {
    SceneObject* o = Find(path);
    return o ? o->GetComponent<ContentProbe>() : nullptr;
  }
  TempDir dir_{"sky-content"};
  std::filesystem::path base_ = dir_.path();
  std::filesystem::path root_ = base_ / "content";
  std::unique_ptr<ContentLoader> content_;
};

}  // namespace sky::test
