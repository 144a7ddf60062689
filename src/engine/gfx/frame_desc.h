#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/gfx/camera.h"
#include "platform/math.h"

namespace sky::gfx {

// Handles to resources the renderer owns. Zero is "none".
struct MeshId {
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  auto operator<=>(const MeshId&) const = default;
};
struct TextureId {
  uint32_t value = 0;
  explicit operator bool() const { return value != 0; }
  auto operator<=>(const TextureId&) const = default;
};

// What falls or drifts around the camera: snowflakes, rain streaks, sea spray, desert dust.
enum class Weather { Clear, Snow, Rain, Spray, Dust };

// Light, fog and sky shared by every camera of a frame.
struct Environment {
  Vec3 sunDirection = Normalized(Vec3{-0.4f, -0.8f, 0.45f});  // the way sunlight travels
  Color sunColor{1.0f, 0.95f, 0.85f, 1};
  Color ambientColor{0.38f, 0.42f, 0.5f, 1};
  Color fogColor{0.72f, 0.8f, 0.88f, 1};
  float fogStart = 150.0f;  // distance from the camera where fog begins
  float fogEnd = 1400.0f;   // distance where it is solid
  Color skyTop{0.22f, 0.42f, 0.78f, 1};
  Color skyHorizon{0.74f, 0.83f, 0.92f, 1};
  Color skyBottom{0.45f, 0.55f, 0.62f, 1};
  float stars = 0;    // how bright the stars are: 0 none, 1 a clear night's
  bool moon = false;  // the light is the moon's: a pale disc in a faint halo, not the sun
  Weather weather = Weather::Clear;
  float weatherAmount = 1;  // 0..1 of the weather's fullest fall
};

// A lit, flat-shaded mesh. The texture (when set) is multiplied with vertex colours and tint.
struct DrawItem {
  MeshId mesh{};
  Mat4 model{};
  Color tint = Color::white();
  TextureId texture{};
};

// A lamp lighting lit meshes around it (a flash, a muzzle glow, a burning wreck). The renderer
// uses the kMaxLights nearest to each camera.
struct PointLight {
  Vec3 position{};
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 30.0f;  // no light beyond this distance
};
inline constexpr int kMaxLights = 8;

// A water grid (see MeshBuilder::WaterGrid) whose vertices the renderer moves into waves.
struct WaterItem {
  MeshId mesh{};
  Mat4 model{};
  Color color{0.05f, 0.22f, 0.36f, 1};         // deep water; alpha below 1 lets the bottom show
  Color shallowColor{0.12f, 0.42f, 0.55f, 1};  // the lit crests of waves
  float waveHeight = 0.35f;                    // metres from trough to mean level
  float waveLength = 16.0f;                    // metres between crests of the longest wave
};

enum class ParticleKind { Puff, Spark, Flash };
enum class BlendMode { Alpha, Additive };

// A camera-facing square in the world.
struct Billboard {
  Vec3 position{};
  float size = 1.0f;  // edge length in metres
  Color color = Color::white();
  float rotation = 0.0f;  // degrees, counter-clockwise on screen
  ParticleKind kind = ParticleKind::Puff;
  BlendMode blend = BlendMode::Alpha;
};

// A bar floating in the world and facing the camera (a health bar): the background spans the
// whole size, the fill covers the left `fill` share of it.
struct WorldBar {
  Vec3 position{};  // centre
  Vec2 size{2.0f, 0.25f};
  float fill = 1.0f;
  Color background{0, 0, 0, 0.55f};
  Color fillColor{0.25f, 0.9f, 0.3f, 1};
};

// Screen items use pixels from the bottom-left corner of the window.
struct ScreenQuad {
  Rect rect{};
  Color color = Color::white();
  TextureId texture{};     // none: plain colour
  Rect uv{0, 0, 1, 1};     // part of the texture, v = 0 at the bottom
  float rotation = 0.0f;   // degrees, counter-clockwise
  Vec2 pivot{0.5f, 0.5f};  // point turned about, as a fraction of rect
};

enum class FontFace { Sans, SansBold, Hud, HudBold };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// UTF-8 text laid out inside rect; '\n' starts a new line.
struct ScreenText {
  std::string text{};
  Rect rect{};
  FontFace font = FontFace::Sans;
  float pixelSize = 20.0f;  // line height the font is scaled to
  Color color = Color::white();
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool shadow = false;  // a dark copy one pixel down and right, behind the text
};

using ScreenItem = std::variant<ScreenQuad, ScreenText>;

// Everything one frame shows. Each camera draws the world items into its viewport in the order
// given; the screen items are then drawn in order over the whole window.
struct FrameDesc {
  float time = 0.0f;  // seconds, drives the waves
  Environment environment;
  std::vector<Camera> cameras;
  std::vector<PointLight> lights;
  std::vector<DrawItem> opaque;
  std::vector<WaterItem> water;
  std::vector<Billboard> particles;
  std::vector<WorldBar> bars;
  std::vector<ScreenItem> screen;
};

}  // namespace sky::gfx
