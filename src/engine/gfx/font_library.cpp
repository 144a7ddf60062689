#include "engine/gfx/font_library.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "platform/log.h"

namespace sky::gfx {
namespace {

// The enumerator values double as array slots, so they must run from 0 to kFaces - 1 without gaps.
size_t Index(FontFace face) {
  return static_cast<size_t>(face);
}

// An empty file counts as a failure, which lets FileBytes use an empty vector to mean "no font".
bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !bytes.empty();
}

// A file's path, size and modification time, hashed; none when it cannot be seen.
std::optional<uint64_t> FileIdentity(const std::string& path) {
  // The error_code overloads report a missing file through ec instead of throwing.
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return std::nullopt;
  // The separators keep the numbers apart: size 12 with time 3 would otherwise read the same as
  // size 1 with time 23.
  return FileCache::Hash(path + "|" + std::to_string(bytes) + "|" +
                         std::to_string(time.time_since_epoch().count()));
}

}  // namespace

FontLibrary::FontLibrary() {
  for (size_t i = 0; i < kFaces; ++i) paths_[i] = DefaultFile(static_cast<FontFace>(i));
}

std::string FontLibrary::DefaultFile(FontFace face) {
  switch (face) {
    case FontFace::Sans:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    case FontFace::SansBold:
      return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    case FontFace::Hud:
      return "/usr/share/fonts/opentype/b612/B612-Regular.otf";
    case FontFace::HudBold:
      return "/usr/share/fonts/opentype/b612/B612-Bold.otf";
  }
  return {};
}

void FontLibrary::SetFile(FontFace face, std::string path) {
  size_t i = Index(face);
  paths_[i] = std::move(path);
  bytes_[i].clear();
  tried_[i] = false;
  // The map is keyed by face and size, so every baked size of this face has to go.
  std::erase_if(atlases_, [face](const auto& entry) { return entry.first.first == face; });
  ++generation_;
}

const std::vector<uint8_t>* FontLibrary::FileBytes(FontFace face) {
  size_t i = Index(face);
  if (!tried_[i]) {
    // Set before reading, so a file that fails is neither read nor logged again until SetFile.
    tried_[i] = true;
    if (!ReadFile(paths_[i], bytes_[i])) {
      LogWarning("cannot read font " + paths_[i]);
      bytes_[i].clear();
    }
  }
  return bytes_[i].empty() ? nullptr : &bytes_[i];
}

const FontAtlas* FontLibrary::Atlas(FontFace face, float pixelSize) {
  // 19.6 becomes 20, and 0.3 rounds to 0 and is raised to 1.
  int size = std::max(1, static_cast<int>(std::lround(pixelSize)));
  auto key = std::make_pair(face, size);
  if (auto it = atlases_.find(key); it != atlases_.end()) return it->second.get();

  std::unique_ptr<FontAtlas> atlas;
  // A kept atlas of the face's own file as it stands (its path, size and time): the file
  // itself need not be read.
  const std::string name = "font-" + std::to_string(Index(face)) + "-" + std::to_string(size);
  const std::optional<uint64_t> identity = FileIdentity(paths_[Index(face)]);
  // The 0 is never used as a key: both the cache read and the write require an identity.
  const uint64_t hash =
      identity ? FileCache::Hash(std::to_string(size), *identity) : 0;
  if (identity)
    if (auto kept = cache_.Read(name, hash)) atlas = FontAtlas::Load(*kept);
  const std::vector<uint8_t>* bytes = atlas ? nullptr : FileBytes(face);
  const bool own = bytes != nullptr;
  if (!atlas && !bytes && face != FontFace::Sans) bytes = FileBytes(FontFace::Sans);
  if (bytes) {
    std::string error;
    atlas = FontAtlas::Bake(*bytes, size, error);
    if (!atlas)
      LogWarning("cannot bake font " + paths_[Index(face)] + ": " + error);
    else if (identity && own)
      cache_.Write(name, hash, atlas->Save());
  }
  // Failures are remembered too, so they are reported once.
  return atlases_.emplace(key, std::move(atlas)).first->second.get();
}

Vec2 FontLibrary::MeasureText(FontFace face, float pixelSize, std::string_view text) {
  const FontAtlas* atlas = Atlas(face, pixelSize);
  return atlas ? atlas->Measure(text) : Vec2{};
}

}  // namespace sky::gfx
