// Input: picking through cameras and physics, raw input routing between touch layers and world
// gestures, scripts and the back key.
//
// [SECTION] Service
// [SECTION] Picking
// [SECTION] Feeding
// [SECTION] Frame
#include "platform/input/input.h"

#include <algorithm>

#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace fh {

// -----------------------------------------------------------------------------------------------
// [SECTION] Service
// -----------------------------------------------------------------------------------------------

Input::Input(Engine& engine) : engine_(engine) {
  // The gesture service knows cameras only by id, so both callbacks look the camera up afresh on
  // each call through CameraFor. An empty PickResult means that this camera found nothing.
  gestures_.setPicker([this](Vec2 screen, CameraId id, uint32_t mask) -> PickResult {
    Camera* camera = CameraFor(id);
    if (!camera) return {};
    const Ray ray = camera->ScreenPointToRay(screen);
    // The ray covers the depth between the clip planes, e.g. near 0.5 and far 100 give 99.5; a far
    // plane set nearer than the near one gives 0 rather than a negative length.
    const float range = std::max(0.0f, camera->farClipPlane - camera->nearClipPlane);
    auto hit = Physics::Raycast(ray, range, mask);
    if (!hit) return {};
    GameObject& go = hit->gameObject();
    return PickResult{go.instanceId(), Ref<GameObject>(&go)};
  });
  gestures_.setProjector([this](Vec2 screen, float depth, CameraId id) -> Vec3 {
    Camera* camera = CameraFor(id);
    if (!camera) return {screen.x, screen.y, depth};
    return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
  });
  system_ = engine_.AddSystem(Phase::Input, [this] { Frame(); });
}

// The system's callback captures this, so it has to be unregistered before the members go.
Input::~Input() { engine_.RemoveSystem(system_); }

Input& Input::Current() { return Engine::Current().Service<Input>(); }

// -----------------------------------------------------------------------------------------------
// [SECTION] Picking
// -----------------------------------------------------------------------------------------------

CameraId Input::IdOf(const Camera* camera) { return camera ? camera->instanceId() : kMainCamera; }

// kMainCamera is resolved on every call, so a change of main camera takes effect at once. Other
// ids go through cameras_, whose weak Ref yields null once the camera is destroyed; an id never
// added gives null as well.
Camera* Input::CameraFor(CameraId id) const {
  if (id == kMainCamera) return Camera::main();
  auto it = cameras_.find(id);
  return it == cameras_.end() ? nullptr : it->second.get();
}

std::vector<Camera*> Input::touchCameras() const {
  std::vector<Camera*> out;
  for (CameraId id : gestures_.touchCameras()) {
    if (Camera* c = CameraFor(id)) out.push_back(c);
  }
  return out;
}

// The service holds the order of the ids and cameras_ what they stand for, so the two are changed
// together: an id without its entry here would pick nothing.
void Input::ClearTouchCameras() {
  gestures_.ClearTouchCameras();
  cameras_.clear();
}

void Input::AddTouchCamera(Camera* camera) {
  if (!camera) return;
  cameras_[IdOf(camera)] = camera;
  gestures_.AddTouchCamera(IdOf(camera));
}

Ref<GameObject> Input::PickAt(Vec2 screen) const { return gestures_.PickAt(screen).ref; }

// -----------------------------------------------------------------------------------------------
// [SECTION] Feeding
// -----------------------------------------------------------------------------------------------

void Input::FeedMouse(PointerAction action, Vec2 position) { FeedTouch(action, 0, position); }

void Input::FeedTouch(PointerAction action, int64_t fingerId, Vec2 position) {
  queue_.push_back({action, fingerId, position});
}

void Input::FeedKey(std::string_view key, bool down) {
  typed_.push_back({.kind = Typed::Kind::Key, .text = std::string(key), .down = down});
}

void Input::FeedText(std::string_view utf8) {
  if (!utf8.empty()) typed_.push_back({.kind = Typed::Kind::Text, .text = std::string(utf8)});
}

void Input::FeedEditKey(EditKey key) { typed_.push_back({.kind = Typed::Kind::Edit, .edit = key}); }

void Input::SetTextReceiver(TextReceiver* receiver) { textReceiver_ = receiver; }

// The flag is kept even with no handler installed, so textEntry() answers the same in headless
// runs.
void Input::SetTextEntry(bool on) {
  textEntry_ = on;
  if (textEntryHandler_) textEntryHandler_(on);
}

// Only stores the handler: it first hears of text entry at the next SetTextEntry, not of a state
// already set.
void Input::SetTextEntryHandler(std::function<void(bool)> handler) { textEntryHandler_ = std::move(handler); }

void Input::Play(InputScript script, int64_t offset) {
  script_.emplace(std::move(script));
  scriptOffset_ = offset;
}

bool Input::playing() const { return script_ && !script_->finished(); }

// An empty function is refused here because ScreenPointOf calls each locator without checking it.
void Input::AddTargetLocator(TargetLocator locator) {
  if (locator) locators_.push_back(std::move(locator));
}

GameObject* Input::FindByPath(std::string_view path) { return GameObject::Find(path); }

std::optional<Vec2> Input::ScreenPointOf(std::string_view path) const {
  GameObject* go = FindByPath(path);
  if (!go) return std::nullopt;
  // The first locator that returns a point wins; nullopt passes the object on to the next one.
  for (const TargetLocator& locate : locators_) {
    if (auto p = locate(*go)) return p;
  }
  Vec3 world = go->transform().position();
  // The box's centre is preferred because an object's position may lie away from the area that can
  // be picked.
  if (auto* box = go->GetComponent<BoxCollider>()) world = box->bounds().center;
  Camera* cam = Camera::main();
  // With no main camera the world x and y are taken as pixels unchanged.
  if (!cam) return Vec2(world);
  return Vec2(cam->WorldToScreenPoint(world));
}

// Objects are looked up anew for each event, so a drag follows targets that move while it runs.
// The result lies at fraction t between the ends: from (100, 200) to (300, 200) at t 0.25 gives
// (150, 200).
std::optional<Vec2> Input::Place(const ScriptEvent& e) const {
  auto at = [&](const std::string& object, Vec2 fallback) -> std::optional<Vec2> {
    if (object.empty()) return fallback;
    auto p = ScreenPointOf(object);
    if (!p) Log::Errorf("input script line {}: no object '{}' on the screen", e.line, object);
    return p;
  };
  auto from = at(e.fromObject, e.position);
  // A down or tap aimed at a single object reuses the first lookup, so a missing object is logged
  // once, not twice.
  auto to = e.t == 0 && e.toObject == e.fromObject ? from : at(e.toObject, e.toPosition);
  if (!from || !to) return std::nullopt;
  return *from + (*to - *from) * e.t;
}

// Adding a layer again keeps its first place in the asking order.
void Input::AddTouchLayer(TouchLayer* layer) {
  if (layer && std::find(layers_.begin(), layers_.end(), layer) == layers_.end()) layers_.push_back(layer);
}

// Only the claims go; lastPosition_ keeps the fingers, so fingersDown() counts them until their up
// arrives.
void Input::RemoveTouchLayer(TouchLayer* layer) {
  std::erase(layers_, layer);
  std::erase_if(claimed_, [layer](const auto& kv) { return kv.second == layer; });
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Frame
// -----------------------------------------------------------------------------------------------

void Input::Frame() {
  // Thresholds are set at 160 dpi; the screen's own dpi (set by the back end) scales them.
  if (gestures_.settings().dpi != Application::dpi()) {
    GestureSettings s = gestures_.settings();
    s.dpi = Application::dpi();
    gestures_.setSettings(s);
  }
  // The release comes before the script is fed, so a press scripted for this very frame is applied
  // after it and still holds.
  if (releaseBackKey_) {
    Application::SetBackKey(false);
    releaseBackKey_ = false;
  }
  if (script_) {
    // With offset 30, script frame 5 is fed when frameCount is 36 (36 - 1 - 30). Before the offset
    // the result is negative and nothing is due; events already overdue are all fed at once.
    const int64_t frame = int64_t(Time::frameCount) - 1 - scriptOffset_;
    script_->Feed(frame, [this](const ScriptEvent& e) {
      std::optional<Vec2> at = e.aimed() ? Place(e) : std::optional<Vec2>(e.position);
      switch (e.kind) {
        case ScriptEvent::Kind::Down:
          if (at) queue_.push_back({PointerAction::Down, e.finger, *at});
          break;
        case ScriptEvent::Kind::Move:
          if (at) queue_.push_back({PointerAction::Move, e.finger, *at});
          break;
        case ScriptEvent::Kind::Up:
          // An up is queued even when its object is missing, or the finger would stay down; with
          // hasPosition false, Route lifts it at its last known position.
          queue_.push_back({PointerAction::Up, e.finger, at.value_or(e.position), e.hasPosition && at});
          break;
        case ScriptEvent::Kind::Key:
          // A scripted press lasts this one frame.
          FeedKey(e.key, true);
          releaseBackKey_ = e.key == "back";
          break;
      }
    });
  }
  // Keys and text before touches: a handler of either may feed more, which waits a frame.
  std::vector<Typed> typed;
  typed.swap(typed_);
  for (const Typed& t : typed) Apply(t);
  // Handlers may feed more input; take this frame's batch first.
  std::vector<Raw> batch;
  batch.swap(queue_);
  for (const Raw& raw : batch) Route(raw);
  // Comes after routing, so touches of this frame reach the gesture handlers in the same frame.
  gestures_.Dispatch(Time::unscaledTime);
}

void Input::Apply(const Typed& typed) {
  switch (typed.kind) {
    case Typed::Kind::Key:
      if (typed.text == "back") Application::SetBackKey(typed.down);
      break;
    // The receiver is read for each item, so one installed by an earlier item of the batch gets
    // the text after it.
    case Typed::Kind::Text:
      if (textReceiver_) textReceiver_->ReceiveText(typed.text);
      break;
    case Typed::Kind::Edit:
      if (textReceiver_) textReceiver_->ReceiveEditKey(typed.edit);
      break;
  }
}

void Input::Route(const Raw& raw) {
  Vec2 position = raw.position;
  if (!raw.hasPosition) {
    auto last = lastPosition_.find(raw.id);
    position = last != lastPosition_.end() ? last->second : raw.position;
  }
  // Updated before any layer or gesture is told, so a handler that asks fingersDown() already sees
  // this event counted.
  if (raw.action == PointerAction::Up)
    lastPosition_.erase(raw.id);
  else
    lastPosition_[raw.id] = position;

  auto claim = claimed_.find(raw.id);
  if (raw.action == PointerAction::Down) {
    ++touchesBegun_;
    // A down for a finger a layer still holds (its up was lost) ends the old touch there first.
    if (claim != claimed_.end()) {
      TouchLayer* layer = claim->second;
      // The layer is copied out and the claim erased before the call, since FingerUp may call
      // RemoveTouchLayer, which changes claimed_ and could invalidate the iterator.
      claimed_.erase(claim);
      layer->FingerUp(raw.id, position);
    }
    // Walks a copy because FingerDown may add layers; one added now is first asked at the next
    // down.
    for (TouchLayer* layer : std::vector<TouchLayer*>(layers_)) {
      if (layer->FingerDown(raw.id, position)) {
        claimed_[raw.id] = layer;
        return;
      }
    }
    gestures_.FingerDown(raw.id, position);
    return;
  }
  if (claim != claimed_.end()) {
    TouchLayer* layer = claim->second;
    // Erased before the layer hears of the up, for the same reason as in the down case.
    if (raw.action == PointerAction::Up) claimed_.erase(claim);
    if (raw.action == PointerAction::Move)
      layer->FingerMove(raw.id, position);
    else
      layer->FingerUp(raw.id, position);
    return;
  }
  if (raw.action == PointerAction::Move)
    gestures_.FingerMove(raw.id, position);
  else
    gestures_.FingerUp(raw.id, position);
}

}  // namespace fh
