/*
 * World values are derived from local ones on demand. Setters store a local value and call
 * markDirty, which flags the subtree; localToWorldMatrix rebuilds a flagged matrix when it is
 * read, going through the parents first. World setters convert into the parent's space and then
 * use the local setters. rotation() and lossyScale() walk the parent chain at each call instead of
 * using the cached matrix.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace fh {

// Moving a parent twice with no read in between walks its subtree once; the second call looks only
// at the direct children and stops.
void Transform::markDirty() {
  if (dirty_ && !hasChildren_) return;
  if (dirty_) {
    // Descendants of a dirty transform are dirty already, unless they were read since; check them.
    bool allDirty = true;
    for (Transform* c : children_) allDirty = allDirty && c->dirty_;
    if (allDirty) return;
  }
  dirty_ = true;
  if (!hasChildren_) return;
  for (Transform* c : children_) c->markDirty();
}

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markDirty();
}
void Transform::setLocalRotation(Quat q) {
  // Kept at unit length, because the matrix conversion expects it and repeated products, as in
  // Rotate, drift away from it.
  localRotation_ = glm::normalize(q);
  markDirty();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  markDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    // Translation * rotation * scale, composed by columns: the rotated axes times their scales,
    // then the position. The same numbers as the three 4x4 products, without their work.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    Mat4 local(r[0].x * localScale_.x, r[0].y * localScale_.x, r[0].z * localScale_.x, 0.0f,  //
               r[1].x * localScale_.y, r[1].y * localScale_.y, r[1].z * localScale_.y, 0.0f,  //
               r[2].x * localScale_.z, r[2].y * localScale_.z, r[2].z * localScale_.z, 0.0f,  //
               localPosition_.x, localPosition_.y, localPosition_.z, 1.0f);
    // The parent stands on the left, so the local pose applies first: under an unrotated parent at
    // x = 10 with scale 2, local x = 3 lands at world x = 16.
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// A root's world position is its local one, as the last column of its matrix copies it; read
// without the matrix, moving a root object needs neither it nor its cache line.
Vec3 Transform::position() const { return parent_ ? Vec3(localToWorldMatrix()[3]) : localPosition_; }

void Transform::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

// World rotation is parent times local, so the parent's inverse goes on the left to solve for
// local.
void Transform::setRotation(Quat q) { setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q); }

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}
// Uses the rotation alone, so neither position nor scale changes a direction's length.
Vec3 Transform::TransformDirection(Vec3 local) const { return rotation() * local; }

void Transform::removeChild(Transform* child) {
  std::erase(children_, child);
  hasChildren_ = !children_.empty();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf also counts the transform itself. A cycle would make root() loop forever and the
  // matrix recursion never end.
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Errorf("Transform: cannot parent '{}' under itself or its own child '{}'", owner_.name(),
                parent->owner_.name());
    return;
  }
  // The world pose must be read before the links change; afterwards these calls would answer for
  // the new parent.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  if (parent_) parent_->removeChild(this);
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    parent_->hasChildren_ = true;
  }
  if (worldPositionStays) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * wr) : wr;
    const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
    // Divides out the parent's scale: world 6 under a parent of 2 gives local 3. An axis where the
    // parent's scale is 0 gets 0 instead of a division by zero.
    localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0);
  }
  dirty_ = false;  // force the propagation below
  markDirty();
  // Called last, when links, pose and dirty flags are all settled.
  owner_.onParentChanged();
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) {
    Log::Errorf("Transform: child index {} out of range on '{}' ({} children)", index, owner_.name(),
                children_.size());
    return nullptr;
  }
  return children_[size_t(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return owner_.rootIndex();
  const auto& s = parent_->children_;
  return int(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts places after this child is taken out: among four children the highest is 3, and
// the huge value from SetAsLastSibling is clamped to it. Roots are left as they are.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  index = std::clamp(index, 0, int(s.size()));
  s.insert(s.begin() + index, this);
}

// Empty parts are skipped, so "/A//B" equals "A/B", and an empty path gives this transform. At
// each level the first child with the name is taken; a later namesake is not tried if the rest of
// the path fails.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : t->children_) {
      if (c->owner_.name() == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    t = next;
  }
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

}  // namespace fh
