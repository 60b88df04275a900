// Transform: where a scene object is — position, rotation and scale relative to its parent.
//
// Every GameObject has exactly one Transform (`go.transform()`). Local values are stored; world
// values are derived through the parent chain and cached until something above changes. Rotation
// is a quaternion; Euler angles are in degrees (applied z, x, then y). Children are kept in order
// (the sibling index); a root transform has no parent.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace fh {

class GameObject;

class alignas(64) Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  // Local pose (relative to the parent).
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q);
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(EulerToQuat(degrees)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  // World pose.
  Vec3 position() const;
  void setPosition(Vec3 p);
  Quat rotation() const;
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void setEulerAngles(Vec3 degrees) { setRotation(EulerToQuat(degrees)); }
  /// The world scale, assuming no skew (product of local scales up the chain).
  Vec3 lossyScale() const;

  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;
  Vec3 right() const { return TransformDirection({1, 0, 0}); }
  Vec3 up() const { return TransformDirection({0, 1, 0}); }
  Vec3 forward() const { return TransformDirection({0, 0, 1}); }

  void Translate(Vec3 delta) { setPosition(position() + delta); }
  /// Rotates by Euler degrees about the object's own axes.
  void Rotate(Vec3 degrees) { setLocalRotation(localRotation_ * EulerToQuat(degrees)); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Reparents; `worldPositionStays` keeps the world pose (else the local values are kept).
  /// nullptr makes this a root. Refuses (and logs) a parent that is this or one of its children.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  /// Detaches to the root of its scene keeping the world pose.
  void DetachFromParent() { SetParent(nullptr, true); }
  Transform* root();
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(int(1 << 30)); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  /// Finds a descendant by path relative to this transform: "Border/Left". Inactive objects count.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;

 private:
  friend class GameObject;
  friend class Engine;
  void markDirty();
  void removeChild(Transform* child);

  // NOTE: laid out for the frame's two usual walks, on cache lines of their own: the world matrix
  // alone on the first; on the second the local pose, the parent and the dirty flag, which is all
  // that moving a root object reads and writes and all that rebuilding a matrix reads. The
  // children, the owner and the rest are on the third. `hasChildren_` mirrors !children_.empty()
  // there, so that marking a leaf dirty does not read the list.
  mutable Mat4 world_{1.0f};
  Transform* parent_ = nullptr;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable bool dirty_ = true;
  bool hasChildren_ = false;
  std::vector<Transform*> children_;
  GameObject& owner_;
};

}  // namespace fh
