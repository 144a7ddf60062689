#pragma once

#include <cstdint>

namespace sky::sound {

// A clip made by AudioDevice::CreateClip. None is never a clip.
enum class ClipId : std::uint32_t { None = 0 };

// A source made by AudioDevice::CreateSource. Ids of destroyed sources stay harmless: every call
// with one is ignored, so components may outlive the sound they played.
enum class SourceId : std::uint64_t { None = 0 };

// Which volume slider a source answers to (besides the master volume).
enum class Group { Effects, Music };

// What is making (or pretending to make) the sound.
enum class Backend {
  Device,      // a real sound card
  NullDriver,  // OpenAL mixing in real time into nowhere
  Loopback,    // OpenAL mixing only when asked, into a buffer the caller reads (tests)
  Silent,      // no OpenAL at all; playback is timed by a clock
};

}  // namespace sky::sound
