#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace sky {

// Content files are JSON read with their keys in file order.
using Json = nlohmann::ordered_json;

// Reading one content file. `display` is how error lines name it ("content/scenes/x.json").
class JsonFile {
 public:
  // Throws ContentError "<display>:<line>:<column>: <reason>" on a syntax error and
  // "<display>: cannot be read" when the file is missing or unreadable.
  static Json Read(const std::filesystem::path& path, const std::string& display);
  static Json Parse(std::string_view text, const std::string& display);
};

}  // namespace sky
