#include "engine/content/json_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/base/json_text.h"
#include "engine/content/content_error.h"

namespace sky {

Json JsonFile::Read(const std::filesystem::path& path, const std::string& display) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(display + ": cannot be read (" + path.string() + ")");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), display);
}

Json JsonFile::Parse(std::string_view text, const std::string& display) {
  try {
    return Json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // The error's byte count points at the last character of the offending token; the line
    // and column given are where that token starts.
    const size_t at = json_text::TokenStart(text, std::min(e.byte == 0 ? 0 : e.byte - 1, text.size()));
    const size_t line = 1 + static_cast<size_t>(std::count(text.begin(), text.begin() + at, '\n'));
    const size_t lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t column = lineStart == std::string_view::npos || at == 0 ? at + 1 : at - lineStart;
    std::string reason = e.what();
    if (size_t c = reason.find("column"); c != std::string::npos)
      if (size_t colon = reason.find(": ", c); colon != std::string::npos)
        reason = reason.substr(colon + 2);
    throw ContentError(display + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                       reason);
  }
}

}  // namespace sky
