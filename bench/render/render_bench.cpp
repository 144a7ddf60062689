// Frame time of a scene through the whole game at 1280 x 720: input, physics, screen UI, ads,
// sound and drawing, each frame waited for until the machine has drawn it. With --dump FILE it
// also writes the triangles the frame draws, for bench/bare_gl to draw the same.
// The meshes and the sea come from the world; the sky, the sun, particles, bars and the screen
// come from the renderer itself as it draws the last timed frame, with their textures.
// With --level N it plays mission N of the mission scene instead, its briefing closed and (with
// --autopilot) the gunship's autopilot flying and fighting, and times the frames after --after
// seconds of the mission. It prints the median and the 95th percentile frame.
//   skyfang_render_bench [--scene showcase] [--frames 300] [--dump FILE]
//   skyfang_render_bench --level 5 --autopilot --after 20 [--frames 300] [--dump FILE]

#include <epoxy/gl.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/scene_choice.h"
#include "engine/content/content_loader.h"
#include "engine/content/content_root.h"
#include "engine/desktop/engine_services.h"
#include "engine/gfx/glm_convert.h"
#include "engine/gfx/projection.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/window.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/frame_builder.h"
#include "engine/render/render_system.h"
#include "engine/ui/screen_size.h"
#include "frame_dump.h"
#include "game/damage/register_damage_types.h"
#include "game/enemies/register_enemy_types.h"
#include "game/frontend/register_frontend_types.h"
#include "game/mission/mission_run.h"
#include "game/mission/register_mission_types.h"
#include "game/player/register_player_types.h"
#include "game/presentation/register_presentation_types.h"
#include "game/state/register_state_types.h"
#include "platform/prefs.h"

namespace sky::bench {
namespace {

// The window, the viewport, the size told to the UI, the dump's aspect ratio and the areas in the
// breakdown all take these two, so a change here keeps them in step.
constexpr int kWidth = 1280, kHeight = 720;
// These frames run in the same loop as the timed ones, and their times are dropped. The breakdown
// warms up with a third as many rounds, 10.
constexpr int kWarmUp = 30;  // shaders compile, fonts bake, caches fill

// Keeps the meshes a frame builder makes, under ids of its own.
class RecordingUploader final : public MeshUploader {
 public:
  // The counter goes up before use, so ids start at 1 and 0 is not handed out. Destroy does not
  // give ids back, so a stale id cannot come to mean another mesh.
  gfx::MeshId Create(const gfx::MeshData& mesh) override {
    meshes[++last_] = mesh;
    return gfx::MeshId{last_};
  }
  void Update(gfx::MeshId id, const gfx::MeshData& mesh) override { meshes[id.value] = mesh; }
  void Destroy(gfx::MeshId id) override { meshes.erase(id.value); }

  std::map<uint32_t, gfx::MeshData> meshes;

 private:
  uint32_t last_ = 0;
};

// glm keeps a matrix as four columns one after another, so 16 floats read from the first element
// are already in the column-major order the dump file uses.
std::array<float, 16> Floats(const glm::mat4& m) {
  std::array<float, 16> out;
  std::memcpy(out.data(), &m[0][0], sizeof(float) * 16);
  return out;
}

// What the world shows through its first camera, as the renderer would draw it: the opaque
// items and the sea the camera's view holds (bounding spheres against the view's planes),
// nearest first.
FrameDump Dump(World& world, double time) {
  // Declared before the builder that refers to it, so it is destroyed after it. The recorded
  // meshes are read below, once Build has filled them.
  RecordingUploader uploader;
  FrameBuilder builder(uploader);
  gfx::FrameDesc frame;
  builder.Build(world, time, 0, {}, frame);
  FrameDump dump;
  // Without a camera there is no view to cull against, so the dump stays without items. Main still
  // adds the recorded sprite passes to it.
  if (frame.cameras.empty()) return dump;
  const gfx::Camera& camera = frame.cameras.front();
  const glm::mat4 viewProjection =
      gfx::ToGlm(gfx::ProjectionMatrix(camera, static_cast<float>(kWidth) / kHeight)) *
      gfx::ToGlm(gfx::ViewMatrix(camera));
  dump.viewProjection = Floats(viewProjection);
  dump.eye = {camera.position.x, camera.position.y, camera.position.z};
  // The environment holds the direction the light travels in, while the dump wants the direction
  // from a surface to the sun, hence the sign.
  const Vec3 toSun = -frame.environment.sunDirection;
  dump.toSun = {toSun.x, toSun.y, toSun.z};
  const Color sun = frame.environment.sunColor, ambient = frame.environment.ambientColor;
  dump.sun = {sun.r, sun.g, sun.b};
  dump.ambient = {ambient.r, ambient.g, ambient.b};
  const Color sky = frame.environment.skyHorizon;
  dump.clear = {sky.r, sky.g, sky.b};

  // Clip-space planes, pointing inwards.
  const glm::mat4 t = glm::transpose(viewProjection);
  // Because glm indexes columns, the transpose makes t[i] row i of the matrix. A visible point has
  // -w <= x <= w, so row 3 plus row 0 gives a value of at least zero inside the left plane, and
  // row 3 minus row 0 does so for the right one. Bottom, top, near and far follow. The planes are
  // not normalised.
  const glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                               t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // The distance is only needed for sorting, and the dump's item has no field for it, so the two
  // travel together until the end.
  struct Placed {
    float distance;
    DumpItem item;
  };
  std::vector<Placed> placed;
  // A mesh shared by several items is written once, and the items refer to it by index.
  std::map<uint32_t, uint32_t> dumped;  // recorded id -> index in the dump
  auto add = [&](gfx::MeshId id, const Mat4& model, Color tint) {
    const auto found = uploader.meshes.find(id.value);
    // A mesh with no indices draws nothing and is left out here. The next lines take its first
    // vertex, so a mesh that has indices must have vertices too.
    if (found == uploader.meshes.end() || found->second.indices.empty()) return;
    const gfx::MeshData& mesh = found->second;
    // The box is taken in model space, and its centre and half diagonal give the sphere. A 2 x 2 x
    // 2 cube has a diagonal of about 3.46 and so a radius of 1.73, or 5.2 under a scale of 3.
    Vec3 lo = mesh.vertices.front().position, hi = lo;
    for (const gfx::Vertex& v : mesh.vertices) {
      lo = Min(lo, v.position);
      hi = Max(hi, v.position);
    }
    const glm::mat4 m = gfx::ToGlm(model);
    // The lengths of the first three columns are the scales along the axes. Taking the largest
    // keeps the sphere around the mesh when the scales differ.
    const float scale = std::max(
        {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    const glm::vec3 centre = glm::vec3(m * glm::vec4(gfx::ToGlm((lo + hi) * 0.5f), 1));
    const float radius = Length(hi - lo) * 0.5f * scale;
    // As the planes are not normalised, the dot product is too large by the length of the normal,
    // so the radius is multiplied by the same length. Returning here, before the mesh is stored,
    // keeps meshes that are out of view out of the dump.
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius * glm::length(glm::vec3(p))) return;
    // The index offered is the place the next mesh will take, so it is right only if the mesh is
    // appended straight after a fresh insertion. For a known id the stored index stays as it was.
    auto [slot, fresh] = dumped.try_emplace(id.value, static_cast<uint32_t>(dump.meshes.size()));
    if (fresh) {
      DumpMesh& out = dump.meshes.emplace_back();
      for (const gfx::Vertex& v : mesh.vertices)
        out.vertices.push_back({{v.position.x, v.position.y, v.position.z},
                                {v.normal.x, v.normal.y, v.normal.z},
                                {v.color.r, v.color.g, v.color.b, v.color.a}});
      out.indices = mesh.indices;
    }
    DumpItem item;
    item.mesh = slot->second;
    item.model = Floats(m);
    item.tint = {tint.r, tint.g, tint.b, tint.a};
    // Measured to the centre of the sphere, not to the nearest surface, so a large terrain or sea
    // mesh may sort behind small things standing on it.
    placed.push_back({glm::distance(centre, gfx::ToGlm(camera.position)), item});
  };
  // Both lists go through the same culling and end in one sorted list, so the sea is not drawn as
  // a separate last step.
  for (const gfx::DrawItem& d : frame.opaque) add(d.mesh, d.model, d.tint);
  for (const gfx::WaterItem& w : frame.water) add(w.mesh, w.model, w.color);
  std::sort(placed.begin(), placed.end(),
            [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
  for (const Placed& p : placed) dump.items.push_back(p.item);
  return dump;
}

// The renderer's sprite passes of one frame, with copies of the textures they sample.
struct SpriteRecord {
  std::vector<DumpPass> passes;
  std::vector<DumpTexture> textures;
  // Passes share this map, so a texture used by several runs is read back once.
  std::map<uint32_t, uint32_t> indexOf;  // GL texture -> index in textures

  // Returns the index of a GL texture in the dump and reads its pixels back on first sight. It
  // needs the GL context current and the texture alive, which holds while the renderer is handing
  // over its passes.
  uint32_t Texture(uint32_t name) {
    auto [slot, fresh] = indexOf.try_emplace(name, static_cast<uint32_t>(textures.size()));
    if (!fresh) return slot->second;
    DumpTexture& t = textures.emplace_back();
    GLint width = 0, height = 0, minFilter = 0, magFilter = 0;
    // The size, filter, format and pixel queries below act on whichever texture is bound, so this
    // has to come first.
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    t.width = static_cast<uint32_t>(width);
    t.height = static_cast<uint32_t>(height);
    t.minFilter = static_cast<uint32_t>(minFilter);
    t.magFilter = static_cast<uint32_t>(magFilter);
    t.rgba.resize(size_t{t.width} * t.height * 4);
    // By default GL pads rows to four bytes. A one-byte texture 5 texels wide would then take 8
    // bytes a row and run past the coverage buffer, which has room for 5.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    if (format == GL_R8) {
      // Text: one byte of coverage a texel, read by the game as white with that alpha.
      std::vector<uint8_t> coverage(size_t{t.width} * t.height);
      glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, coverage.data());
      for (size_t i = 0; i < coverage.size(); ++i) {
        t.rgba[i * 4] = t.rgba[i * 4 + 1] = t.rgba[i * 4 + 2] = 255;
        t.rgba[i * 4 + 3] = coverage[i];
      }
    } else {
      // GL converts other formats to four bytes a texel here, which is the size the buffer was
      // given.
      glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
    }
    return slot->second;
  }

  // Called from the renderer's sprite watcher with a pass it only lends, so vertices, runs and
  // textures are all copied.
  void Add(const gfx::SpritePass& pass) {
    DumpPass& out = passes.emplace_back();
    out.viewProjection = pass.viewProjection;
    out.depthTest = pass.depthTest;
    out.blend = pass.blend;
    out.vertices.resize(pass.vertices.size());
    // The vertices are copied as raw bytes. The assertion compares sizes only, so the order of the
    // fields in the two structs has to be kept the same by hand.
    static_assert(sizeof(DumpSpriteVertex) == sizeof(gfx::SpriteVertex));
    std::memcpy(out.vertices.data(), pass.vertices.data(),
                pass.vertices.size() * sizeof(DumpSpriteVertex));
    // Run i samples texture name i: the two lists run in parallel.
    for (size_t i = 0; i < pass.runs.size(); ++i) {
      const gfx::SpriteRun& run = pass.runs[i];
      // Opaque is tested first and wins over the blend mode. The numbers are those documented for
      // DumpRun::mode.
      const uint32_t mode = run.opaque ? 2 : run.blend == gfx::BlendMode::Additive ? 1 : 0;
      out.runs.push_back({Texture(pass.textureNames[i]), mode, run.first, run.count});
    }
  }
};

// The frame below which `fraction` of the frames lie, in milliseconds.
double PercentileMs(std::vector<double> seconds, double fraction) {
  // The times come in by value, so sorting leaves the caller's list in the order of the frames.
  std::sort(seconds.begin(), seconds.end());
  // With 300 frames, a fraction of 0.5 picks index 150, counted from zero. The minimum keeps a
  // fraction of 1 on the last frame. The list must not be empty, which the positive check on
  // --frames ensures.
  const size_t at = std::min(seconds.size() - 1,
                             static_cast<size_t>(fraction * static_cast<double>(seconds.size())));
  return seconds[at] * 1000;
}

// A fresh folder under the system's temporary one, removed with everything in it at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name =
        (std::filesystem::temp_directory_path() / "skyfang-render-bench-XXXXXX").string();
    // mkdtemp creates the folder and writes the chosen name over the Xs in place, so it needs a
    // writable buffer.
    if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a folder like " + name);
    path_ = name;
  }
  // Two copies would share one folder, and the first to go would delete it under the other.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    // Passing an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

double MedianMs(std::vector<double> seconds) {
  return PercentileMs(std::move(seconds), 0.5);
}

// Draws `frame` again and again with parts of it left out, to show what each part costs.
void Breakdown(gfx::Renderer& renderer, gfx::Window& window, const gfx::FrameDesc& frame,
               int frames) {
  // A plain function pointer is enough because the lambdas below capture nothing. Each one edits a
  // copy of the frame.
  struct Variant {
    const char* what;
    void (*change)(gfx::FrameDesc&);
  };
  const Variant variants[] = {
      {"the frame as the game drew it", [](gfx::FrameDesc&) {}},
      {"without particles", [](gfx::FrameDesc& f) { f.particles.clear(); }},
      {"without blended particles",
       [](gfx::FrameDesc& f) {
         std::erase_if(f.particles,
                       [](const gfx::Billboard& b) { return b.blend == gfx::BlendMode::Alpha; });
       }},
      {"without additive particles",
       [](gfx::FrameDesc& f) {
         std::erase_if(f.particles,
                       [](const gfx::Billboard& b) { return b.blend == gfx::BlendMode::Additive; });
       }},
      {"without the weather",
       [](gfx::FrameDesc& f) { f.environment.weather = gfx::Weather::Clear; }},
      {"without the screen UI", [](gfx::FrameDesc& f) { f.screen.clear(); }},
      {"without the sea", [](gfx::FrameDesc& f) { f.water.clear(); }},
      {"without world bars", [](gfx::FrameDesc& f) { f.bars.clear(); }},
      {"a flat clear colour for the sky",
       [](gfx::FrameDesc& f) {
         for (gfx::Camera& c : f.cameras) c.clear = gfx::ClearMode::Color;
       }},
      {"the opaque models, terrain and sea alone",
       [](gfx::FrameDesc& f) {
         f.particles.clear();
         f.screen.clear();
         f.bars.clear();
         for (gfx::Camera& c : f.cameras) c.clear = gfx::ClearMode::Color;
       }},
  };
  // How many times over the screen items and particles cover the window: software drawing
  // pays per pixel.
  double screenArea = 0, clearArea = 0, textArea = 0;
  // Areas are simply added up, so items lying over one another count each time and the total can
  // exceed one window.
  int quads = 0, texts = 0;
  for (const gfx::ScreenItem& item : frame.screen) {
    if (const auto* q = std::get_if<gfx::ScreenQuad>(&item)) {
      ++quads;
      screenArea += q->rect.width * q->rect.height;
      // Quads with zero alpha are counted a second time here; they are also part of screenArea.
      if (q->color.a <= 0.0f) clearArea += q->rect.width * q->rect.height;
    } else if (const auto* t = std::get_if<gfx::ScreenText>(&item)) {
      ++texts;
      textArea += t->rect.width * t->rect.height;
    }
  }
  double particleArea = 0;
  int behind = 0, tiny = 0;
  if (!frame.cameras.empty()) {
    const gfx::Camera& camera = frame.cameras.front();
    const glm::mat4 view = gfx::ToGlm(gfx::ViewMatrix(camera));
    // Pixels covered by one unit at a depth of one. With a 60 degree field of view this is 360 /
    // 0.577, about 624, so a particle of size 1 at depth 10 is some 62 pixels wide.
    const float focal =
        kHeight * 0.5f / std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
    for (const gfx::Billboard& b : frame.particles) {
      const glm::vec4 p = view * glm::vec4(gfx::ToGlm(b.position), 1);
      // The camera looks down -z in view space, so -p.z is the depth. Particles nearer than the
      // near plane are dropped before the division by depth below.
      if (-p.z < camera.nearClip) {
        ++behind;
        continue;
      }
      // The cap of twice the window height, 1440 pixels, stops a particle right at the eye from
      // swamping the sum. Parts beyond the window's edges still count.
      const double side = std::min<double>(b.size * focal / -p.z, kHeight * 2.0);
      if (side < 2) ++tiny;
      particleArea += side * side;
    }
  }
  const double windowArea = double{kWidth} * kHeight;
  std::printf(
      "breakdown: %d screen quads over %.2f windows (%.2f windows fully clear), %d texts in "
      "%.2f windows; %zu particles over %.2f windows (%d behind the eye, %d under two pixels)\n",
      quads, screenArea / windowArea, clearArea / windowArea, texts, textArea / windowArea,
      frame.particles.size(), particleArea / windowArea, behind, tiny);
  std::vector<gfx::WindowEvent> events;
  // The variants take turns frame by frame, so that other work on the machine weighs on all
  // of them alike.
  std::vector<gfx::FrameDesc> changed;
  std::vector<std::vector<double>> seconds(std::size(variants));
  std::vector<gfx::RenderStats> stats(std::size(variants));
  // The copies are made and cut down before the clock starts, so that work does not show in the
  // times.
  for (const Variant& v : variants) v.change(changed.emplace_back(frame));
  // The first 10 rounds are left out of the times. After them every variant collects `frames`
  // samples.
  for (int n = 0; n < kWarmUp / 3 + frames; ++n) {
    for (size_t i = 0; i < changed.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      events.clear();
      window.PollEvents(events);
      renderer.DrawFrame(changed[i], kWidth, kHeight);
      window.SwapBuffers();
      // Waits for the drawing to complete. Otherwise work still queued would be charged to the
      // next variant.
      renderer.Finish();
      // Overwritten in each round, so the counts printed at the end are those of the last one.
      stats[i] = renderer.stats();
      if (n >= kWarmUp / 3)
        seconds[i].push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
  }
  for (size_t i = 0; i < changed.size(); ++i)
    std::printf("breakdown: drawing %s: %.2f ms, %zu triangles in %d draw calls\n",
                variants[i].what, MedianMs(seconds[i]), stats[i].triangles, stats[i].drawCalls);
}

// The game's behaviours, so that any scene of the game can be timed.
void RegisterGameTypes() {
  RegisterStateTypes();
  RegisterPlayerTypes();
  RegisterMissionTypes();
  RegisterDamageTypes();
  RegisterEnemyTypes();
  RegisterFrontendTypes();
  RegisterPresentationTypes();
}

// Parses the options, opens the window and renderer, loads a scene, makes the requested calls,
// flies the mission forward, times the frames and then reports. It returns 1 with a message on
// stderr when one of the steps it depends on fails; a screenshot that cannot be written is only
// reported.
int Main(int argc, char** argv) {
  CLI::App app("Frame time of a scene through the whole game");
  std::string scene = "showcase", dumpFile;
  int frames = 300;
  app.add_option("--scene", scene, "the scene: a name or a build index");
  app.add_option("--frames", frames, "frames to time after the warm-up")
      ->check(CLI::PositiveNumber);
  app.add_option("--dump", dumpFile, "write the triangles of the frame for bare_gl_bench");
  bool breakdown = false;
  std::string screenshot;
  app.add_option("--screenshot", screenshot, "save the last timed frame as a PNG file");
  app.add_flag("--breakdown", breakdown, "time the last frame again with parts left out");
  std::vector<std::string> calls;
  app.add_option("--call", calls,
                 "after the first frame, call a method by name: OBJECT/PATH:METHOD[:ARGUMENT] "
                 "(\"GameManager:GamePlayFun:OK\" closes a mission's briefing)");
  // Optional, because mission 0 is a real mission and no number could stand for none.
  std::optional<int> level;
  bool autopilot = false;
  double after = 0;
  app.add_option("--level", level, "play this mission of the mission scene")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--autopilot", autopilot, "with --level: the autopilot flies and fights");
  app.add_option("--after", after, "with --level: seconds of the mission before the timing")
      ->check(CLI::NonNegativeNumber);
  float renderScale = 1;
  app.add_option("--render-scale", renderScale, "share of the window the 3D view is drawn at")
      ->check(CLI::Range(0.25f, 1.0f));
  // On a bad option or --help this macro returns from Main with the parser's exit code.
  CLI11_PARSE(app, argc, argv);
  // Only the default scene gives way to the mission scene; another one named with --scene is kept.
  if (level && scene == "showcase") scene = "1";  // the mission scene
  std::optional<MissionRun> mission;
  if (level) mission.emplace(*level, autopilot, false);
  // Has to be set before the window opens. A display or a video driver already named in the
  // environment takes precedence.
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    setenv("SDL_VIDEODRIVER", "offscreen", 1);

  std::string error;
  const auto content = LocateContentRoot("", "", error);
  if (!content) {
    std::fprintf(stderr, "render bench: %s\n", error.c_str());
    return 1;
  }
  gfx::WindowSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  // With vertical sync a swap could wait for the display, and the times would show its refresh
  // rate and not the cost of the frame.
  settings.vsync = false;
  auto window = gfx::Window::Open(settings, error);
  // The renderer is only tried once the window is open. A failure of either leaves it null with
  // the reason in `error`, so one check serves both.
  auto renderer = window ? gfx::Renderer::Create(error) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "render bench: %s\n", error.c_str());
    return 1;
  }
  renderer->SetRenderScale(renderScale);
  RegisterEngineTypes();
  RegisterGameTypes();
  // Progress and settings in memory: the benchmark leaves the player's files alone.
  PrefsStore progress, playerSettings;
  // Only the address is handed over, so the store is declared outside the runtime's block and
  // withdrawn after it.
  Prefs::Use(&progress);
  ScreenSize::Set(kWidth, kHeight);

  std::vector<double> seconds;
  gfx::RenderStats stats;
  FrameDump dump;
  SpriteRecord sprites;
  // The run's data and settings folder (the fight's recording lands there as the run ends) is
  // thrown away after it.
  const ScratchFolder scratch;
  {
    // The runtime lives in this block only, so it is destroyed before the report, while the
    // renderer, the stores and the scratch folder are still there.
    ContentLoader loader(*content);
    Runtime runtime;
    // No cache: every run makes its sounds and textures.
    const ServicePaths paths{*content, scratch.path(), scratch.path(), {}};
    InstallPlaySystems(runtime, paths, playerSettings);
    RenderSystem& render = InstallDesktopSystems(runtime, paths, playerSettings, *renderer);
    std::optional<int> index;
    if (mission) mission->Choose();
    // A chain in which each step runs only if the one before it succeeded. The middle branch is
    // empty because ChooseScene writes its own reason into `error`, which is checked once below.
    if (auto e = loader.Install(runtime)) {
      error = *e;
    } else if (!(index = ChooseScene(runtime.scenes(), Value(scene), error))) {
    } else if (auto load = runtime.LoadSceneNow(*index)) {
      error = *load;
    }
    if (!error.empty()) {
      std::fprintf(stderr, "render bench: %s\n", error.c_str());
      return 1;
    }
    // Seeded after loading, so that random numbers drawn while loading do not shift the sequence
    // the timed frames start from.
    Random::Shared().Seed(1);
    if (!calls.empty()) runtime.RunFrame(1.0f / 60.0f);
    for (const std::string& call : calls) {
      // "GameManager:GamePlayFun:OK" has its colons at 11 and 23, giving the object GameManager,
      // the 11-letter method GamePlayFun and the argument OK. Further colons stay in the argument.
      const size_t colon = call.find(':');
      const size_t second = colon == std::string::npos ? colon : call.find(':', colon + 1);
      SceneObject* target = runtime.world().Find(call.substr(0, colon));
      const std::string method =
          colon == std::string::npos
              ? ""
              : call.substr(colon + 1,
                            second == std::string::npos ? std::string::npos : second - colon - 1);
      // A missing argument becomes an empty Value, while a colon with nothing after it passes an
      // empty text.
      const Value argument = second == std::string::npos ? Value() : Value(call.substr(second + 1));
      bool done = false;
      // Components are tried in order, and the first one that has the method and takes the call
      // without an error ends the search.
      if (target)
        for (Component* c : target->components())
          if (c->type().FindMethod(method) && !runtime.world().Call(*c, method, argument).error) {
            done = true;
            break;
          }
      if (!done) {
        std::fprintf(stderr, "render bench: --call %s: no such object or method\n", call.c_str());
        return 1;
      }
    }
    std::vector<gfx::WindowEvent> events;
    // The mission's briefing closed, flown (untimed) to the moment to time.
    const int skipped = mission ? static_cast<int>(after * 60) : 0;
    // Two frames come on top of the requested time: --after 20 runs 1202 frames of 1/60 s. Without
    // a mission the loop does not run.
    for (int n = 0; mission && n < 2 + skipped; ++n) {
      events.clear();
      window->PollEvents(events);
      runtime.RunFrame(1.0f / 60.0f);
      // Over stands first in the condition, so it is called in each of these frames, though its
      // answer counts only from the third on.
      if (mission->Over() && n > 1) {
        std::fprintf(stderr, "render bench: mission %d ended before %.0f s\n", *level, after);
        return 1;
      }
      window->SwapBuffers();
    }
    for (int n = 0; n < kWarmUp + frames; ++n) {
      const auto start = std::chrono::steady_clock::now();
      events.clear();
      window->PollEvents(events);
      const bool last = n + 1 == kWarmUp + frames;
      // Watching is switched on for the last frame alone, so sprites holds one frame's passes and
      // the other frames are not slowed by copying.
      if (last && !dumpFile.empty())
        renderer->WatchSprites([&sprites](const gfx::SpritePass& pass) { sprites.Add(pass); });
      runtime.RunFrame(1.0f / 60.0f);
      // Called after each frame as in the loop above, but the answer is not used: a mission that
      // ends during the timing does not stop it.
      if (mission) mission->Over();
      renderer->WatchSprites({});
      // Read before the swap, because the contents of the back buffer are undefined after it.
      if (last && !screenshot.empty() &&
          !renderer->ReadPixels(kWidth, kHeight).WritePng(screenshot, error))
        std::fprintf(stderr, "render bench: %s\n", error.c_str());
      window->SwapBuffers();
      // Drawing may still be queued when SwapBuffers returns, so the clock is read only after this
      // wait.
      renderer->Finish();
      if (n >= kWarmUp)
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // Copied out because the render system goes away with the runtime at the end of the block.
    stats = render.stats();
    if (!dumpFile.empty()) {
      // Builds the items from the world as the last frame left it, so they belong with the passes
      // recorded in that frame.
      dump = Dump(runtime.world(), runtime.clock().time());
      // Passes and textures move together, as the runs in the passes hold indices into that
      // texture list.
      dump.passes = std::move(sprites.passes);
      dump.textures = std::move(sprites.textures);
    }
    // Has to run inside the block, since the frame it redraws belongs to the render system.
    if (breakdown) Breakdown(*renderer, *window, render.frame(), frames);
  }
  // Withdrawn before `progress` goes out of scope, so that Prefs is not left pointing at a dead
  // store.
  Prefs::Use(nullptr);

  const double median = MedianMs(seconds);
  const std::string what = level ? "mission " + std::to_string(*level) : scene;
  std::printf(
      "game: %s at %dx%d: %.2f ms per frame (%.1f fps), median of %d frames, 95th percentile "
      "%.2f ms, best %.2f ms; %zu triangles in %d draw calls\n",
      what.c_str(), kWidth, kHeight, median, 1000 / median, frames, PercentileMs(seconds, 0.95),
      *std::min_element(seconds.begin(), seconds.end()) * 1000, stats.triangles, stats.drawCalls);
  if (!dumpFile.empty()) {
    if (!dump.Write(dumpFile)) {
      std::fprintf(stderr, "render bench: cannot write %s\n", dumpFile.c_str());
      return 1;
    }
    std::printf(
        "dumped %zu triangles in %zu draw calls: %zu items (%zu meshes), %zu sprite passes, %zu "
        "textures, to %s\n",
        dump.Triangles(), dump.DrawCalls(), dump.items.size(), dump.meshes.size(),
        dump.passes.size(), dump.textures.size(), dumpFile.c_str());
  }
  return 0;
}

}  // namespace
}  // namespace sky::bench

int main(int argc, char** argv) {
  return sky::bench::Main(argc, argv);
}
