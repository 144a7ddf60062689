#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/file_cache.h"
#include "engine/gfx/font_atlas.h"
#include "engine/gfx/frame_desc.h"
#include "platform/math.h"

namespace sky::gfx {

// The game's fonts, baked on first use at each pixel size asked for and kept. Pure CPU, so menus
// can be laid out without a window.
class FontLibrary {
 public:
  FontLibrary();

  // The file a face comes from; the defaults are DejaVu Sans (menus) and B612 (HUD).
  static std::string DefaultFile(FontFace face);
  void SetFile(FontFace face, std::string path);

  // The atlas for face at pixelSize (rounded to whole pixels). If the face's file cannot be read,
  // DejaVu Sans stands in; nullptr (logged once) when that fails too.
  const FontAtlas* Atlas(FontFace face, float pixelSize);
  // Size of text set in face at pixelSize; zero when no font can be loaded.
  Vec2 MeasureText(FontFace face, float pixelSize, std::string_view text);
  // Keeps the atlases it bakes in cache and reads them back from there (by the font file's
  // path, size and modification time, and the pixel size) instead of reading the file and
  // baking them again.
  void KeepIn(FileCache cache) { cache_ = std::move(cache); }
  // Goes up whenever SetFile throws atlases away, so that copies made of them can be dropped.
  int generation() const { return generation_; }

 private:
  const std::vector<uint8_t>* FileBytes(FontFace face);

  static constexpr size_t kFaces = 4;
  std::array<std::string, kFaces> paths_;
  std::array<std::vector<uint8_t>, kFaces> bytes_;
  std::array<bool, kFaces> tried_{};
  std::map<std::pair<FontFace, int>, std::unique_ptr<FontAtlas>> atlases_;
  int generation_ = 0;
  FileCache cache_;
};

}  // namespace sky::gfx
