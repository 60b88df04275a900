#include "platform/anim/scene_clip_binding.h"

#include <cmath>  // Required for: std::fmod
#include <vector>

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"

namespace fh {

namespace {

struct Writer {
  const TypeInfo* type;
  ClipComponentWriter write;
};
std::vector<Writer>& Writers() {
  static std::vector<Writer> w;
  return w;
}

float Blend(float current, float value, float weight) {
  return weight >= 1 ? value : current + (value - current) * weight;
}

int Axis(ClipProperty p, ClipProperty first) { return int(p) - int(first); }

}  // namespace

void AddClipComponentWriter(const TypeInfo& type, ClipComponentWriter writer) {
  Writers().push_back({&type, std::move(writer)});
}

SceneClipBinding::Slot& SceneClipBinding::Resolve(const CurveKey& key) {
  Slot& slot = slots_[&key];
  if (slot.object || slot.missing) return slot;
  GameObject* root = root_.get();
  Transform* t = !root ? nullptr : key.path.empty() ? &root->transform() : root->transform().Find(key.path);
  if (!t) {
    slot.missing = true;
    Log::Warningf("{}: curve '{}' {}: no such child", owner_, key.path, ToString(key.property));
    return slot;
  }
  GameObject& go = t->gameObject();
  slot = Slot{};
  slot.object = &go;
  slot.sprite = go.GetComponent<SpriteRenderer>();
  for (const auto& c : go.components()) {
    for (const Writer& w : Writers()) {
      if (w.type->isInstance && w.type->isInstance(*c)) {
        slot.writerTarget = c.get();
        slot.writer = &w.write;
        break;
      }
    }
    if (slot.writer) break;
  }
  return slot;
}

void SceneClipBinding::Warn(Slot& slot, const CurveKey& key, std::string_view why) {
  if (slot.warned) return;
  slot.warned = true;
  Log::Warningf("{}: curve '{}' {}: {}", owner_, key.path, ToString(key.property), why);
}

void SceneClipBinding::Apply(const CurveKey& key, const ClipValue& value, float weight) {
  if (weight <= 0) return;
  Slot& slot = Resolve(key);
  GameObject* go = slot.object.get();
  if (!go) {
    // A destroyed child: look again once (it may have been replaced), then stay quiet.
    if (!slot.missing) {
      slots_.erase(&key);
      Slot& again = Resolve(key);
      go = again.object.get();
      if (!go) return;
      return Apply(key, value, weight);
    }
    return;
  }
  Transform& t = go->transform();
  const float* f = std::get_if<float>(&value);
  switch (key.property) {
    case ClipProperty::PositionX:
    case ClipProperty::PositionY:
    case ClipProperty::PositionZ: {
      Vec3 p = t.localPosition();
      const int a = Axis(key.property, ClipProperty::PositionX);
      p[a] = Blend(p[a], *f, weight);
      t.setLocalPosition(p);
      return;
    }
    case ClipProperty::RotationZ: {
      Vec3 e = t.localEulerAngles();
      // Blend the short way: the stored angle is in [0, 360).
      float target = *f;
      if (weight < 1) {
        float d = std::fmod(target - e.z, 360.0f);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        target = e.z + d * weight;
      }
      e.z = target;
      t.setLocalEulerAngles(e);
      return;
    }
    case ClipProperty::ScaleX:
    case ClipProperty::ScaleY:
    case ClipProperty::ScaleZ: {
      Vec3 s = t.localScale();
      const int a = Axis(key.property, ClipProperty::ScaleX);
      s[a] = Blend(s[a], *f, weight);
      t.setLocalScale(s);
      return;
    }
    case ClipProperty::Active:
      go->SetActive(std::get<bool>(value));
      return;
    case ClipProperty::Sprite: {
      SpriteRenderer* r = slot.sprite.get();
      if (!r) return Warn(slot, key, "the object has no SpriteRenderer");
      const std::string_view path = std::get<std::string_view>(value);
      auto it = sprites_.find(path.data());
      if (it == sprites_.end()) it = sprites_.emplace(path.data(), LoadSprite(path)).first;
      if (!it->second) return Warn(slot, key, "no sprite '" + std::string(path) + "'");
      r->sprite = it->second;
      return;
    }
    case ClipProperty::ColorR:
    case ClipProperty::ColorG:
    case ClipProperty::ColorB:
    case ClipProperty::ColorA:
      if (SpriteRenderer* r = slot.sprite.get()) {
        float* c[] = {&r->color.r, &r->color.g, &r->color.b, &r->color.a};
        float& ch = *c[Axis(key.property, ClipProperty::ColorR)];
        ch = Blend(ch, *f, weight);
        return;
      }
      [[fallthrough]];
    case ClipProperty::Material:
      if (Component* c = slot.writerTarget.get(); c && (*slot.writer)(*c, key, value, weight)) return;
      return Warn(slot, key, "the object has no component that takes it");
  }
}

}  // namespace fh
