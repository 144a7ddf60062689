/*
 * Loads particle effects from JSON files into a library keyed by file name and answers lookups
 * from it. LoadParticlePresets passes each file through Reader, measures the result with
 * ParticleEffectLength and puts the finished map in place of the old one. Reader reports the first
 * problem by throwing ContentError, which the loader catches file by file. The lookups see just
 * the library, so they find nothing until a load has run. The library has no lock, so loads and
 * lookups must not overlap on different threads.
 */
#include "engine/render/particle_presets.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <utility>

#include "engine/content/content_error.h"
#include "engine/content/json_value.h"
#include "platform/log.h"
#include "platform/math.h"

namespace sky {
namespace {

using Desc = gfx::ParticleEmitterDesc;

// The length is kept beside the preset because it is the same at each scale and can be worked out
// once, at load.
struct Known {
  ParticlePreset preset;
  float length = 0;
};

// Made on first use. The std::less<> comparison lets the lookups search by string_view without
// building a std::string.
std::map<std::string, Known, std::less<>>& Library() {
  static std::map<std::string, Known, std::less<>> library;
  return library;
}

// The bounds of a number field of an emitter.
struct NumberField {
  const char* name;
  float Desc::*member;
  float lowest;
  float highest;
};

// Also the limit for burst, whose error text spells out 10000, and for each axis of gravity in
// both directions.
constexpr float kMost = 10000;
// Emitter finds a row by its name and writes through the member pointer, so a new float field
// needs just a row here. Both bounds are allowed values.
const NumberField kNumbers[] = {
    {"rate", &Desc::rate, 0, kMost},
    {"lifetimeMin", &Desc::lifetimeMin, 0, 60},
    {"lifetimeMax", &Desc::lifetimeMax, 0, 60},
    {"speedMin", &Desc::speedMin, 0, kMost},
    {"speedMax", &Desc::speedMax, 0, kMost},
    {"spread", &Desc::spread, 0, 180},
    {"radius", &Desc::radius, 0, kMost},
    {"drag", &Desc::drag, 0, 100},
    {"inheritVelocity", &Desc::inheritVelocity, 0, 1},
    {"sizeStart", &Desc::sizeStart, 0, kMost},
    {"sizeEnd", &Desc::sizeEnd, 0, kMost},
    {"spin", &Desc::spin, 0, kMost},
};

// Walks the JSON of one effect. The `at` argument is the JSON pointer of the value being read,
// made longer on the way down, so an error can name the exact spot. The display name is held by
// reference and must outlive the reader.
class Reader {
 public:
  explicit Reader(const std::string& display) : display_(display) {}

  // Does not return, so callers go on after a failed check without a fallback value. An empty
  // pointer, the effect itself, is shown as "/".
  [[noreturn]] void Fail(const std::string& at, const std::string& reason) const {
    throw ContentError(display_ + ": " + (at.empty() ? "/" : at) + ": " + reason);
  }

  ParticlePreset Effect(const Json& j) const {
    if (!j.is_object()) Fail("", "an effect is {\"aim\": \"up\", \"emitters\": [...]}");
    // Checked before the lookups, so a file with "emiters" hears of the unknown field and not of a
    // missing "emitters".
    for (const auto& [key, value] : j.items())
      if (key != "aim" && key != "emitters")
        Fail(PointerStep(key), "unknown field \"" + key + "\" (aim, emitters)");
    ParticlePreset preset;
    if (auto it = j.find("aim"); it != j.end()) {
      // A value that is not a string matches none of the names and ends in Fail, like a misspelt
      // one.
      const std::string aim = it->is_string() ? it->get<std::string>() : "";
      if (aim == "up")
        preset.aim = EffectAim::Up;
      else if (aim == "forward")
        preset.aim = EffectAim::Forward;
      else if (aim == "back")
        preset.aim = EffectAim::Back;
      else
        Fail("/aim", "expected \"up\", \"forward\" or \"back\", got " + Shown(*it));
    }
    auto emitters = j.find("emitters");
    if (emitters == j.end()) Fail("", "missing field \"emitters\"");
    if (!emitters->is_array() || emitters->empty())
      Fail("/emitters", "expected a non-empty list of emitters, got " + KindOf(*emitters));
    for (size_t i = 0; i < emitters->size(); ++i)
      preset.effect.emitters.push_back(Emitter((*emitters)[i], "/emitters/" + std::to_string(i)));
    return preset;
  }

 private:
  static std::string Shown(const Json& j) { return j.is_string() ? j.dump() : KindOf(j); }

  float Number(const Json& j, const std::string& at, float lowest, float highest) const {
    if (!j.is_number()) Fail(at, "expected a number, got " + KindOf(j));
    const auto v = j.get<double>();
    // Written as a negation so that NaN, for which both comparisons are false, is refused too. The
    // check is made on the double, before narrowing to float.
    if (!(v >= lowest && v <= highest)) {
      std::ostringstream range;
      range << "must be between " << lowest << " and " << highest;
      Fail(at, range.str());
    }
    return static_cast<float>(v);
  }

  std::vector<float> Numbers(const Json& j, const std::string& at, size_t count, float lowest,
                             float highest, const char* form) const {
    // With the count checked here, callers can index the result directly. A bad element is
    // reported by its index, such as /emitters/0/gravity/1.
    if (!j.is_array() || j.size() != count) Fail(at, std::string("expected ") + form);
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i)
      out.push_back(Number(j[i], at + "/" + std::to_string(i), lowest, highest));
    return out;
  }

  Desc Emitter(const Json& j, const std::string& at) const {
    if (!j.is_object()) Fail(at, "expected an emitter object, got " + KindOf(j));
    // Keys left out keep the defaults of Desc.
    Desc d;
    for (const auto& [key, value] : j.items()) {
      const std::string here = at + PointerStep(key);
      const std::string& name = key;
      const auto number = std::find_if(std::begin(kNumbers), std::end(kNumbers),
                                       [&](const NumberField& f) { return name == f.name; });
      if (number != std::end(kNumbers)) {
        d.*number->member = Number(value, here, number->lowest, number->highest);
      } else if (key == "kind") {
        const std::string kind = value.is_string() ? value.get<std::string>() : "";
        if (kind == "puff")
          d.kind = gfx::ParticleKind::Puff;
        else if (kind == "spark")
          d.kind = gfx::ParticleKind::Spark;
        else if (kind == "flash")
          d.kind = gfx::ParticleKind::Flash;
        else
          Fail(here, "expected \"puff\", \"spark\" or \"flash\", got " + Shown(value));
      } else if (key == "blend") {
        const std::string blend = value.is_string() ? value.get<std::string>() : "";
        if (blend == "alpha")
          d.blend = gfx::BlendMode::Alpha;
        else if (blend == "additive")
          d.blend = gfx::BlendMode::Additive;
        else
          Fail(here, "expected \"alpha\" or \"additive\", got " + Shown(value));
      } else if (key == "burst") {
        // The integer test comes first: 5 passes, while 5.0 is a floating-point value in JSON and
        // is refused. The range test then makes the narrowing to int below lossless.
        if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > kMost)
          Fail(here, "expected a whole number of particles from 0 to 10000");
        d.burst = value.get<int>();
      } else if (key == "duration") {
        // A negative duration is the mark for "until stopped" that ParticleEffectLength looks for.
        // A file cannot give one as a number, because Number starts at 0 here.
        if (value.is_string() && value.get<std::string>() == "until stopped")
          d.duration = -1;
        else if (value.is_number())
          d.duration = Number(value, here, 0, 600);
        else
          Fail(here, "expected seconds or \"until stopped\", got " + Shown(value));
      } else if (key == "gravity") {
        const std::vector<float> g =
            Numbers(value, here, 3, -kMost, kMost, "[x, y, z] in metres per second squared");
        d.gravity = {g[0], g[1], g[2]};
      } else if (key == "colorStart" || key == "colorEnd") {
        const std::vector<float> c = Numbers(value, here, 4, 0, 1, "[r, g, b, a], each 0 to 1");
        (key == "colorStart" ? d.colorStart : d.colorEnd) = {c[0], c[1], c[2], c[3]};
      } else {
        Fail(here, "unknown field \"" + key + "\" of an emitter");
      }
    }
    // These checks wait until all keys are read, since keys come in any order and either side of a
    // pair may be a default. A file that sets only speedMin is refused if that exceeds the default
    // speedMax.
    if (d.lifetimeMax <= 0) Fail(at + "/lifetimeMax", "particles must live longer than 0 s");
    if (d.lifetimeMin > d.lifetimeMax)
      Fail(at + "/lifetimeMin", "must not be longer than lifetimeMax");
    if (d.speedMin > d.speedMax) Fail(at + "/speedMin", "must not be faster than speedMax");
    return d;
  }

  const std::string& display_;
};

// How error lines name a file of the content folder: "content/particles/x.json".
std::string Display(const std::filesystem::path& root, const std::filesystem::path& file) {
  std::filesystem::path normal = std::filesystem::absolute(root).lexically_normal();
  // A root with a trailing slash, such as /game/content/, has an empty last name. Its parent path
  // is /game/content, which gives "content".
  if (normal.filename().empty()) normal = normal.parent_path();
  return (normal.filename() / "particles" / file.filename()).string();
}

}  // namespace

ParticlePreset ReadParticlePreset(const Json& json, const std::string& display) {
  return Reader(display).Effect(json);
}

std::vector<std::string> LoadParticlePresets(const std::filesystem::path& contentRoot) {
  const std::filesystem::path dir = contentRoot / "particles";
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // With an error code, a folder that cannot be opened gives an empty range instead of an
  // exception, and the library ends up empty.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the order of warnings and returned errors the
  // same from run to run.
  std::sort(files.begin(), files.end());
  std::map<std::string, Known, std::less<>> read;
  std::vector<std::string> errors;
  for (const std::filesystem::path& file : files) {
    const std::string display = Display(contentRoot, file);
    // Caught inside the loop, so one refused file does not stop the others.
    try {
      ParticlePreset preset = ReadParticlePreset(JsonFile::Read(file, display), display);
      // Must come before the next line, which moves the preset away.
      const float length = ParticleEffectLength(preset.effect);
      read[file.stem().string()] = Known{std::move(preset), length};
    } catch (const ContentError& e) {
      errors.emplace_back(e.what());
      LogWarning(e.what());
    }
  }
  // Replaces everything at once, so an effect whose file is now gone or refused is no longer
  // found.
  Library() = std::move(read);
  return errors;
}

std::optional<ParticlePreset> FindParticlePreset(std::string_view name, float scale) {
  const auto it = Library().find(name);
  if (it == Library().end()) return std::nullopt;
  return ParticlePreset{it->second.preset.effect.Scaled(scale), it->second.preset.aim};
}

std::optional<float> ParticlePresetLength(std::string_view name) {
  const auto it = Library().find(name);
  if (it == Library().end()) return std::nullopt;
  return it->second.length;
}

std::vector<std::string> ParticlePresetNames() {
  std::vector<std::string> names;
  for (const auto& [name, known] : Library()) names.push_back(name);
  return names;
}

// Emitters start together, so the longest one decides. With rate 10, duration 3 and lifetimeMax 2,
// the last particle is gone after 3 + 2 = 5 s.
float ParticleEffectLength(const gfx::ParticleEffect& effect) {
  float length = 0;
  for (const gfx::ParticleEmitterDesc& e : effect.emitters) {
    if (e.duration < 0 && e.rate > 0) return Mathf::Infinity;
    // Duration counts only while there is a rate: a burst of 20 with rate 0, duration 5 and
    // lifetimeMax 2 lasts 2 s.
    const float emitting = e.rate > 0 ? std::max(e.duration, 0.0f) : 0.0f;
    // An emitter with neither burst nor rate shows nothing and adds no length.
    if (e.burst > 0 || e.rate > 0) length = std::max(length, emitting + e.lifetimeMax);
  }
  return length;
}

}  // namespace sky
