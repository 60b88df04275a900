// SceneClipBinding: writes the values of a clip to a scene object and its children.
//
// A curve's path names a child below the animated object ("" is the object itself, "Body/Head" a
// grandchild, inactive ones included). Properties go to:
//   localPosition.x/y/z, localEulerAngles.z, localScale.x/y/z   the child's transform
//   active                                                     the child's active flag
//   sprite (a sprite resource path, "Sprites/apple")           its SpriteRenderer's sprite
//   color.r/g/b/a                                              its SpriteRenderer's colour, else a
//                                                              registered writer (UI images)
//   material                                                   a registered writer (mesh renderers)
// Numbers are blended by the weight: 1 takes the value, 0.5 goes halfway from what the layers
// before wrote in this pass, or, when none did, from the value the property had when this binding
// first met it (so a half-weight layer over an unanimated property holds still instead of creeping
// toward its value frame by frame). Call BeginPass before each frame's writes. Sprite and active
// are taken whenever the weight is above 0.
//
// Other libraries teach it their component types with AddClipComponentWriter: the first component
// of the child whose type has a writer receives colour and material values that no built-in target
// took. A path that matches no child, a child without anything to take a property, or a sprite path
// that does not load is logged once per binding and curve as a warning naming the clip owner and
// the curve, and the value is dropped.
//
// Resolved children are cached per curve; the cache notices a destroyed child and looks again.
// Call Reset after the hierarchy below the object was rebuilt.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/anim/clip.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/ref.h"

namespace fh {

class SpriteRenderer;
struct Sprite;

/// Writes one clip value to a component; returns false if it cannot take that property.
using ClipComponentWriter =
    std::function<bool(Component& c, const CurveKey& key, const ClipValue& value, float weight)>;

/// Registers a writer for components of `type` (and of types derived from it). Process-wide.
void AddClipComponentWriter(const TypeInfo& type, ClipComponentWriter writer);

class SceneClipBinding final : public ClipBinding {
 public:
  /// `owner` names the animating component in warnings ("Animator on 'Menu'").
  SceneClipBinding(GameObject& root, std::string owner) : root_(&root), owner_(std::move(owner)) {}

  void Apply(const CurveKey& key, const ClipValue& value, float weight) override;
  /// Starts a frame's writes (see the blending above).
  void BeginPass() { ++pass_; }
  /// Forgets the resolved children and their rest values (after the hierarchy changed).
  void Reset() {
    slots_.clear();
    channels_.clear();
  }

 private:
  struct Slot {
    Ref<GameObject> object;
    Ref<SpriteRenderer> sprite;
    Ref<Component> writerTarget;
    const ClipComponentWriter* writer = nullptr;
    bool missing = false;  ///< the path matched nothing (warned once)
    bool warned = false;   ///< a value could not be taken (warned once)
  };
  struct Channel {
    float rest = 0;
    uint32_t pass = 0;
  };
  Slot& Resolve(const CurveKey& key);
  /// The value a write of `weight` blends from, for a property whose live value is `live`.
  float BlendFrom(const GameObject& go, ClipProperty property, float live, float weight);
  void Warn(Slot& slot, const CurveKey& key, std::string_view why);
  // Apply by kind of property.
  void ApplyTransform(GameObject& go, const CurveKey& key, float value, float weight);
  void ApplySprite(Slot& slot, const CurveKey& key, std::string_view path);
  bool ApplyColor(Slot& slot, GameObject& go, const CurveKey& key, float value, float weight);

  Ref<GameObject> root_;
  std::string owner_;
  // Curve keys live in shared, unchanging clips: their addresses name them.
  std::unordered_map<const CurveKey*, Slot> slots_;
  std::unordered_map<const char*, std::shared_ptr<const Sprite>> sprites_;
  // By (object id, property): rest values and the pass that last wrote them.
  std::unordered_map<uint64_t, Channel> channels_;
  uint32_t pass_ = 1;
};

}  // namespace fh
