// AudioMixer: a described arrangement of mixer groups, their effects, the parameters exposed by
// name and the snapshots the mix can move to. Scenes refer to it; the engine's mixer plays it.
//
// A mixer is a resource, a ".mixer.json" file ("Mixers/Voice"):
//   { "groups": [
//       {"name": "Voice", "volume": 1,
//        "effects": [{"type": "PitchShifter", "pitch": 1, "expose": {"pitch": "BigPitch"}}]},
//       {"name": "Mic", "parent": "Voice", "volume": 0} ],
//     "snapshots": [ {"name": "Default", "volumes": {"Voice": 1, "Mic": 0}},
//                    {"name": "REC", "volumes": {"Voice": 0.3}} ] }
// Groups are listed parents first ("parent" names an earlier group; without one a group feeds the
// master mix). Effects: "PitchShifter" (parameter "pitch", a frequency ratio, pitch_shifter.h) and
// "Chorus" ("delay" ms, "rate" Hz, "depth", "dryMix", "wetMix"; chorus_filter.h). "expose" gives an
// effect parameter a mixer-wide name; every group's "volume" is also exposed as "<group>/volume".
// A snapshot sets group volumes; groups it does not name keep theirs.
//
// The file is only a description (shared and cached like every resource). Each engine builds it
// into its mixer the first time a scene uses it (Audio::MixerFor), so its groups and values belong
// to that run: exposed values and snapshots start as the file says.
//
//   mixer->SetFloat("BigPitch", 1.33f);              // false for a name it does not expose
//   snapshot.TransitionTo(0.2f);                     // group volumes move there in 0.2 s
//
// Scene data names a snapshot as "Mixers/Voice:REC" and a group as "Mixers/Voice:Voice" (fields of
// type AudioMixerSnapshot and AudioMixerGroup; AudioSource's "output" is one).
//
// Failures: a file that does not parse, names an unknown effect, parent or group, or repeats a name
// is logged with the file and reads as absent. A snapshot or group name the mixer lacks is a data
// error of the field that names it.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"

namespace fh {

class AudioMixer {
 public:
  struct Effect {
    std::string type;  ///< "PitchShifter" or "Chorus"
    std::map<std::string, float> values;
    std::map<std::string, std::string> exposed;  ///< parameter -> exposed name
  };
  struct Group {
    std::string name;
    int parent = -1;  ///< index into groups; -1 = the master mix
    float volume = 1.0f;
    std::vector<Effect> effects;
  };
  struct Snapshot {
    std::string name;
    std::map<std::string, float> volumes;  ///< group name -> volume
  };

  std::string name;
  std::vector<Group> groups;
  std::vector<Snapshot> snapshots;

  /// Parses the file's text; nullopt (with `error` set) when it is not a valid mixer.
  static std::shared_ptr<AudioMixer> Parse(std::string_view json, std::string name, std::string& error);

  int FindGroup(std::string_view group) const;
  const Snapshot* FindSnapshot(std::string_view snapshot) const;

  // -- Playing (through the running engine's Audio service) ---------------------------------------
  /// Sets an exposed parameter; false when there is none of that name.
  bool SetFloat(std::string_view exposedName, float value) const;
  /// Reads it; false when there is none of that name.
  bool GetFloat(std::string_view exposedName, float& value) const;
  /// Moves the group volumes to the snapshot over `seconds` of real time (0: at once).
  bool TransitionTo(std::string_view snapshot, float seconds) const;
  /// The engine mixer's group for one of ours (made on first use); kMasterGroup when unknown.
  MixerGroupId GroupId(std::string_view group) const;
};

using AudioMixerPtr = std::shared_ptr<const AudioMixer>;

/// A snapshot of a mixer, as scene data names it ("Mixers/Voice:REC").
struct AudioMixerSnapshot {
  AudioMixerPtr mixer;
  std::string name;
  explicit operator bool() const { return mixer != nullptr; }
  /// Moves the mixer to this snapshot over `seconds` (nothing when unset).
  void TransitionTo(float seconds) const;
};

/// A group of a mixer, as scene data names it ("Mixers/Voice:Voice").
struct AudioMixerGroup {
  AudioMixerPtr mixer;
  std::string name;
  explicit operator bool() const { return mixer != nullptr; }
};

template <>
struct ResourceLoader<AudioMixer> {
  static constexpr std::string_view kName = "AudioMixer";
  static std::vector<std::string> Extensions() { return {".mixer.json"}; }
  static std::shared_ptr<AudioMixer> Load(const std::filesystem::path& file, std::string_view resourcePath);
};

template <>
struct FieldTraits<AudioMixerSnapshot> {
  static std::string name() { return "AudioMixerSnapshot"; }
  static void read(const Json& j, AudioMixerSnapshot& v, FieldReader& r);
  static void copy(const AudioMixerSnapshot& a, AudioMixerSnapshot& b, CopyMap&) { b = a; }
};

template <>
struct FieldTraits<AudioMixerGroup> {
  static std::string name() { return "AudioMixerGroup"; }
  static void read(const Json& j, AudioMixerGroup& v, FieldReader& r);
  static void copy(const AudioMixerGroup& a, AudioMixerGroup& b, CopyMap&) { b = a; }
};

}  // namespace fh
