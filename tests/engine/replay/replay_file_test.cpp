/*
 * Checks that a fight's recording comes back from its bytes exactly as it went in, and that bytes
 * which are not a whole, undamaged recording are refused. Fight builds one recording that most of
 * the tests encode; they then decode it as it is, or cut, change or extend it first. Decode gives
 * back an empty optional and fills in an error line when it refuses, and ExpectRefused checks the
 * form of that line. One test works on the frame writer alone and measures how little repeated
 * frames cost.
 */
#include "engine/replay/replay_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "support/temp_dir.h"

namespace sky {
namespace {

// A short fight with every kind of thing a frame can carry, some frames alike.
ReplayRecording Fight() {
  ReplayRecording r;
  // The random state is text because a number this long has more digits than a double can hold
  // exactly.
  r.start = {{"scene", 1},
             {"random", "12345678901234567890"},
             {"clock", {{"time", 0}}},
             {"prefs", {{"Coin", 500}}},
             {"values", nlohmann::json::object()},
             {"screen", {1280, 720}},
             {"tilt", {0, -0.5}},
             {"content", {{"scenes/missions.json", "0123456789abcdef"}}}};
  r.end = {{"outcome", "won"}, {"time", 12.5}, {"frames", 9}};
  // One frame is changed step by step and copied in at each push, so whatever is not cleared
  // carries over to the frames after it.
  ReplayFrame f;
  f.dt = 1.0f / 60;
  f.screenWidth = 1280;
  f.screenHeight = 720;
  f.before = {"button OK", "pilot human"};
  r.frames.push_back(f);
  f.before.clear();
  f.input.steer = {0.25f, -0.5f};  // a stick's: the numbers themselves
  f.input.keysHeld = {"up", "w"};
  f.input.keysDown = {"w"};
  // The held bits include the one that has just gone down; a frame later only the down bits are
  // cleared.
  f.input.held = 0x0201;
  f.input.down = 0x0200;
  r.frames.push_back(f);
  f.input.keysDown.clear();
  f.input.down = 0;
  f.input.steer = {1, -1};  // keys': one byte
  r.frames.push_back(f);
  f.input.steer = {0, -0.0f};
  f.input.keysUp = {"up"};
  f.input.keysHeld = {"w"};
  r.frames.push_back(f);
  f.input.keysUp.clear();
  r.frames.push_back(f);
  // Together with the push before it this makes two frames exactly alike, so the recording also
  // holds a repeat.
  r.frames.push_back(f);
  f.dt = 0.0213f;
  f.timeScale = 0;
  f.input.movement = {-0.0f, 1};
  f.input.mouseHeld = {true, false, true};
  f.input.mouseDown = {true, false, false};
  f.input.mousePosition = {640, 360};
  f.input.mouseDelta = {3, -2};
  f.input.wheel = 1;
  f.input.pads = 1;
  f.input.padsDown = {"a", "leftx-"};
  f.during = {"button Pause"};
  r.frames.push_back(f);
  f.during = {"button Pause"};  // the same note in two frames running is two notes
  r.frames.push_back(f);
  f.during.clear();
  f.input.mouseHeld = {};
  // A NaN must survive the trip too. It is put in the last frame only, where the test can find it
  // and set it aside.
  f.input.steer.x = std::nanf("");
  f.screenWidth = 1920;
  r.frames.push_back(f);
  r.checkpoints = {{3, {1, 80, -2}}, {8, {1.5f, 79, -2.25f}}};
  return r;
}

bool SameBits(float a, float b) {
  // Compares the bytes, because == calls -0 and 0 equal and would miss a lost sign.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ReplayFile, ARecordingReadsBackAsItWasWritten) {
  const ReplayRecording written = Fight();
  std::string error;
  const std::optional<ReplayRecording> read = ReplayFile::Decode(ReplayFile::Encode(written), error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->frames.size(), written.frames.size());
  // NaN is not equal to itself; everything else compares whole, -0 by its bits.
  EXPECT_TRUE(std::isnan(read->frames.back().input.steer.x));
  // Index 6 is the seventh frame pushed, the first with -0 in its movement; index 3 below is the
  // one with -0 in its steering.
  EXPECT_TRUE(SameBits(read->frames[6].input.movement.x, -0.0f));
  EXPECT_TRUE(SameBits(read->frames[3].input.steer.y, -0.0f));
  ReplayRecording a = *read, b = written;
  // With the NaN left in, the two recordings would differ even when every bit matched, so it is
  // set to 0 in both copies.
  a.frames.back().input.steer.x = b.frames.back().input.steer.x = 0;
  EXPECT_EQ(a, b);

  // Through a file, too.
  test::TempDir dir;
  ASSERT_TRUE(ReplayFile::Write(dir / "a.replay", ReplayFile::Encode(b), error)) << error;
  const std::optional<ReplayRecording> fromFile = ReplayFile::Read(dir / "a.replay", error);
  ASSERT_TRUE(fromFile) << error;
  EXPECT_EQ(*fromFile, b);
}

TEST(ReplayFile, FramesThatChangeNothingTakeAlmostNoRoom) {
  ReplayFrameWriter few, many;
  ReplayFrame f;
  f.dt = 1.0f / 60;
  few.Add(f);
  for (int i = 0; i < 100000; ++i) many.Add(f);
  // The first frame costs the same in both writers, so the other 99,999 together may add fewer
  // than 8 bytes. That leaves no room for even one byte a frame.
  EXPECT_LT(many.bytes().size(), few.bytes().size() + 8);
  EXPECT_EQ(many.count(), 100000);
}

// Every refusal is one line that says where in the file it stopped.
void ExpectRefused(std::string_view bytes, const std::string& reason, const char* what) {
  std::string error;
  EXPECT_FALSE(ReplayFile::Decode(bytes, error)) << what;
  // Searching backwards from position 0 can only match at the very start, so this asks whether the
  // line begins with "offset ".
  EXPECT_EQ(error.rfind("offset ", 0), 0u) << what << ": " << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << what << ": " << error;
  EXPECT_NE(error.find(reason), std::string::npos) << what << ": " << error;
}

TEST(ReplayFile, AForeignFileIsRefused) {
  ExpectRefused("", "not a Skyfang replay", "empty");
  ExpectRefused("{\"scenes\": []}\n", "not a Skyfang replay", "a JSON file");
  ExpectRefused("\x89PNG\r\n\x1a\n....", "not a Skyfang replay", "a picture");
  std::string newer = ReplayFile::Encode(Fight());
  // The version is the byte at 15. The checksum is left as it was, and the version is still what
  // gets reported, so it must be looked at before the checksum.
  newer[15] = 9;
  ExpectRefused(newer, "offset 15: a replay of version 9", "a newer version");
  std::string older = newer;
  older[15] = 1;
  ExpectRefused(older, "offset 15: a replay of version 1, made by an older game", "an older version");
  // A file of the right shape whose start lacks what a playback starts from.
  ReplayRecording partial = Fight();
  // Encode writes the recording without complaint, so it is Decode that has to notice the missing
  // entry.
  partial.start.erase("random");
  ExpectRefused(ReplayFile::Encode(partial), "offset 23: the start of the fight has no \"random\"",
                "no random state");
  partial = Fight();
  // The key is there but holds a number where text belongs, and that is refused in the same words
  // as a missing one.
  partial.end["outcome"] = 3;
  ExpectRefused(ReplayFile::Encode(partial), "the end of the fight has no \"outcome\"", "a number");
}

TEST(ReplayFile, ATruncatedFileIsRefusedWhereverItIsCut) {
  const std::string whole = ReplayFile::Encode(Fight());
  // The first cut keeps bytes 0 to 14 and so ends just before the version byte; the last one lacks
  // a single byte.
  for (size_t cut = 15; cut < whole.size(); ++cut)
    ExpectRefused(std::string_view(whole).substr(0, cut), "", "cut short");
  ExpectRefused(std::string_view(whole).substr(0, 40), "the file ends early", "cut in the start");
}

TEST(ReplayFile, ADamagedByteAnywhereIsRefused) {
  const std::string whole = ReplayFile::Encode(Fight());
  for (size_t at = 0; at < whole.size(); ++at) {
    std::string damaged = whole;
    // XOR with a value other than zero changes every byte, whatever it held, so no round of the
    // loop tests an undamaged file.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    ExpectRefused(damaged, "", ("byte " + std::to_string(at)).c_str());
  }
  std::string lastByte = whole;
  // Everything before the checksum is intact here, so only comparing the checksum itself can find
  // the change.
  lastByte.back() = static_cast<char>(lastByte.back() ^ 1);
  ExpectRefused(lastByte, "damaged: the checksum does not match", "the checksum");
  ExpectRefused(whole + "x", "bytes after the checksum", "a byte too many");
}

}  // namespace
}  // namespace sky
