/*
 * Keeps the books that tie sources to backend voices. Entry v of voices_ describes voice v of the
 * backend; StartVoice gives it an owner, and ReleaseVoice or StopVoicesOf takes the owner away.
 * Setters for a source change only its record, and Update works out the voice parameters again and
 * sends those that differ from the last ones sent. Looping sounds that lose their voice are marked
 * waiting until Update finds them a free one. Each source's voice count, its mainVoice and the
 * total in waiting_ must change together with the flags they sum up.
 */
#include "engine/sound/audio_device.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/sound/openal_backend.h"
#include "engine/sound/silent_backend.h"
#include "platform/log.h"

namespace sky::sound {
namespace {

// Sounds fade out over the last tenth of their max distance.
constexpr float kEdgeFade = 0.1f;

// Counts seconds from the moment the clock is made, so it starts near 0; the lambda holds its own
// copy of the start time.
std::function<double()> SteadyClock() {
  const auto start = std::chrono::steady_clock::now();
  return [start] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

AudioDevice::AudioDevice() : AudioDevice(Options{}) {}

AudioDevice::AudioDevice(Options options) {
  // At least one voice is asked for, even when the options say 0 or less.
  const int maxVoices = std::max(options.maxVoices, 1);
  // The first backend that opens wins, so the order of the list is the order of preference.
  for (Backend wanted : options.backends) {
    auto openAl = OpenAlBackend::Open(wanted, maxVoices, options.mixRate);
    if (!openAl) continue;
    if (wanted == Backend::Device) {
      Log("audio: playing through \"" + openAl->deviceName() + "\"");
    } else if (wanted == Backend::NullDriver) {
      LogWarning("audio: no sound device, using the null driver");
    } else {
      Log("audio: mixing into a loopback buffer");
    }
    backend_ = std::move(openAl);
    break;
  }
  if (!backend_) {
    LogWarning("audio: no sound device and no null driver, sound is silent");
    backend_ = std::make_unique<SilentBackend>(
        maxVoices, options.clock ? std::move(options.clock) : SteadyClock());
  }
  // Sized by what the backend reports, not by maxVoices, because both sides share the same voice
  // numbers.
  voices_.resize(static_cast<size_t>(backend_->voiceCount()));
}

AudioDevice::~AudioDevice() = default;

AudioDevice::Stats AudioDevice::stats() const {
  Stats s;
  s.voices = static_cast<int>(voices_.size());
  s.busyVoices = static_cast<int>(std::count_if(
      voices_.begin(), voices_.end(), [](const Voice& v) { return v.source != kNoSource; }));
  // Slots are never removed from sources_, only put on the free list: 10 slots with 3 free make 7
  // live sources.
  s.sources = static_cast<int>(sources_.size() - freeSources_.size());
  return s;
}

// ---------------------------------------------------------------------------------------------
// Clips

ClipId AudioDevice::CreateClip(std::string name, std::vector<std::int16_t> samples,
                               int sampleRate) {
  if (samples.empty() || sampleRate <= 0) {
    LogWarning("audio: clip \"" + name + "\" has no samples or no sample rate");
    return ClipId::None;
  }
  if (clipsByName_.contains(name)) {
    LogWarning("audio: there is already a clip called \"" + name + "\"");
    return ClipId::None;
  }
  // Asked after the other checks, because the backend numbers clips by the order they were added.
  // A clip it took that was not also pushed to clips_ would shift every later number.
  if (!backend_->AddClip(samples, sampleRate)) {
    LogWarning("audio: no room for clip \"" + name + "\"");
    return ClipId::None;
  }
  // Ids start at 1 and backend clips at 0, so id 1 is backend clip 0.
  const auto id = static_cast<ClipId>(clips_.size() + 1);
  // The length holds for normal pitch: 24000 samples at 48000 per second last 0.5 seconds. The
  // name is copied here because the next line moves it away.
  clips_.push_back({name, static_cast<double>(samples.size()) / sampleRate});
  clipsByName_.emplace(std::move(name), id);
  return id;
}

ClipId AudioDevice::CreateClip(std::string name, std::vector<float> samples, int sampleRate) {
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
    // Clamping comes first so the result fits 16 bits: 1.5 becomes 32767 instead of 49151, and -1
    // becomes -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
  });
  return CreateClip(std::move(name), std::move(pcm), sampleRate);
}

ClipId AudioDevice::FindClip(std::string_view name) const {
  auto it = clipsByName_.find(name);
  return it == clipsByName_.end() ? ClipId::None : it->second;
}

bool AudioDevice::ValidClip(ClipId clip) const {
  const auto n = static_cast<std::uint32_t>(clip);
  return n >= 1 && n <= clips_.size();
}

double AudioDevice::ClipLength(ClipId clip) const {
  return ValidClip(clip) ? clips_[static_cast<std::uint32_t>(clip) - 1].length : 0.0;
}

// ---------------------------------------------------------------------------------------------
// Sources

SourceId AudioDevice::CreateSource() {
  std::uint32_t index;
  if (!freeSources_.empty()) {
    index = freeSources_.back();
    freeSources_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(sources_.size());
    sources_.emplace_back();
  }
  Source& source = sources_[index];
  // Read before the slot is wiped, then raised by one, so ids handed out for the slot's earlier
  // owner no longer match.
  const std::uint32_t generation = source.generation + 1;
  source = Source{};
  source.generation = generation;
  source.alive = true;
  // The generation fills the upper 32 bits and the index plus one the lower. The very first source
  // has generation 1 and slot 1, which gives 0x100000001.
  return static_cast<SourceId>((static_cast<std::uint64_t>(generation) << 32) | (index + 1));
}

AudioDevice::Source* AudioDevice::Find(SourceId id) {
  return const_cast<Source*>(std::as_const(*this).Find(id));
}

const AudioDevice::Source* AudioDevice::Find(SourceId id) const {
  const auto raw = static_cast<std::uint64_t>(id);
  const auto slot = static_cast<std::uint32_t>(raw & 0xffffffffu);
  const auto generation = static_cast<std::uint32_t>(raw >> 32);
  // Slot 0 is never handed out, so an id with a zero lower half finds nothing.
  if (slot == 0 || slot > sources_.size()) return nullptr;
  const Source& source = sources_[slot - 1];
  return source.alive && source.generation == generation ? &source : nullptr;
}

// Works by address, so it needs a reference into sources_ itself, not to a copy.
std::uint32_t AudioDevice::IndexOf(const Source& source) const {
  return static_cast<std::uint32_t>(&source - sources_.data());
}

// The source must be alive, or its slot would land on the free list twice and be given to two
// owners. The generation stays as it is until CreateSource raises it.
void AudioDevice::KillSource(std::uint32_t index) {
  StopVoicesOf(index);
  Source& source = sources_[index];
  if (source.waiting) --waiting_;
  source.alive = false;
  source.waiting = false;
  freeSources_.push_back(index);
}

void AudioDevice::DestroySource(SourceId id) {
  if (const Source* source = Find(id)) KillSource(IndexOf(*source));
}

void AudioDevice::SetClip(SourceId id, ClipId clip) {
  if (Source* source = Find(id)) source->clip = clip;
}

// Turns a source's settings into what one voice should play. The scale is that of a one-shot and 1
// for the main clip; only the main clip can loop.
AudioBackend::VoiceParams AudioDevice::ParamsFor(const Source& source, bool main,
                                                 float scale) const {
  AudioBackend::VoiceParams p;
  float gain = source.mute ? 0.0f : source.volume * scale;
  gain *= master_ * groups_[static_cast<int>(source.group)];
  if (source.spatial) {
    // With a max distance of 500 the fade begins at 450: at 475 the factor is 25 / 50 = 0.5, and
    // from 500 on it is 0.
    const float fadeFrom = source.maxDistance * (1 - kEdgeFade);
    const float distance = Distance(source.position, listener_.position);
    if (distance > fadeFrom) {
      gain *= Clamp01((source.maxDistance - distance) / (source.maxDistance - fadeFrom));
    }
  }
  p.gain = gain;
  p.pitch = source.pitch;
  p.loop = main && source.loop;
  p.spatial = source.spatial;
  p.position = source.position;
  p.velocity = source.velocity;
  p.referenceDistance = source.minDistance;
  p.maxDistance = source.maxDistance;
  p.rolloff = source.rolloff;
  return p;
}

// Estimates the falloff so that voices can be ranked. With reference distance 10 and rolloff 1, a
// sound 20 away counts at half its gain. The clamp needs the reference distance to be no more than
// the max, which SetMinMaxDistance keeps true.
float AudioDevice::Loudness(const AudioBackend::VoiceParams& p) const {
  if (!p.spatial) return p.gain;
  const float distance =
      std::clamp(Distance(p.position, listener_.position), p.referenceDistance, p.maxDistance);
  return p.gain * p.referenceDistance /
         (p.referenceDistance + p.rolloff * (distance - p.referenceDistance));
}

// Returns the first free voice; failing that, it looks for the quietest, the older one on a tie.
// Without mayTake only a free voice will do.
int AudioDevice::AcquireVoice(float loudness, bool mayTake) {
  int quietest = -1;
  float quietestLoudness = 0;
  for (int v = 0; v < static_cast<int>(voices_.size()); ++v) {
    const Voice& voice = voices_[v];
    if (voice.source == kNoSource) return v;
    // Paused voices are silent, so they go first.
    const float l = voice.paused ? 0.0f : Loudness(voice.sent);
    if (quietest < 0 || l < quietestLoudness ||
        (l == quietestLoudness && voice.started < voices_[quietest].started)) {
      quietest = v;
      quietestLoudness = l;
    }
  }
  // Equal loudness is enough to take over: against a quietest voice at 0.2, a new sound at 0.2
  // gets it and one at 0.1 does not.
  if (!mayTake || quietest < 0 || quietestLoudness > loudness) return -1;
  ReleaseVoice(quietest, true);
  return quietest;
}

void AudioDevice::StopVoicesOf(std::uint32_t index) {
  Source& source = sources_[index];
  // The source's own count ends the scan as soon as its last voice is found. The waiting mark is
  // left to the caller.
  for (int v = 0; source.voices > 0 && v < static_cast<int>(voices_.size()); ++v) {
    if (voices_[v].source != index) continue;
    backend_->Stop(v);
    voices_[v].source = kNoSource;
    --source.voices;
  }
  source.mainVoice = -1;
}

void AudioDevice::ReleaseVoice(int v, bool taken) {
  Voice& voice = voices_[v];
  Source& owner = sources_[voice.source];
  const std::uint32_t ownerIndex = voice.source;
  // The voice is given up before anything else, so that KillSource below no longer finds it among
  // the owner's voices.
  voice.source = kNoSource;
  --owner.voices;
  if (taken) backend_->Stop(v);
  // A one-shot that ends or is taken over leaves nothing to tidy up and is not started again.
  if (!voice.main) return;
  owner.mainVoice = -1;
  // A loop that lost its voice to another sound waits for a new one. A source made by
  // PlayClipAtPoint is destroyed here instead, as it does not loop.
  if (taken && owner.loop) {
    owner.waiting = true;
    ++waiting_;
  } else if (owner.transient) {
    KillSource(ownerIndex);
  }
}

bool AudioDevice::StartVoice(std::uint32_t sourceIndex, ClipId clip, bool main, float scale,
                             bool mayTake) {
  const AudioBackend::VoiceParams params = ParamsFor(sources_[sourceIndex], main, scale);
  // This may take a voice from another source and even destroy that source, but it never resizes
  // sources_, so sourceIndex stays good. On failure the source has not been changed.
  const int v = AcquireVoice(Loudness(params), mayTake);
  if (v < 0) return false;
  Voice& voice = voices_[v];
  voice.source = sourceIndex;
  voice.main = main;
  voice.paused = false;
  voice.scale = scale;
  voice.started = ++startCounter_;
  voice.sent = params;
  ++sources_[sourceIndex].voices;
  if (main) sources_[sourceIndex].mainVoice = v;
  backend_->Start(v, static_cast<int>(static_cast<std::uint32_t>(clip) - 1), params);
  // Set either way, which also clears a mark left by the voice's earlier owner. The pause has to
  // follow Start, which sets the voice going.
  voice.held = held_;
  if (held_) backend_->Pause(v);
  return true;
}

void AudioDevice::SetHeld(bool held) {
  if (held == held_) return;
  held_ = held;
  for (int v = 0; v < static_cast<int>(voices_.size()); ++v) {
    Voice& voice = voices_[v];
    if (held) {
      // Only voices that are really sounding are marked, so that letting go resumes these and not
      // the ones their source had paused.
      if (voice.source == kNoSource || voice.paused || backend_->Finished(v)) continue;
      voice.held = true;
      backend_->Pause(v);
    } else if (voice.held) {
      voice.held = false;
      // The voice may have been freed or paused by its source during the hold; then the mark goes
      // but nothing resumes.
      if (voice.source != kNoSource && !voice.paused) backend_->Resume(v);
    }
  }
}

void AudioDevice::Play(SourceId id) {
  Source* source = Find(id);
  if (!source) return;
  const std::uint32_t index = IndexOf(*source);
  // Resuming covers the one-shots too, as Pause stopped them together with the clip.
  if (source->paused) {
    source->paused = false;
    for (int v = 0; source->voices > 0 && v < static_cast<int>(voices_.size()); ++v) {
      if (voices_[v].source == index && voices_[v].paused) {
        voices_[v].paused = false;
        // Under a hold it waits for the hold to end.
        if (held_)
          voices_[v].held = true;
        else
          backend_->Resume(v);
      }
    }
    // If only one-shots were paused, there is no clip to resume, so the code goes on and starts it
    // from the beginning.
    if (source->mainVoice >= 0 || source->waiting) return;
  }
  if (!ValidClip(source->clip)) return;
  if (source->mainVoice >= 0) {
    // Playing again restarts the clip on the voice it already has.
    const int v = source->mainVoice;
    voices_[v].started = ++startCounter_;
    voices_[v].sent = ParamsFor(*source, true, 1);
    backend_->Start(v, static_cast<int>(static_cast<std::uint32_t>(source->clip) - 1),
                    voices_[v].sent);
    // Start has just set the voice going, so under a hold it must be paused again.
    if (voices_[v].held) backend_->Pause(v);
    return;
  }
  // The mark and the count are cleared first, or Update would later start the same clip a second
  // time.
  if (source->waiting) {
    source->waiting = false;
    --waiting_;
  }
  StartVoice(index, source->clip, true, 1, true);
}

void AudioDevice::Pause(SourceId id) {
  Source* source = Find(id);
  if (!source || source->paused) return;
  const std::uint32_t index = IndexOf(*source);
  for (int v = 0; source->voices > 0 && v < static_cast<int>(voices_.size()); ++v) {
    Voice& voice = voices_[v];
    // Finished voices are left alone: Update does not collect voices marked paused, so marking one
    // would keep it out of the pool.
    if (voice.source != index || backend_->Finished(v)) continue;
    voice.paused = true;
    // Set only when something was really stopped, so pausing an idle source has no effect.
    source->paused = true;
    backend_->Pause(v);
  }
  // A waiting loop has no voice to pause; the flag keeps Update from giving it one.
  if (source->waiting) source->paused = true;
}

void AudioDevice::Stop(SourceId id) {
  Source* source = Find(id);
  if (!source) return;
  StopVoicesOf(IndexOf(*source));
  // Cleared so that the next Play starts afresh, and the waiting mark goes too so that Update does
  // not bring the loop back.
  source->paused = false;
  if (source->waiting) {
    source->waiting = false;
    --waiting_;
  }
}

void AudioDevice::PlayOneShot(SourceId id, ClipId clip, float volumeScale) {
  Source* source = Find(id);
  if (!source || !ValidClip(clip)) return;
  // Not a main voice, so the source's own clip and mainVoice are untouched. A negative scale
  // counts as 0, while one above 1 is let through.
  StartVoice(IndexOf(*source), clip, false, std::max(volumeScale, 0.0f), true);
}

bool AudioDevice::IsPlaying(SourceId id) const {
  const Source* source = Find(id);
  if (!source || source->paused) return false;
  // A loop that lost its voice still counts as playing.
  if (source->waiting) return true;
  const std::uint32_t index = IndexOf(*source);
  for (int v = 0; source->voices > 0 && v < static_cast<int>(voices_.size()); ++v) {
    // The backend is asked because a finished voice keeps its owner until the next Update.
    if (voices_[v].source == index && !backend_->Finished(v)) return true;
  }
  return false;
}

void AudioDevice::SetLoop(SourceId id, bool loop) {
  Source* source = Find(id);
  if (!source) return;
  // A voice already playing the clip learns of this at the next Update, through ParamsFor.
  source->loop = loop;
  if (!loop && source->waiting) {
    // A loop without a voice has nothing left to play out.
    source->waiting = false;
    --waiting_;
  }
}

void AudioDevice::SetVolume(SourceId id, float volume) {
  if (Source* source = Find(id)) source->volume = Clamp01(volume);
}

void AudioDevice::SetPitch(SourceId id, float pitch) {
  if (Source* source = Find(id)) source->pitch = std::max(pitch, 0.01f);
}

void AudioDevice::SetMute(SourceId id, bool mute) {
  if (Source* source = Find(id)) source->mute = mute;
}

void AudioDevice::SetPosition(SourceId id, Vec3 position) {
  if (Source* source = Find(id)) source->position = position;
}

void AudioDevice::SetVelocity(SourceId id, Vec3 velocity) {
  if (Source* source = Find(id)) source->velocity = velocity;
}

void AudioDevice::SetSpatial(SourceId id, bool spatial) {
  if (Source* source = Find(id)) source->spatial = spatial;
}

void AudioDevice::SetMinMaxDistance(SourceId id, float minDistance, float maxDistance) {
  Source* source = Find(id);
  if (!source) return;
  // The minimum stays above 0 and the maximum never falls below it: 20 and 5 become 20 and 20.
  // Loudness relies on both for its clamp and its division.
  source->minDistance = std::max(minDistance, 0.001f);
  source->maxDistance = std::max(maxDistance, source->minDistance);
}

void AudioDevice::SetRolloff(SourceId id, float rolloff) {
  // A negative value could bring the divisor in Loudness to 0: with -1, reference distance 10 and
  // distance 20 it would be 10 - 10.
  if (Source* source = Find(id)) source->rolloff = std::max(rolloff, 0.0f);
}

void AudioDevice::SetGroup(SourceId id, Group group) {
  if (Source* source = Find(id)) source->group = group;
}

void AudioDevice::PlayClipAtPoint(ClipId clip, Vec3 position, float volume) {
  if (!ValidClip(clip)) return;
  const SourceId id = CreateSource();
  Source& source = *Find(id);
  // The id is not handed out, so the source has to clean up by itself: ReleaseVoice destroys it
  // when its voice ends.
  source.transient = true;
  source.spatial = true;
  source.position = position;
  source.volume = Clamp01(volume);
  source.clip = clip;
  // Without a voice there would be no release to trigger the cleanup, so the source is destroyed
  // right here.
  if (!StartVoice(IndexOf(source), clip, true, 1, true)) KillSource(IndexOf(source));
}

// ---------------------------------------------------------------------------------------------
// Listener, volumes, frames

void AudioDevice::SetListener(Vec3 position, Quat rotation, Vec3 velocity) {
  // Kept here as well, because ParamsFor and Loudness measure distances from it. Setting the
  // listener before Update lets the edge fade use this frame's position.
  listener_ = {position, rotation, velocity};
  backend_->SetListener(listener_);
}

void AudioDevice::SetMasterVolume(float volume) {
  master_ = Clamp01(volume);
}

void AudioDevice::SetGroupVolume(Group group, float volume) {
  groups_[static_cast<int>(group)] = Clamp01(volume);
}

// Works in two passes: the first collects finished voices and refreshes the rest, the second hands
// the voices counted as free to waiting loops in slot order.
void AudioDevice::Update() {
  const int count = static_cast<int>(voices_.size());
  int freeVoices = 0;
  for (int v = 0; v < count; ++v) {
    Voice& voice = voices_[v];
    if (voice.source != kNoSource && !voice.paused && backend_->Finished(v)) ReleaseVoice(v, false);
    // Also catches a voice released on the line above, so it can be given out again in this same
    // Update.
    if (voice.source == kNoSource) {
      ++freeVoices;
      continue;
    }
    const AudioBackend::VoiceParams params =
        ParamsFor(sources_[voice.source], voice.main, voice.scale);
    if (params != voice.sent) {
      voice.sent = params;
      backend_->SetParams(v, params);
    }
  }
  for (std::uint32_t i = 0; waiting_ > 0 && freeVoices > 0 && i < sources_.size(); ++i) {
    Source& source = sources_[i];
    if (!source.alive || !source.waiting || source.paused) continue;
    source.waiting = false;
    --waiting_;
    --freeVoices;
    // Only a free voice is accepted here; if waiting loops could take busy ones, loops would push
    // each other out frame after frame. The clip starts again from its beginning, and on failure
    // the mark and count are put back.
    if (!StartVoice(i, source.clip, true, 1, false)) {
      source.waiting = true;
      ++waiting_;
      break;
    }
  }
}

std::vector<float> AudioDevice::Render(int frames) {
  // Two floats per frame, left and right: 480 frames need 960. A negative count is treated as 0.
  std::vector<float> out(2 * static_cast<size_t>(std::max(frames, 0)));
  if (!backend_->Render(out)) return {};
  return out;
}

}  // namespace sky::sound
