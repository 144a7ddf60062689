#include "engine/gfx/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <type_traits>
#include <variant>

#include "engine/gfx/glm_convert.h"
#include "engine/gfx/projection.h"
#include "engine/gfx/shader_program.h"
#include "engine/gfx/shader_sources.h"

namespace sky::gfx {
namespace {

static_assert(sizeof(Vertex) == 48, "Vertex must stay tightly packed for the GPU");
static_assert(sizeof(SpriteVertex) == 36, "SpriteVertex must stay tightly packed for the GPU");
static_assert(kMaxLights == 8, "the lit shaders have eight light slots");

using Planes = std::array<glm::vec4, 6>;

// The six planes bounding what a view-projection matrix shows, normals pointing inwards.
Planes FrustumPlanes(const glm::mat4& m) {
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Planes planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                   row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  return planes;
}

// Whether a mesh's bounding sphere, placed by model, reaches into the view.
bool InView(const Planes& planes, const glm::mat4& model, Vec3 centre, float radius) {
  float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                          glm::length(glm::vec3(model[2]))});
  glm::vec3 c = glm::vec3(model * glm::vec4(ToGlm(centre), 1.0f));
  for (const glm::vec4& p : planes) {
    if (glm::dot(glm::vec3(p), c) + p.w < -radius * scale) return false;
  }
  return true;
}

std::array<float, 16> Floats(const glm::mat4& m) {
  std::array<float, 16> out;
  std::memcpy(out.data(), &m[0][0], sizeof out);
  return out;
}

glm::vec3 Rgb(Color c) {
  return {c.r, c.g, c.b};
}

// Opaque, a + (b - a) * t.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

void AttribFloat(GLuint index, int count, size_t stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

void SetBlend(BlendMode mode) {
  if (mode == BlendMode::Additive) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

}  // namespace

// What the passes of one camera share.
struct Renderer::View {
  const Camera* camera;
  float aspect;
  float focal;  // pixels on screen of one metre one metre ahead
  glm::mat4 viewProjection;
  Planes planes;
  glm::vec3 eye;
  glm::vec3 toSun;
  glm::vec2 fogRange;
};

// An opaque draw item that passed view culling, with what drawing it needs.
struct Renderer::VisibleItem {
  const DrawItem* item;
  const GpuMesh* mesh;
  glm::mat4 model;
  float distance;  // of its centre from the eye
  bool textured;
};

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
  std::unique_ptr<Renderer> renderer(new Renderer());
  if (!renderer->Init(error)) return nullptr;
  return renderer;
}

bool Renderer::Init(std::string& error) {
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version() / 10) +
            "." + std::to_string(epoxy_gl_version() % 10);
    return false;
  }
  using namespace shaders;
  const std::string v = kVersion, textured = std::string(kVersion) + kTexturedDefine;
  lit_ = ShaderProgram::Build("lit", v + kLitVertex, v + kLitFragment, error);
  if (lit_) {
    litTextured_ =
        ShaderProgram::Build("textured lit", textured + kLitVertex, textured + kLitFragment, error);
  }
  if (litTextured_)
    water_ = ShaderProgram::Build("water", v + kWaterVertex, v + kWaterFragment, error);
  if (water_) sky_ = ShaderProgram::Build("sky", v + kSkyVertex, v + kSkyFragment, error);
  if (sky_) sprite_ = ShaderProgram::Build("sprite", v + kSpriteVertex, v + kSpriteFragment, error);
  if (!sprite_) return false;
  for (ShaderProgram* program : {litTextured_.get(), sprite_.get()}) {
    program->Use();
    program->Set("uTexture", 0);
  }

  CreateSkyDome();

  glGenVertexArrays(1, &spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  AttribFloat(0, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
  AttribFloat(1, 2, sizeof(SpriteVertex), offsetof(SpriteVertex, uv));
  AttribFloat(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color));
  glBindVertexArray(0);

  TextureOptions decal{.smooth = true, .mipmaps = true, .repeat = false};
  builtins_[static_cast<size_t>(BuiltinTexture::White)] =
      CreateTexture(MakeBuiltinTexture(BuiltinTexture::White), {false, false, true});
  for (BuiltinTexture kind : kBuiltinTextures) {
    if (kind == BuiltinTexture::White) continue;
    builtins_[static_cast<size_t>(kind)] = CreateTexture(MakeBuiltinTexture(kind), decal);
  }
  const Image atlas = MakeParticleAtlas();
  particleAtlas_ = CreateTexture(atlas, decal);
  // How far out each look still has texels to show.
  const int cell = atlas.height;
  const float half = static_cast<float>(cell) * 0.5f;
  for (size_t k = 0; k < particleFalloff_.size(); ++k) {
    auto& falloff = particleFalloff_[k];
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        const float dx = static_cast<float>(x) + 0.5f - half, dy = static_cast<float>(y) + 0.5f - half;
        const float r = std::sqrt(dx * dx + dy * dy) / half;
        const int step = std::min(static_cast<int>(r * kFalloffSteps), kFalloffSteps);
        const float alpha = atlas.pixel(static_cast<int>(k) * cell + x, y)[3] / 255.0f;
        falloff[static_cast<size_t>(step)] = std::max(falloff[static_cast<size_t>(step)], alpha);
      }
    for (size_t i = falloff.size() - 1; i-- > 0;) falloff[i] = std::max(falloff[i], falloff[i + 1]);
  }
  return true;
}

float Renderer::ParticleReach(ParticleKind kind, float weight, float pixels) const {
  // Below half a step of eight bits, blending leaves the pixel as it was.
  constexpr float kUnseen = 0.5f / 255.0f;
  const auto& falloff = particleFalloff_[static_cast<size_t>(kind)];
  if (weight * falloff[0] < kUnseen) return 0;
  size_t step = 1;
  while (step < falloff.size() && weight * falloff[step] >= kUnseen) ++step;
  // Filtering mixes the texels within one of each lookup; shrunk, the texels of the smaller
  // copies are wider (one spans 64 / pixels of the full-size ones).
  const float texel = std::max(1.0f, 64.0f / std::max(pixels, 1.0f)) / kFalloffSteps;
  return static_cast<float>(step) / kFalloffSteps + texel;
}

Renderer::~Renderer() {
  for (const GpuMesh& mesh : meshes_) {
    if (!mesh.vao) continue;
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ebo);
  }
  for (const GpuTexture& texture : textures_) {
    if (texture.name) glDeleteTextures(1, &texture.name);
  }
  if (spriteVbo_) glDeleteBuffers(1, &spriteVbo_);
  if (spriteVao_) glDeleteVertexArrays(1, &spriteVao_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (skyVbo_) glDeleteBuffers(1, &skyVbo_);
  if (skyEbo_) glDeleteBuffers(1, &skyEbo_);
  if (scaledFbo_) glDeleteFramebuffers(1, &scaledFbo_);
  if (scaledColour_) glDeleteRenderbuffers(1, &scaledColour_);
  if (scaledDepth_) glDeleteRenderbuffers(1, &scaledDepth_);
}

void Renderer::CreateSkyDome() {
  // Elevations in degrees, close together near the horizon.
  static constexpr float kRings[] = {-90, -40, -15, -6, -2, 0, 1.5f, 4, 8, 14, 24, 38, 58, 90};
  constexpr int kSegments = 24;
  skyVertices_.clear();
  skyIndices_.clear();
  for (float elevation : kRings) {
    float e = elevation * Mathf::Deg2Rad;
    for (int j = 0; j < kSegments; ++j) {
      float a = 2.0f * Mathf::PI * static_cast<float>(j) / kSegments;
      SpriteVertex& v = skyVertices_.emplace_back();
      v.position = {std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)};
    }
  }
  uint32_t rings = static_cast<uint32_t>(std::size(kRings)), segments = kSegments;
  for (uint32_t i = 0; i + 1 < rings; ++i) {
    for (uint32_t j = 0; j < segments; ++j) {
      uint32_t a = i * segments + j, b = i * segments + (j + 1) % segments;
      skyIndices_.insert(skyIndices_.end(), {a, b, b + segments, a, b + segments, a + segments});
    }
  }
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &skyVbo_);
  glGenBuffers(1, &skyEbo_);
  glBindVertexArray(skyVao_);
  glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(skyVertices_.size() * sizeof(SpriteVertex)),
               skyVertices_.data(), GL_DYNAMIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyEbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(skyIndices_.size() * sizeof(uint32_t)), skyIndices_.data(),
               GL_STATIC_DRAW);
  AttribFloat(0, 3, sizeof(SpriteVertex), offsetof(SpriteVertex, position));
  AttribFloat(2, 4, sizeof(SpriteVertex), offsetof(SpriteVertex, color));
  glBindVertexArray(0);
}

void Renderer::DrawSky(const Environment& env, const Camera& camera, float aspect, float focal) {
  glm::mat4 view = ToGlm(ViewMatrix(camera));
  glm::mat4 projection = ToGlm(ProjectionMatrix(camera, aspect));
  glm::mat4 rotation = projection * glm::mat4(glm::mat3(view));
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  // The gradient per corner, worked out here only when the sky's colours change.
  const std::array<std::array<float, 3>, 3> colours = {
      {{env.skyTop.r, env.skyTop.g, env.skyTop.b},
       {env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b},
       {env.skyBottom.r, env.skyBottom.g, env.skyBottom.b}}};
  glBindVertexArray(skyVao_);
  if (colours != skyColours_) {
    skyColours_ = colours;
    for (SpriteVertex& v : skyVertices_) {
      float y = v.position.y;
      float t = y >= 0.0f ? std::sqrt(y) : Mathf::Clamp01(-y / 0.4f);
      if (y < 0.0f) t = t * t * (3.0f - 2.0f * t);  // smooth into the ground colour
      v.color = Mix(env.skyHorizon, y >= 0.0f ? env.skyTop : env.skyBottom, t);
    }
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(skyVertices_.size() * sizeof(SpriteVertex)),
                    skyVertices_.data());
  }
  sky_->Use();
  sky_->Set("uViewProjection", rotation);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(skyIndices_.size()), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  stats_.triangles += skyIndices_.size() / 3;
  if (watcher_) {
    // As triangles just inside the far plane, which is where the dome's corners land.
    std::vector<SpriteVertex> triangles;
    for (uint32_t i : skyIndices_) {
      SpriteVertex v = skyVertices_[i];
      v.position = v.position * (camera.farClip * 0.95f);
      triangles.push_back(v);
    }
    const SpriteRun run{Builtin(BuiltinTexture::White), BlendMode::Alpha, true, 0,
                        static_cast<uint32_t>(triangles.size())};
    Report(Floats(rotation), true, false, triangles, {&run, 1});
  }

  // The sun: a bright disc in a wide glow, near the far plane so that anything nearer hides it.
  Vec3 toSun = -Normalized(env.sunDirection);
  if (toSun.y <= -0.1f && env.stars > 0) {
    // Below the horizon: the stars alone.
    Vec3 right = camera.rotation * Vec3::right(), up = camera.rotation * Vec3::up();
    batch_.Clear();
    AddStars(env, camera, right, up);
    glEnable(GL_BLEND);
    sprite_->Use();
    DrawSprites(Floats(projection * view), false);
  }
  if (toSun.y > -0.1f) {
    float distance = camera.farClip * 0.9f;
    Vec3 centre = camera.position + toSun * distance;
    Vec3 right = camera.rotation * Vec3::right(), up = camera.rotation * Vec3::up();
    Rect uv = ParticleAtlasUv(ParticleKind::Spark);
    Color glow = env.sunColor * 0.35f, disc = env.sunColor;
    if (env.moon) {
      // Pale and small, in a faint halo: its light is the sun colour, dim and blue.
      glow = env.sunColor * 0.12f;
      disc = Color{0.86f, 0.9f, 1.0f, 1} * 0.85f;
    }
    glow.a = disc.a = 1.0f;
    batch_.Clear();
    AddStars(env, camera, right, up);
    // The glow's rim is too dim to show: drawn over the disc where it does.
    const float glowSize = distance * (env.moon ? 0.3f : 0.5f);
    const float reach = ParticleReach(ParticleKind::Spark, std::max({glow.r, glow.g, glow.b}),
                                      glowSize * focal / distance);
    if (reach > 0 && reach <= 1)
      batch_.AddDisc(centre, right, up, glowSize, 0, reach, uv, glow, particleAtlas_,
                     BlendMode::Additive);
    else if (reach > 0)
      batch_.AddBillboard(centre, right, up, glowSize, 0, uv, glow, particleAtlas_,
                          BlendMode::Additive);
    batch_.AddBillboard(centre, right, up, distance * (env.moon ? 0.08f : 0.07f), 0, uv, disc,
                        particleAtlas_, BlendMode::Additive);
    glEnable(GL_BLEND);
    sprite_->Use();
    DrawSprites(Floats(projection * view), false);
  }
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
}

MeshId Renderer::CreateMesh(const MeshData& mesh) {
  auto free = std::find_if(meshes_.begin(), meshes_.end(), [](const GpuMesh& m) { return !m.vao; });
  if (free == meshes_.end()) free = meshes_.insert(meshes_.end(), GpuMesh{});
  GpuMesh& gpu = *free;
  glGenVertexArrays(1, &gpu.vao);
  glGenBuffers(1, &gpu.vbo);
  glGenBuffers(1, &gpu.ebo);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
  AttribFloat(0, 3, sizeof(Vertex), offsetof(Vertex, position));
  AttribFloat(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
  AttribFloat(2, 4, sizeof(Vertex), offsetof(Vertex, color));
  AttribFloat(3, 2, sizeof(Vertex), offsetof(Vertex, uv));
  glBindVertexArray(0);
  MeshId id{static_cast<uint32_t>(free - meshes_.begin()) + 1};
  UpdateMesh(id, mesh);
  return id;
}

void Renderer::UpdateMesh(MeshId id, const MeshData& mesh) {
  if (!FindMesh(id)) return;
  GpuMesh& gpu = meshes_[id.value - 1];
  glBindVertexArray(gpu.vao);
  // The vertex buffer binding is not part of the vertex array's state: bind this mesh's own, or
  // the data lands in whichever buffer was bound last.
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  gpu.indexCount = static_cast<int32_t>(mesh.indices.size());
  // A bounding sphere around the box of the vertices, for view culling.
  Vec3 lo{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity}, hi = -lo;
  for (const Vertex& v : mesh.vertices) {
    lo = Min(lo, v.position);
    hi = Max(hi, v.position);
  }
  gpu.centre = mesh.vertices.empty() ? Vec3{} : (lo + hi) * 0.5f;
  gpu.radius = mesh.vertices.empty() ? 0.0f : Length(hi - lo) * 0.5f;
}

void Renderer::DestroyMesh(MeshId id) {
  if (!FindMesh(id)) return;
  GpuMesh& gpu = meshes_[id.value - 1];
  glDeleteVertexArrays(1, &gpu.vao);
  glDeleteBuffers(1, &gpu.vbo);
  glDeleteBuffers(1, &gpu.ebo);
  gpu = GpuMesh{};
}

size_t Renderer::MeshTriangles(MeshId id) const {
  const GpuMesh* mesh = FindMesh(id);
  return mesh ? static_cast<size_t>(mesh->indexCount) / 3 : 0;
}

const Renderer::GpuMesh* Renderer::FindMesh(MeshId id) const {
  if (id.value == 0 || id.value > meshes_.size()) return nullptr;
  const GpuMesh& mesh = meshes_[id.value - 1];
  return mesh.vao ? &mesh : nullptr;
}

namespace {

// The rows of a picture given top row first, in OpenGL's order (its first row is the bottom one).
std::vector<uint8_t> BottomRowFirst(std::span<const uint8_t> rows, size_t stride, int height) {
  std::vector<uint8_t> flipped(stride * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    std::copy_n(rows.begin() + static_cast<ptrdiff_t>(y * stride), stride,
                flipped.begin() + static_cast<ptrdiff_t>((height - 1 - y) * stride));
  return flipped;
}

// Half the side of the largest square of clear texels centred on the texture's middle, less one
// texel (a filtered lookup near its edge reads the texels beyond), or 0.
int ClearMiddle(int width, int height, std::span<const uint8_t> rgba) {
  if (width != height || width % 2 != 0 || width < 8) return 0;
  const int mid = width / 2;
  // Grows the square a ring at a time while every texel of the ring is clear.
  int half = 0;
  for (; half < mid; ++half) {
    const int lo = mid - half - 1, hi = mid + half;
    bool clear = true;
    for (int i = lo; i <= hi && clear; ++i)
      for (const auto& [x, y] : {std::pair{i, lo}, std::pair{i, hi}, std::pair{lo, i},
                                std::pair{hi, i}})
        if (rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] != 0) clear = false;
    if (!clear) break;
  }
  return std::max(half - 1, 0);
}

// The next smaller mip level of a width x height RGBA level, half the size rounded down (at
// least 1): each texel the rounded mean of the 2 x 2 texels it covers; a side of one texel is
// read twice.
void HalveLevel(const std::vector<uint8_t>& level, int width, int height,
                std::vector<uint8_t>& out) {
  const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
  out.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < w; ++x) {
      const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const auto at = [&](int px, int py) {
        return &level[(static_cast<size_t>(py) * width + px) * 4];
      };
      const uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
      uint8_t* o = &out[(static_cast<size_t>(y) * w + x) * 4];
      for (int i = 0; i < 4; ++i) o[i] = static_cast<uint8_t>((a[i] + b[i] + c[i] + d[i] + 2) / 4);
    }
  }
}

}  // namespace

TextureId Renderer::CreateTexture(int width, int height, std::span<const uint8_t> rgba,
                                  const TextureOptions& options) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    return {};
  }
  std::vector<uint8_t> flipped = BottomRowFirst(rgba, static_cast<size_t>(width) * 4, height);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.data());
  GLint magnify = options.smooth ? GL_LINEAR : GL_NEAREST;
  GLint minify = magnify;
  if (options.mipmaps) {
    // The smaller copies are averaged here: the driver's own way draws each level with a
    // shader it has to build first, which in software costs more at start than the texture.
    std::vector<uint8_t> level = std::move(flipped), next;
    for (int w = width, h = height, n = 1; w > 1 || h > 1; ++n) {
      HalveLevel(level, w, h, next);
      w = std::max(w / 2, 1);
      h = std::max(h / 2, 1);
      glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
      std::swap(level, next);
    }
    // One mip level per lookup: blending two costs too much when drawing in software.
    minify = options.smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  }
  GLint wrap = options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

  return Keep({name, width, height, ClearMiddle(width, height, rgba)});
}

TextureId Renderer::Keep(const GpuTexture& texture) {
  auto free = std::find_if(textures_.begin(), textures_.end(),
                           [](const GpuTexture& t) { return t.name == 0; });
  if (free == textures_.end()) free = textures_.insert(textures_.end(), GpuTexture{});
  *free = texture;
  return {static_cast<uint32_t>(free - textures_.begin()) + 1};
}

TextureId Renderer::CreateCoverageTexture(int width, int height,
                                          std::span<const uint8_t> coverage) {
  if (width <= 0 || height <= 0 || coverage.size() < static_cast<size_t>(width) * height) return {};
  std::vector<uint8_t> flipped = BottomRowFirst(coverage, static_cast<size_t>(width), height);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE,
               flipped.data());
  // Read as white with the coverage for alpha, as a picture of four channels would be.
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return Keep({name, width, height, 0});
}

TextureId Renderer::CreateTexture(const Image& image, const TextureOptions& options) {
  return CreateTexture(image.width, image.height, image.rgba, options);
}

void Renderer::DestroyTexture(TextureId id) {
  uint32_t name = TextureName(id);
  if (!name) return;
  glDeleteTextures(1, &name);
  textures_[id.value - 1].name = 0;
  std::erase_if(fontTextures_, [id](const auto& entry) { return entry.second == id; });
}

uint32_t Renderer::TextureName(TextureId id) const {
  if (id.value == 0 || id.value > textures_.size()) return 0;
  return textures_[id.value - 1].name;
}

TextureId Renderer::FontTexture(const FontAtlas& atlas) {
  if (fontGeneration_ != fonts_.generation()) {
    // Font files were changed: the atlases these textures copy are gone.
    for (const auto& [old, texture] : fontTextures_) {
      if (uint32_t name = TextureName(texture)) glDeleteTextures(1, &name);
      textures_[texture.value - 1].name = 0;
    }
    fontTextures_.clear();
    fontGeneration_ = fonts_.generation();
  }
  auto it = fontTextures_.find(&atlas);
  if (it != fontTextures_.end()) return it->second;
  // One byte a texel: a quarter of the memory of four channels, and cheaper to read.
  TextureId id = CreateCoverageTexture(atlas.width(), atlas.height(), atlas.coverage());
  fontTextures_.emplace(&atlas, id);
  return id;
}

void Renderer::SetRenderScale(float scale) {
  renderScale_ = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f);
}

void Renderer::DrawScaledCameras(const FrameDesc& frame, int width, int height) {
  const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * renderScale_)));
  const int h =
      std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * renderScale_)));
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  if (!scaledFbo_) {
    glGenFramebuffers(1, &scaledFbo_);
    glGenRenderbuffers(1, &scaledColour_);
    glGenRenderbuffers(1, &scaledDepth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, scaledFbo_);
  if (w != scaledWidth_ || h != scaledHeight_) {
    scaledWidth_ = w;
    scaledHeight_ = h;
    glBindRenderbuffer(GL_RENDERBUFFER, scaledColour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              scaledColour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaledDepth_);
  }
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const Camera& camera : frame.cameras) DrawCamera(frame, camera, w, h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
  glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(0, 0, width, height);
}

void Renderer::DrawFrame(const FrameDesc& frame, int width, int height) {
  frameTime_ = frame.time;
  stats_ = {};
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  if (renderScale_ < 1.0f && !frame.cameras.empty()) {
    DrawScaledCameras(frame, width, height);
    DrawScreen(frame, width, height);
    glBindVertexArray(0);
    return;
  }
  // Clearing the window is wasted work when the first camera paints all of it anyway.
  bool covered = !frame.cameras.empty() && frame.cameras[0].clear != ClearMode::DepthOnly &&
                 frame.cameras[0].viewport == Rect{0, 0, 1, 1};
  if (!covered) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const Camera& camera : frame.cameras) DrawCamera(frame, camera, width, height);
  DrawScreen(frame, width, height);
  glBindVertexArray(0);
}

void Renderer::DrawCamera(const FrameDesc& frame, const Camera& camera, int width, int height) {
  Rect area = PixelViewport(camera, static_cast<float>(width), static_cast<float>(height));
  GLint x = static_cast<GLint>(std::lround(area.x)), y = static_cast<GLint>(std::lround(area.y));
  GLsizei w = static_cast<GLsizei>(std::lround(area.xMax())) - x;
  GLsizei h = static_cast<GLsizei>(std::lround(area.yMax())) - y;
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);

  const Environment& env = frame.environment;
  View view;
  view.camera = &camera;
  view.aspect = static_cast<float>(w) / static_cast<float>(h);
  view.focal = static_cast<float>(h) * 0.5f / std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
  view.viewProjection = ToGlm(ProjectionMatrix(camera, view.aspect)) * ToGlm(ViewMatrix(camera));
  view.planes = FrustumPlanes(view.viewProjection);
  view.eye = ToGlm(camera.position);
  view.toSun = -glm::normalize(ToGlm(env.sunDirection));
  view.fogRange = {env.fogStart, env.fogEnd};

  switch (camera.clear) {
    case ClearMode::Color:
      glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearMode::Sky:
      // Drawn behind the meshes further down; the colour is cleared all the same, since a
      // software renderer that may forget the old pixels need not read them back in.
      glClearColor(env.skyHorizon.r, env.skyHorizon.g, env.skyHorizon.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case ClearMode::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  DrawOpaque(frame, view);
  // The sky after the meshes, only where they left the far plane: pixels drawn in software
  // cost, and most of the sky is hidden.
  if (camera.clear == ClearMode::Sky) DrawSky(env, camera, view.aspect, view.focal);
  DrawWater(frame, view);
  DrawWorldSprites(frame, view);
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::DrawOpaque(const FrameDesc& frame, const View& view) {
  const Environment& env = frame.environment;
  // Visible items, plain before textured (separate programs: sampling costs, so only those that
  // need it), each group nearest first so that hidden pixels fail the depth test early.
  visible_.clear();
  for (const DrawItem& item : frame.opaque) {
    const GpuMesh* mesh = FindMesh(item.mesh);
    if (!mesh || mesh->indexCount == 0) continue;
    glm::mat4 model = ToGlm(item.model);
    if (!InView(view.planes, model, mesh->centre, mesh->radius)) {
      ++stats_.culledItems;
      continue;
    }
    glm::vec3 centre = glm::vec3(model * glm::vec4(ToGlm(mesh->centre), 1.0f));
    visible_.push_back(
        {&item, mesh, model, glm::distance(centre, view.eye), TextureName(item.texture) != 0});
  }
  std::sort(visible_.begin(), visible_.end(), [](const VisibleItem& a, const VisibleItem& b) {
    return a.textured != b.textured ? b.textured : a.distance < b.distance;
  });
  ShaderProgram* program = nullptr;
  for (const VisibleItem& v : visible_) {
    ShaderProgram* wanted = v.textured ? litTextured_.get() : lit_.get();
    if (program != wanted) {
      program = wanted;
      program->Use();
      program->Set("uViewProjection", view.viewProjection);
      program->Set("uToSun", view.toSun);
      program->Set("uSunColor", Rgb(env.sunColor));
      program->Set("uAmbient", Rgb(env.ambientColor));
      program->Set("uFogColor", Rgb(env.fogColor));
      program->Set("uFogRange", view.fogRange);
      program->Set("uCameraPosition", view.eye);
      SetLights(*program, frame.lights, view.camera->position);
    }
    program->Set("uModel", v.model);
    program->Set("uNormalMatrix", glm::inverseTranspose(glm::mat3(v.model)));
    program->Set("uTint", ToGlm(v.item->tint));
    if (v.textured) glBindTexture(GL_TEXTURE_2D, TextureName(v.item->texture));
    glBindVertexArray(v.mesh->vao);
    glDrawElements(GL_TRIANGLES, v.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<size_t>(v.mesh->indexCount) / 3;
  }
}

void Renderer::DrawWater(const FrameDesc& frame, const View& view) {
  if (frame.water.empty()) return;
  const Environment& env = frame.environment;
  SetBlend(BlendMode::Alpha);
  water_->Use();
  water_->Set("uViewProjection", view.viewProjection);
  water_->Set("uTime", frame.time);
  water_->Set("uToSun", view.toSun);
  water_->Set("uSunColor", Rgb(env.sunColor));
  water_->Set("uAmbient", Rgb(env.ambientColor));
  water_->Set("uSkyColor", Rgb(env.skyHorizon));
  water_->Set("uFogColor", Rgb(env.fogColor));
  water_->Set("uFogRange", view.fogRange);
  water_->Set("uCameraPosition", view.eye);
  for (const WaterItem& item : frame.water) {
    const GpuMesh* mesh = FindMesh(item.mesh);
    if (!mesh || mesh->indexCount == 0) continue;
    glm::mat4 model = ToGlm(item.model);
    if (!InView(view.planes, model, mesh->centre, mesh->radius)) {
      ++stats_.culledItems;
      continue;
    }
    // Blending costs per pixel; opaque water does without.
    item.color.a < 1.0f ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    water_->Set("uModel", model);
    water_->Set("uWaterColor", ToGlm(item.color));
    water_->Set("uShallowColor", Rgb(item.shallowColor));
    water_->Set("uWaveHeight", item.waveHeight);
    water_->Set("uWaveLength", std::max(item.waveLength, 0.1f));
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += static_cast<size_t>(mesh->indexCount) / 3;
  }
  glDisable(GL_BLEND);
}

void Renderer::DrawWorldSprites(const FrameDesc& frame, const View& view) {
  // Bars and particles: camera-facing quads, tested against the scene but not hiding each other.
  const Camera& camera = *view.camera;
  batch_.Clear();
  Vec3 right = camera.rotation * Vec3::right(), up = camera.rotation * Vec3::up();
  TextureId white = Builtin(BuiltinTexture::White);
  const Rect uv{0, 0, 1, 1};
  for (const WorldBar& bar : frame.bars) {
    Vec3 halfUp = up * (bar.size.y * 0.5f);
    Vec3 left = bar.position - right * (bar.size.x * 0.5f);
    Vec3 full = right * bar.size.x;
    Vec3 filled = full * Mathf::Clamp01(bar.fill);
    batch_.AddQuad({left - halfUp, left + halfUp, left + full + halfUp, left + full - halfUp}, uv,
                   bar.background, white);
    if (bar.fill > 0.0f) {
      batch_.AddQuad({left - halfUp, left + halfUp, left + filled + halfUp, left + filled - halfUp},
                     uv, bar.fillColor, white);
    }
  }
  // Blended particles go far to near; additive light does not care about order. Those out of
  // view (in combat often half, behind the eye) are left out, and so are faded-out ones. A
  // particle fades as the eye comes within twice its size and is gone within half of it: a puff
  // the camera flies through would otherwise blot out the screen, and each such one costs the
  // software renderer the whole window.
  auto shown = [&view](const Billboard& b, float& alpha) {
    const glm::vec3 centre = ToGlm(b.position);
    const float radius = b.size * 0.7072f;  // half the diagonal, whatever the turn
    for (const glm::vec4& p : view.planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    const float near = Mathf::Clamp01((glm::distance(centre, view.eye) - b.size * 0.5f) /
                                      std::max(b.size * 1.5f, 1e-3f));
    alpha = b.color.a * near;
    return alpha > 0.0f;
  };
  sorted_.clear();
  for (const Billboard& b : frame.particles) {
    float alpha = 0;
    if (b.blend == BlendMode::Alpha && shown(b, alpha))
      sorted_.push_back({&b, SqrLength(b.position - camera.position), alpha});
  }
  std::sort(sorted_.begin(), sorted_.end(), [](const ShownBillboard& a, const ShownBillboard& b) {
    return a.distance2 > b.distance2;
  });
  for (const Billboard& b : frame.particles) {
    float alpha = 0;
    if (b.blend == BlendMode::Additive && shown(b, alpha)) sorted_.push_back({&b, 0, alpha});
  }
  // Each drawn over the octagon round the disc where its texels can still show, when that is
  // inside its square: the puffs' and sparks' corners are clear, and a fading particle's rim
  // soon is too.
  const Vec3 forward = camera.rotation * Vec3::forward();
  for (const ShownBillboard& s : sorted_) {
    const Billboard& b = *s.billboard;
    Color color = b.color;
    color.a = s.alpha;
    const float weight =
        b.blend == BlendMode::Additive ? s.alpha * std::max({b.color.r, b.color.g, b.color.b})
                                       : s.alpha;
    const float depth = std::max(Dot(b.position - camera.position, forward), camera.nearClip);
    const float reach = ParticleReach(b.kind, weight, b.size * view.focal / depth);
    if (reach <= 0) continue;
    if (reach <= 1)
      batch_.AddDisc(b.position, right, up, b.size, b.rotation, reach, ParticleAtlasUv(b.kind),
                     color, particleAtlas_, b.blend);
    else
      batch_.AddBillboard(b.position, right, up, b.size, b.rotation, ParticleAtlasUv(b.kind),
                          color, particleAtlas_, b.blend);
  }
  if (camera.clear == ClearMode::Sky) AddWeather(frame, camera, right, up);
  if (batch_.vertices().empty()) return;
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  sprite_->Use();
  sprite_->Set("uCameraPosition", view.eye);
  sprite_->Set("uFogRange", view.fogRange);
  sprite_->Set("uFogColor", Rgb(frame.environment.fogColor));
  DrawSprites(Floats(view.viewProjection), true);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

namespace {

// A number in 0..1 for a whole number and a stream: the same on every frame and every run.
float Hashed(uint32_t i, uint32_t stream) {
  uint32_t h = i * 0x9e3779b1u ^ (stream + 0x7f4a7c15u) * 0x85ebca6bu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// x wrapped into -half .. half.
float Wrap(float x, float half) {
  const float span = 2 * half;
  return x - span * std::floor((x + half) / span);
}

constexpr int kStars = 900;

}  // namespace

void Renderer::AddStars(const Environment& env, const Camera& camera, Vec3 right, Vec3 up) {
  if (env.stars <= 0) return;
  // Fixed points of the sky's upper half, brighter away from the horizon's glow, each
  // twinkling a little on its own beat.
  const float distance = camera.farClip * 0.92f;
  const Rect uv = ParticleAtlasUv(ParticleKind::Spark);
  for (int i = 0; i < kStars; ++i) {
    const auto n = static_cast<uint32_t>(i);
    const float height = 0.04f + 0.96f * Hashed(n, 1);
    const float around = 6.2831853f * Hashed(n, 2);
    const float flat = std::sqrt(1 - height * height);
    const Vec3 direction{flat * std::cos(around), height, flat * std::sin(around)};
    const float size = distance * (0.004f + 0.006f * Hashed(n, 3) * Hashed(n, 4));
    const float twinkle = 0.8f + 0.2f * std::sin(frameTime_ * (1.5f + 2 * Hashed(n, 5)) + 6 * Hashed(n, 6));
    const float bright = env.stars * twinkle * Mathf::Clamp01(height * 4) * (0.35f + 0.65f * Hashed(n, 7));
    Color c{0.82f + 0.18f * Hashed(n, 8), 0.86f, 1.0f, 1};
    c = c * bright;
    c.a = 1;
    batch_.AddBillboard(camera.position + direction * distance, right, up, size, 0, uv, c,
                        particleAtlas_, BlendMode::Additive);
  }
}

void Renderer::AddWeather(const FrameDesc& frame, const Camera& camera, Vec3 right, Vec3 up) {
  const Environment& env = frame.environment;
  if (env.weather == Weather::Clear || env.weatherAmount <= 0) return;
  // A box of flakes, drops or motes round the camera, each falling on its own line through the
  // box and wrapping round it, so the weather goes on wherever the camera flies.
  struct Kind {
    int count;
    Vec3 half;     // the box round the camera
    Vec3 fall;     // metres a second
    float size;    // flake or drop width
    float streak;  // seconds of fall a drop's streak shows; 0: a round flake
    Color color;
    float sway;    // metres of drift to the side
  };
  static constexpr Kind kKinds[] = {
      {0, {}, {}, 0, 0, {}, 0},
      {1400, {40, 28, 40}, {0.8f, -2.4f, 0.4f}, 0.3f, 0, {0.95f, 0.97f, 1.0f, 0.9f}, 0.9f},
      {1100, {35, 25, 35}, {-1.5f, -26, 1.0f}, 0.035f, 0.045f, {0.7f, 0.76f, 0.85f, 0.45f}, 0},
      {500, {40, 12, 40}, {7, 0.6f, 2.0f}, 0.12f, 0.06f, {0.85f, 0.9f, 0.95f, 0.3f}, 0.6f},
      {700, {45, 20, 45}, {2.2f, 0.15f, 0.8f}, 0.35f, 0, {0.86f, 0.74f, 0.55f, 0.4f}, 1.5f},
  };
  const Kind& k = kKinds[static_cast<int>(env.weather)];
  const int count = static_cast<int>(static_cast<float>(k.count) * env.weatherAmount);
  const Rect uv = ParticleAtlasUv(ParticleKind::Puff);
  const TextureId white = Builtin(BuiltinTexture::White);
  const Vec3 eye = camera.position;
  for (int i = 0; i < count; ++i) {
    const auto n = static_cast<uint32_t>(i);
    const float speed = 0.75f + 0.5f * Hashed(n, 11);
    const float phase = 6.2831853f * Hashed(n, 12);
    const Vec3 start{(2 * Hashed(n, 13) - 1) * k.half.x, (2 * Hashed(n, 14) - 1) * k.half.y,
                     (2 * Hashed(n, 15) - 1) * k.half.z};
    Vec3 at = start + k.fall * (frameTime_ * speed) - eye;
    at.x += k.sway * std::sin(frameTime_ * 0.9f + phase);
    at.z += k.sway * std::cos(frameTime_ * 0.7f + phase);
    const Vec3 p = eye + Vec3{Wrap(at.x, k.half.x), Wrap(at.y, k.half.y), Wrap(at.z, k.half.z)};
    if (k.streak <= 0) {
      batch_.AddBillboard(p, right, up, k.size * (0.6f + 0.8f * Hashed(n, 16)), 0, uv, k.color,
                          particleAtlas_, BlendMode::Alpha);
      continue;
    }
    // A streak along the way it falls, as wide as a drop, turned to face the camera.
    const Vec3 tail = p - k.fall * (k.streak * speed);
    Vec3 across = Cross(tail - p, p - eye);
    across = SqrLength(across) > 0 ? Normalized(across) * (k.size * 0.5f) : right * k.size;
    batch_.AddQuad({tail - across, tail + across, p + across, p - across}, {0, 0, 1, 1}, k.color,
                   white);
  }
}

void Renderer::SetLights(ShaderProgram& program, const std::vector<PointLight>& lights, Vec3 eye) {
  nearest_.clear();
  for (const PointLight& light : lights) {
    if (light.range > 0.0f && light.intensity > 0.0f) nearest_.push_back(&light);
  }
  auto distance = [eye](const PointLight* l) { return SqrLength(l->position - eye); };
  size_t count = std::min(nearest_.size(), static_cast<size_t>(kMaxLights));
  std::partial_sort(
      nearest_.begin(), nearest_.begin() + static_cast<ptrdiff_t>(count), nearest_.end(),
      [&](const PointLight* a, const PointLight* b) { return distance(a) < distance(b); });
  // Unused slots: black, with a range that keeps them away from every vertex.
  std::array<glm::vec4, kMaxLights> where;
  where.fill(glm::vec4(1e9f, 1e9f, 1e9f, 1.0f));
  std::array<glm::vec3, kMaxLights> colour{};
  for (size_t i = 0; i < count; ++i) {
    where[i] = glm::vec4(ToGlm(nearest_[i]->position), nearest_[i]->range);
    colour[i] = Rgb(nearest_[i]->color) * nearest_[i]->intensity;
  }

  program.Set("uLightPositionRange", where);
  program.Set("uLightColor", colour);
}

void Renderer::DrawScreen(const FrameDesc& frame, int width, int height) {
  if (frame.screen.empty()) return;
  batch_.Clear();
  TextureId white = Builtin(BuiltinTexture::White);
  for (const ScreenItem& item : frame.screen) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, ScreenQuad>) {
            if (v.texture && TextureName(v.texture))
              AddScreenQuad(v, v.texture);
            else
              batch_.AddScreenQuad(v, white, true);
          } else {
            const FontAtlas* atlas = fonts_.Atlas(v.font, v.pixelSize);
            if (!atlas || v.text.empty()) return;
            TextureId texture = FontTexture(*atlas);
            if (v.shadow) {
              Rect below{v.rect.x + 1, v.rect.y - 1, v.rect.width, v.rect.height};
              glyphs_.clear();
              atlas->Layout(v.text, below, v.hAlign, v.vAlign, glyphs_);
              batch_.AddGlyphs(glyphs_, {0, 0, 0, v.color.a * 0.7f}, texture);
            }
            glyphs_.clear();
            atlas->Layout(v.text, v.rect, v.hAlign, v.vAlign, glyphs_);
            batch_.AddGlyphs(glyphs_, v.color, texture);
          }
        },
        item);
  }
  if (batch_.vertices().empty()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  sprite_->Use();
  DrawSprites(Floats(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height),
                                -1.0f, 1.0f)),
              false);
}

void Renderer::AddScreenQuad(const ScreenQuad& quad, TextureId texture) {
  // Software drawing pays for every pixel a quad covers, clear or not: a large picture with a
  // clear middle (the hit flash's red rim over the whole screen) is drawn as the four bands
  // round it. Only unturned whole pictures at their size or larger, so that the lookups use
  // the full-size texels the clear square was found in.
  const GpuTexture& t = textures_[texture.value - 1];
  const Rect& r = quad.rect;
  const bool whole = quad.uv.x == 0 && quad.uv.y == 0 && quad.uv.width == 1 && quad.uv.height == 1;
  if (t.clearMiddle < t.width / 8 || quad.rotation != 0 || !whole || r.width < t.width ||
      r.height < t.height || r.width * r.height < 128 * 128) {
    batch_.AddScreenQuad(quad, texture);
    return;
  }
  const float lo = 0.5f - static_cast<float>(t.clearMiddle) / static_cast<float>(t.width);
  const float hi = 1 - lo;
  const float x0 = r.x + r.width * lo, x1 = r.x + r.width * hi;
  const float y0 = r.y + r.height * lo, y1 = r.y + r.height * hi;
  auto band = [&](float left, float bottom, float right, float top) {
    ScreenQuad part = quad;
    part.rect = Rect(left, bottom, right - left, top - bottom);
    part.uv = Rect((left - r.x) / r.width, (bottom - r.y) / r.height, (right - left) / r.width,
                   (top - bottom) / r.height);
    batch_.AddScreenQuad(part, texture);
  };
  band(r.xMin(), r.yMin(), r.xMax(), y0);
  band(r.xMin(), y1, r.xMax(), r.yMax());
  band(r.xMin(), y0, x0, y1);
  band(x1, y0, r.xMax(), y1);
}

void Renderer::DrawSprites(const std::array<float, 16>& viewProjection, bool world) {
  const auto& vertices = batch_.vertices();
  glm::mat4 matrix;
  std::memcpy(&matrix[0][0], viewProjection.data(), sizeof(float) * 16);
  sprite_->Set("uViewProjection", matrix);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  size_t bytes = vertices.size() * sizeof(SpriteVertex);
  spriteCapacity_ = std::max(bytes, spriteCapacity_);
  // Fresh storage each time, so the upload never waits for the GPU to finish the last one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
  for (const SpriteRun& run : batch_.runs()) {
    if (run.opaque) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      SetBlend(run.blend);
    }
    sprite_->Set("uFogMode", world ? (run.blend == BlendMode::Additive ? 2 : 1) : 0);
    glBindTexture(GL_TEXTURE_2D, TextureName(run.texture));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    ++stats_.drawCalls;
    stats_.triangles += run.count / 3;
  }
  if (watcher_)
    Report(viewProjection, glIsEnabled(GL_DEPTH_TEST) == GL_TRUE, true, vertices, batch_.runs());
}

void Renderer::Report(const std::array<float, 16>& viewProjection, bool depthTest, bool blend,
                      std::span<const SpriteVertex> vertices, std::span<const SpriteRun> runs) {
  if (!watcher_) return;
  watchedNames_.clear();
  for (const SpriteRun& run : runs) watchedNames_.push_back(TextureName(run.texture));
  SpritePass pass;
  pass.viewProjection = viewProjection;
  pass.depthTest = depthTest;
  pass.blend = blend;
  pass.vertices = vertices;
  pass.runs = runs;
  pass.textureNames = watchedNames_;
  watcher_(pass);
}

void Renderer::Finish() const {
  glFinish();
}

Image Renderer::ReadPixels(int width, int height) const {
  Image image(width, height);
  if (width <= 0 || height <= 0) return image;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  image.FlipRows();
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

}  // namespace sky::gfx
