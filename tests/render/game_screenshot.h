#pragma once

// Runs the real game offscreen to draw a screenshot, and reads places of the picture.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sky::test {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A rectangle of the picture, rows counted from the top as in the file.
struct Region {
  const char* what;
  int x0, y0, x1, y1;
};

// The share of the region's pixels that pass `test`.
double Share(const Picture& p, const Region& r, const std::function<bool(const uint8_t*)>& test);

struct Screenshot {
  int code = -1;
  std::string err;
  Picture picture;
  // Neither SDL's offscreen driver nor Xvfb could make a window here.
  bool noWindow() const {
    return code != 0 && err.find("cannot open a window") != std::string::npos;
  }
};

// Runs `skyfang <args> --screenshot <file>` (offscreen, else under Xvfb) and loads the picture.
Screenshot TakeScreenshot(const std::vector<std::string>& args, const std::filesystem::path& file);

}  // namespace sky::test
