// Template bodies of GameObject's component lookups.
#pragma once

#include "platform/core/component.h"

namespace fh {

// Ownership passes to AttachComponent; the pointer returned does not own the component.
template <class T>
T* GameObject::AddComponent() {
  T::StaticType();  // registers the type before its first instance exists
  return static_cast<T*>(detail::AttachComponent(*this, std::make_unique<T>()));
}

// Returns the first match in the order the object holds its components. The dynamic cast also
// accepts classes derived from T, and components marked destroyed but still in the list are passed
// over.
template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->engineState().destroyed) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->engineState().destroyed) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

// Searches depth first, an object before its children. Without includeInactive, an inactive object
// ends the search of its whole branch, since nothing below it can be active in the hierarchy; this
// applies to the starting object too.
template <class T>
void GameObject::collectInChildren(const GameObject& go, bool includeInactive, std::vector<T*>& out,
                                   bool firstOnly) {
  if (!includeInactive && !go.activeInHierarchy_) return;
  for (const auto& c : go.components_) {
    if (c->engineState().destroyed) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (Transform* child : go.transform_.children()) {
    collectInChildren<T>(child->gameObject(), includeInactive, out, firstOnly);
    // Passes an early find up through the recursion; without it, later siblings would still be
    // searched and could add further matches.
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren<T>(*this, includeInactive, out, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren<T>(*this, includeInactive, out, false);
  return out;
}

// Starts with this object itself, then climbs to the root, so the nearest match wins. Activity is
// not checked, so components on inactive objects count.
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  // The search by type yields plain Component pointers, so each is cast to T, and one that does
  // not convert is skipped.
  auto all = FindObjectsOfType(T::StaticType(), includeInactive);
  for (Component* c : all) {
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

// Keeps the order of the search by type, and returns an empty list when nothing matches.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Component* c : FindObjectsOfType(T::StaticType(), includeInactive)) {
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

}  // namespace fh
