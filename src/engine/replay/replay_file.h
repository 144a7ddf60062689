#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_frame.h"
#include "platform/math.h"

namespace sky {

// One recorded frame: its real length, the time scale it started with, the screen it was shown
// on, the input, and what was noted before it (between frames) and during it.
struct ReplayFrame {
  float dt = 0;
  float timeScale = 1;
  int screenWidth = 0, screenHeight = 0;
  InputFrame input;
  std::vector<std::string> before, during;
  bool operator==(const ReplayFrame&) const = default;
};

// Where the gunship was after frame `frame` (counted from 1).
struct ReplayCheckpoint {
  int frame = 0;
  Vec3 position;
  bool operator==(const ReplayCheckpoint&) const = default;
};

// A recorded fight. `start` says where it starts from (the scene, the random numbers' state,
// the clocks, the stored keys, the class-wide values, the settings, the tilt the steering
// moves on from, the content files and their hashes); `end` how it ended ("outcome", "time", "frames").
struct ReplayRecording {
  nlohmann::json start = nlohmann::json::object();
  std::vector<ReplayFrame> frames;
  std::vector<ReplayCheckpoint> checkpoints;
  nlohmann::json end = nlohmann::json::object();
  bool operator==(const ReplayRecording&) const = default;
};

// Frames one after the other, each kept as what changed since the one before (a key's name is
// written at its first press, then its number; the keys held follow from those pressed and let
// go); a run of frames that change nothing takes a few bytes.
class ReplayFrameWriter {
 public:
  void Add(const ReplayFrame& frame);
  const std::string& bytes() const;
  int count() const { return count_; }

 private:
  void WriteRepeats() const;
  void PutKeys(const std::vector<std::string>& keys);

  std::map<std::string, uint64_t, std::less<>> names_;  // key names written, by their number

  mutable std::string bytes_;
  mutable int repeats_ = 0;  // unchanged frames not written yet
  ReplayFrame previous_;
  int count_ = 0;
};

// The file: a fixed mark and version, the start as JSON text, the frames, the checkpoints, the
// end as JSON text and a checksum of all of it. Reading refuses a file that is not one, is
// cut short or damaged with one line: "<file>: offset N: reason".
namespace ReplayFile {
constexpr std::string_view kExtension = ".replay";

std::string Encode(const nlohmann::json& start, const ReplayFrameWriter& frames,
                   const std::vector<ReplayCheckpoint>& checkpoints, const nlohmann::json& end);
std::string Encode(const ReplayRecording& recording);
// Null with "offset N: reason" in `error`.
std::optional<ReplayRecording> Decode(std::string_view bytes, std::string& error);

// Written whole beside the file, then moved over it. False with the reason in `error`.
bool Write(const std::filesystem::path& file, const std::string& bytes, std::string& error);
// Null with "<file>: offset N: reason" (or "<file>: cannot be read") in `error`.
std::optional<ReplayRecording> Read(const std::filesystem::path& file, std::string& error);
// The content files of `recording` whose bytes under `contentRoot` are no longer those it was
// recorded on (or that are gone), by their names in the content folder.
std::vector<std::string> ChangedContent(const ReplayRecording& recording,
                                        const std::filesystem::path& contentRoot);
// "the content has changed since it was recorded (templates/tank.json, ...); ...", or null when
// the content is the same.
std::optional<std::string> ContentRefusal(const ReplayRecording& recording,
                                          const std::filesystem::path& contentRoot);
}  // namespace ReplayFile

}  // namespace sky
