/*
 * Loads a content file whole and parses it, turning failures into a ContentError that starts with
 * the display name. Read hands its bytes to Parse, so both word syntax errors alike.
 */
#include "engine/content/json_file.h"

#include <fstream>
#include <sstream>

#include "engine/base/files_read.h"
#include "engine/base/json_text.h"
#include "engine/content/content_error.h"

namespace sky {

Json JsonFile::Read(const std::filesystem::path& path, const std::string& display) {
  // With `ec` a failed size query does not throw; a missing file is then reported by the open
  // below.
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec && size > kMaxBytes)
    throw ContentError(display + ": " + std::to_string(size) + " bytes, more than a content file " +
                       "may hold (" + std::to_string(kMaxBytes) + ")");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(display + ": cannot be read (" + path.string() + ")");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string bytes = text.str();
  FilesRead::Note(path, bytes);
  return Parse(bytes, display);
}

Json JsonFile::Parse(std::string_view text, const std::string& display) {
  // Text can arrive here without Read, or from a file whose size could not be asked, so the limit
  // is tested again.
  if (text.size() > kMaxBytes)
    throw ContentError(display + ": " + std::to_string(text.size()) +
                       " bytes, more than a content file may hold (" + std::to_string(kMaxBytes) +
                       ")");
  Json json;
  if (auto fault = ParseJson(text, json))
    throw ContentError(display + ":" + fault->Where() + ": " + fault->reason);
  return json;
}

}  // namespace sky
