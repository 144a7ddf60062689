#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gfx/font_library.h"
#include "engine/gfx/frame_desc.h"
#include "engine/gfx/image.h"
#include "engine/gfx/mesh_data.h"
#include "engine/gfx/procedural_textures.h"
#include "engine/gfx/sprite_batch.h"

namespace sky::gfx {

class ShaderProgram;

struct TextureOptions {
  bool smooth = true;   // linear filtering; false: nearest texel (pixel art, lookup tables)
  bool mipmaps = true;  // smaller copies for distant and shrunken use
  bool repeat = true;   // tile outside 0..1; false: clamp to the edge texels
};

// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;
  size_t triangles = 0;
  int culledItems = 0;  // mesh and water items skipped as out of view, counted per camera
};

// One pass of unlit triangles as the renderer drew it (the sky, the sun, the bars and particles,
// the screen), for tools that draw a frame again without the engine.
struct SpritePass {
  std::array<float, 16> viewProjection{};  // column-major, OpenGL clip space
  bool depthTest = true;                   // against the meshes, never writing depth
  bool blend = true;                       // each run as its mode says; false: opaque
  std::span<const SpriteVertex> vertices;
  std::span<const SpriteRun> runs;
  std::span<const uint32_t> textureNames;  // the GL texture of each run
};

// Draws frames described as plain data (FrameDesc) with OpenGL 3.3 core. Create it after the
// window has made its GL context current, and destroy it before the window.
//
// Each camera draws, inside its viewport: the opaque meshes (flat-shaded by sun, ambient, point
// lights and fog), the sky where nothing covers it, the water, then health bars and particles.
// The screen items follow over the whole window, in order. The machine draws in software, so
// merge static meshes into few big ones (MeshBuilder::Append) and keep triangle counts down.
class Renderer {
 public:
  // nullptr with the reason in error when the context is too old or a shader does not build.
  static std::unique_ptr<Renderer> Create(std::string& error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  MeshId CreateMesh(const MeshData& mesh);
  // Replaces a mesh's triangles, keeping its id.
  void UpdateMesh(MeshId id, const MeshData& mesh);
  void DestroyMesh(MeshId id);
  size_t MeshTriangles(MeshId id) const;

  // rgba holds width * height pixels, rows from top to bottom (like an image file); v = 0 is the
  // bottom row. An invalid size or short buffer gives no texture.
  TextureId CreateTexture(int width, int height, std::span<const uint8_t> rgba,
                          const TextureOptions& options = {});
  TextureId CreateTexture(const Image& image, const TextureOptions& options = {});
  void DestroyTexture(TextureId id);
  TextureId Builtin(BuiltinTexture kind) const { return builtins_[static_cast<size_t>(kind)]; }

  FontLibrary& fonts() { return fonts_; }
  Vec2 MeasureText(FontFace face, float pixelSize, std::string_view text) {
    return fonts_.MeasureText(face, pixelSize, text);
  }

  // Draws the frame into the current framebuffer of width x height pixels.
  void DrawFrame(const FrameDesc& frame, int width, int height);
  // The share of the window's pixels the cameras draw, 0.25..1: below 1 the 3D view is drawn
  // smaller and stretched over the window, while the screen items stay sharp at full size. For
  // machines that draw in software: half the scale is a quarter of the pixels.
  void SetRenderScale(float scale);
  float renderScale() const { return renderScale_; }
  const RenderStats& stats() const { return stats_; }
  // Hears every sprite pass of the frames drawn from now on; an empty function stops it.
  void WatchSprites(std::function<void(const SpritePass&)> watcher) {
    watcher_ = std::move(watcher);
  }
  // Waits until everything drawn so far is done. Only for timing: the driver may otherwise
  // queue frames and make them look cheaper than they are.
  void Finish() const;

  // The pixels drawn so far this frame (call before the window swaps), rows top to bottom,
  // alpha forced to opaque.
  Image ReadPixels(int width, int height) const;

 private:
  float frameTime_ = 0;  // the frame's clock, for what moves in the sky and the weather
  struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ebo = 0;
    int32_t indexCount = 0;
    Vec3 centre;
    float radius = 0;
  };
  struct GpuTexture {
    uint32_t name = 0;
    int width = 0, height = 0;
    // Half the side, in texels, of the square round the middle whose texels are all clear
    // (one texel in from them, for filtering); 0 when there is none.
    int clearMiddle = 0;
  };
  // Into a free slot.
  TextureId Keep(const GpuTexture& texture);
  // width * height bytes of coverage, rows top to bottom: white with that alpha, smooth, no
  // smaller copies, clamped.
  TextureId CreateCoverageTexture(int width, int height, std::span<const uint8_t> coverage);
  // A screen quad drawn as the frame round its texture's clear middle when that saves pixels.
  void AddScreenQuad(const ScreenQuad& quad, TextureId texture);
  struct View;
  struct VisibleItem;

  Renderer() = default;
  bool Init(std::string& error);
  void CreateSkyDome();
  // The sky where nothing was drawn, then the sun over it.
  // focal: pixels on screen of one metre one metre ahead.
  void DrawSky(const Environment& env, const Camera& camera, float aspect, float focal);
  // The stars of a night sky, into the sprite batch.
  void AddStars(const Environment& env, const Camera& camera, Vec3 right, Vec3 up);
  // Snow, rain, spray or dust round the camera, into the sprite batch.
  void AddWeather(const FrameDesc& frame, const Camera& camera, Vec3 right, Vec3 up);
  const GpuMesh* FindMesh(MeshId id) const;
  uint32_t TextureName(TextureId id) const;
  TextureId FontTexture(const FontAtlas& atlas);
  void DrawCamera(const FrameDesc& frame, const Camera& camera, int width, int height);
  void DrawOpaque(const FrameDesc& frame, const View& view);
  void DrawWater(const FrameDesc& frame, const View& view);
  // Health bars and particles.
  void DrawWorldSprites(const FrameDesc& frame, const View& view);

  void DrawScreen(const FrameDesc& frame, int width, int height);
  // Hands a lit program the lights nearest to the eye.
  void SetLights(ShaderProgram& program, const std::vector<PointLight>& lights, Vec3 eye);
  // Uploads the sprite batch and draws its runs with the sprite program, which the caller has
  // set up with viewProjection; world: fogged, tested against the meshes.
  void DrawSprites(const std::array<float, 16>& viewProjection, bool world);
  // Tells the watcher about a pass, when there is one.
  void Report(const std::array<float, 16>& viewProjection, bool depthTest, bool blend,
              std::span<const SpriteVertex> vertices, std::span<const SpriteRun> runs);

  // The cameras into the smaller picture (made or resized as needed), stretched over the
  // framebuffer that was bound.
  void DrawScaledCameras(const FrameDesc& frame, int width, int height);

  std::unique_ptr<ShaderProgram> lit_, litTextured_, water_, sky_, sprite_;
  float renderScale_ = 1.0f;
  uint32_t scaledFbo_ = 0, scaledColour_ = 0, scaledDepth_ = 0;
  int scaledWidth_ = 0, scaledHeight_ = 0;
  std::vector<GpuMesh> meshes_;  // index = id - 1; vao 0 marks a free slot
  std::vector<GpuTexture> textures_;
  std::array<TextureId, static_cast<size_t>(BuiltinTexture::kCount)> builtins_{};
  TextureId particleAtlas_;
  // Per particle look, the alpha of its most opaque texel at or beyond each step out from the
  // middle (step i: i / kFalloffSteps of half the 64-texel cell, one texel a step); never
  // rising.
  static constexpr int kFalloffSteps = 32;
  std::array<std::array<float, kFalloffSteps + 1>, 3> particleFalloff_{};
  // How far from its middle, as a share of half its size, a particle of this look can change
  // a pixel (weight: its alpha, times its brightness when added), seen `pixels` across:
  // 0 when it cannot at all, above 1 when the whole square must be drawn.
  float ParticleReach(ParticleKind kind, float weight, float pixels) const;
  uint32_t skyVao_ = 0, skyVbo_ = 0, skyEbo_ = 0;
  std::vector<SpriteVertex> skyVertices_;  // directions from the eye, coloured
  std::vector<uint32_t> skyIndices_;
  std::array<std::array<float, 3>, 3> skyColours_{
      {{-1, -1, -1}}};  // top, horizon, bottom the vertices were coloured for
  uint32_t spriteVao_ = 0, spriteVbo_ = 0;
  size_t spriteCapacity_ = 0;
  FontLibrary fonts_;
  std::unordered_map<const FontAtlas*, TextureId> fontTextures_;
  int fontGeneration_ = 0;  // of fonts_ when fontTextures_ were made
  SpriteBatch batch_;
  std::vector<VisibleItem> visible_;
  struct ShownBillboard {
    const Billboard* billboard;
    float distance2;  // from the eye, squared
    float alpha;      // faded near the eye
  };
  std::vector<ShownBillboard> sorted_;
  std::vector<const PointLight*> nearest_;
  std::vector<GlyphQuad> glyphs_;
  RenderStats stats_;
  std::function<void(const SpritePass&)> watcher_;
  std::vector<uint32_t> watchedNames_;
};

}  // namespace sky::gfx
