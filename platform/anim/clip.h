// Animation clips: curves over time for the properties of an object and its children, and
// events at given times.
//
// A clip lasts `length` seconds. Each curve is keyed by (child path, property): the path names a
// child under the animated object ("" is the object itself, "Body/Head" a grandchild), the property
// one value (local position x/y/z, rotation z in Euler degrees, scale x/y/z, sprite, colour
// r/g/b/a, active flag, or one component of a named material parameter). Number keys interpolate
// linearly to the next key or hold their value until it (constant); sprite and active keys always
// hold. Before the first key a curve reads its first value, after the last key its last value.
//
// Applying a clip goes through a `ClipBinding`: the object layer implements it and turns each
// (curve key, value) into a write on a transform, sprite renderer, material, ... Nothing here knows
// about objects.
//
// Events carry an operation name and an optional argument (string, int or float). The event walker
// returns, for a step of play time from `from` to `to` seconds, the events crossed, each once per
// pass and in play order, however many passes the step spans (a long frame over a short looping
// clip). A step covers (from, to]; the first step after a start also includes `from` itself, so an
// event at time 0 fires on start.
//
// Wrap modes say how play time maps onto clip time: Once and ClampForever stop at the end (the
// clip player stops with Once, keeps holding the last values with ClampForever), Loop starts again,
// PingPong runs back and forth.
//
// Clips are data files (JSON, comments allowed); errors name the file, the curve or event and the
// field, and a clip with errors is not loaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace fh {

enum class ClipProperty : uint8_t {
  PositionX,
  PositionY,
  PositionZ,
  RotationZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  Sprite,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  Active,
  Material,
};

/// Data-file names: "localPosition.x", "localEulerAngles.z", "localScale.y", "sprite",
/// "color.a", "active", "material".
std::string_view ToString(ClipProperty property);
std::optional<ClipProperty> ParseClipProperty(std::string_view name);

/// What one curve animates.
struct CurveKey {
  std::string path;  ///< child path under the animated object, "" for itself
  ClipProperty property = ClipProperty::PositionX;
  std::string parameter;  ///< material parameter name ("_HueShift"); Material only
  char component = 0;     ///< 'x', 'y', 'z' or 'w' of a vector parameter, 0 for a float one
  friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

/// A sampled value: a number, a flag (active) or a text (sprite key).
using ClipValue = std::variant<float, bool, std::string_view>;

enum class KeyInterpolation : uint8_t { Linear, Constant };

struct Keyframe {
  float time = 0;
  float value = 0;   ///< numbers; 1 or 0 for the active flag
  std::string text;  ///< sprite keys
  KeyInterpolation interpolation = KeyInterpolation::Linear;
};

struct Curve {
  CurveKey key;
  std::vector<Keyframe> keys;  ///< by time, at least one

  /// The value at clip time `t` seconds.
  ClipValue Evaluate(float t) const;
};

struct ClipEvent {
  float time = 0;
  std::string function;
  std::variant<std::monostate, std::string, int, float> argument;
};

enum class ClipWrapMode : uint8_t { Once, Loop, PingPong, ClampForever };
std::string_view ToString(ClipWrapMode mode);
std::optional<ClipWrapMode> ParseWrapMode(
    std::string_view name);  ///< "once", "loop", "pingPong", "clampForever"

/// Receives the values of a clip being applied. Float values are blended by the caller's weight
/// (1 = take the value, 0.5 = halfway from the current value); discrete ones (sprite, active)
/// should be taken when weight > 0.
class ClipBinding {
 public:
  virtual ~ClipBinding() = default;
  virtual void Apply(const CurveKey& key, const ClipValue& value, float weight) = 0;
};

struct Clip {
  std::string name;
  float length = 0;  ///< seconds
  bool loop = false;
  ClipWrapMode wrap = ClipWrapMode::Once;  ///< Loop when `loop` and no mode is given
  std::vector<Curve> curves;
  std::vector<ClipEvent> events;  ///< by time; equal times keep their order in the file

  /// Clip time for a play time (seconds since start) under `mode`.
  float LocalTime(double playTime, ClipWrapMode mode) const;
  /// Writes every curve's value at clip time `t` to `binding`.
  void Sample(float t, ClipBinding& binding, float weight = 1) const;
  /// Appends to `out` the events crossed by play time going from `from` to `to` (see above).
  void CollectEvents(double from, double to, ClipWrapMode mode, bool includeStart,
                     std::vector<const ClipEvent*>& out) const;
};

/// Clips by name, as animator states refer to them.
using ClipLibrary = std::unordered_map<std::string, std::shared_ptr<const Clip>>;

struct ClipLoadResult {
  std::shared_ptr<const Clip> clip;  ///< null when there are errors
  std::vector<std::string> errors;   ///< "<source>: curve 2 (Head localScale.x): field 'keys': ..."
};

/// Parses clip JSON; `source` names it in errors, which are also logged.
ClipLoadResult ParseClip(std::string_view text, std::string_view source);
ClipLoadResult LoadClip(const std::filesystem::path& file);

/// The legacy clip player: one clip on one binding, advanced by the caller each frame.
class ClipPlayer {
 public:
  using EventHandler = std::function<void(const ClipEvent&)>;

  /// Starts `clip` from time 0 with `mode` (the clip's own mode if none).
  void Play(std::shared_ptr<const Clip> clip, std::optional<ClipWrapMode> mode = std::nullopt);
  void Stop();
  bool IsPlaying() const { return playing_; }
  /// Seconds played since start (not wrapped).
  double time() const { return time_; }
  const Clip* clip() const { return clip_.get(); }
  /// Playback speed factor (1 by default; 0 holds).
  void SetSpeed(float speed) { speed_ = speed; }

  /// Advances by `dt` seconds: writes the values at the new time to `binding`, then calls
  /// `onEvent` for each event crossed, in order. With Once the clip stops after writing its end;
  /// an event handler that plays or stops this player ends the remaining events of the frame.
  void Update(float dt, ClipBinding& binding, const EventHandler& onEvent = nullptr);

 private:
  std::shared_ptr<const Clip> clip_;
  ClipWrapMode mode_ = ClipWrapMode::Once;
  double time_ = 0;
  float speed_ = 1;
  bool playing_ = false;
  bool fresh_ = false;
  uint32_t serial_ = 0;
  std::vector<const ClipEvent*> crossed_;
};

}  // namespace fh
