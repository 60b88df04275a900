// AudioMixer: parsing the description, building it into a mixer, and the scene-data field types.
//
// [SECTION] Parsing
// [SECTION] MixerInstance
// [SECTION] Playing
// [SECTION] Fields
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/audio/audio.h"
#include "platform/audio/chorus_filter.h"
#include "platform/audio/detail/mixer_instance.h"
#include "platform/audio/pitch_shifter.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"

namespace fh {

//-----------------------------------------------------------------------------
// [SECTION] Parsing
//-----------------------------------------------------------------------------

namespace {

// The list of what a mixer file may say, checked by Parse. Each parameter named here needs a
// setter of the same name in the MixerInstance constructor: a missing one would be looked up there
// as an empty function, and calling that throws.
const std::map<std::string, std::vector<std::string>>& EffectParameters() {
  static const std::map<std::string, std::vector<std::string>> kParams = {
      {"PitchShifter", {"pitch"}},
      {"Chorus", {"delay", "rate", "depth", "dryMix", "wetMix"}},
  };
  return kParams;
}

// Refuses a value outside [0, 1] instead of clamping it, so a mistake in the file is reported.
// `where` opens the message and names the group or snapshot at fault.
float Volume(const nlohmann::json& j, const std::string& where) {
  const std::optional<float> finite = fh::JsonText::FiniteFloat(j);
  if (!finite) throw std::runtime_error(where + ": expected a volume number");
  const float v = *finite;
  if (v < 0 || v > 1) throw std::runtime_error(where + ": volume must be in [0, 1]");
  return v;
}

}  // namespace

// Every check below reports by throwing, and the one catch turns the exception into `error` and a
// null result, so a half-filled mixer is never returned. `error` is left alone on success.
std::shared_ptr<AudioMixer> AudioMixer::Parse(std::string_view json, std::string name, std::string& error) {
  auto m = std::make_shared<AudioMixer>();
  m->name = std::move(name);
  try {
    // Nesting is measured on the raw text, before the parser builds a tree from it.
    if (fh::JsonText::NestingDepth(json, true) > fh::JsonText::kMaxDepth)
      throw std::runtime_error("nested deeper than " + std::to_string(fh::JsonText::kMaxDepth) + " levels");
    // The last two arguments make bad syntax throw, which the catch below handles, and let the
    // file contain comments.
    const auto j = nlohmann::json::parse(json, nullptr, true, true);
    std::set<std::string> exposedNames;
    for (const auto& g : j.at("groups")) {
      Group group;
      group.name = g.at("name").get<std::string>();
      // Parents, snapshots and callers all find a group by name, so a repeated name would leave
      // the later group out of reach.
      if (group.name.empty() || m->FindGroup(group.name) >= 0)
        throw std::runtime_error("group name '" + group.name + "' is empty or repeated");
      if (g.contains("parent")) {
        // Only groups already pushed are searched, so a parent's index is always lower than its
        // child's. That rules out cycles and self-parenting, and lets MixerInstance create the
        // groups in one pass. With "Music" at index 0, a following "Drums" with parent "Music"
        // gets parent 0; in the reverse order the file is refused.
        group.parent = m->FindGroup(g["parent"].get<std::string>());
        if (group.parent < 0)
          throw std::runtime_error("group '" + group.name + "': no earlier group '" +
                                   g["parent"].get<std::string>() + "'");
      }
      if (g.contains("volume")) group.volume = Volume(g["volume"], "group '" + group.name + "'");
      for (const auto& e : g.value("effects", nlohmann::json::array())) {
        Effect effect;
        effect.type = e.at("type").get<std::string>();
        auto known = EffectParameters().find(effect.type);
        if (known == EffectParameters().end())
          throw std::runtime_error("unknown effect '" + effect.type + "'");
        auto isParam = [&](const std::string& p) {
          return std::find(known->second.begin(), known->second.end(), p) != known->second.end();
        };
        // Every key other than these two must be a known parameter, so a misspelt one fails the
        // file instead of being ignored.
        for (const auto& [key, value] : e.items()) {
          if (key == "type" || key == "expose") continue;
          if (!isParam(key) || !fh::JsonText::FiniteFloat(value))
            throw std::runtime_error(effect.type + ": '" + key + "' is not a finite number parameter");
          effect.values[key] = value.get<float>();
        }
        // Kept in a named variable because items() only refers to the object it walks; a temporary
        // would be gone before the loop body ran.
        const nlohmann::json expose = e.value("expose", nlohmann::json::object());
        for (const auto& [param, exposed] : expose.items()) {
          if (!isParam(param)) throw std::runtime_error(effect.type + " has no parameter '" + param + "'");
          const std::string n = exposed.get<std::string>();
          // The set spans all groups and effects, since MixerInstance keeps the exposed names of
          // the whole mixer in one map.
          if (!exposedNames.insert(n).second) throw std::runtime_error("exposed name '" + n + "' repeated");
          effect.exposed[param] = n;
        }
        group.effects.push_back(std::move(effect));
      }
      m->groups.push_back(std::move(group));
    }
    // Read after the groups, so that each volume can be checked against a group that exists.
    // Unlike "groups", this list may be left out.
    for (const auto& s : j.value("snapshots", nlohmann::json::array())) {
      Snapshot snap;
      snap.name = s.at("name").get<std::string>();
      if (snap.name.empty() || m->FindSnapshot(snap.name))
        throw std::runtime_error("snapshot name '" + snap.name + "' is empty or repeated");
      const nlohmann::json volumes = s.value("volumes", nlohmann::json::object());
      for (const auto& [group, volume] : volumes.items()) {
        if (m->FindGroup(group) < 0)
          throw std::runtime_error("snapshot '" + snap.name + "': no group '" + group + "'");
        snap.volumes[group] = Volume(volume, "snapshot '" + snap.name + "', group '" + group + "'");
      }
      m->snapshots.push_back(std::move(snap));
    }
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  return m;
}

// The index is also the group's place in MixerInstance's list of ids. Returns -1 when there is no
// such group.
int AudioMixer::FindGroup(std::string_view group) const {
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].name == group) return int(i);
  }
  return -1;
}

// The pointer leads into the `snapshots` vector and holds only until that vector changes. Null
// means no such snapshot.
const AudioMixer::Snapshot* AudioMixer::FindSnapshot(std::string_view snapshot) const {
  for (const Snapshot& s : snapshots) {
    if (s.name == snapshot) return &s;
  }
  return nullptr;
}

std::shared_ptr<AudioMixer> ResourceLoader<AudioMixer>::Load(const std::filesystem::path& file,
                                                             std::string_view resourcePath) {
  auto text = ReadFileText(file);
  if (!text) {
    Log::Errorf("AUDIO: [{}] Failed to read the mixer", file.string());
    return nullptr;
  }
  std::string error;
  auto m = AudioMixer::Parse(*text, std::string(resourcePath), error);
  if (!m) Log::Errorf("AUDIO: [{}] Not a mixer: {}", file.string(), error);
  return m;
}

//-----------------------------------------------------------------------------
// [SECTION] MixerInstance
//-----------------------------------------------------------------------------

namespace detail {

// Creates the groups in file order, so groups_[i] belongs to asset.groups[i]; TransitionTo and
// Tick rely on that match. The volume setters keep a reference to `mixer`, which must therefore
// outlive this instance.
MixerInstance::MixerInstance(const AudioMixer& asset, Mixer& mixer, MixerGroupId root)
    : asset_(asset), mixer_(mixer) {
  for (const AudioMixer::Group& g : asset.groups) {
    // A group without a parent hangs under `root`. Otherwise the parent's id is already in
    // groups_, because Parse accepts only earlier groups as parents.
    const MixerGroupId id = mixer.CreateGroup(
        {.name = g.name, .parent = g.parent < 0 ? root : groups_[g.parent], .volume = g.volume});
    groups_.push_back(id);
    // Each group's volume can be set by name without being listed under "expose": a group "Music"
    // answers to "Music/volume".
    exposed_[g.name + "/volume"] = {[&mixer, id](float v) { mixer.SetGroupVolume(id, v); }, g.volume};
    for (const AudioMixer::Effect& e : g.effects) {
      std::map<std::string, std::function<void(float)>> setters;
      if (e.type == "PitchShifter") {
        auto f = std::make_shared<PitchShifter>();
        setters["pitch"] = [f](float v) { f->SetPitch(v); };
        mixer.AddGroupFilter(id, f);
      } else if (e.type == "Chorus") {
        auto f = std::make_shared<ChorusFilter>();
        setters["delay"] = [f](float v) { f->SetDelay(v); };
        setters["rate"] = [f](float v) { f->SetRate(v); };
        setters["depth"] = [f](float v) { f->SetDepth(v); };
        setters["dryMix"] = [f](float v) { f->SetDryMix(v); };
        setters["wetMix"] = [f](float v) { f->SetWetMix(v); };
        mixer.AddGroupFilter(id, f);
      }
      // Parameters absent from the file are not set, so the filter keeps the values it was made
      // with.
      for (const auto& [param, value] : e.values) setters[param](value);
      // Exposed names get a copy of the setter. Its shared pointer still reaches the filter after
      // the local `setters` map is gone.
      for (const auto& [param, name] : e.exposed) {
        auto v = e.values.find(param);
        exposed_[name] = {setters[param], v != e.values.end() ? v->second : (param == "pitch" ? 1.0f : 0.0f)};
      }
    }
  }
}

// Refuses unknown names and values that are not finite, changing nothing. The number is recorded
// as well as applied, because GetFloat answers from the record and does not ask the mixer or the
// filter.
bool MixerInstance::SetFloat(std::string_view name, float value) {
  auto it = exposed_.find(name);
  if (it == exposed_.end() || !std::isfinite(value)) return false;
  it->second.value = value;
  it->second.set(value);
  return true;
}

bool MixerInstance::GetFloat(std::string_view name, float& value) const {
  auto it = exposed_.find(name);
  if (it == exposed_.end()) return false;
  value = it->second.value;
  return true;
}

// Starts from the volumes in force now, so a transition that interrupts another carries on from
// where that one had got to, without a jump.
void MixerInstance::TransitionTo(const AudioMixer::Snapshot& snapshot, float seconds) {
  from_.resize(groups_.size());
  to_.resize(groups_.size());
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    from_[i] = mixer_.GroupVolume(groups_[i]);
    auto v = snapshot.volumes.find(asset_.groups[i].name);
    // A group the snapshot does not name gets equal start and end values and so holds its present
    // volume.
    to_[i] = v != snapshot.volumes.end() ? v->second : from_[i];
  }
  // A negative, infinite or NaN time becomes 0, which means an immediate change.
  duration_ = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
  elapsed_ = 0;
  moving_ = true;
  // Applies a zero-length transition at once instead of waiting for the next tick. With a longer
  // one it only writes the starting volumes again.
  Tick(0);
}

// Moves every group along a straight line from from_ to to_. Going from 1.0 to 0.2 over 2 seconds,
// after 0.5 seconds t is 0.25 and the volume is 1.0 - 0.8 * 0.25 = 0.8. A group volume set by
// other means during a transition lasts only until the next tick.
void MixerInstance::Tick(double seconds) {
  if (!moving_) return;
  elapsed_ += seconds;
  // The first case avoids dividing by zero; the cap at 1 keeps a long frame from overshooting the
  // end.
  const double t = duration_ <= 0 ? 1.0 : std::min(1.0, elapsed_ / duration_);
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const float v = float(from_[i] + (to_[i] - from_[i]) * t);
    mixer_.SetGroupVolume(groups_[i], v);
    // Keeps GetFloat in step with the moving volume.
    exposed_[asset_.groups[i].name + "/volume"].value = v;
  }
  if (t >= 1.0) moving_ = false;
}

}  // namespace detail

//-----------------------------------------------------------------------------
// [SECTION] Playing
//-----------------------------------------------------------------------------

bool AudioMixer::SetFloat(std::string_view exposedName, float value) const {
  return Audio::Current().MixerFor(*this).SetFloat(exposedName, value);
}

bool AudioMixer::GetFloat(std::string_view exposedName, float& value) const {
  return Audio::Current().MixerFor(*this).GetFloat(exposedName, value);
}

bool AudioMixer::TransitionTo(std::string_view snapshot, float seconds) const {
  // The name is checked first, so a wrong one is logged without building the mixer into the
  // engine.
  const Snapshot* s = FindSnapshot(snapshot);
  if (!s) {
    Log::Errorf("AUDIO: mixer '{}' has no snapshot '{}'", name, snapshot);
    return false;
  }
  Audio::Current().MixerFor(*this).TransitionTo(*s, seconds);
  return true;
}

MixerGroupId AudioMixer::GroupId(std::string_view group) const {
  const int i = FindGroup(group);
  // An unknown group falls back to the master group, so the caller still has a group to play into.
  return i < 0 ? kMasterGroup : Audio::Current().MixerFor(*this).GroupId(i);
}

void AudioMixerSnapshot::TransitionTo(float seconds) const {
  // A field that was null or failed its checks can leave no mixer here, and the call then does
  // nothing.
  if (mixer) mixer->TransitionTo(name, seconds);
}

//-----------------------------------------------------------------------------
// [SECTION] Fields
//-----------------------------------------------------------------------------

namespace {

// "Mixers/Voice:REC" -> the mixer and the part after the colon.
bool ReadNamed(const Json& j, AudioMixerPtr& mixer, std::string& name, FieldReader& r, const char* what) {
  // Null is a valid way to say "none", so it clears both parts without an error. The false result
  // covers this case and the failures alike: it tells the caller there is no name to check.
  if (j.is_null()) {
    mixer = nullptr;
    name.clear();
    return false;
  }
  if (!j.is_string()) {
    r.Error(std::string("expected \"<mixer>:<") + what + ">\" or null, got " + j.dump());
    return false;
  }
  const std::string s = j.get<std::string>();
  // Splits at the last colon, so the name cannot contain one. In "Mixers/Voice:REC" the colon is
  // at 12, giving "Mixers/Voice" and "REC". A missing colon or an empty part on either side is an
  // error.
  const std::size_t colon = s.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == s.size()) {
    r.Error(std::string("expected \"<mixer>:<") + what + ">\", got '" + s + "'");
    return false;
  }
  // A mixer file that is broken was named when it first failed to load: each further field that
  // uses it is left without a mixer quietly, rather than said again for every sound of a scene.
  const bool saidBefore = Resources::HasFailed<AudioMixer>(s.substr(0, colon));
  // HasFailed has to be asked before this call; afterwards a first failure would look like a
  // repeated one and go unreported.
  mixer = Resources::Load<AudioMixer>(s.substr(0, colon));
  if (!mixer) {
    if (!saidBefore) r.Error("no AudioMixer resource '" + s.substr(0, colon) + "'");
    return false;
  }
  name = s.substr(colon + 1);
  return true;
}

}  // namespace

void FieldTraits<AudioMixerSnapshot>::read(const Json& j, AudioMixerSnapshot& v, FieldReader& r) {
  // The mixer is looked at only when ReadNamed succeeded, which guarantees it is not null.
  // Dropping it on an unknown snapshot makes a later AudioMixerSnapshot::TransitionTo do nothing.
  if (ReadNamed(j, v.mixer, v.name, r, "snapshot") && !v.mixer->FindSnapshot(v.name)) {
    r.Error("mixer '" + v.mixer->name + "' has no snapshot '" + v.name + "'");
    v.mixer = nullptr;
  }
}

void FieldTraits<AudioMixerGroup>::read(const Json& j, AudioMixerGroup& v, FieldReader& r) {
  // Same order as for snapshots: ReadNamed first, then the name, where a negative index means the
  // mixer has no such group.
  if (ReadNamed(j, v.mixer, v.name, r, "group") && v.mixer->FindGroup(v.name) < 0) {
    r.Error("mixer '" + v.mixer->name + "' has no group '" + v.name + "'");
    v.mixer = nullptr;
  }
}

}  // namespace fh
