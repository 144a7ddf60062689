#pragma once

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/scene.h"

namespace sky {

struct Ray {
  Vec3 origin;
  Vec3 direction;  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The size of the game's screen in pixels (the window's drawable size; headless runs use a
// fixed 1280 x 720).
namespace Screen {
int width();
int height();
}  // namespace Screen

// A view into the world. Screen points are in pixels from the bottom-left corner.
class Camera : public Component {
  SKY_COMPONENT(Camera)
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 3000;
  Color backgroundColor{0.45f, 0.62f, 0.85f, 1};
  bool drawSky = true;  // the sky gradient of the environment instead of the plain colour
  int depth = 0;        // cameras draw in rising depth order
  Rect viewport{0, 0, 1, 1};
  // Degrees (pitch, yaw, roll) by which the picture is drawn turned from the camera's own
  // rotation: a shake of the view. Projections and rays through the camera do not see it.
  Vec3 shake;

  // The camera that game rules mean by "the main camera": the first enabled camera on an active
  // object tagged "MainCamera", else the first enabled camera of the scene.
  static Camera* main();

  // x, y in pixels from the bottom-left; z the distance in front of the camera (negative
  // behind it).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Ray ScreenPointToRay(Vec3 screen) const;
  int pixelWidth() const;
  int pixelHeight() const;
};

// The sun and the sky of a scene; the first active one is used.
// What falls or drifts around the camera; scene files name it: "clear", "snow", "rain",
// "spray" (sea spray blown on the wind) or "dust" (desert haze).
enum class SkyWeather { Clear, Snow, Rain, Spray, Dust };

template <>
struct FieldTraits<SkyWeather> {
  static std::string Name() { return "weather"; }
  static FieldError Assign(SkyWeather& f, const Value& v, LoadContext&);
  static Value Read(const SkyWeather& f);
};

class Environment : public Component {
  SKY_COMPONENT(Environment)
 public:
  Vec3 sunAngles{50, 30, 0};  // the sun shines along the forward axis of this rotation
  Color sunColor{1, 0.96f, 0.88f, 1};
  float sunIntensity = 1;
  Color ambientColor{0.42f, 0.45f, 0.52f, 1};
  Color skyTop{0.28f, 0.47f, 0.78f, 1};
  Color skyHorizon{0.74f, 0.83f, 0.92f, 1};
  Color skyBottom{0.55f, 0.6f, 0.65f, 1};
  Color fogColor{0.72f, 0.8f, 0.88f, 1};
  float fogStart = 400;
  float fogEnd = 2500;
  float stars = 0;            // 0 none .. 1 the stars of a clear night
  bool moon = false;          // the light comes from the moon, drawn as a pale disc
  SkyWeather weather = SkyWeather::Clear;  // what falls or drifts around the camera
  float weatherAmount = 1;                 // 0..1 of its fullest
};

// A lamp: a flash, a muzzle glow, a burning wreck.
class Light : public Component {
  SKY_COMPONENT(Light)
 public:
  Color color = Color::white();
  float intensity = 1;
  float range = 30;
};

// Anything drawn. Switching it off hides it; the main texture of its own material can be
// swapped (a damaged unit's paint).
class Renderer : public Component {
  SKY_COMPONENT(Renderer)
 public:
  Texture mainTexture;
  Color color = Color::white();  // tint
};

// A coloured primitive shape of a model, placed in the model's own frame.
struct ModelPart {
  std::string shape = "box";  // box, cylinder, cone, sphere, capsule, wedge
  Vec3 position;
  Vec3 rotation;            // degrees
  Vec3 size = Vec3::one();  // extents along x, y, z
  Color color = Color::white();
};

// In templates: {"shape": "cylinder", "position": [x, y, z], "rotation": [x, y, z], "size":
// [x, y, z], "color": colour}; every key may be left out.
template <>
struct FieldTraits<ModelPart> {
  static std::string Name() { return "model part"; }
  static FieldError Assign(ModelPart& f, const Value& v, LoadContext& ctx);
  static Value Read(const ModelPart& f);
};

// A low-poly model made of coloured primitives, declared in templates.
class ModelRenderer : public Renderer {
  SKY_COMPONENT(ModelRenderer)
 public:
  std::vector<ModelPart> parts;
  bool isStatic = false;  // never moves: merged with the scene's other static geometry
};

// Ground from a grid of heights, coloured by height and slope.
class TerrainRenderer : public Renderer {
  SKY_COMPONENT(TerrainRenderer)
 public:
  // Samples along one side at most (a grid of a million heights).
  static constexpr int kMaxSamples = 1024;
  int samplesX = 0;
  int samplesZ = 0;
  float cellSize = 10;
  std::vector<float> heights;  // row-major, x fastest
  std::string generator;       // or a named generator ("island", "desert", "mountains") with a seed
  int seed = 1;
  float heightScale = 1;

  float HeightAt(float localX, float localZ) const;  // in the object's frame
  // Size of the grid in the object's frame: sample (0, 0) sits at the origin, x and z grow.
  float width() const { return static_cast<float>(samplesX - 1) * cellSize; }
  float length() const { return static_cast<float>(samplesZ - 1) * cellSize; }

  // Fills the heights from the generator (when there are none yet) and hands them to the
  // object's terrain collider.
  void Awake() override;
  // After heights were edited from code: the mesh and the collider follow.
  void Refresh();
  // Rises each time the heights change.
  uint32_t revision() const { return revision_; }

 private:
  uint32_t revision_ = 0;
};

// Animated sea at the object's height: a square of `size` units around the object, or around
// the camera when it follows it (fine waves close by, reaching the horizon wherever one looks).
class WaterRenderer : public Renderer {
  SKY_COMPONENT(WaterRenderer)
 public:
  float size = 4000;
  bool followCamera = true;
  Color deepColor{0.05f, 0.22f, 0.36f, 1};
  Color shallowColor{0.12f, 0.42f, 0.55f, 1};
  float waveHeight = 0.6f;
  float waveLength = 16;  // metres between crests of the longest wave
};

// Billboard particles: an effect of content/particles by name ("explosion", "smoke", "splash",
// "muzzle_flash", "missile_trail").
class ParticleEmitter : public Component {
  SKY_COMPONENT(ParticleEmitter)
 public:
  std::string effect = "smoke";
  bool playOnAwake = true;
  bool loop = false;
  float scale = 1;
  void Play();
  void Stop();
  // One-shot effects play for their length; smoke and trails until stopped; looping ones
  // start again when they end.
  bool isPlaying() const;
  // Game time of the last Play.
  double startedAt() const { return startedAt_; }

  void OnEnable() override;

 private:
  bool playing_ = false;
  double startedAt_ = 0;
};

// A bar in the world that faces the camera (an enemy's health).
class WorldBar : public Component {
  SKY_COMPONENT(WorldBar)
 public:
  float value = 1;  // 0..1
  Vec3 offset{0, 3, 0};
  Vec2 size{4, 0.4f};
  Color fillColor{0.2f, 0.9f, 0.2f, 1};
  Color backColor{0, 0, 0, 0.6f};
};

// Simple procedural animation clips of a model: "spin" (rotor blades: turns about the local y
// axis), "bob" (floats up and down), "walk" (steps: bobs and rocks), "idle" (breathes), "sway"
// (rocks about the local z axis, like a palm in the wind). A soldier's rules ask whether its
// animation is playing. The clips add their movement on top of whatever else moves the object.
class Animation : public Component {
  SKY_COMPONENT(Animation)
 public:
  std::string clip = "idle";  // the default clip, played on enable when playAutomatically
  bool playAutomatically = true;
  float speed = 1;
  void Play();
  void Play(const std::string& name);
  void Stop();
  bool isPlaying() const { return playing_; }
  bool IsPlaying(const std::string& name) const { return playing_ && clip == name; }

  // Poses the object for the game time (the renderer calls it each frame).
  void Sample(double time);

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Takes the current clip's movement back off the object.
  void Unpose();

  bool playing_ = false;
  double startedAt_ = 0;
  Vec3 posedOffset_;
  Quat posedTurn_;
};

}  // namespace sky
