/*
 * Keeps one process-wide table of layer names, filled with defaults on first use, and converts
 * between names, indices and bit masks.
 */
#include <array>
#include <string>

#include "platform/scene.h"

namespace sky::Layers {
namespace {
std::array<std::string, kCount>& Names() {
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

// Unnamed slots, such as 3 at the start, are skipped, so an empty name gives -1. If two layers
// share a name, the lower index wins.
int NameToLayer(std::string_view name) {
  for (int i = 0; i < kCount; ++i)
    if (!Names()[i].empty() && Names()[i] == name) return i;
  return -1;
}

// The view points into the table, so a later Define of the same layer invalidates it.
std::string_view LayerToName(int layer) {
  return layer >= 0 && layer < kCount ? std::string_view(Names()[layer]) : std::string_view();
}

void Define(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

// Each known name sets the bit of its index: "Default" (0) and "UI" (5) give 1 | 32 = 33. Unknown
// names add nothing.
int Mask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
  return mask;
}

}  // namespace sky::Layers
