// The game's particle effects, read from content.
#include "engine/render/particle_presets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/content/content_error.h"
#include "engine/gfx/particle_system.h"
#include "platform/log.h"
#include "shipped_particles.h"

namespace sky {
namespace {

using gfx::Billboard;
using gfx::BlendMode;
using gfx::ParticleEffect;
using gfx::ParticleEffectId;
using gfx::ParticleKind;
using gfx::ParticleSystem;

// The small margin absorbs rounding in the summed time, so 0.1 s takes six steps of 1/60 and not a
// seventh.
void Simulate(ParticleSystem& system, float seconds, float step = 1.0f / 60.0f) {
  for (float t = 0; t < seconds - 1e-6f; t += step) system.Update(step);
}

class ParticlePresetsTest : public ::testing::Test {
 protected:
  // Presets live in a table shared by the process, and a later test loads another folder over it,
  // so each test here loads the shipped ones again.
  void SetUp() override { LoadShippedParticles(); }
  static ParticleEffect Effect(const char* name, float scale = 1) {
    // A missing name fails the test but yields an empty effect, so the missing preset is never
    // dereferenced.
    auto preset = FindParticlePreset(name, scale);
    EXPECT_TRUE(preset) << name;
    return preset ? preset->effect : ParticleEffect{};
  }
};

TEST_F(ParticlePresetsTest, TheShippedEffectsAimAndLastAsTheyShould) {
  // The complete list in alphabetical order: adding or renaming a shipped effect means changing it
  // here too.
  EXPECT_EQ(ParticlePresetNames(),
            (std::vector<std::string>{"debris", "dust", "explosion", "fire", "missile_trail",
                                      "muzzle_flash", "smoke", "splash"}));
  EXPECT_EQ(FindParticlePreset("explosion", 1)->aim, EffectAim::Up);
  EXPECT_EQ(FindParticlePreset("muzzle_flash", 1)->aim, EffectAim::Forward);
  EXPECT_EQ(FindParticlePreset("missile_trail", 1)->aim, EffectAim::Back);
  EXPECT_FLOAT_EQ(*ParticlePresetLength("explosion"), 3.5f) << "the smoke of the blast";
  EXPECT_FLOAT_EQ(*ParticlePresetLength("debris"), 2.6f) << "a kill's pieces, falling";
  // Effects that run until they are stopped have an infinite length, while an unknown name has
  // none at all.
  EXPECT_EQ(*ParticlePresetLength("smoke"), Mathf::Infinity);
  EXPECT_EQ(*ParticlePresetLength("fire"), Mathf::Infinity) << "a wreck burns until it goes";
  EXPECT_EQ(*ParticlePresetLength("dust"), Mathf::Infinity) << "while the truck drives";
  EXPECT_FALSE(FindParticlePreset("confetti", 1));
  EXPECT_FALSE(ParticlePresetLength("confetti"));
}

TEST_F(ParticlePresetsTest, ShippedEffectsLookTheirPart) {
  ParticleSystem system;
  system.Play(Effect("explosion"), {});
  std::vector<Billboard> out;
  // Read before the first Update, so what is found here was emitted by Play itself.
  system.AppendBillboards(out);
  // The set reduces the many billboards to the distinct pairs of kind and blend.
  std::set<std::pair<ParticleKind, BlendMode>> looks;
  for (const Billboard& b : out) looks.insert({b.kind, b.blend});
  EXPECT_TRUE(looks.contains({ParticleKind::Flash, BlendMode::Additive}));
  EXPECT_TRUE(looks.contains({ParticleKind::Spark, BlendMode::Additive}));
  EXPECT_TRUE(looks.contains({ParticleKind::Puff, BlendMode::Alpha})) << "smoke";

  ParticleSystem water;
  water.Play(Effect("splash"), {});
  Simulate(water, 0.3f);
  // AppendBillboards adds to the end, so the explosion's billboards have to be cleared out first.
  out.clear();
  water.AppendBillboards(out);
  ASSERT_FALSE(out.empty());
  for (const Billboard& b : out) EXPECT_GT(b.position.y, -0.7f) << "drops start upwards";
  // Continues from 0.3 s, so the drops must be gone by 3.3 s.
  Simulate(water, 3.0f);
  EXPECT_EQ(water.liveCount(), 0u) << "and are all gone after a few seconds";

  // A kill's debris flies out, then falls: lower at 2 s than at 1 s, gone after 3 s.
  ParticleSystem wreck;
  wreck.Play(Effect("debris"), {});
  // Mean height of the pieces still alive, or 0 when there are none, which avoids dividing by
  // zero.
  const auto meanHeight = [&] {
    std::vector<Billboard> pieces;
    wreck.AppendBillboards(pieces);
    double sum = 0;
    for (const Billboard& b : pieces) sum += b.position.y;
    return pieces.empty() ? 0.0 : sum / pieces.size();
  };
  Simulate(wreck, 1.0f);
  const double at1 = meanHeight();
  Simulate(wreck, 1.0f);
  EXPECT_LT(meanHeight(), at1);
  // The third second, past the 2.6 s that debris lasts.
  Simulate(wreck, 1.0f);
  EXPECT_EQ(wreck.liveCount(), 0u);

  // A muzzle flash is gone within a tenth of a second.
  ParticleSystem gun;
  // The id lets the test ask about this one effect once its particles are spent.
  ParticleEffectId flash = gun.Play(Effect("muzzle_flash"), {});
  EXPECT_GT(gun.liveCount(), 0u);
  Simulate(gun, 0.1f);
  EXPECT_FALSE(gun.IsAlive(flash));

  // Scaling makes the same effect bigger and faster, not longer-lived.
  ParticleEffect small = Effect("explosion"), big = Effect("explosion", 2.5f);
  // Has to stop the test on a mismatch, since the loop uses one index for both lists.
  ASSERT_EQ(small.emitters.size(), big.emitters.size());
  for (size_t i = 0; i < small.emitters.size(); ++i) {
    EXPECT_FLOAT_EQ(big.emitters[i].sizeEnd, 2.5f * small.emitters[i].sizeEnd);
    EXPECT_FLOAT_EQ(big.emitters[i].speedMax, 2.5f * small.emitters[i].speedMax);
    // Unlike size and speed, the lifetime is compared without the factor of 2.5.
    EXPECT_FLOAT_EQ(big.emitters[i].lifetimeMax, small.emitters[i].lifetimeMax);
  }

  // Smoke rises and grows.
  ParticleSystem fire;
  fire.Play(Effect("smoke"), {});
  Simulate(fire, 2.0f);
  out.clear();
  fire.AppendBillboards(out);
  ASSERT_FALSE(out.empty());
  float meanY = 0, meanSize = 0;
  for (const Billboard& b : out) {
    // Each billboard adds its share of the mean; the list was checked above, so the divisor is not
    // zero.
    meanY += b.position.y / static_cast<float>(out.size());
    meanSize += b.size / static_cast<float>(out.size());
  }
  EXPECT_GT(meanY, 0.5f);
  // Particles begin at sizeStart, so a larger mean shows that they have grown.
  EXPECT_GT(meanSize, Effect("smoke").emitters[0].sizeStart);
}

struct BadEffect {
  const char* what;
  const char* json;
  const char* expected;  // the error line after the file's name
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes. It must stay in the namespace of BadEffect.
void PrintTo(const BadEffect& b, std::ostream* os) {
  *os << b.what;
}

class BadEffectTest : public ::testing::TestWithParam<BadEffect> {};

// Each error gives the path to the fault and then the reason. List positions count from 0, so
// /emitters/1/sped is in the second emitter, and /emitters/0/colorEnd/2 is the third colour value.
const BadEffect kBadEffects[] = {
    {"not an object", R"([1])", "/: an effect is {\"aim\": \"up\", \"emitters\": [...]}"},
    {"no emitters", R"({"aim": "up"})", "/: missing field \"emitters\""},
    {"empty emitters", R"({"emitters": []})", "/emitters: expected a non-empty list of emitters"},
    {"unknown aim", R"({"aim": "down", "emitters": [{}]})",
     "/aim: expected \"up\", \"forward\" or \"back\", got \"down\""},
    {"unknown field", R"({"emitters": [{}], "colour": 1})", "/colour: unknown field \"colour\""},
    {"unknown emitter field", R"({"emitters": [{"burst": 3}, {"sped": 2}]})",
     "/emitters/1/sped: unknown field \"sped\" of an emitter"},
    {"unknown kind", R"({"emitters": [{"kind": "smoke"}]})",
     "/emitters/0/kind: expected \"puff\", \"spark\" or \"flash\", got \"smoke\""},
    {"number out of range", R"({"emitters": [{"spread": 200}]})",
     "/emitters/0/spread: must be between 0 and 180"},
    {"not a number", R"({"emitters": [{"rate": "fast"}]})",
     "/emitters/0/rate: expected a number, got a string"},
    {"fractional burst", R"({"emitters": [{"burst": 2.5}]})",
     "/emitters/0/burst: expected a whole number of particles from 0 to 10000"},
    {"duration in words", R"({"emitters": [{"duration": "forever"}]})",
     "/emitters/0/duration: expected seconds or \"until stopped\", got \"forever\""},
    {"short colour", R"({"emitters": [{"colorEnd": [1, 1, 1]}]})",
     "/emitters/0/colorEnd: expected [r, g, b, a], each 0 to 1"},
    {"bright colour", R"({"emitters": [{"colorEnd": [1, 1, 2, 0]}]})",
     "/emitters/0/colorEnd/2: must be between 0 and 1"},
    {"lifetimes crossed", R"({"emitters": [{"lifetimeMin": 2, "lifetimeMax": 1}]})",
     "/emitters/0/lifetimeMin: must not be longer than lifetimeMax"},
    {"no lifetime", R"({"emitters": [{"lifetimeMin": 0, "lifetimeMax": 0}]})",
     "/emitters/0/lifetimeMax: particles must live longer than 0 s"},
};

TEST_P(BadEffectTest, IsRefusedWithItsPlaceAndReason) {
  try {
    // The path only serves to name the file in the error; the content comes from the string. Text
    // that is not valid JSON is covered by the folder test instead.
    ReadParticlePreset(Json::parse(GetParam().json), "content/particles/bad.json");
    // Reached only when nothing was thrown. An exception of another type passes the handler and
    // fails the test as well.
    FAIL() << "read";
  } catch (const ContentError& e) {
    const std::string line = e.what();
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(line.rfind("content/particles/bad.json: ", 0), 0u) << line;
    EXPECT_NE(line.find(GetParam().expected), std::string::npos) << line;
  }
}

// Runs the test once for each entry of the table, so a new case needs only a new entry.
INSTANTIATE_TEST_SUITE_P(Effects, BadEffectTest, ::testing::ValuesIn(kBadEffects));

TEST(ParticleFolderTest, AFaultyFileIsLeftOutAndNamedTheOthersAreRead) {
  const auto root = std::filesystem::path(::testing::TempDir()) / "particle_content";
  // Clears what an interrupted earlier run may have left, since a stray file would change the
  // lists checked below.
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "particles");
  // The temporary stream closes at the end of its statement, so each file is written out before
  // the folder is read.
  std::ofstream(root / "particles" / "puff.json")
      << R"({"emitters": [{"burst": 5, "duration": "until stopped", "rate": 2}]})";
  std::ofstream(root / "particles" / "broken.json") << R"({"emitters": [{"burst": -1}]})";
  // Cut off in the middle, so it fails in the JSON parser, and the error gives a line number
  // instead of a path within the document.
  std::ofstream(root / "particles" / "cut.json") << R"({"emitters": [)";
  // Not a .json file: it must be passed over without an error, which the count of two confirms.
  std::ofstream(root / "particles" / "notes.txt") << "not an effect";
  std::vector<std::string> logged;
  // The sink holds a reference to the local list, so the previous one is put back as soon as the
  // load is done.
  LogSink previous = SetLogSink([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
  const std::vector<std::string> errors = LoadParticlePresets(root);
  SetLogSink(std::move(previous));

  // Stops here on a wrong count because both entries are indexed next. They come in order of file
  // name, broken before cut.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("particle_content/particles/broken.json: /emitters/0/burst: ", 0), 0u)
      << errors[0];
  EXPECT_EQ(errors[1].rfind("particle_content/particles/cut.json:1:", 0), 0u) << errors[1];
  EXPECT_EQ(logged, errors) << "each refusal is in the log";
  // Loading replaces the whole table, so effects loaded earlier are gone even though two files
  // were refused.
  EXPECT_EQ(ParticlePresetNames(), std::vector<std::string>{"puff"}) << "in place of the others";
  EXPECT_EQ(*ParticlePresetLength("puff"), Mathf::Infinity);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace sky
