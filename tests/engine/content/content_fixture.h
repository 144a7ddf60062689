#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content_probe.h"
#include "engine/content/content_loader.h"
#include "engine/core/runtime.h"
#include "platform/scenes.h"

namespace sky::test {

// A content folder of its own in a temporary directory, and a runtime to load it into.
class ContentTest : public ::testing::Test {
 protected:
  ContentTest() {
    RegisterContentTestTypes();
    ContentProbe::awakened = 0;
    char pattern[] = "/tmp/sky-content-XXXXXX";
    base_ = mkdtemp(pattern);
    root_ = base_ / "content";
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "templates");
  }
  ~ContentTest() override { std::filesystem::remove_all(base_); }

  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / relative) << text;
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
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.RunFrame(1.0f / 60.0f);
  }

  std::filesystem::path base_;
  std::filesystem::path root_;
  std::unique_ptr<ContentLoader> content_;
  Runtime runtime;
};

}  // namespace sky::test
