// InputScript: touches and key presses at given frames, for headless runs and replays.
//
// A script is text, one command per line. `#` starts a comment; blank lines are skipped. Positions
// are pixels with the origin at the bottom-left of the screen, as everywhere in input. Fingers are
// the raw ids 0..9 fed to the GestureService (0 is also the mouse). Frames are counted from 0.
//
//   frame <N> down <finger> <x> <y>         finger goes down
//   frame <N> move <finger> <x> <y>         finger moves
//   frame <N> up <finger> [<x> <y>]         finger lifts (where it was, or at x y)
//   frame <N> tap <x> <y>                   finger 0 down at frame N, up at N+1
//   frame <N> drag <finger> <x0> <y0> <x1> <y1> <frames>
//                                           down at (x0, y0) at frame N; even steps at frames
//                                           N+1 .. N+frames reaching (x1, y1); up at N+frames+1
//   frame <N> pinch <cx> <cy> <d0> <d1> <frames>
//                                           fingers 0 and 1 on a level line through (cx, cy), d0
//                                           pixels apart, spreading to d1 apart (d1 < d0 pinches
//                                           in); timed as drag
//   frame <N> twist <cx> <cy> <d> <degrees> <frames>
//                                           fingers 0 and 1 d pixels apart around (cx, cy), the
//                                           line between them turning by <degrees> counter-
//                                           clockwise; timed as drag
//   frame <N> key <name>                    a key press; names: back
//   frame <N> press <point> [<frames>]      finger 0 down at frame N, up at N+frames (default 1)
//
// Wherever a command takes a point (x y), it may name a scene object by its path instead, so a
// script survives layout changes: `frame 10 press UI/MicButton 30`, `frame 50 drag 0 Shelf/Hat2 ->
// Character/Head 20` (the "->" between a drag's two points is optional). A path is one word that
// is not a number: the root object's name, then child names, separated by "/". It is found when
// the event is fed, at the object's place on the screen then (a widget's centre, else its
// collider's centre or its position through the main camera; see Input); a drag's steps move
// evenly between the two places as they are at each step. A path that names nothing then is
// reported in the log, and the event is dropped (an up still lifts the finger where it was).
//
// Commands may come in any order; events of one frame keep their line order. Parsing checks the
// whole script — syntax, ranges (frames 0..1e9, 1..10000 steps), and that a finger is down before
// it moves or lifts and not put down twice — and reports every fault as "<source>:<line>: <what>".
// A script with any error plays nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace fh {

class GestureService;

struct ScriptEvent {
  enum class Kind { Down, Move, Up, Key };
  int64_t frame = 0;
  Kind kind = Kind::Down;
  int finger = 0;
  Vec2 position{0, 0};
  /// False for "up" without a position (lifts where the finger was).
  bool hasPosition = true;
  /// Key events: the key's name.
  std::string key;
  /// Aimed at objects: the position is then from + (to - from) x t, where `from` is the place of
  /// `fromObject` (or `position` when it is empty) and `to` that of `toObject` (or `toPosition`).
  std::string fromObject, toObject;
  Vec2 toPosition{0, 0};
  float t = 0;
  bool aimed() const { return !fromObject.empty() || !toObject.empty(); }
  /// The script line the event came from (1-based).
  int line = 0;
};

struct InputScript {
  /// Sorted by frame; events of one frame in line order.
  std::vector<ScriptEvent> events;
};

struct InputScriptResult {
  InputScript script;  ///< empty when there are errors
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

/// `source` names the script in error texts (its file name, say).
InputScriptResult ParseInputScript(std::string_view text, std::string_view source = "input script");

/// Plays a parsed script into a GestureService, frame by frame.
class ScriptedInput {
 public:
  using KeyHandler = std::function<void(std::string_view key)>;
  using EventHandler = std::function<void(const ScriptEvent& event)>;

  explicit ScriptedInput(InputScript script) : script_(std::move(script)) {}

  /// Feeds the events of every frame up to and including `frame` not fed yet; call it before the
  /// service's Dispatch for that frame. Key presses go to `onKey` (dropped when it is empty).
  void Feed(int64_t frame, GestureService& service, const KeyHandler& onKey = {});
  /// The same, handing every event of those frames to `onEvent` in order (for a caller that
  /// routes input itself).
  void Feed(int64_t frame, const EventHandler& onEvent);
  /// True once every event has been fed.
  bool finished() const { return next_ >= script_.events.size(); }
  /// The frame of the last event, -1 for an empty script.
  int64_t lastFrame() const { return script_.events.empty() ? -1 : script_.events.back().frame; }

 private:
  InputScript script_;
  size_t next_ = 0;
};

}  // namespace fh
