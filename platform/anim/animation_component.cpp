/*
 * Plays named clips through a ClipPlayer, which holds the playback state, and a SceneClipBinding,
 * which connects it to the scene object. The Play calls pick a clip and hand it to Start; the pose
 * is written later, when Advance runs. Disabling only leaves the AnimationSystem and keeps player
 * and binding, so a clip can go on after enabling unless playAutomatically restarts the default
 * one.
 */
#include "platform/anim/animation_component.h"

#include "platform/anim/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

FH_ENUM_NAMES(fh::AnimationWrapMode,
              {{"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}})

namespace fh {

FH_DEFINE_TYPE(Animation)

void Animation::Reflect(TypeBuilder<Animation>& t) {
  t.field("clip", &Animation::clip)
      .field("clips", &Animation::clips)
      .field("wrapMode", &Animation::wrapMode)
      .field("playAutomatically", &Animation::playAutomatically)
      .op("Play", &Animation::PlayBound)
      .op("PlayDefault", &Animation::PlayDefault)
      .op("Stop", &Animation::Stop);
}

namespace {
std::optional<ClipWrapMode> ToWrap(AnimationWrapMode m) {
  switch (m) {
    case AnimationWrapMode::Default:
      return std::nullopt;
    case AnimationWrapMode::Once:
      return ClipWrapMode::Once;
    case AnimationWrapMode::Loop:
      return ClipWrapMode::Loop;
    case AnimationWrapMode::PingPong:
      return ClipWrapMode::PingPong;
    case AnimationWrapMode::ClampForever:
      return ClipWrapMode::ClampForever;
  }
  // Reached only by a number outside the enum, which then acts like Default.
  return std::nullopt;
}
}  // namespace

// The list is searched before the default clip, so on equal names the entry in `clips` wins.
std::shared_ptr<const Clip> Animation::GetClip(std::string_view name) const {
  for (const auto& c : clips)
    if (c && c->name == name) return c;
  if (clip && clip->name == name) return clip;
  return nullptr;
}

void Animation::AddClip(std::shared_ptr<Clip> c) {
  if (!c) return;
  // A clip of the same name is replaced in its place in the list. `clip` is left alone, even if it
  // has that name.
  for (auto& existing : clips)
    if (existing && existing->name == c->name) return void(existing = std::move(c));
  clips.push_back(std::move(c));
}

bool Animation::Start(std::shared_ptr<const Clip> c) {
  // The wrap mode is read here once, so a change to wrapMode takes effect at the next Play.
  player_.Play(std::move(c), ToWrap(wrapMode));
  return true;
}

bool Animation::Play() { return clip && Start(clip); }

bool Animation::Play(std::string_view name) {
  std::shared_ptr<const Clip> c = GetClip(name);
  if (!c) {
    Log::Errorf("Animation on '{}': no clip '{}'", gameObject().name(), name);
    return false;
  }
  return Start(std::move(c));
}

void Animation::Stop() { player_.Stop(); }

bool Animation::IsPlaying(std::string_view name) const {
  return player_.IsPlaying() && player_.clip() && player_.clip()->name == name;
}

void Animation::OnEnable() {
  if (!binding_)
    binding_ = std::make_unique<SceneClipBinding>(gameObject(), "Animation on '" + gameObject().name() + "'");
  Engine::Current().Service<AnimationSystem>().Add(*this);
  if (playAutomatically) Play();
}

void Animation::OnDisable() {
  // FindService may give null, in which case there is no system to leave.
  if (auto* s = Engine::Current().FindService<AnimationSystem>()) s->Remove(*this);
}

void Animation::Advance(float dt) {
  if (!player_.IsPlaying() || !binding_) return;
  // An event's handler may destroy this component. The callback therefore holds its own copy of
  // the life token and tests it before using `this`, which drops later events of the same update.
  const std::shared_ptr<LifeToken> life = lifeToken();
  const Clip* playing = player_.clip();
  binding_->BeginPass();
  // With a time scale of 0 the pose is written but no time passes.
  player_.Update(dt, *binding_, [this, life, playing](const ClipEvent& e) {
    if (life->alive) AnimationSystem::SendEvent(gameObject(), playing, e);
  });
}

}  // namespace fh
