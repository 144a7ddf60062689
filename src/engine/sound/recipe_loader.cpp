/*
 * Turns JSON text into sound recipes, checking each value as it is read. The readers work down
 * from the root object through layers to envelopes, filters and sweeps, handing along `at`, the
 * JSON pointer of the value in hand, so that a fault can name its place. A Fault thrown at any
 * depth unwinds to ParseRecipe, which makes it an error entry, so a half-read recipe never gets
 * out. LoadRecipes runs ParseRecipe on each file and merges the results, so one faulty recipe does
 * not hold back the others.
 */
#include "engine/sound/recipe_loader.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "engine/base/files_read.h"
#include "engine/base/json_text.h"
#include "platform/log.h"

namespace sky::sound {
namespace {

using nlohmann::json;
using Recipe = SoundRecipe;

// Longest sound, event or envelope stage a recipe may ask for.
constexpr float kLongest = 30;
// Upper limit in hertz for both oscillator frequencies and filter cutoffs.
constexpr float kHighest = 20000;

// Thrown at the first fault in a recipe.
struct Fault {
  std::string pointer;
  std::string reason;
};

// Adds one step to a JSON pointer, escaping "~" and "/" as that format requires, so a key holding
// a slash still reads as one step: "a/b" under "/layers/0" gives "/layers/0/a~1b". Unknown field
// names come straight from the file and can hold either character.
std::string Join(const std::string& at, std::string_view key) {
  std::string out = at + "/";
  for (char c : key) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string Join(const std::string& at, size_t index) {
  return at + "/" + std::to_string(index);
}

// A stream drops trailing zeros, so a limit of 0.01 shows in messages as "0.01", where
// std::to_string would give "0.010000".
std::string Text(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

// Call this before looking up fields, so that a value of the wrong type is reported as such and
// not as a missing field. It refuses extra fields but does not notice absent ones; that is left to
// Required.
void ExpectObject(const json& j, const std::string& at,
                  std::initializer_list<std::string_view> fields) {
  if (!j.is_object()) throw Fault{at, "expected an object"};
  for (const auto& [key, value] : j.items()) {
    if (std::find(fields.begin(), fields.end(), key) == fields.end()) {
      throw Fault{Join(at, key), "unknown field"};
    }
  }
}

// The fault points at the enclosing object, because an absent field has no place of its own. The
// reference returned points into j and lasts only as long as j does.
const json& Required(const json& j, const std::string& at, std::string_view key) {
  auto it = j.find(key);
  if (it == j.end()) throw Fault{at, "missing field \"" + std::string(key) + "\""};
  return *it;
}

float Number(const json& j, const std::string& at, float lowest, float highest) {
  if (!j.is_number()) throw Fault{at, "expected a number"};
  const auto v = j.get<double>();
  // Checked before narrowing, so a value such as 1e300 is refused here and never cast to a float
  // that cannot hold it. The negated test would turn away NaN too.
  if (!(v >= lowest && v <= highest)) {
    throw Fault{at, "must be between " + Text(lowest) + " and " + Text(highest)};
  }
  return static_cast<float>(v);
}

// Only an absent field gets the default. One that is present but wrong, null included, is a fault.
// The default itself is not range-checked, so callers must pass a usable one.
float Number(const json& j, const std::string& at, std::string_view key, float lowest,
             float highest, float otherwise) {
  auto it = j.find(key);
  return it == j.end() ? otherwise : Number(*it, Join(at, key), lowest, highest);
}

long long Whole(const json& j, const std::string& at, long long lowest, long long highest) {
  // The test is on how the number is written: 3 passes, but 3.0 is stored as floating point and
  // refused.
  if (!j.is_number_integer()) throw Fault{at, "expected a whole number"};
  const auto v = j.get<long long>();
  if (v < lowest || v > highest) {
    throw Fault{at,
                "must be between " + std::to_string(lowest) + " and " + std::to_string(highest)};
  }
  return v;
}

template <typename T>
T Choice(const json& j, const std::string& at, std::string_view what,
         std::initializer_list<std::pair<std::string_view, T>> choices) {
  if (!j.is_string()) throw Fault{at, "expected a string"};
  const auto& name = j.get_ref<const std::string&>();
  // Collected during the search, so it names all choices by the time none has matched: a filter
  // type of "bandpass" gives: unknown filter "bandpass" (expected lowpass, highpass).
  std::string expected;
  for (const auto& [choice, value] : choices) {
    if (name == choice) return value;
    expected += expected.empty() ? "" : ", ";
    expected += choice;
  }
  throw Fault{at, "unknown " + std::string(what) + " \"" + name + "\" (expected " + expected + ")"};
}

// A number, or {"from", "to", "curve"}.
Recipe::Sweep ReadSweep(const json& j, const std::string& at, float lowest, float highest) {
  Recipe::Sweep sweep;
  if (j.is_number()) {
    // A plain 440 becomes a sweep from 440 to 440. The curve keeps the default set by Sweep, as it
    // does when an object leaves "curve" out.
    sweep.from = sweep.to = Number(j, at, lowest, highest);
    return sweep;
  }
  // Tested ahead of ExpectObject so that the message mentions the plain number form too.
  if (!j.is_object()) throw Fault{at, "expected a number or an object with \"from\" and \"to\""};
  ExpectObject(j, at, {"from", "to", "curve"});
  sweep.from = Number(Required(j, at, "from"), Join(at, "from"), lowest, highest);
  sweep.to = Number(Required(j, at, "to"), Join(at, "to"), lowest, highest);
  if (auto it = j.find("curve"); it != j.end()) {
    sweep.curve = Choice<Recipe::Curve>(
        *it, Join(at, "curve"), "curve",
        {{"exponential", Recipe::Curve::Exponential}, {"linear", Recipe::Curve::Linear}});
  }
  return sweep;
}

// Each stage may be left out on its own: an envelope with only an attack of 0.1 gets decay 0,
// sustain 1 and release 0.
Recipe::Envelope ReadEnvelope(const json& j, const std::string& at) {
  ExpectObject(j, at, {"attack", "decay", "sustain", "release"});
  Recipe::Envelope e;
  e.attack = Number(j, at, "attack", 0, kLongest, 0);
  e.decay = Number(j, at, "decay", 0, kLongest, 0);
  e.sustain = Number(j, at, "sustain", 0, 1, 1);
  e.release = Number(j, at, "release", 0, kLongest, 0);
  return e;
}

// Filters keep their order in the file, and an empty array is accepted. A bad cutoff in the second
// filter of the first layer is reported at "/layers/0/filters/1/cutoff".
std::vector<Recipe::Filter> ReadFilters(const json& j, const std::string& at) {
  if (!j.is_array()) throw Fault{at, "expected an array"};
  std::vector<Recipe::Filter> filters;
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string here = Join(at, i);
    ExpectObject(j[i], here, {"type", "cutoff"});
    Recipe::Filter f;
    f.kind = Choice<Recipe::Filter::Kind>(
        Required(j[i], here, "type"), Join(here, "type"), "filter",
        {{"lowpass", Recipe::Filter::Kind::LowPass}, {"highpass", Recipe::Filter::Kind::HighPass}});
    f.cutoff = ReadSweep(Required(j[i], here, "cutoff"), Join(here, "cutoff"), 1, kHighest);
    filters.push_back(f);
  }
  return filters;
}

// Uses the recipe's duration and loop for its limits and defaults, so ReadRecipe must have filled
// in both before it reads any layer.
Recipe::Layer ReadLayer(const json& j, const std::string& at, const Recipe& recipe) {
  ExpectObject(j, at,
               {"osc", "frequency", "duty", "gain", "start", "length", "repeat", "envelope",
                "filters", "seed"});
  Recipe::Layer layer;
  layer.oscillator =
      Choice<Recipe::Oscillator>(Required(j, at, "osc"), Join(at, "osc"), "oscillator",
                                 {{"sine", Recipe::Oscillator::Sine},
                                  {"square", Recipe::Oscillator::Square},
                                  {"saw", Recipe::Oscillator::Saw},
                                  {"triangle", Recipe::Oscillator::Triangle},
                                  {"noise", Recipe::Oscillator::Noise}});
  const bool noise = layer.oscillator == Recipe::Oscillator::Noise;
  // Noise without a frequency keeps the default from SoundRecipe::Layer; any other oscillator
  // without one is a fault.
  if (auto it = j.find("frequency"); it != j.end()) {
    layer.frequency = ReadSweep(*it, Join(at, "frequency"), 1, kHighest);
  } else if (!noise) {
    throw Fault{at, "missing field \"frequency\""};
  }
  layer.duty = Number(j, at, "duty", 0.01f, 0.99f, 0.5f);
  layer.gain = Number(j, at, "gain", 0, 10, 1);
  layer.start = Number(j, at, "start", 0, kLongest, 0);
  // Also refuses a start equal to the duration, which keeps the default length below above zero.
  if (layer.start >= recipe.duration) {
    throw Fault{Join(at, "start"), "starts after the sound has ended"};
  }
  // A loop may wrap an event round once, but not lay it over itself.
  const float longest = recipe.loop ? recipe.duration : kLongest;
  // With a duration of 2 and a start of 0.5 the default is 1.5. In a 2 second loop, a layer
  // starting at 1.5 may still be up to 2 long, running 1.5 seconds past the loop point. Without a
  // loop an event may be longer than the sound, up to kLongest.
  layer.length = Number(j, at, "length", 0.001f, longest, recipe.duration - layer.start);
  // Once "repeat" is present, both of its fields are required.
  if (auto it = j.find("repeat"); it != j.end()) {
    const std::string here = Join(at, "repeat");
    ExpectObject(*it, here, {"count", "every"});
    layer.repeat =
        static_cast<int>(Whole(Required(*it, here, "count"), Join(here, "count"), 1, 1000));
    layer.every = Number(Required(*it, here, "every"), Join(here, "every"), 0.001f, kLongest);
  }
  if (auto it = j.find("envelope"); it != j.end()) {
    layer.envelope = ReadEnvelope(*it, Join(at, "envelope"));
  }
  if (auto it = j.find("filters"); it != j.end())
    layer.filters = ReadFilters(*it, Join(at, "filters"));
  if (auto it = j.find("seed"); it != j.end()) {
    // The range is exactly that of a 32-bit unsigned number, so the cast loses nothing.
    layer.seed = static_cast<std::uint32_t>(Whole(*it, Join(at, "seed"), 0, UINT32_MAX));
  }
  return layer;
}

// The root's pointer is the empty string, so a fault about the whole object carries no pointer,
// while its fields are "/duration" and so on. Duration and loop are read ahead of the layers,
// which depend on them.
Recipe ReadRecipe(const json& j, std::string name) {
  ExpectObject(j, "", {"duration", "loop", "peak", "drive", "layers"});
  Recipe recipe;
  recipe.name = std::move(name);
  recipe.duration = Number(Required(j, "", "duration"), "/duration", 0.001f, kLongest);
  if (auto it = j.find("loop"); it != j.end()) {
    // Strictly a JSON boolean: 1 or "true" is refused.
    if (!it->is_boolean()) throw Fault{"/loop", "expected true or false"};
    recipe.loop = it->get<bool>();
  }
  recipe.peak = Number(j, "", "peak", 0.01f, 1, 0.9f);
  recipe.drive = Number(j, "", "drive", 0, 20, 0);
  const json& layers = Required(j, "", "layers");
  if (!layers.is_array() || layers.empty()) throw Fault{"/layers", "expected a non-empty array"};
  for (size_t i = 0; i < layers.size(); ++i) {
    recipe.layers.push_back(ReadLayer(layers[i], Join("/layers", i), recipe));
  }
  return recipe;
}

}  // namespace

// An empty pointer is left out together with its colon: "a.json: /duration: expected a number",
// but "a.json: missing field "duration"".
std::string RecipeSet::Error::ToString() const {
  return file + ": " + (pointer.empty() ? "" : pointer + ": ") + reason;
}

RecipeSet ParseRecipe(std::string_view text, std::string name, std::string file) {
  RecipeSet set;
  json j;
  // Text that is not valid JSON has no document to point into, so the pointer stays empty and the
  // reason carries line and column.
  if (auto fault = ParseJson(text, j)) {
    set.errors.push_back(
        {std::move(file), "", "line " + std::to_string(fault->line) + ", column " +
                                  std::to_string(fault->column) + ": " + fault->reason});
    return set;
  }
  try {
    // ReadRecipe throws before push_back runs, so a fault leaves recipes empty.
    set.recipes.push_back(ReadRecipe(j, std::move(name)));
  } catch (const Fault& fault) {
    set.errors.push_back({std::move(file), fault.pointer, fault.reason});
  }
  return set;
}

RecipeSet LoadRecipes(const std::filesystem::path& directory) {
  RecipeSet set;
  std::error_code error;
  std::vector<std::filesystem::path> files;
  // Given the error code, a folder that cannot be opened yields no entries instead of throwing,
  // and is reported after the loop.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  if (error) set.errors.push_back({directory.string(), "", "cannot read the folder"});
  // Directory order is unspecified; sorting gives recipes and errors the same order on each run.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Noted ahead of parsing, so a file whose recipe turns out faulty is noted as well.
    if (!in.bad()) FilesRead::Note(path, text);
    RecipeSet one = in.bad() ? RecipeSet{{}, {{path.string(), "", "cannot read the file"}}}
                             : ParseRecipe(text, path.stem().string(), path.string());
    std::move(one.recipes.begin(), one.recipes.end(), std::back_inserter(set.recipes));
    std::move(one.errors.begin(), one.errors.end(), std::back_inserter(set.errors));
  }
  // ParseRecipe logs nothing itself, so code calling it directly must look at the errors.
  for (const auto& e : set.errors) LogWarning("sound recipe: " + e.ToString());
  return set;
}

}  // namespace sky::sound
