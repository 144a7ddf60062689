/*
 * Clips are made from recipes at construction, loaded into the device and registered with their
 * lengths under the recipe's name. Sources and listeners then attach themselves, or are adopted at
 * the first frame hook, and each holds a pointer back to the system. Playback calls go straight to
 * the device, while EndFrame pushes the settings and positions of the attached sources, then the
 * listener, before updating the device. Detaching or destroying the system must clear those back
 * pointers, because the components test them before calling in.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "engine/prefs/prefs_store.h"
#include "engine/sound/recipe_loader.h"
#include "engine/sound/synthesis.h"
#include "platform/assets.h"
#include "platform/reflect.h"

namespace sky {
namespace {

constexpr AudioSystem::Slider kSliders[] = {
    AudioSystem::Slider::Master, AudioSystem::Slider::Effects, AudioSystem::Slider::Music};

// Components keep device ids as plain integers, with 0 once detached; this turns one back into the
// device's type.
sound::SourceId Id(uint64_t raw) {
  return static_cast<sound::SourceId>(raw);
}

// The main camera's object: the first enabled camera on an active object tagged "MainCamera",
// else the first enabled camera. Cameras belong to the renderer; they are found by their type
// name so that sound does not depend on drawing.
SceneObject* MainCameraObject() {
  const TypeDesc* camera = TypeRegistry::Find("Camera");
  // Without a registered camera type there is nothing to search for, and the listener is left
  // alone.
  if (!camera) return nullptr;
  for (SceneObject* o : FindObjectsWithTag("MainCamera"))
    for (Component* c : o->components())
      if (c->type().IsA(*camera) && c->enabled()) return o;
  for (Component* c : FindComponentsOfType(*camera))
    if (c->enabled()) return &c->gameObject();
  return nullptr;
}

// A recipe's clip: synthesised, or as kept from an earlier run made from the same recipe file.
std::vector<float> Samples(const sound::SoundRecipe& recipe, const AudioSystem::Options& options) {
  std::ifstream in(options.contentDir / "sounds" / (recipe.name + ".json"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A recipe file that cannot be read or is empty gives no text to key the cache with, so the clip
  // is synthesised directly.
  if (!in || text.empty()) return sound::Synthesize(recipe);
  // The key covers both the sample rate and the recipe text, so a change to either no longer
  // matches the clip kept before.
  const uint64_t key = FileCache::Hash(text, FileCache::Hash(std::to_string(sound::kSynthesisRate)));
  const std::vector<uint8_t> bytes = options.cache.Get("sound-" + recipe.name, key, [&] {
    const std::vector<float> made = sound::Synthesize(recipe);
    const auto* p = reinterpret_cast<const uint8_t*>(made.data());
    return std::vector<uint8_t>(p, p + made.size() * sizeof(float));
  });
  // The cache deals in bytes, so the samples are copied into real floats; 4000 bytes become 1000
  // samples where a float takes 4.
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

}  // namespace

std::string_view AudioSystem::SettingsKey(Slider slider) {
  switch (slider) {
    case Slider::Master:
      return "audio.master";
    case Slider::Effects:
      return "audio.effects";
    case Slider::Music:
      return "audio.music";
  }
  return "";
}

int AudioSystem::DefaultPercent(Slider slider) {
  switch (slider) {
    case Slider::Master:
      return 100;
    case Slider::Effects:
      return 80;
    case Slider::Music:
      return 60;
  }
  return 100;
}

AudioSystem::AudioSystem(Options options)
    : device_(std::move(options.device)), settings_(options.settings) {
  const sound::RecipeSet sounds = sound::LoadRecipes(options.contentDir / "sounds");
  for (const sound::SoundRecipe& recipe : sounds.recipes) {
    const sound::ClipId id =
        device_.CreateClip(recipe.name, Samples(recipe, options), sound::kSynthesisRate);
    // A clip the device did not take is not registered, so its length is never asked for.
    if (id != sound::ClipId::None)
      Assets::RegisterClip(recipe.name, static_cast<float>(device_.ClipLength(id)));
  }
  for (Slider slider : kSliders) {
    const int stored = settings_ ? settings_->GetInt(SettingsKey(slider), DefaultPercent(slider))
                                 : DefaultPercent(slider);
    // Stored settings may hold any integer: 130 becomes 100 and -5 becomes 0 before reaching the
    // device.
    percent_[static_cast<int>(slider)] = std::clamp(stored, 0, 100);
    Apply(slider);
  }
}

AudioSystem::~AudioSystem() {
  // Components that outlive the system go on timing their clips by themselves.
  for (AudioSource* s : sources_) {
    // With system_ null, a later OnDisable skips Detach and does not touch the destroyed system.
    s->system_ = nullptr;
    s->onDevice_ = false;
    s->mainSource_ = s->shotSource_ = 0;
    s->slot_ = -1;
  }
  for (AudioListener* l : listeners_) l->system_ = nullptr;
}

AudioSystem* AudioSystem::Find() {
  return Runtime::HasCurrent() ? Runtime::Current().System<AudioSystem>() : nullptr;
}

void AudioSystem::Apply(Slider slider) {
  // The device takes a fraction, so 80 percent becomes 0.8.
  const float level = static_cast<float>(percent_[static_cast<int>(slider)]) / 100.0f;
  switch (slider) {
    case Slider::Master:
      device_.SetMasterVolume(level);
      break;
    case Slider::Effects:
      device_.SetGroupVolume(sound::Group::Effects, level);
      break;
    case Slider::Music:
      device_.SetGroupVolume(sound::Group::Music, level);
      break;
  }
}

void AudioSystem::SetVolume(Slider slider, int percent) {
  const int clamped = std::clamp(percent, 0, 100);
  percent_[static_cast<int>(slider)] = clamped;
  Apply(slider);
  if (!settings_) return;
  // The clamped value is stored, not the one passed in, so settings and device agree.
  settings_->SetInt(SettingsKey(slider), clamped);
  settings_->Save();
}

void AudioSystem::BeginFrame() {
  if (!adopted_) Adopt();
}

void AudioSystem::EndFrame() {
  // Covers a system whose first hook is EndFrame, as when it is added after the frame has begun.
  if (!adopted_) Adopt();
  for (const AudioSource* s : sources_) Push(*s);
  UpdateListener();
  device_.Update();
}

void AudioSystem::Adopt() {
  // Adoption is a single pass; components enabled later find the system and attach themselves.
  adopted_ = true;
  for (AudioListener* l : FindObjectsOfType<AudioListener>())
    if (l->isActiveAndEnabled() && !l->system_) Attach(*l);
  for (AudioSource* s : FindObjectsOfType<AudioSource>()) {
    if (!s->isActiveAndEnabled() || s->system_) continue;
    // The source has timed itself until now, so a clip that has already run out is not started,
    // while a looping one is. If PlayClip finds no clip, onDevice_ stays false and the self-timing
    // goes on.
    const bool playing = s->isPlaying();
    Attach(*s);
    if (playing) s->onDevice_ = PlayClip(*s);  // from the beginning: it was never heard
  }
}

void AudioSystem::Attach(AudioSource& source) {
  if (source.system_) return;
  source.system_ = this;
  // Each component gets two device sources, one for its clip and one for one-shots, so a one-shot
  // does not replace the clip.
  source.mainSource_ = static_cast<uint64_t>(device_.CreateSource());
  source.shotSource_ = static_cast<uint64_t>(device_.CreateSource());
  source.slot_ = static_cast<int>(sources_.size());
  sources_.push_back(&source);
  Push(source);
}

void AudioSystem::Detach(AudioSource& source) {
  if (source.system_ != this) return;
  device_.DestroySource(Id(source.mainSource_));
  device_.DestroySource(Id(source.shotSource_));
  // Removes in constant time by moving the last source into the freed slot: taking slot 0 out of
  // three moves the source in slot 2 to slot 0. When the source is itself the last, it is written
  // over itself and then popped, so its slot_ may only be reset afterwards.
  AudioSource* last = sources_.back();
  sources_[source.slot_] = last;
  last->slot_ = source.slot_;
  sources_.pop_back();
  source.system_ = nullptr;
  source.onDevice_ = false;
  source.mainSource_ = source.shotSource_ = 0;
  source.slot_ = -1;
}

void AudioSystem::Attach(AudioListener& listener) {
  if (listener.system_) return;
  listener.system_ = this;
  listeners_.push_back(&listener);
}

void AudioSystem::Detach(AudioListener& listener) {
  if (listener.system_ != this) return;
  // Erasing keeps the order, unlike the swap used for sources, because the front listener is the
  // one heard.
  listeners_.erase(std::find(listeners_.begin(), listeners_.end(), &listener));
  listener.system_ = nullptr;
}

void AudioSystem::Push(const AudioSource& source) {
  const sound::SourceId main = Id(source.mainSource_);
  const sound::SourceId shots = Id(source.shotSource_);
  const Vec3 position = source.transform().position();
  // Any group name other than exactly "music" falls under the effects slider.
  const sound::Group group = source.group == "music" ? sound::Group::Music : sound::Group::Effects;
  for (sound::SourceId id : {main, shots}) {
    device_.SetVolume(id, source.volume);
    device_.SetPitch(id, source.pitch);
    device_.SetMute(id, source.mute);
    device_.SetSpatial(id, source.spatial);
    device_.SetMinMaxDistance(id, source.minDistance, source.maxDistance);
    device_.SetGroup(id, group);
    device_.SetPosition(id, position);
  }
  // Looping goes to the clip's source alone, so one-shots do not inherit it.
  device_.SetLoop(main, source.loop);
}

void AudioSystem::UpdateListener() {
  // The listener attached earliest wins; the camera's object stands in only when none is attached.
  SceneObject* ears = listeners_.empty() ? MainCameraObject() : &listeners_.front()->gameObject();
  if (!ears) return;  // the listener stays where it last was
  const Transform& t = ears->transform();
  device_.SetListener(t.position(), t.rotation());
}

bool AudioSystem::PlayClip(AudioSource& source) {
  const sound::SourceId main = Id(source.mainSource_);
  device_.Stop(main);  // a paused clip starts over rather than resuming
  const sound::ClipId clip = device_.FindClip(source.clip.name);
  // The previous sound has already been stopped here; false leaves the component to time the clip
  // itself.
  if (clip == sound::ClipId::None) return false;
  // Settings changed since the last EndFrame must reach the device before the sound starts, not a
  // frame later.
  Push(source);
  device_.SetClip(main, clip);
  device_.Play(main);
  return true;
}

bool AudioSystem::ClipPlaying(const AudioSource& source) const {
  return device_.IsPlaying(Id(source.mainSource_));
}

void AudioSystem::Pause(AudioSource& source) {
  device_.Pause(Id(source.mainSource_));
  device_.Pause(Id(source.shotSource_));
}

void AudioSystem::Resume(AudioSource& source) {
  // Play resumes paused one-shots; their source has no clip of its own to start.
  device_.Play(Id(source.shotSource_));
  // Needs paused_ still set by the component, so resuming a source that was not paused does not
  // restart its clip.
  if (source.paused_ && source.onDevice_) device_.Play(Id(source.mainSource_));
}

void AudioSystem::Stop(AudioSource& source) {
  device_.Stop(Id(source.mainSource_));
  device_.Stop(Id(source.shotSource_));
}

void AudioSystem::PlayOneShot(AudioSource& source, const AudioClip& clip, float volumeScale) {
  const sound::ClipId id = device_.FindClip(clip.name);
  if (id == sound::ClipId::None) return;
  // Brings position and volume up to date first, since the one-shot starts at once.
  Push(source);
  device_.PlayOneShot(Id(source.shotSource_), id, volumeScale);
}

void AudioSystem::PlayClipAtPoint(const AudioClip& clip, Vec3 position, float volume) {
  const sound::ClipId id = device_.FindClip(clip.name);
  if (id != sound::ClipId::None) device_.PlayClipAtPoint(id, position, volume);
}

}  // namespace sky
