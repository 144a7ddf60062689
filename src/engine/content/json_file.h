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
  // Larger files are refused before they are read: the biggest scene is a few hundred kB.
  static constexpr size_t kMaxBytes = size_t{16} << 20;

  // Throws ContentError "<display>:<line>:<column>: <reason>" on a syntax error and
  // "<display>: cannot be read" when the file is missing or unreadable. Numbers beyond the
  // double range, nesting deeper than kMaxJsonDepth and files over kMaxBytes are refused too.
  static Json Read(const std::filesystem::path& path, const std::string& display);
  static Json Parse(std::string_view text, const std::string& display);
};

}  // namespace sky
