#include "scenes/idle_hint.h"

#include <cmath>
#include <optional>

#include "platform/anim/ease.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/render_component.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/rect_transform.h"

namespace fh {

FH_DEFINE_TYPE(IdleHint)
void IdleHint::Reflect(TypeBuilder<IdleHint>& t) {
  t.field("Target", &IdleHint::Target)
      .field("Targets", &IdleHint::Targets)
      .field("Delay", &IdleHint::Delay)
      .field("Again", &IdleHint::Again)
      .field("For", &IdleHint::For)
      .field("Offset", &IdleHint::Offset)
      .field("Cycle", &IdleHint::Cycle)
      .field("Nearest", &IdleHint::Nearest)
      .field("Wish", &IdleHint::Wish)
      .field("To", &IdleHint::To)
      .field("ToOffset", &IdleHint::ToOffset)
      .field("Unless", &IdleHint::Unless)
      .field("View", &IdleHint::View);
}

namespace {

// The drag loop, in seconds: press, carry, lift, rest.
constexpr float kPress = 0.3f, kCarry = 1.2f, kLift = 0.3f, kDragLoop = 2.4f;
constexpr float kPressed = 0.85f;  // the hand's scale while it presses
constexpr float kTapLoop = 0.8f;

// Active and not shrunk to nothing (a chest out of sight is scaled to zero).
bool There(const GameObject& go) {
  if (!go.activeInHierarchy()) return false;
  const Vec3 s = go.transform().lossyScale();
  return std::abs(s.x) >= 1e-3f && std::abs(s.y) >= 1e-3f;
}

// Where a finger would touch it, at depth z: a widget's centre, its touch area's centre, or its
// position.
std::optional<Vec3> PointOf(const GameObject& go, const Camera& camera, float z) {
  if (go.GetComponent<RectTransform>()) {
    const auto placed = PlaceOnScreen(go);
    if (!placed) return std::nullopt;
    const Vec2 centre =
        placed->ToScreen({placed->rect.x + placed->rect.width / 2, placed->rect.y + placed->rect.height / 2});
    return camera.ScreenToWorldPoint({centre.x, centre.y, z - camera.transform().position().z});
  }
  Vec3 at = go.transform().position();
  if (const BoxCollider* box = go.GetComponent<BoxCollider>(); box && box->enabled())
    at = box->bounds().center;
  return Vec3(at.x, at.y, z);
}

bool InView(const Camera& camera, const Vec3& world) {
  const Vec3 v = camera.WorldToViewportPoint(world);
  return v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

}  // namespace

void IdleHint::Awake() {
  baseScale_ = transform().localScale();
  if (Engine::Exists()) touchesSeen_ = Input::Current().touchesBegun();
  Show(false);
}

void IdleHint::Show(bool on) {
  showing_ = on;
  for (RenderComponent* r : gameObject().GetComponentsInChildren<RenderComponent>(true)) r->setEnabled(on);
}

void IdleHint::Rest() {
  Show(false);
  idle_ = 0;
  if (Cycle) next_ = currentIndex_ + 1;
  current_ = Ref<GameObject>();
  transform().setLocalScale(baseScale_);
}

Camera* IdleHint::view() const {
  if (View) return View->isActiveAndEnabled() ? View.get() : nullptr;
  return Camera::main();
}

bool IdleHint::HeldBack() const {
  for (const Ref<GameObject>& other : Unless) {
    if (!other) continue;
    if (const IdleHint* hint = other->GetComponent<IdleHint>()) {
      if (hint != this && hint->showing()) return true;
    } else if (There(*other)) {
      return true;
    }
  }
  return false;
}

GameObject* IdleHint::Usable(size_t i, const Camera& camera, Vec3* point) const {
  GameObject* candidate = Target ? (i == 0 ? Target.get() : Targets[i - 1].get()) : Targets[i].get();
  if (!candidate || !There(*candidate)) return nullptr;
  const auto at = PointOf(*candidate, camera, transform().position().z);
  if (!at || !InView(camera, *at)) return nullptr;
  *point = *at;
  return candidate;
}

GameObject* IdleHint::Pick(size_t start, size_t* index) const {
  const Camera* camera = view();
  if (!camera) return nullptr;
  const size_t n = (Target ? 1 : 0) + Targets.size();
  Vec3 point;
  // The wished thing first, while its picture shows.
  const SpriteRenderer* wish = Wish && There(*Wish) ? Wish->GetComponent<SpriteRenderer>() : nullptr;
  if (wish && wish->sprite) {
    for (size_t k = 0; k < n; ++k) {
      const size_t i = (start + k) % n;
      GameObject* candidate = Usable(i, *camera, &point);
      if (!candidate) continue;
      for (const SpriteRenderer* look : candidate->GetComponentsInChildren<SpriteRenderer>()) {
        if (look->sprite && look->sprite->name == wish->sprite->name) {
          *index = i;
          return candidate;
        }
      }
    }
  }
  GameObject* best = nullptr;
  float bestGap = 0;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (start + k) % n;
    GameObject* candidate = Usable(i, *camera, &point);
    if (!candidate) continue;
    const float gap = glm::distance(Vec2(point), Vec2(camera->transform().position()));
    if (!best || (Nearest && gap < bestGap)) {
      best = candidate;
      bestGap = gap;
      *index = i;
    }
    if (!Nearest) break;
  }
  return best;
}

void IdleHint::Update() {
  // Any new finger, on a widget (the microphone button) or on the world, hides the hand; a
  // finger held down (speaking into the microphone) is not idle; nor is a scene under a modal
  // window that switched world touches off (the parental gate).
  bool held = false;
  if (Engine::Exists()) {
    const Input& input = Input::Current();
    if (input.touchesBegun() != touchesSeen_) {
      touchesSeen_ = input.touchesBegun();
      if (showing_) Rest();
      idle_ = 0;
    }
    held = input.fingersDown() > 0;
    if (!input.enabled()) {
      if (showing_) Rest();
      idle_ = 0;
      return;
    }
  }
  if (HeldBack() || (To && !There(*To))) {
    // Paused, not restarted: the hand comes back as soon as the way is clear.
    if (showing_) {
      Show(false);
      current_ = Ref<GameObject>();
      transform().setLocalScale(baseScale_);
    }
    return;
  }
  size_t index = 0;
  if (!showing_) {
    GameObject* candidate = Pick(Cycle ? next_ : 0, &index);
    if (!candidate) {
      idle_ = 0;
      return;
    }
    if (held) return;
    idle_ += Time::deltaTime;
    if (idle_ < (rested_ ? Again : Delay)) return;
    current_ = Ref<GameObject>(candidate);
    currentIndex_ = index;
    shown_ = 0;
    rested_ = true;
    Show(true);
  } else {
    // A target that went away hands over to the next one there (a pin the map scrolled away).
    GameObject* still = Pick(currentIndex_, &index);
    if (!still) {
      Rest();
      return;
    }
    if (still != current_.get()) {
      current_ = Ref<GameObject>(still);
      currentIndex_ = index;
    }
    shown_ += Time::deltaTime;
    if (For > 0 && shown_ >= For) {
      Rest();
      return;
    }
  }
  const Camera* camera = view();
  const float z = transform().position().z;
  const auto from = PointOf(*current_, *camera, z);
  std::optional<Vec3> to = from;
  if (To) to = PointOf(*To, *camera, z);
  if (!from || !to) return;
  Place(*from, *to + Vec3(ToOffset, 0));
}

void IdleHint::Place(const Vec3& from, const Vec3& to) {
  Vec2 p;
  float press = 1;
  if (drags()) {
    const float t = std::fmod(shown_, kDragLoop);
    float carried = 0;
    if (t < kPress) {
      press = 1 - (1 - kPressed) * (t / kPress);
    } else if (t < kPress + kCarry) {
      press = kPressed;
      carried = Evaluate(Ease::InOutCubic, (t - kPress) / kCarry);
    } else {
      carried = 1;
      press = kPressed + (1 - kPressed) * std::min(1.0f, (t - kPress - kCarry) / kLift);
    }
    p = glm::mix(Vec2(from), Vec2(to), carried) + Offset;
  } else {
    // A nudge towards the point, easing out and back, every 0.8 s.
    const float phase = std::fmod(shown_, kTapLoop) / kTapLoop;
    const float nudge = phase < 0.3f ? std::sin(phase / 0.3f * 3.14159265f) : 0.0f;
    const Vec2 towards = glm::length(Offset) > 0 ? -glm::normalize(Offset) : Vec2(0);
    p = Vec2(from) + Offset + towards * (0.25f * std::abs(baseScale_.y) * nudge);
  }
  transform().setLocalScale(baseScale_ * Vec3(press, press, 1));
  transform().setPosition({p.x, p.y, transform().position().z});
}

}  // namespace fh
