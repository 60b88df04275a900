// GameObject: a node of a scene — a name, tag, layer, active flag, one Transform and components.
//
// Objects are owned by the engine and belong to a scene: they die when it unloads, unless marked
// to survive scene loads (DontDestroyOnLoad, which applies to the whole root hierarchy). Keep
// Ref<GameObject>, never a raw pointer, across frames.
//
// Activity: `activeSelf` is the object's own flag; `activeInHierarchy` also needs every parent
// active. Only objects active in the hierarchy get Update and the other frame hooks.
//
// Destroy(obj) happens at the end of the frame (the object stays usable until then);
// DestroyImmediate(obj) happens now. Destroying an object destroys its children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace fh {

class Component;
struct TypeInfo;
namespace detail {
Component* AttachComponent(GameObject& go, std::unique_ptr<Component> c);
struct EngineAccess;
}  // namespace detail

class GameObject : public Object {
 public:
  /// A new active object at the root of the active scene.
  static GameObject* Create(std::string name = "GameObject");

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  /// The handle of the scene the object belongs to (see SceneSystem); survivors have their own.
  int scene() const { return scene_; }

  // -- Components -----------------------------------------------------------------------------
  template <class T>
  T* AddComponent();
  /// Adds a component of a registered type; nullptr (and an error line) for a non-component.
  Component* AddComponent(const TypeInfo& type);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const;
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const;

  // -- Finding --------------------------------------------------------------------------------
  /// An active object by name, or by path from a root ("Canvas/Panel/Title"); nullptr if none.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  /// Being built (loaded or copied): not active until woken, whatever its flag says.
  bool dormant() const;
  /// Access for the loaders and copies of the core (detail/object_internal.h).
  struct Internal;

 private:
  // The engine's bookkeeping, reached through detail::EngineAccess.
  int rootIndex() const;
  void onParentChanged();
  void setScene(int handle);

  friend class Engine;
  friend class Transform;
  friend struct Internal;
  friend struct detail::EngineAccess;
  friend Component* detail::AttachComponent(GameObject& go, std::unique_ptr<Component> c);
  explicit GameObject(std::string name);
  template <class T>
  static void collectInChildren(const GameObject& go, bool includeInactive, std::vector<T*>& out,
                                bool firstOnly);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  bool dormant_ = false;
  int scene_ = 0;
  int slot_ = -1;  ///< index in the engine's list of objects
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

// -- Creating and destroying --------------------------------------------------------------------

/// Destroys an object (with its children) or a component at the end of the frame, or after
/// `delay` game seconds.
void Destroy(GameObject* go, float delay = 0);
void Destroy(Component* c, float delay = 0);
void DestroyImmediate(GameObject* go);
void DestroyImmediate(Component* c);
/// Marks a root object (and so its hierarchy) to survive scene loads. Only roots can be marked: for
/// a child this logs a warning and does nothing (detach it first).
void DontDestroyOnLoad(GameObject* go);

/// A copy of an object and its descendants with all registered fields; references that pointed
/// inside the original point inside the copy. The copy is a root of the active scene unless a
/// parent is given.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

// -- Finding components anywhere ---------------------------------------------------------------

std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace fh

#include "platform/core/detail/game_object_impl.h"

namespace fh {

/// A weak reference to an object's transform: it reads as absent once the object is destroyed.
template <>
class Ref<Transform> {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(Transform* t) : go_(t ? &t->gameObject() : nullptr) {}
  Transform* get() const {
    GameObject* g = go_.get();
    return g ? &g->transform() : nullptr;
  }
  Transform* operator->() const { return get(); }
  Transform& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const Transform* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset(Transform* t = nullptr) { go_ = t ? &t->gameObject() : nullptr; }

 private:
  Ref<GameObject> go_;
};

}  // namespace fh
