#pragma once

#include <string>
#include <string_view>

namespace sky {

// The scene list: build indices and names. Loads happen at the start of the next frame.
namespace Scenes {
int count();
int activeIndex();
const std::string& activeName();
// Returns false (and logs) when no scene has that index or name.
bool Load(int buildIndex);
bool Load(std::string_view name);
int IndexOf(std::string_view name);  // -1 when unknown
}  // namespace Scenes

}  // namespace sky
