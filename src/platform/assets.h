#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sky {

struct ObjectDesc;

// A stored scene object that can be instantiated at a position and rotation. Copies are named
// after the template followed by "(Clone)".
class Template {
 public:
  Template() = default;
  Template(std::shared_ptr<const ObjectDesc> desc, std::string name)
      : desc_(std::move(desc)), name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  const ObjectDesc* desc() const { return desc_.get(); }
  explicit operator bool() const { return desc_ != nullptr; }
  bool operator==(const Template& o) const { return desc_ == o.desc_; }

 private:
  std::shared_ptr<const ObjectDesc> desc_;
  std::string name_;
};

// A picture known by name. Its width and height are its pixel size; headless runs know them
// too, because rules measure on-screen markers by them.
struct Texture {
  uint32_t id = 0;
  std::string name;
  int width = 0;
  int height = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const Texture& o) const { return id == o.id; }
};
using Sprite = Texture;

// A sound known by name.
struct AudioClip {
  uint32_t id = 0;
  std::string name;
  float length = 0;  // seconds
  explicit operator bool() const { return id != 0; }
  bool operator==(const AudioClip& o) const { return id == o.id; }
};

namespace Assets {
// The renderer and the audio layer register what they can draw and play; the headless runtime
// registers the same names with their sizes and lengths, so content loads the same everywhere.
Texture RegisterTexture(std::string name, int width, int height);
std::optional<Texture> FindTexture(std::string_view name);
AudioClip RegisterClip(std::string name, float length);
std::optional<AudioClip> FindClip(std::string_view name);
}  // namespace Assets

}  // namespace sky
