/*
 * Turns voice and clip numbers into OpenAL calls: a voice indexes sources_, and a clip indexes
 * buffers_ in the order AddClip succeeded. Open builds the object in stages, device first, then
 * context and sources, then the mixer thread for NullDriver, and returns it only if they succeed.
 * Start and SetParams both write a voice's settings through Apply. Source, buffer and listener
 * calls act on the current context, so the methods making them call Bind first; the render calls
 * take the device and need no binding.
 */
#include "engine/sound/openal_backend.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace sky::sound {
namespace {

// The world is left-handed with z forward; OpenAL is right-handed with -z forward. This is the one
// place that crosses over.
void ToOpenAl(Vec3 v, ALfloat out[3]) {
  // Flipping one axis is what changes handedness: (1, 2, 3) becomes (1, 2, -3). Velocities and
  // directions must pass through here as well as positions, or they would disagree.
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(Backend mode, int maxVoices, int loopbackRate) {
  if (mode == Backend::Silent) return nullptr;
  // From here on an early return runs the destructor on a half-built object, which is why that
  // checks thread, context and device separately.
  std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend(mode));
  if (mode == Backend::Device) {
    backend->device_ = alcOpenDevice(nullptr);
  } else if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    backend->device_ = alcLoopbackOpenDeviceSOFT(nullptr);
  }
  if (!backend->device_ || !backend->CreateContext(maxVoices, loopbackRate)) return nullptr;
  // Last, because a loopback device can render only once the context attributes have fixed its
  // format.
  if (mode == Backend::NullDriver) backend->StartMixerThread(loopbackRate);
  return backend;
}

bool OpenAlBackend::CreateContext(int maxVoices, int loopbackRate) {
  // Key and value pairs, ended by the single 0 pushed below. Clips are mono, so no stereo sources
  // are asked for.
  std::vector<ALCint> attributes = {ALC_MONO_SOURCES, maxVoices, ALC_STEREO_SOURCES, 0};
  if (kind_ != Backend::Device) {
    if (!alcIsRenderFormatSupportedSOFT(device_, loopbackRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
      return false;
    }
    // Float stereo here is what makes a frame two floats in the mixer's scratch buffer and in
    // Render.
    attributes.insert(attributes.end(),
                      {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                       ALC_FLOAT_SOFT, ALC_FREQUENCY, loopbackRate});
  }
  attributes.push_back(0);
  context_ = alcCreateContext(device_, attributes.data());
  if (!context_) return false;
  if (const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER)) deviceName_ = name;
  Bind();
  // Clears any older error, so the first check in the loop sees only its own alGenSources.
  alGetError();
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  // maxVoices is a ceiling. If 64 are wanted and the 33rd fails, the backend runs with 32 and
  // voiceCount() says so; only zero sources is a failure.
  while (static_cast<int>(sources_.size()) < maxVoices) {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) break;
    sources_.push_back(source);
  }
  return !sources_.empty();
}

void OpenAlBackend::StartMixerThread(int rate) {
  mixer_ = std::jthread([this, rate](std::stop_token stop) {
    using Clock = std::chrono::steady_clock;
    constexpr std::int64_t kChunk = 512;
    std::vector<float> scratch(2 * kChunk);
    const Clock::time_point start = Clock::now();
    std::int64_t rendered = 0;
    while (!stop.stop_requested()) {
      // Frames are counted against the time since start, not per sleep, so an overlong sleep is
      // made up on the next pass. At 48000 Hz, 20 ms makes 960 frames due, mixed as 512 and 448.
      const std::chrono::duration<double> elapsed = Clock::now() - start;
      const auto due = static_cast<std::int64_t>(elapsed.count() * rate);
      // After a stall (a debugger, a swapped-out machine) catch up at most a quarter second.
      rendered = std::max(rendered, due - rate / 4);
      while (rendered < due) {
        const std::int64_t frames = std::min(kChunk, due - rendered);
        alcRenderSamplesSOFT(device_, scratch.data(), static_cast<ALCsizei>(frames));
        rendered += frames;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
}

OpenAlBackend::~OpenAlBackend() {
  // The thread renders from device_, so it must have ended before the context and device go.
  if (mixer_.joinable()) {
    mixer_.request_stop();
    mixer_.join();
  }
  if (context_) {
    Bind();
    for (ALuint source : sources_) alSourceStop(source);
    // Sources go before buffers, since OpenAL refuses to delete a buffer still attached to a
    // source.
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

void OpenAlBackend::Bind() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// OpenAL copies the samples, so the span need only last for the call. A clip that fails is deleted
// and takes no index.
bool OpenAlBackend::AddClip(std::span<const std::int16_t> samples, int sampleRate) {
  Bind();
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return false;
  alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size_bytes()),
               sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return false;
  }
  buffers_.push_back(buffer);
  return true;
}

// Writes every setting each time, so a source reused for a 2D sound keeps nothing from an earlier
// spatial one.
void OpenAlBackend::Apply(ALuint source, const VoiceParams& params) const {
  alSourcef(source, AL_GAIN, params.gain);
  alSourcef(source, AL_PITCH, params.pitch);
  alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
  ALfloat position[3] = {0, 0, 0};
  ALfloat velocity[3] = {0, 0, 0};
  if (params.spatial) {
    ToOpenAl(params.position, position);
    ToOpenAl(params.velocity, velocity);
  }
  // A 2D sound sits on the listener, so it is neither panned nor attenuated.
  alSourcei(source, AL_SOURCE_RELATIVE, params.spatial ? AL_FALSE : AL_TRUE);
  alSourcefv(source, AL_POSITION, position);
  alSourcefv(source, AL_VELOCITY, velocity);
  alSourcef(source, AL_REFERENCE_DISTANCE, params.referenceDistance);
  alSourcef(source, AL_MAX_DISTANCE, params.maxDistance);
  alSourcef(source, AL_ROLLOFF_FACTOR, params.spatial ? params.rolloff : 0.0f);
}

void OpenAlBackend::Start(int voice, int clip, const VoiceParams& params) {
  Bind();
  const ALuint source = sources_[voice];
  // A source that is playing or paused refuses a new buffer, so it is stopped first. Settings go
  // in before play, so the first mixed samples already use them.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers_[clip]));
  Apply(source, params);
  alSourcePlay(source);
}

void OpenAlBackend::SetParams(int voice, const VoiceParams& params) {
  Bind();
  Apply(sources_[voice], params);
}

void OpenAlBackend::Pause(int voice) {
  Bind();
  alSourcePause(sources_[voice]);
}

void OpenAlBackend::Resume(int voice) {
  Bind();
  ALint state = AL_STOPPED;
  alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
  // Playing a source that is already playing would restart it from the beginning, so only a paused
  // one is touched.
  if (state == AL_PAUSED) alSourcePlay(sources_[voice]);
}

void OpenAlBackend::Stop(int voice) {
  Bind();
  alSourceStop(sources_[voice]);
  alSourcei(sources_[voice], AL_BUFFER, 0);
}

bool OpenAlBackend::Finished(int voice) const {
  Bind();
  ALint state = AL_STOPPED;
  alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
  // A source that has never been started is in neither state, so it counts as finished too.
  return state != AL_PLAYING && state != AL_PAUSED;
}

void OpenAlBackend::SetListener(const ListenerParams& listener) {
  Bind();
  ALfloat position[3];
  ALfloat velocity[3];
  ALfloat orientation[6];
  ToOpenAl(listener.position, position);
  ToOpenAl(listener.velocity, velocity);
  // OpenAL wants six floats, the forward vector and then up. The rotation is applied in world axes
  // before the conversion.
  ToOpenAl(listener.rotation * Vec3::forward(), orientation);
  ToOpenAl(listener.rotation * Vec3::up(), orientation + 3);
  alListenerfv(AL_POSITION, position);
  alListenerfv(AL_VELOCITY, velocity);
  alListenerfv(AL_ORIENTATION, orientation);
}

bool OpenAlBackend::Render(std::span<float> out) {
  // NullDriver is refused as well: its own thread is already consuming the device's output.
  if (kind_ != Backend::Loopback) return false;
  // The samples are interleaved stereo, so a span of 512 floats asks for 256 frames.
  alcRenderSamplesSOFT(device_, out.data(), static_cast<ALCsizei>(out.size() / 2));
  return true;
}

}  // namespace sky::sound
