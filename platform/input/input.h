// Input: the engine's touch input — a GestureService wired to the scene, fed by the window or a
// script, dispatched once per frame.
//
// Made on first use per Engine (Input::Current()). It installs into its GestureService:
//   picker     a ray from each touch camera (none listed: Camera::main()) through the screen
//              point, cast with Physics::Raycast over the camera's near-to-far range against the
//              pickable layers; the nearest collider's object is picked (a weak Ref in
//              PickResult::ref, its instance id in PickResult::object). Touch cameras are tried in
//              order; the first that hits wins. A destroyed touch camera picks nothing.
//   projector  the camera's ScreenToWorldPoint at the given depth (no camera: (x, y, depth)).
// and dispatches the gestures in Phase::Input on the unscaled clock (Time::unscaledTime), so taps
// are timed the same while the game is paused. The thresholds' dpi follows fh::Application::dpi().
//
// Positions are pixels with the origin at the BOTTOM-LEFT of the screen, y up. Window systems
// report top-left origins: the back end converts with y = screenHeight - y before feeding.
//
// Touch layers (screen-space widgets) take touches before world objects. At every finger down
// the layers are asked in the order added; the first that claims the finger gets its moves and
// its up as well, and the gesture service never hears of that finger. Touch layers keep working
// while the service is switched off (setEnabled(false) silences world gestures only, which is
// what a modal window switching touch input off wants: its own widgets stay usable).
//
// Scripts (headless runs): Play(script, offset) feeds the events of script frame N during the
// Input phase of run frame offset + N, where run frame F is the frame whose Time::frameCount is
// F + 1 (the first frame of the run is frame 0, as the app counts screenshot frames). Key "back"
// presses the back key for that one frame (fh::Application::SetBackKey). Events aimed at objects
// by path are placed when fed (ScreenPointOf); one whose object is missing is logged and dropped
// (an up then lifts where the finger was).
//
// Placing an object on the screen (ScreenPointOf): the locators added with AddTargetLocator are
// asked in order (the UI adds one for widgets: the centre of the widget's rectangle); otherwise the
// centre of the object's box collider, or its position, through the main camera.
//
// Everything fed (touches, keys, text) is queued and takes effect in the next Input phase, in the
// order fed, whether a window back end (input_backend.h) or a script fed it: a back end pumps its
// events between frames, when Time::frameCount still names the frame before, so a key applied at
// once would count as pressed in a frame that is already over.
//
// Text entry: text and edit keys go to the text receiver (the UI system's focused field). While
// a receiver wants text, SetTextEntry(true) asks the back end to deliver it (on phones: show the
// on-screen keyboard); without a back end it does nothing and tests feed text themselves.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_service.h"
#include "platform/input/input_script.h"
#include "platform/physics/layers.h"

namespace fh {

class Camera;
class GameObject;

/// Something drawn over the world that takes touches first. Positions as everywhere in input.
class TouchLayer {
 public:
  virtual ~TouchLayer() = default;
  /// A finger went down. Return true to take it: its moves and up then come here only.
  virtual bool FingerDown(int64_t id, Vec2 position) = 0;
  virtual void FingerMove(int64_t id, Vec2 position) = 0;
  virtual void FingerUp(int64_t id, Vec2 position) = 0;
};

enum class PointerAction { Down, Move, Up };

/// Keys that edit text, as opposed to the characters typed.
enum class EditKey { Backspace, Return };

/// Where typed text goes.
class TextReceiver {
 public:
  virtual ~TextReceiver() = default;
  /// UTF-8 text as typed (one or more characters).
  virtual void ReceiveText(std::string_view utf8) = 0;
  virtual void ReceiveEditKey(EditKey key) = 0;
};

class Input : public EngineService {
 public:
  explicit Input(Engine& engine);
  ~Input() override;

  /// The running engine's input service (made on first use).
  static Input& Current();

  GestureService& gestures() { return gestures_; }

  // -- Switches ----------------------------------------------------------------------------------
  /// World gestures on or off (see GestureService::setEnabled); touch layers are not affected.
  bool enabled() const { return gestures_.enabled(); }
  void setEnabled(bool on) { gestures_.setEnabled(on); }
  bool multiTouch() const { return gestures_.multiTouch(); }
  void setMultiTouch(bool on) { gestures_.setMultiTouch(on); }

  // -- Any touch ---------------------------------------------------------------------------------
  /// Fingers down now, on widgets or on the world, with world gestures on or off.
  int fingersDown() const { return int(lastPosition_.size()); }
  /// Fingers that have gone down so far, on widgets or on the world: a change means a new touch
  /// (what an idle timer watches, whoever takes the touch).
  uint64_t touchesBegun() const { return touchesBegun_; }

  // -- Picking -----------------------------------------------------------------------------------
  /// The live touch cameras in order; empty means the main camera.
  std::vector<Camera*> touchCameras() const;
  void ClearTouchCameras();
  /// Null is ignored.
  void AddTouchCamera(Camera* camera);
  LayerMask pickableLayers() const { return gestures_.pickableLayers(); }
  void setPickableLayers(LayerMask mask) { gestures_.setPickableLayers(mask); }
  /// The object under a screen point now, through the touch cameras; empty for nothing.
  Ref<GameObject> PickAt(Vec2 screen) const;
  /// The id the gesture service knows `camera` by (kMainCamera for null).
  static CameraId IdOf(const Camera* camera);

  // -- Feeding -----------------------------------------------------------------------------------
  /// The mouse, as finger 0 (the left button down and up; moves while it is held).
  void FeedMouse(PointerAction action, Vec2 position);
  /// A touch-screen finger with the back end's id. Ids may collide with the mouse's 0: the app
  /// feeds either the mouse or real touches for one finger, not both.
  void FeedTouch(PointerAction action, int64_t fingerId, Vec2 position);
  /// A key by name; "back" is the back key (Escape on the desktop). Other names are ignored.
  void FeedKey(std::string_view key, bool down);
  /// Typed text and edit keys, for the text receiver.
  void FeedText(std::string_view utf8);
  void FeedEditKey(EditKey key);
  /// Plays `script` from run frame `offset` on (see the top). Replaces a script still playing.
  void Play(InputScript script, int64_t offset = 0);
  /// True while a played script has events left.
  bool playing() const;

  // -- Objects on the screen ---------------------------------------------------------------------
  using TargetLocator = std::function<std::optional<Vec2>(const GameObject& object)>;
  void AddTargetLocator(TargetLocator locator);
  /// The active object at `path` ("Root/Child/...", GameObject::Find); nullptr for none.
  static GameObject* FindByPath(std::string_view path);
  /// Where the object at `path` is on the screen now; nullopt when there is no such object.
  std::optional<Vec2> ScreenPointOf(std::string_view path) const;

  // -- Touch layers ------------------------------------------------------------------------------
  void AddTouchLayer(TouchLayer* layer);
  /// Fingers the layer had taken are forgotten (their moves and up go nowhere).
  void RemoveTouchLayer(TouchLayer* layer);

  // -- Text entry --------------------------------------------------------------------------------
  /// One receiver at a time; null (or removing it by SetTextReceiver(nullptr)) drops typed text.
  void SetTextReceiver(TextReceiver* receiver);
  /// The receiver wants text now (true) or no longer (false); passed on to the back end's handler.
  void SetTextEntry(bool on);
  bool textEntry() const { return textEntry_; }
  /// Installed by a back end that can switch text delivery (see input_backend.h); empty removes it.
  void SetTextEntryHandler(std::function<void(bool)> handler);

 private:
  struct Raw {
    PointerAction action;
    int64_t id;
    Vec2 position;
    bool hasPosition = true;
  };
  // A key, a piece of text or an edit key, in the order fed.
  struct Typed {
    enum class Kind { Key, Text, Edit } kind;
    std::string text;  // the key name or the text
    bool down = false;
    EditKey edit = EditKey::Backspace;
  };
  void Frame();
  void Apply(const Typed& typed);
  void Route(const Raw& raw);
  // The event's position, placing its objects; nullopt when one is missing.
  std::optional<Vec2> Place(const ScriptEvent& e) const;
  Camera* CameraFor(CameraId id) const;

  Engine& engine_;
  GestureService gestures_;
  std::vector<Raw> queue_;
  std::vector<Typed> typed_;
  TextReceiver* textReceiver_ = nullptr;
  std::function<void(bool)> textEntryHandler_;
  bool textEntry_ = false;
  std::vector<TouchLayer*> layers_;
  std::unordered_map<int64_t, TouchLayer*> claimed_;
  std::unordered_map<int64_t, Vec2> lastPosition_;  // fingers down, where they are
  uint64_t touchesBegun_ = 0;
  std::unordered_map<CameraId, Ref<Camera>> cameras_;
  std::optional<ScriptedInput> script_;
  std::vector<TargetLocator> locators_;
  int64_t scriptOffset_ = 0;
  bool releaseBackKey_ = false;
  int system_ = 0;
};

}  // namespace fh
