// InputScript parsing (one pass for syntax, one over the sorted timeline for finger states) and
// the player that feeds a GestureService.
//
// [SECTION] Words and numbers
// [SECTION] Events and points
// [SECTION] Commands: one parser each
// [SECTION] The script: lines, then finger states over the timeline
// [SECTION] Player
#include "platform/input/input_script.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>  // Required for: std::from_chars (locale-independent numbers)
#include <cmath>
#include <map>
#include <optional>

#include "platform/input/gesture_service.h"

namespace fh {

namespace {

// The latest frame an event can get is this plus kMaxSteps plus 1, far inside int64_t.
constexpr int64_t kMaxFrame = 1'000'000'000;
constexpr int kMaxSteps = 10'000;
constexpr int kMaxFinger = 9;
// Checked after each line, so the list can pass it by one line's events: at most 20,004, from a
// pinch or twist of 10,000 frames (two downs, 20,000 moves, two ups).
constexpr size_t kMaxEvents = 1'000'000;
constexpr std::string_view kKeys[] = {"back"};

// -----------------------------------------------------------------------------------------------
// [SECTION] Words and numbers
// -----------------------------------------------------------------------------------------------

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::optional<int64_t> ParseInt(std::string_view s) {
  int64_t v = 0;
  // The whole word must be used up: "12x" is refused, and so is "+5", as from_chars takes no
  // leading plus. A number too big for int64_t also gives nullopt.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(std::string_view s) {
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars accepts "inf" and "nan"; the finite check turns them away, so as the first word of
  // a point they are read as object names.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Reads one line's arguments, remembering the first fault.
class Args {
 public:
  explicit Args(std::vector<std::string_view> words) : words_(std::move(words)) {}
  size_t size() const { return words_.size(); }
  const std::string& error() const { return error_; }

  // The index is not checked, so callers must know the word exists. After a fault it returns lo, a
  // value in range that lets parsing run on; callers must look at error() before they add events.
  int64_t Int(size_t i, std::string_view what, int64_t lo, int64_t hi) {
    if (!error_.empty()) return lo;
    auto v = ParseInt(words_[i]);
    if (!v) {
      error_ = fmt::format("{} '{}' is not a whole number", what, words_[i]);
      return lo;
    }
    if (*v < lo || *v > hi) {
      error_ = fmt::format("{} {} is out of range {}..{}", what, *v, lo, hi);
      return lo;
    }
    return *v;
  }
  float Float(size_t i, std::string_view what) {
    if (!error_.empty()) return 0;
    auto v = ParseFloat(words_[i]);
    if (!v) error_ = fmt::format("{} '{}' is not a number", what, words_[i]);
    return v.value_or(0.0f);
  }
  // Braces evaluate left to right, so a bad x is reported before a bad y.
  Vec2 Point(size_t i) { return {Float(i, "x"), Float(i + 1, "y")}; }

 private:
  std::vector<std::string_view> words_;
  std::string error_;
};

struct Usage {
  std::string_view command;
  // A first, coarse check, since a point may be one word or two. A drag has 4 arguments with two
  // object names, and 7 with two number pairs and the arrow. The parsers then check the exact
  // shape.
  size_t minArgs, maxArgs;  // after "frame N command"
  std::string_view form;
};
constexpr Usage kUsages[] = {
    {"down", 2, 3, "down <finger> <point>"},
    {"move", 2, 3, "move <finger> <point>"},
    {"up", 1, 3, "up <finger> [<point>]"},
    {"tap", 1, 2, "tap <point>"},
    {"press", 1, 3, "press <point> [<frames>]"},
    {"drag", 4, 7, "drag <finger> <point> [->] <point> <frames>"},
    {"pinch", 5, 5, "pinch <cx> <cy> <d0> <d1> <frames>"},
    {"twist", 5, 5, "twist <cx> <cy> <d> <degrees> <frames>"},
    {"key", 1, 1, "key <name>"},
};

ScriptEvent Touch(ScriptEvent::Kind kind, int64_t frame, int finger, Vec2 p, int line) {
  ScriptEvent e;
  e.frame = frame;
  e.kind = kind;
  e.finger = finger;
  e.position = p;
  e.line = line;
  return e;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Events and points
// -----------------------------------------------------------------------------------------------

// Two fingers (ids 0 and 1) moving from one placement to another over `steps` frames; `place`
// gives the two positions at a fraction t in [0, 1].
template <class Place>
void AddTwoFingerMotion(std::vector<ScriptEvent>& out, int64_t frame, int steps, int line, Place place) {
  // At frame 100 with 4 steps the downs fall on frame 100, the moves on 101 to 104 and the ups on
  // 105. The last move has t exactly 1, so the motion ends on its target.
  auto [a0, b0] = place(0.0f);
  out.push_back(Touch(ScriptEvent::Kind::Down, frame, 0, a0, line));
  out.push_back(Touch(ScriptEvent::Kind::Down, frame, 1, b0, line));
  for (int s = 1; s <= steps; ++s) {
    auto [a, b] = place(float(s) / float(steps));
    out.push_back(Touch(ScriptEvent::Kind::Move, frame + s, 0, a, line));
    out.push_back(Touch(ScriptEvent::Kind::Move, frame + s, 1, b, line));
  }
  ScriptEvent upA = Touch(ScriptEvent::Kind::Up, frame + steps + 1, 0, {}, line);
  ScriptEvent upB = Touch(ScriptEvent::Kind::Up, frame + steps + 1, 1, {}, line);
  // The fingers lift where their last moves left them.
  upA.hasPosition = upB.hasPosition = false;
  out.push_back(upA);
  out.push_back(upB);
}

// A point: two numbers, or one word naming an object.
struct Point {
  Vec2 at{0, 0};
  // When not empty, the name stands for the point and `at` stays (0, 0).
  std::string object;
};

// Decides how a point is read: a word that parses as a number is an x and needs a y after it, so
// an object whose whole path is a number cannot be named.
bool IsNumber(std::string_view w) { return ParseFloat(w).has_value(); }

// Reads a point at words[i]; returns the index after it, 0 when the words run out.
size_t ReadPoint(const std::vector<std::string_view>& words, size_t i, Args& args, Point& p) {
  // 0 can mean failure because arguments start at words[3], so a real result is always larger.
  if (i >= words.size()) return 0;
  if (!IsNumber(words[i])) {
    p.object = std::string(words[i]);
    return i + 1;
  }
  if (i + 1 >= words.size()) return 0;
  // A bad y is remembered in args, not reported by the return value, so callers check both.
  p.at = args.Point(i);
  return i + 2;
}

ScriptEvent Aimed(ScriptEvent e, const Point& from, const Point& to, float t) {
  e.position = from.at;
  e.fromObject = from.object;
  e.toPosition = to.at;
  e.toObject = to.object;
  e.t = t;
  // Without objects the position is final here: (0, 0) to (100, 0) at t 0.25 gives (25, 0). An
  // aimed event keeps both ends and t, and Input::Place works out the point when it is fed.
  if (!e.aimed()) e.position = from.at + (to.at - from.at) * t;
  return e;
}

// One command of a line being parsed: its words, their reader, the frame and where events go.
struct Command {
  std::string_view name;
  // This and the other references point at ParseLine's arguments and locals, so a Command must not
  // outlive that call.
  const std::vector<std::string_view>& words;
  Args& args;
  int64_t frame;
  int line;
  size_t argc;                    ///< words after "frame <N> <command>"
  const std::string& usageError;  ///< "'<command>' expects: <form>"
  std::vector<ScriptEvent>& out;
};
using Kind = ScriptEvent::Kind;

// -----------------------------------------------------------------------------------------------
// [SECTION] Commands: one parser each
// -----------------------------------------------------------------------------------------------

// down / move / up: one finger's raw touch, at a point or (up) where it is.
std::string ParseTouch(const Command& c) {
  // words[0] is "frame", [1] the number and [2] the command, so a command's own arguments start at
  // 3.
  const int finger = int(c.args.Int(3, "finger", 0, kMaxFinger));
  ScriptEvent e = Touch(c.name == "down"   ? Kind::Down
                        : c.name == "move" ? Kind::Move
                                           : Kind::Up,
                        c.frame, finger, {}, c.line);
  if (c.argc > 1) {
    Point p;
    // The point must end the line. "down 0 Box 5" passes the argument count, but the point ends at
    // index 5 of 6 words and is refused.
    if (ReadPoint(c.words, 4, c.args, p) != c.words.size()) return c.usageError;
    e = Aimed(e, p, p, 0);
  } else if (c.name == "up") {
    e.hasPosition = false;
  } else {
    return c.usageError;
  }
  // A bad number adds no event; ParseLine reports it from args.
  if (c.args.error().empty()) c.out.push_back(e);
  return {};
}

// tap / press: finger 0 down at a point and up again (a press after its frames).
std::string ParseTap(const Command& c) {
  Point p;
  const size_t next = ReadPoint(c.words, 3, c.args, p);
  // A tap must end with its point, while a press may have one more word, its frame count.
  if (next == 0 || (c.name == "tap" && next != c.words.size()) || next + 1 < c.words.size())
    return c.usageError;
  // Without a count a press is the same as a tap. At frame 100, "press 10 20 5" goes down at 100
  // and up at 105.
  const int64_t hold = next < c.words.size() ? c.args.Int(next, "frames", 1, kMaxSteps) : 1;
  if (c.args.error().empty()) {
    c.out.push_back(Aimed(Touch(Kind::Down, c.frame, 0, {}, c.line), p, p, 0));
    c.out.push_back(Aimed(Touch(Kind::Up, c.frame + hold, 0, {}, c.line), p, p, 0));
  }
  return {};
}

// drag: down at one point, a move each frame along the way, up a frame after the last.
std::string ParseDrag(const Command& c) {
  const int finger = int(c.args.Int(3, "finger", 0, kMaxFinger));
  Point from, to;
  size_t next = ReadPoint(c.words, 4, c.args, from);
  // The arrow is optional and only helps the reader.
  if (next != 0 && next < c.words.size() && c.words[next] == "->") ++next;
  next = next == 0 ? 0 : ReadPoint(c.words, next, c.args, to);
  // Exactly one word, the frame count, must be left. "frame 0 drag 0 1 2 -> 3 4 10" has 10 words
  // and its second point ends at index 9.
  if (next == 0 || next + 1 != c.words.size()) return c.usageError;
  const int steps = int(c.args.Int(next, "frames", 1, kMaxSteps));
  if (c.args.error().empty()) {
    c.out.push_back(Aimed(Touch(Kind::Down, c.frame, finger, {}, c.line), from, to, 0));
    // Starts at 1 because the down already stands at t 0. Four steps give t 0.25, 0.5, 0.75 and 1.
    for (int s = 1; s <= steps; ++s) {
      c.out.push_back(
          Aimed(Touch(Kind::Move, c.frame + s, finger, {}, c.line), from, to, float(s) / float(steps)));
    }
    ScriptEvent up = Touch(Kind::Up, c.frame + steps + 1, finger, {}, c.line);
    // Lifts at the last move's position, with no new lookup of a target object that may have moved
    // since.
    up.hasPosition = false;
    c.out.push_back(up);
  }
  return {};
}

// pinch: two fingers about a centre, their distance going from d0 to d1.
std::string ParsePinch(const Command& c) {
  const Vec2 centre = c.args.Point(3);
  const float d0 = c.args.Float(5, "d0"), d1 = c.args.Float(6, "d1");
  const int steps = int(c.args.Int(7, "frames", 1, kMaxSteps));
  // Judged only when all numbers were read: a failed read returns 0, and this message would then
  // hide the real fault.
  if (c.args.error().empty() && (d0 <= 0 || d1 <= 0)) return "pinch distances must be greater than 0";
  if (c.args.error().empty()) {
    AddTwoFingerMotion(c.out, c.frame, steps, c.line, [&](float t) {
      // Half the distance goes to each side of the centre, finger 0 left and finger 1 right. From
      // 100 to 200 at t 0.5 the distance is 150, so each finger is 75 away.
      const float half = (d0 + (d1 - d0) * t) * 0.5f;
      return std::pair{centre - Vec2(half, 0), centre + Vec2(half, 0)};
    });
  }
  return {};
}

// twist: two fingers a distance apart, turning about their centre.
std::string ParseTwist(const Command& c) {
  const Vec2 centre = c.args.Point(3);
  const float d = c.args.Float(5, "d"), degrees = c.args.Float(6, "degrees");
  const int steps = int(c.args.Int(7, "frames", 1, kMaxSteps));
  if (c.args.error().empty() && d <= 0) return "twist distance must be greater than 0";
  if (c.args.error().empty()) {
    AddTwoFingerMotion(c.out, c.frame, steps, c.line, [&](float t) {
      // Finger 1 starts to the right of the centre and finger 0 opposite. With y up, positive
      // degrees turn counterclockwise: at 90 degrees and t 1 finger 1 is straight above the
      // centre.
      const float a = glm::radians(degrees * t);
      const Vec2 half = Vec2(std::cos(a), std::sin(a)) * (d * 0.5f);
      return std::pair{centre - half, centre + half};
    });
  }
  return {};
}

// key: a named key press.
std::string ParseKey(const Command& c) {
  const std::string_view name = c.words[3];
  // Refused here because Input ignores unknown key names silently, and a misspelt one would go
  // unnoticed.
  if (std::find(std::begin(kKeys), std::end(kKeys), name) == std::end(kKeys)) {
    return fmt::format("unknown key '{}'", name);
  }
  ScriptEvent e;
  e.frame = c.frame;
  e.kind = Kind::Key;
  e.key = std::string(name);
  e.line = c.line;
  if (c.args.error().empty()) c.out.push_back(e);
  return {};
}

// Parses one non-empty line into `out`; returns the fault, empty when fine.
std::string ParseLine(const std::vector<std::string_view>& words, int line, std::vector<ScriptEvent>& out) {
  if (words[0] != "frame") return fmt::format("expected 'frame <N> <command> ...', found '{}'", words[0]);
  if (words.size() < 3) return "expected 'frame <N> <command> ...'";
  const Usage* usage = nullptr;
  for (const Usage& u : kUsages) {
    if (u.command == words[2]) usage = &u;
  }
  if (!usage) return fmt::format("unknown command '{}'", words[2]);
  const size_t argc = words.size() - 3;
  const std::string usageError = fmt::format("'{}' expects: {}", usage->command, usage->form);
  if (argc < usage->minArgs || argc > usage->maxArgs) return usageError;

  Args args(words);
  // Braces evaluate in order, and the frame is read before any argument, so a bad frame number is
  // the first fault args remembers.
  const Command c{usage->command, words, args,       args.Int(1, "frame", 0, kMaxFrame),
                  line,           argc,  usageError, out};
  std::string fault;
  if (c.name == "down" || c.name == "move" || c.name == "up") {
    fault = ParseTouch(c);
  } else if (c.name == "tap" || c.name == "press") {
    fault = ParseTap(c);
  } else if (c.name == "drag") {
    fault = ParseDrag(c);
  } else if (c.name == "pinch") {
    fault = ParsePinch(c);
  } else if (c.name == "twist") {
    fault = ParseTwist(c);
  } else if (c.name == "key") {
    fault = ParseKey(c);
  }
  // A fault in the line's shape is reported ahead of a bad number, since the number may only look
  // bad because the words are misplaced.
  return fault.empty() ? args.error() : fault;
}

}  // namespace

// -----------------------------------------------------------------------------------------------
// [SECTION] The script: lines, then finger states over the timeline
// -----------------------------------------------------------------------------------------------

InputScriptResult ParseInputScript(std::string_view text, std::string_view source) {
  InputScriptResult result;
  std::vector<ScriptEvent> events;
  int line = 0;
  size_t pos = 0;
  // The <= lets the loop end by itself: pos becomes size + 1 after the last line, whether or not
  // that line ends in a newline. Empty text gives one blank line and no error.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view content = text.substr(pos, end - pos);
    pos = end + 1;
    ++line;
    // A comment may start anywhere in a line, so an object path cannot contain '#'.
    if (size_t hash = content.find('#'); hash != std::string_view::npos) content = content.substr(0, hash);
    const auto words = SplitWords(content);
    if (words.empty()) continue;
    // Parsing goes on after a bad line, so one run reports the faults of many lines.
    if (std::string err = ParseLine(words, line, events); !err.empty()) {
      result.errors.push_back(fmt::format("{}:{}: {}", source, line, err));
    }
    if (events.size() > kMaxEvents) {
      result.errors.push_back(
          fmt::format("{}:{}: the script expands to more than {} events", source, line, kMaxEvents));
      break;
    }
  }

  // Stable, so events of one frame keep the order of their lines. A tap at frame 10 lifts finger 0
  // at 11; a second tap at 11 is accepted only if its line comes later in the script.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });

  // Walk the timeline: a finger must be down to move or lift, and up to go down.
  std::map<int, int> downSince;  // finger -> line that put it down
  // Runs even after syntax errors, so a down line that failed to parse can also bring "is not
  // down" errors for the moves that follow it. A finger still down at the end is no error.
  for (const ScriptEvent& e : events) {
    if (e.kind == ScriptEvent::Kind::Key) continue;
    auto it = downSince.find(e.finger);
    if (e.kind == ScriptEvent::Kind::Down) {
      if (it != downSince.end()) {
        result.errors.push_back(
            fmt::format("{}:{}: finger {} is already down at frame {} (put down on line {})", source, e.line,
                        e.finger, e.frame, it->second));
      } else {
        downSince[e.finger] = e.line;
      }
    } else if (it == downSince.end()) {
      result.errors.push_back(
          fmt::format("{}:{}: finger {} is not down at frame {}", source, e.line, e.finger, e.frame));
    } else if (e.kind == ScriptEvent::Kind::Up) {
      downSince.erase(it);
    }
  }

  // All or nothing: with any error the returned script stays empty, so a faulty script is never
  // played in part.
  if (result.errors.empty()) result.script.events = std::move(events);
  return result;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Player
// -----------------------------------------------------------------------------------------------

void ScriptedInput::Feed(int64_t frame, GestureService& service, const KeyHandler& onKey) {
  // Passes positions on as they stand, without looking up objects; Input uses the other overload
  // and places aimed events itself.
  Feed(frame, [&](const ScriptEvent& e) {
    switch (e.kind) {
      case ScriptEvent::Kind::Down:
        service.FingerDown(e.finger, e.position);
        break;
      case ScriptEvent::Kind::Move:
        service.FingerMove(e.finger, e.position);
        break;
      case ScriptEvent::Kind::Up:
        if (e.hasPosition)
          service.FingerUp(e.finger, e.position);
        else
          service.FingerUp(e.finger);
        break;
      case ScriptEvent::Kind::Key:
        if (onKey) onKey(e.key);
        break;
    }
  });
}

void ScriptedInput::Feed(int64_t frame, const EventHandler& onEvent) {
  // Catches up: if the last call was for frame 5 and this one is for 8, the events of 6, 7 and 8
  // are all fed now, in order. This relies on the events being sorted by frame.
  while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
    // Advanced before the callback, so an event is not delivered twice if the handler throws.
    const ScriptEvent& e = script_.events[next_++];
    onEvent(e);
  }
}

}  // namespace fh
