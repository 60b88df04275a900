/*
 * Turns curve values into writes on scene objects. Apply drops weights of 0 or less, gets the
 * curve's cached slot from Resolve and branches on the property to a transform, sprite, colour or
 * registered writer. Transform and sprite colour writes ask BlendFrom for their starting value,
 * which depends on the pass number that BeginPass advances. Slots, sprites and rest values belong
 * to one binding, while the writer list is shared by the process.
 */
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
// A function-local static is built on first use, so registering from another file's static
// initialiser works whatever the initialisation order.
std::vector<Writer>& Writers() {
  static std::vector<Writer> w;
  return w;
}

// Full weight returns the value itself, free of the rounding that from + (value - from) could add.
float Blend(float from, float value, float weight) {
  return weight >= 1 ? value : from + (value - from) * weight;
}

// Relies on the enum listing x, y, z and r, g, b, a consecutively: ScaleY minus ScaleX is 1, the
// index of y.
int Axis(ClipProperty p, ClipProperty first) { return int(p) - int(first); }

}  // namespace

void AddClipComponentWriter(const TypeInfo& type, ClipComponentWriter writer) {
  Writers().push_back({&type, std::move(writer)});
}

// A path that fails is remembered as missing, so its search and warning are not repeated until
// Reset. A slot whose object is gone has neither mark and is filled afresh.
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
  // Component order decides first, then registration order among the writers that accept that
  // component.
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

// The map key holds the instance id above the low 8 bits and the property within them. The first
// partial write of a pass starts from the rest value, later ones from the live value. With rest 0,
// value 10 and weight 0.5 a single layer gives 5 every frame, where blending from the live value
// would give 5, then 7.5. Full-weight writes also come through here, so that a later layer in the
// pass builds on them.
float SceneClipBinding::BlendFrom(const GameObject& go, ClipProperty property, float live, float weight) {
  auto [it, fresh] = channels_.try_emplace((go.instanceId() << 8) | uint64_t(property));
  Channel& ch = it->second;
  if (fresh) ch.rest = live;
  const bool first = ch.pass != pass_;
  ch.pass = pass_;
  return first && weight < 1 ? ch.rest : live;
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
  // std::get throws if the variant holds another type, so values must fit their property: a bool
  // for active, text for sprite, a float for colours and transforms.
  switch (key.property) {
    case ClipProperty::Active:
      go->SetActive(std::get<bool>(value));
      return;
    case ClipProperty::Sprite:
      return ApplySprite(slot, key, std::get<std::string_view>(value));
    case ClipProperty::ColorR:
    case ClipProperty::ColorG:
    case ClipProperty::ColorB:
    case ClipProperty::ColorA:
      // Without a SpriteRenderer the colour falls through to the registered writer, like a
      // material value.
      if (ApplyColor(slot, *go, key, std::get<float>(value), weight)) return;
      [[fallthrough]];
    case ClipProperty::Material:
      if (Component* c = slot.writerTarget.get(); c && (*slot.writer)(*c, key, value, weight)) return;
      return Warn(slot, key, "the object has no component that takes it");
    case ClipProperty::PositionX:
    case ClipProperty::PositionY:
    case ClipProperty::PositionZ:
    case ClipProperty::RotationZ:
    case ClipProperty::ScaleX:
    case ClipProperty::ScaleY:
    case ClipProperty::ScaleZ:
      return ApplyTransform(*go, key, std::get<float>(value), weight);
  }
}

void SceneClipBinding::ApplyTransform(GameObject& go, const CurveKey& key, float value, float weight) {
  Transform& t = go.transform();
  switch (key.property) {
    case ClipProperty::PositionX:
    case ClipProperty::PositionY:
    case ClipProperty::PositionZ: {
      Vec3 p = t.localPosition();
      const int a = Axis(key.property, ClipProperty::PositionX);
      p[a] = Blend(BlendFrom(go, key.property, p[a], weight), value, weight);
      t.setLocalPosition(p);
      return;
    }
    case ClipProperty::RotationZ: {
      Vec3 e = t.localEulerAngles();
      const float from = BlendFrom(go, key.property, e.z, weight);
      float target = value;
      // From 350 to 10 at weight 0.5 the difference -340 becomes 20, so 360 is written instead of
      // swinging back through 180. At full weight the curve's own angle is written unchanged.
      if (weight < 1) {
        // The short way round: stored angles are in [0, 360).
        float d = std::fmod(target - from, 360.0f);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        target = from + d * weight;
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
      s[a] = Blend(BlendFrom(go, key.property, s[a], weight), value, weight);
      t.setLocalScale(s);
      return;
    }
    default:
      return;
  }
}

void SceneClipBinding::ApplySprite(Slot& slot, const CurveKey& key, std::string_view path) {
  SpriteRenderer* r = slot.sprite.get();
  if (!r) return Warn(slot, key, "the object has no SpriteRenderer");
  // The cache is keyed by the address of the text, not its content, so the text must stay in place
  // while this binding uses it. A failed load is stored as null and not tried again.
  auto it = sprites_.find(path.data());
  if (it == sprites_.end()) it = sprites_.emplace(path.data(), LoadSprite(path)).first;
  if (!it->second) return Warn(slot, key, "no sprite '" + std::string(path) + "'");
  r->sprite = it->second;
}

// A colour channel of the object's SpriteRenderer; false when it has none (another component may
// take the colour then).
bool SceneClipBinding::ApplyColor(Slot& slot, GameObject& go, const CurveKey& key, float value,
                                  float weight) {
  SpriteRenderer* r = slot.sprite.get();
  if (!r) return false;
  float* c[] = {&r->color.r, &r->color.g, &r->color.b, &r->color.a};
  float& ch = *c[Axis(key.property, ClipProperty::ColorR)];
  ch = Blend(BlendFrom(go, key.property, ch, weight), value, weight);
  return true;
}

}  // namespace fh
