/*
 * Keeps one table of textures and one of audio clips for the whole process and hands out copies of
 * the entries. Registering a known name updates its data but keeps its id.
 */
#include "platform/assets.h"

#include <map>

namespace sky::Assets {
namespace {
struct Store {
  std::map<std::string, Texture, std::less<>> textures;
  std::map<std::string, AudioClip, std::less<>> clips;
  // Shared by both tables. It starts at 1 because an id of 0 marks a new entry.
  uint32_t nextId = 1;
};
Store& S() {
  static Store s;
  return s;
}
}  // namespace

Texture RegisterTexture(std::string name, int width, int height) {
  auto& t = S().textures[name];
  if (t.id == 0) t.id = S().nextId++;
  // Moved only now, since the lookup above needed the name as its key.
  t.name = std::move(name);
  t.width = width;
  t.height = height;
  return t;
}

std::optional<Texture> FindTexture(std::string_view name) {
  auto it = S().textures.find(name);
  return it == S().textures.end() ? std::nullopt : std::optional<Texture>(it->second);
}

AudioClip RegisterClip(std::string name, float length) {
  auto& c = S().clips[name];
  if (c.id == 0) c.id = S().nextId++;
  c.name = std::move(name);
  c.length = length;
  return c;
}

std::optional<AudioClip> FindClip(std::string_view name) {
  auto it = S().clips.find(name);
  return it == S().clips.end() ? std::nullopt : std::optional<AudioClip>(it->second);
}

}  // namespace sky::Assets
