// Mixer and AudioSource.
//
// [SECTION] Internal state: Voice, MixerCore
// [SECTION] Mixing
// [SECTION] AudioSource
// [SECTION] Mixer
#include "platform/audio/mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/detail/check.h"
#include "platform/audio/detail/sample_ring.h"
#include "platform/audio/spectrum.h"

namespace fh {

namespace detail {

//-----------------------------------------------------------------------------
// [SECTION] Internal state: Voice, MixerCore
//-----------------------------------------------------------------------------

// A clip played once over a voice's own sound (AudioSource::PlayOneShot).
struct OneShot {
  std::shared_ptr<AudioClip> clip;
  float gain = 1.0f;
  double position = 0.0;  // in clip frames
};

// Every field is guarded by MixerCore::mutex.
struct Voice {
  explicit Voice(int historyFrames) : history(historyFrames) {}
  // Leaves pause out of account: a paused voice still counts as sounding, and callers test
  // `paused` themselves.
  bool Sounding() const { return (playing && clip) || !oneShots.empty(); }
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playing = false;
  bool paused = false;
  double position = 0.0;  // in clip frames
  int group = 0;
  std::vector<OneShot> oneShots;
  std::vector<std::shared_ptr<AudioFilter>> filters;
  SampleRing history;
};

// A group of the mix (index 0 is unused: the master mix is `mixBlock`).
struct Group {
  std::string name;
  // Lower than the group's own index, because CreateGroup accepts only a parent that already
  // exists. MixBlock's backward walk depends on this.
  int parent = 0;
  float volume = 1.0f;
  std::vector<std::shared_ptr<AudioFilter>> filters;
  std::vector<float> block;
  bool fed = false;     // something was added this block
  // Stops counting at kTailBlocks, the value that means the filters are at rest.
  int quietBlocks = 0;  // blocks since the last input
};

// State shared by the Mixer and its source handles. The mutex guards what can change after
// construction, except mixedFrames, which is atomic; the private methods expect the mutex to be
// held already.
class MixerCore {
 public:
  // Mixing works in blocks of this many frames, so the scratch buffers never grow on the mixing thread.
  static constexpr int kBlockFrames = 512;

  explicit MixerCore(const MixerDef& def)
      : sampleRate(def.sampleRate),
        masterVolume(def.masterVolume),
        historyFrames(def.historyFrames),
        history(def.historyFrames),
        voiceBlock(kBlockFrames * 2),
        mixBlock(kBlockFrames * 2) {
    // Takes index 0 so that group ids can be used directly as indexes. Its block stays empty,
    // which is why the group loops in MixBlock start at 1.
    groups.emplace_back();  // the master mix
  }

  void Mix(std::span<float> out);

  mutable std::mutex mutex;
  int sampleRate;
  float masterVolume;
  const int historyFrames;
  std::vector<std::shared_ptr<Voice>> voices;
  SampleRing history;
  std::atomic<std::uint64_t> mixedFrames{0};
  std::vector<Group> groups;
  std::function<void(std::span<const float>)> tap;

  // A group's filters rest after this many blocks of silence (about a second at 48 kHz).
  static constexpr int kTailBlocks = 96;

 private:
  void MixBlock(int frames);
  // Renders `frames` of the voice's clip and one-shots into voiceBlock; returns false when the voice
  // is silent.
  bool RenderVoice(Voice& v, int frames);
  // Adds up to `frames` of `clip` from `position`, times `gain`, into voiceBlock; returns true when a
  // clip that does not loop reached its end (the position is then 0).
  bool AddClip(AudioClip& clip, double& position, float pitch, bool loop, float gain, int frames);

  std::vector<float> voiceBlock;
  std::vector<float> mixBlock;
};

//-----------------------------------------------------------------------------
// [SECTION] Mixing
//-----------------------------------------------------------------------------

void MixerCore::Mix(std::span<float> out) {
  // Held for the whole call, across its blocks, so a change made through a handle lands between
  // two Mix calls and not inside one.
  std::lock_guard lock(mutex);
  std::size_t frames = out.size() / 2;
  for (std::size_t done = 0; done < frames;) {
    // A request of 1100 frames is mixed as blocks of 512, 512 and 76.
    int n = static_cast<int>(std::min<std::size_t>(kBlockFrames, frames - done));
    MixBlock(n);
    std::copy_n(mixBlock.begin(), n * 2, out.begin() + done * 2);
    done += n;
  }
  std::fill(out.begin() + frames * 2, out.end(), 0.0f);  // an odd trailing value
  // Relaxed order is enough because the count stands alone: no other data is published through it.
  mixedFrames.fetch_add(frames, std::memory_order_relaxed);
}

void MixerCore::MixBlock(int frames) {
  std::span<float> mix(mixBlock.data(), frames * 2);
  std::fill(mix.begin(), mix.end(), 0.0f);
  for (std::size_t g = 1; g < groups.size(); ++g) {
    std::fill_n(groups[g].block.begin(), frames * 2, 0.0f);
    groups[g].fed = false;
  }
  for (const std::shared_ptr<Voice>& voice : voices) {
    Voice& v = *voice;
    if (!RenderVoice(v, frames)) {
      // Silence goes into the history too, so old sound ages out of GetOutputData instead of
      // staying there after the voice stops.
      v.history.WriteSilence(frames);
      continue;
    }
    std::span<float> block(voiceBlock.data(), frames * 2);
    // Filters run before the gain and also for a muted voice, so muting does not interrupt their
    // input. The history is written after the gain and therefore shows a muted voice as zeros.
    for (const std::shared_ptr<AudioFilter>& filter : v.filters) filter->Process(block, sampleRate);
    float gain = v.mute ? 0.0f : v.volume;
    for (float& s : block) s *= gain;
    v.history.Write(block);
    float* into = mix.data();
    // Group 0 has no block of its own; its voices go straight into the mix.
    if (v.group > 0 && v.group < int(groups.size())) {
      into = groups[v.group].block.data();
      groups[v.group].fed = true;
    }
    for (int i = 0; i < frames * 2; ++i) into[i] += block[i];
  }
  // Children were made after their parents, so walking backwards sums every child first.
  for (std::size_t g = groups.size() - 1; g >= 1; --g) {
    Group& group = groups[g];
    // With full blocks at 48000 Hz, 96 blocks last 96 * 512 / 48000 = 1.024 s. The count reaches
    // 96 on the 96th quiet block, so the filters run for 95 blocks after the last input. Shorter
    // blocks count the same, so small requests shorten the tail.
    group.quietBlocks = group.fed ? 0 : std::min(group.quietBlocks + 1, kTailBlocks);
    std::span<float> block(group.block.data(), frames * 2);
    if (group.quietBlocks < kTailBlocks) {
      for (const std::shared_ptr<AudioFilter>& filter : group.filters) filter->Process(block, sampleRate);
    }
    float* into = mix.data();
    if (group.parent > 0) {
      into = groups[group.parent].block.data();
      // A child whose tail is still running feeds its parent, so the parent's filters stay awake
      // to process that tail. The parent has a lower index and is visited later in this walk, when
      // the flag is complete.
      groups[group.parent].fed = groups[group.parent].fed || group.fed || group.quietBlocks < kTailBlocks;
    }
    for (int i = 0; i < frames * 2; ++i) into[i] += block[i] * group.volume;
  }
  // Clipping comes after the master volume: voices adding up to 1.5 at a master volume of 0.5 give
  // 0.75 and pass unclipped.
  for (float& s : mix) s = std::clamp(s * masterVolume, -1.0f, 1.0f);
  history.Write(mix);
  // The tap gets the clamped mix, interleaved, and the span is valid only during the call. The
  // mutex is held and is not recursive, so a tap must not call back into the mixer or its sources.
  if (tap) tap(mix);
}

bool MixerCore::RenderVoice(Voice& v, int frames) {
  // A paused voice returns before AddClip, which is what holds its position and those of its
  // one-shots.
  if (v.paused || !v.Sounding()) return false;
  std::fill_n(voiceBlock.begin(), frames * 2, 0.0f);
  // AddClip has already set the position to 0 when it reports the end. The block still counts as
  // sounding, since it may hold the clip's last frames. The one-shots below are mixed by the erase
  // predicate itself, which renders each one and returns true for those that ended.
  if (v.playing && v.clip && AddClip(*v.clip, v.position, v.pitch, v.loop, 1.0f, frames)) v.playing = false;
  // Erasing moves the remaining entries down without allocating.
  std::erase_if(v.oneShots,
                [&](OneShot& s) { return AddClip(*s.clip, s.position, v.pitch, false, s.gain, frames); });
  return true;
}

bool MixerCore::AddClip(AudioClip& clip, double& position, float pitch, bool loop, float gain, int frames) {
  const double length = clip.samples_;
  // Clip frames to advance per output frame. A 44100 Hz clip at pitch 1 on a 48000 Hz output moves
  // 0.91875 frames; at pitch 2 it moves 1.8375.
  const double step = static_cast<double>(pitch) * clip.frequency_ / sampleRate;
  const int channels = clip.channels_;
  // A mono clip has its single channel read for both sides.
  const int right = channels > 1 ? 1 : 0;
  const int last = clip.samples_ - 1;

  // Taken while the mixer's mutex is held. Code that holds a clip's mutex must not then take the
  // mixer's, or the two threads can deadlock.
  std::lock_guard clipLock(clip.mutex_);
  const float* data = clip.data_.data();
  float* out = voiceBlock.data();
  for (int f = 0; f < frames; ++f) {
    // The index stays inside the clip even if the position is at or past its end.
    int i = std::min(static_cast<int>(position), last);
    float t = static_cast<float>(position - i);
    // The frame after the last one is the first when looping; otherwise the last one is held.
    int j = i < last ? i + 1 : (loop ? 0 : last);
    const float* a = data + static_cast<std::size_t>(i) * channels;
    const float* b = data + static_cast<std::size_t>(j) * channels;
    // Linear interpolation: at position 10.25, with frames 10 and 11 holding 0.2 and 0.6, the
    // value is 0.2 + 0.4 * 0.25 = 0.3. It is added to voiceBlock, so the clip and its one-shots
    // sum there.
    out[f * 2] += (a[0] + (b[0] - a[0]) * t) * gain;
    out[f * 2 + 1] += (a[right] + (b[right] - a[right]) * t) * gain;
    position += step;
    if (position >= length) {
      if (!loop) {
        // The rest of the block is left as it was, so a clip that ends halfway adds nothing after
        // its end.
        position = 0.0;
        return true;
      }
      // Keeps the overshoot so that a loop does not drift: with a length of 100, position 102.25
      // becomes 2.25. The remainder also covers a step longer than the whole clip.
      position = std::fmod(position, length);
    }
  }
  return false;
}

}  // namespace detail

//-----------------------------------------------------------------------------
// [SECTION] AudioSource
//-----------------------------------------------------------------------------

namespace {

// Non-finite input becomes 0, infinity included. Without the test a NaN would pass through
// std::clamp and spread into the mix.
float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

AudioSource& AudioSource::operator=(AudioSource&& other) noexcept {
  if (this != &other) {
    // The voice held so far must leave the mixer first: core_->voices also owns it, so overwriting
    // the pointer alone would leave it sounding with no handle. The self-assignment test keeps
    // this from discarding the voice being moved.
    Reset();
    core_ = std::move(other.core_);
    voice_ = std::move(other.voice_);
  }
  return *this;
}

AudioSource::~AudioSource() { Reset(); }

void AudioSource::Reset() {
  if (!voice_) return;
  {
    // The inner scope releases the lock before core_ is reset, since this handle may be the last
    // owner of the mutex. voice_ still holds the voice during the erase, so the voice is not
    // destroyed under the lock.
    std::lock_guard lock(core_->mutex);
    std::erase(core_->voices, voice_);
  }
  voice_.reset();
  core_.reset();
}

namespace {

// Runs `f` on the voice under the mixer's lock; an invalid handle does nothing.
template <class F>
void Edit(const std::shared_ptr<detail::MixerCore>& core, const std::shared_ptr<detail::Voice>& voice,
          F&& f) {
  if (!voice) return;
  // The mutex is not recursive, so `f` works on the voice directly and must not call other source
  // or mixer methods.
  std::lock_guard lock(core->mutex);
  f(*voice);
}

// Reads from the voice under the mixer's lock; an invalid handle reads as `fallback`.
template <class R, class F>
R Read(const std::shared_ptr<detail::MixerCore>& core, const std::shared_ptr<detail::Voice>& voice,
       R fallback, F&& f) {
  if (!voice) return fallback;
  std::lock_guard lock(core->mutex);
  return f(*voice);
}

// Leaves the one-shots alone; Stop clears them separately.
void Rewind(detail::Voice& v) {
  v.playing = false;
  v.paused = false;
  v.position = 0.0;
}

}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  Edit(core_, voice_, [&](detail::Voice& v) {
    // Null is accepted and leaves the source without a clip. One-shots already sounding go on.
    v.clip = std::move(clip);
    Rewind(v);
  });
}
std::shared_ptr<AudioClip> AudioSource::Clip() const {
  return Read(core_, voice_, std::shared_ptr<AudioClip>(), [](detail::Voice& v) { return v.clip; });
}

void AudioSource::SetVolume(float volume) {
  Edit(core_, voice_, [&](detail::Voice& v) { v.volume = ClampVolume(volume); });
}
float AudioSource::Volume() const {
  return Read(core_, voice_, 0.0f, [](detail::Voice& v) { return v.volume; });
}

void AudioSource::SetPitch(float pitch) {
  // AddClip relies on a positive step: zero would never reach the end, and a negative one would
  // move the position below frame 0.
  if (!detail::Check(std::isfinite(pitch) && pitch > 0.0f, "AudioSource: pitch {} must be positive", pitch))
    return;
  Edit(core_, voice_, [&](detail::Voice& v) { v.pitch = pitch; });
}
float AudioSource::Pitch() const {
  return Read(core_, voice_, 1.0f, [](detail::Voice& v) { return v.pitch; });
}

void AudioSource::SetLoop(bool loop) {
  Edit(core_, voice_, [&](detail::Voice& v) { v.loop = loop; });
}
bool AudioSource::Loop() const {
  return Read(core_, voice_, false, [](detail::Voice& v) { return v.loop; });
}
void AudioSource::SetMute(bool mute) {
  Edit(core_, voice_, [&](detail::Voice& v) { v.mute = mute; });
}
bool AudioSource::Mute() const {
  return Read(core_, voice_, false, [](detail::Voice& v) { return v.mute; });
}

void AudioSource::Play() {
  Edit(core_, voice_, [](detail::Voice& v) {
    if (!v.clip) return;
    Rewind(v);
    v.playing = true;
    // Called before the voice can be rendered, as the lock is still held. PlayOneShot does the
    // same, since it can make a voice sound without Play.
    v.history.Reserve();
  });
}
void AudioSource::Stop() {
  Edit(core_, voice_, [](detail::Voice& v) {
    Rewind(v);
    v.oneShots.clear();
  });
}
void AudioSource::Pause() {
  // Pausing a silent source does nothing, so a later one-shot on it is heard at once. Pausing
  // again while paused keeps the pause.
  Edit(core_, voice_, [](detail::Voice& v) { v.paused = v.Sounding(); });
}
void AudioSource::UnPause() {
  Edit(core_, voice_, [](detail::Voice& v) { v.paused = false; });
}
bool AudioSource::IsPlaying() const {
  return Read(core_, voice_, false, [](detail::Voice& v) { return v.Sounding() && !v.paused; });
}
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) return;
  Edit(core_, voice_, [&](detail::Voice& v) {
    v.history.Reserve();
    // On a paused source the one-shot waits at its start until UnPause or Play. The vector grows
    // here, on the caller's thread, not while mixing.
    v.oneShots.push_back({std::move(clip), ClampVolume(volumeScale)});
  });
}

double AudioSource::Time() const {
  return Read(core_, voice_, 0.0,
              [](detail::Voice& v) { return v.clip ? v.position / v.clip->Frequency() : 0.0; });
}
void AudioSource::SetTime(double seconds) {
  Edit(core_, voice_, [&](detail::Voice& v) {
    if (!v.clip || !std::isfinite(seconds)) return;
    // The position stays inside the clip: the end itself is the start of the next loop.
    double end = std::nextafter(static_cast<double>(v.clip->Samples()), 0.0);
    // `end` is the largest double below the length, so for a 100-frame clip the position still
    // truncates to frame 99. Negative times become 0.
    v.position = std::clamp(seconds * v.clip->Frequency(), 0.0, end);
  });
}
int AudioSource::TimeSamples() const {
  // Drops the fraction: position 99.75 reads as 99.
  return Read(core_, voice_, 0, [](detail::Voice& v) { return static_cast<int>(v.position); });
}
void AudioSource::SetTimeSamples(int samples) {
  Edit(core_, voice_, [&](detail::Voice& v) {
    if (v.clip) v.position = std::clamp(samples, 0, v.clip->Samples() - 1);
  });
}

void AudioSource::SetOutputGroup(MixerGroupId group) {
  if (!voice_) return;
  // Locks directly instead of through Edit because the id is checked against the core's group
  // list, and the check and the assignment belong under one lock. Groups are never removed, so an
  // accepted id stays valid.
  std::lock_guard lock(core_->mutex);
  if (!detail::Check(group >= 0 && group < int(core_->groups.size()), "AudioSource: no mixer group {}",
                     group))
    group = kMasterGroup;
  voice_->group = group;
}
MixerGroupId AudioSource::OutputGroup() const {
  return Read(core_, voice_, kMasterGroup, [](detail::Voice& v) { return v.group; });
}

namespace {

// The spectrum of a ring of output values: its newest 2 x bins values of `channel`.
template <class ReadFn>
void SpectrumOf(std::span<float> out, ReadFn&& read) {
  Spectrum* s = Spectrum::ForBins(int(out.size()));
  if (!s) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  // The reader takes the mixer's lock only while it copies samples; the transform runs after the
  // lock is released and does not hold up mixing.
  read(s->scratch());
  s->Compute(s->scratch(), out);
}

}  // namespace

void AudioSource::GetSpectrumData(std::span<float> out, int channel) const {
  SpectrumOf(out, [&](std::span<float> samples) { GetOutputData(samples, channel); });
}

void AudioSource::AddFilter(std::shared_ptr<AudioFilter> filter) {
  if (!filter) return;
  Edit(core_, voice_, [&](detail::Voice& v) { v.filters.push_back(std::move(filter)); });
}
void AudioSource::RemoveFilter(const AudioFilter* filter) {
  // Matches by address and removes every entry for that filter if it was added more than once.
  Edit(core_, voice_,
       [&](detail::Voice& v) { std::erase_if(v.filters, [&](const auto& f) { return f.get() == filter; }); });
}

void AudioSource::GetOutputData(std::span<float> out, int channel) const {
  // A bad channel leaves `out` untouched, while an invalid handle fills it with zeros.
  if (!detail::Check(channel == 0 || channel == 1, "AudioSource: no output channel {}", channel)) return;
  if (!voice_) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  std::lock_guard lock(core_->mutex);
  voice_->history.Read(out, channel);
}

//-----------------------------------------------------------------------------
// [SECTION] Mixer
//-----------------------------------------------------------------------------

namespace {

// Runs before the core is built, because the voices' histories and the mix's history are sized
// from these values. Bad values are replaced by the defaults, unlike in SetSampleRate, which keeps
// the current rate.
MixerDef Checked(MixerDef def) {
  if (!detail::Check(def.sampleRate >= AudioClip::kMinFrequency && def.sampleRate <= AudioClip::kMaxFrequency,
                     "Mixer: output rate {} Hz is not supported", def.sampleRate))
    def.sampleRate = MixerDef{}.sampleRate;
  if (!detail::Check(def.historyFrames > 0, "Mixer: history of {} frames", def.historyFrames))
    def.historyFrames = MixerDef{}.historyFrames;
  def.masterVolume = ClampVolume(def.masterVolume);
  return def;
}

}  // namespace

Mixer::Mixer(const MixerDef& def) : core_(std::make_shared<detail::MixerCore>(Checked(def))) {}
Mixer::~Mixer() = default;

int Mixer::SampleRate() const {
  std::lock_guard lock(core_->mutex);
  return core_->sampleRate;
}

void Mixer::SetSampleRate(int hz) {
  if (!detail::Check(hz >= AudioClip::kMinFrequency && hz <= AudioClip::kMaxFrequency,
                     "Mixer: output rate {} Hz is not supported", hz))
    return;
  std::lock_guard lock(core_->mutex);
  // AddClip works out its step from the rate on each call, and positions are in clip frames, so
  // playing sources carry on from where they are at the new rate.
  core_->sampleRate = hz;
}

float Mixer::MasterVolume() const {
  std::lock_guard lock(core_->mutex);
  return core_->masterVolume;
}

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(core_->mutex);
  core_->masterVolume = ClampVolume(volume);
}

AudioSource Mixer::CreateSource(const AudioSourceDef& def) {
  // Filled in without the lock, since no other thread can see the voice until it is pushed into
  // the list. It starts stopped, and a rejected pitch leaves the default of 1.
  auto voice = std::make_shared<detail::Voice>(core_->historyFrames);
  voice->clip = def.clip;
  voice->volume = ClampVolume(def.volume);
  if (detail::Check(std::isfinite(def.pitch) && def.pitch > 0.0f, "AudioSource: pitch {} must be positive",
                    def.pitch))
    voice->pitch = def.pitch;
  voice->loop = def.loop;
  voice->mute = def.mute;
  {
    std::lock_guard lock(core_->mutex);
    core_->voices.push_back(voice);
  }
  return AudioSource(core_, std::move(voice));
}

void Mixer::Mix(std::span<float> out) { core_->Mix(out); }

void Mixer::GetSpectrumData(std::span<float> out, int channel) const {
  SpectrumOf(out, [&](std::span<float> samples) { GetOutputData(samples, channel); });
}

MixerGroupId Mixer::CreateGroup(const MixerGroupDef& def) {
  std::lock_guard lock(core_->mutex);
  detail::Group g;
  g.name = def.name;
  g.parent = def.parent;
  if (!detail::Check(def.parent >= 0 && def.parent < int(core_->groups.size()),
                     "Mixer: group '{}' has no parent group {}", def.name, def.parent))
    g.parent = kMasterGroup;
  g.volume = ClampVolume(def.volume);
  // Sized for a full block here so that the mixing thread need not allocate.
  g.block.assign(detail::MixerCore::kBlockFrames * 2, 0.0f);
  // Starts at rest: the filters do not run until something plays into the group.
  g.quietBlocks = detail::MixerCore::kTailBlocks;
  core_->groups.push_back(std::move(g));
  return int(core_->groups.size()) - 1;
}

bool Mixer::HasGroup(MixerGroupId group) const {
  std::lock_guard lock(core_->mutex);
  // Accepts 0, the master mix, whereas the group setters below reject it; its volume is set with
  // SetMasterVolume.
  return group >= 0 && group < int(core_->groups.size());
}

void Mixer::SetGroupVolume(MixerGroupId group, float volume) {
  std::lock_guard lock(core_->mutex);
  if (!detail::Check(group > 0 && group < int(core_->groups.size()), "Mixer: no group {}", group)) return;
  core_->groups[group].volume = ClampVolume(volume);
}

float Mixer::GroupVolume(MixerGroupId group) const {
  std::lock_guard lock(core_->mutex);
  // The master mix and unknown ids read as 1, with no failed check.
  if (group <= 0 || group >= int(core_->groups.size())) return 1.0f;
  return core_->groups[group].volume;
}

void Mixer::AddGroupFilter(MixerGroupId group, std::shared_ptr<AudioFilter> filter) {
  if (!filter) return;
  std::lock_guard lock(core_->mutex);
  if (!detail::Check(group > 0 && group < int(core_->groups.size()), "Mixer: no group {}", group)) return;
  core_->groups[group].filters.push_back(std::move(filter));
}

void Mixer::SetTap(std::function<void(std::span<const float>)> tap) {
  // Waits for a Mix call in progress, so once this returns the previous tap is no longer running
  // and will not be called again.
  std::lock_guard lock(core_->mutex);
  core_->tap = std::move(tap);
}

// Takes no lock, so reading the count does not wait for mixing.
std::uint64_t Mixer::MixedFrames() const { return core_->mixedFrames.load(std::memory_order_relaxed); }

void Mixer::GetOutputData(std::span<float> out, int channel) const {
  if (!detail::Check(channel == 0 || channel == 1, "Mixer: no output channel {}", channel)) return;
  std::lock_guard lock(core_->mutex);
  core_->history.Read(out, channel);
}

}  // namespace fh
