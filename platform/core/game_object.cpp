/*
 * Creates scene objects, keeps their root-list entry, scene handle and activity in step, and finds
 * and copies object trees. The object lists, activation and destruction belong to the engine,
 * reached through Engine::Current() and EngineAccess. SetActive goes through onParentChanged,
 * which recomputes the activity and calls Activate or Deactivate only when the result flips.
 * Copies are built dormant, get their field values in a second pass and are woken last.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/detail/engine_access.h"
#include "platform/core/detail/object_internal.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace fh {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject* GameObject::Create(std::string name) {
  GameObject* go =
      detail::EngineAccess::CreateObject(std::move(name), Engine::Current().scenes().activeHandle());
  detail::EngineAccess::Activate(*go);
  return go;
}

// While destroyPending_ is set the flag no longer changes. The parent is the same as before, so
// onParentChanged serves here only to recompute activity; under an inactive parent the new flag is
// stored but has no effect yet.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyPending_) return;
  activeSelf_ = active;
  onParentChanged();
}

void GameObject::onParentChanged() {
  using detail::EngineAccess;
  Transform* p = transform_.parent();
  // Root-list membership follows the parent.
  auto& roots = EngineAccess::Roots(scene_);
  const bool listed = std::find(roots.begin(), roots.end(), this) != roots.end();
  // Must come before setScene: `roots` is the list of the scene the object is leaving, and the
  // next line may change scene_.
  if (p && listed) std::erase(roots, this);
  if (p && p->gameObject().scene_ != scene_) setScene(p->gameObject().scene_);
  if (!p && !listed) EngineAccess::Roots(scene_).push_back(this);

  // A root acts as if its parent were active unless it is dormant, so an object still being built
  // stays inactive even with its own flag set.
  const bool parentActive = p ? p->gameObject().activeInHierarchy_ : !dormant();
  const bool shouldBeActive = activeSelf_ && parentActive;
  if (shouldBeActive && !activeInHierarchy_) EngineAccess::Activate(*this);
  if (!shouldBeActive && activeInHierarchy_) EngineAccess::Deactivate(*this);
}

bool GameObject::dormant() const { return dormant_; }

// Changes the handle on the whole subtree, since each object stores its own copy. Root lists are
// left to the caller.
void GameObject::setScene(int handle) {
  scene_ = handle;
  for (Transform* c : transform_.children()) c->gameObject().setScene(handle);
}

// Position among the roots of its scene. An object that is not listed, such as a child, also gives
// 0, the same as the first root.
int GameObject::rootIndex() const {
  const auto& roots = Engine::Current().Roots(scene_);
  auto it = std::find(roots.begin(), roots.end(), this);
  return it == roots.end() ? 0 : int(it - roots.begin());
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.isComponent || !type.add) {
    Log::Errorf("AddComponent: '{}' is not a component type that can be added (on '{}')", type.name, name_);
    return nullptr;
  }
  return type.add(*this);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_) {
    // Destroyed components can still sit in the list, so they are skipped; among the rest the
    // first one attached wins.
    if (!c->engineState().destroyed && type.isInstance && type.isInstance(*c)) return c.get();
  }
  return nullptr;
}

namespace detail {
Component* AttachComponent(GameObject& go, std::unique_ptr<Component> c) {
  Component* p = c.get();
  // Set before Awake runs, so that the component can already reach its object there. `p` stays
  // valid after the move because only the owning pointer changes hands.
  p->gameObject_ = &go;
  go.components_.push_back(std::move(c));
  // An active object wakes the new component at once.
  if (go.activeInHierarchy()) {
    p->engineState().awoken = true;
    Engine::Guard("Awake", [&] { p->Awake(); });
    // Awake may have destroyed the component, in which case its activity is not updated.
    if (p->alive()) EngineAccess::ComponentActivity(*p);
  }
  return p;
}
}  // namespace detail

// Searches one scene's roots. With a slash, "A/B/C" looks for "B/C" under each root named "A",
// going on to the next such root when the match is missing or inactive. Without one, it walks the
// trees for the plain name.
static GameObject* FindIn(const std::vector<GameObject*>& roots, std::string_view nameOrPath) {
  const size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view head = nameOrPath.substr(0, slash);
    for (GameObject* r : roots) {
      if (r->name() != head) continue;
      if (Transform* t = r->transform().Find(nameOrPath.substr(slash + 1))) {
        if (t->gameObject().activeInHierarchy()) return &t->gameObject();
      }
    }
    return nullptr;
  }
  // Depth first over every root, active objects only.
  std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
  // Roots and children are pushed in reverse so that they pop in order: roots A and B, with C and
  // D under A, are visited A, C, D, B. An inactive object is dropped with its whole subtree.
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    if (!g->activeInHierarchy()) continue;
    if (g->name() == nameOrPath) return g;
    const auto& ch = g->transform().children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  return nullptr;
}

// The active scene wins over the persistent one when both hold a match.
GameObject* GameObject::Find(std::string_view nameOrPath) {
  Engine& e = Engine::Current();
  if (GameObject* g = FindIn(e.Roots(e.scenes().activeHandle()), nameOrPath)) return g;
  return FindIn(e.Roots(SceneSystem::kPersistentScene), nameOrPath);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* g : Engine::Current().AllObjects()) {
    if (g->activeInHierarchy() && g->tag_ == tag) return g;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* g : Engine::Current().AllObjects()) {
    if (g->activeInHierarchy() && g->tag_ == tag) out.push_back(g);
  }
  return out;
}

void Destroy(GameObject* go, float delay) { Engine::Current().RequestDestroy(go, delay); }
void Destroy(Component* c, float delay) { Engine::Current().RequestDestroy(c, delay); }
void DestroyImmediate(GameObject* go) { Engine::Current().DestroyNow(go); }
void DestroyImmediate(Component* c) { Engine::Current().DestroyNow(c); }

void DontDestroyOnLoad(GameObject* go) {
  if (!go || !go->alive()) return;
  if (go->transform().parent()) {
    Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  if (go->scene() == SceneSystem::kPersistentScene) return;
  using detail::EngineAccess;
  // The entry has to leave the old scene's list while go->scene() still returns that scene.
  std::erase(EngineAccess::Roots(go->scene()), go);
  EngineAccess::SetScene(*go, SceneSystem::kPersistentScene);
  EngineAccess::Roots(SceneSystem::kPersistentScene).push_back(go);
}

std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive) {
  std::vector<Component*> out;
  for (GameObject* g : Engine::Current().AllObjects()) {
    if (!includeInactive && !g->activeInHierarchy()) continue;
    for (const auto& c : g->components()) {
      if (detail::EngineAccess::State(*c).destroyed || !type.isInstance || !type.isInstance(*c)) continue;
      // Without includeInactive, a component must itself be enabled as well as sit on an active
      // object.
      if (!includeInactive && !c->enabled()) continue;
      out.push_back(c.get());
    }
  }
  return out;
}

// -- Copies ------------------------------------------------------------------------------------------

static GameObject* CopyTree(const GameObject& src, Transform* parent, int scene, CopyMap& map,
                            std::vector<std::pair<const Component*, Component*>>& comps) {
  GameObject* dst = detail::EngineAccess::CreateObject(src.name(), scene);
  // Set before components are added and the active flag is copied, so that AddComponent does not
  // wake them on a half-built object.
  GameObject::Internal::SetDormant(*dst, true);
  dst->setTag(src.tag());
  dst->setLayer(src.layer());
  GameObject::Internal::SetActiveSelf(*dst, src.activeSelf());
  // Original-to-copy pairs, here and for components below, let the field pass redirect references
  // that point inside the original tree.
  map.objects[&src] = dst;
  if (parent) dst->transform().SetParent(parent, false);
  dst->transform().setLocalPosition(src.transform().localPosition());
  dst->transform().setLocalRotation(src.transform().localRotation());
  dst->transform().setLocalScale(src.transform().localScale());
  for (const auto& c : src.components()) {
    if (detail::EngineAccess::State(*c).destroyed) continue;
    Component* nc = dst->AddComponent(c->GetTypeInfo());
    // A component whose type cannot be added is left out of the copy, of the map and of the field
    // pass.
    if (!nc) continue;
    nc->setEnabled(c->enabled());
    map.components[c.get()] = nc;
    comps.emplace_back(c.get(), nc);
  }
  for (Transform* child : src.transform().children())
    CopyTree(child->gameObject(), &dst->transform(), scene, map, comps);
  return dst;
}

// Passes the original's own position and rotation, so the copy starts where the original is, even
// under a different parent.
GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return Instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
  Engine& e = Engine::Current();
  CopyMap map;
  std::vector<std::pair<const Component*, Component*>> comps;
  const int scene = parent ? parent->gameObject().scene() : e.scenes().activeHandle();
  GameObject* root = CopyTree(original, nullptr, scene, map, comps);
  // Fields wait until the whole tree exists: a root component that refers to a grandchild then
  // already finds its copy in the map.
  for (auto& [from, to] : comps) {
    for (const FieldInfo& f : from->GetTypeInfo().fields) f.copy(from, to, map);
  }
  if (parent) root->transform().SetParent(parent, false);
  // Placed after parenting, so the requested pose is applied with the final parent in effect.
  root->transform().setPosition(position);
  root->transform().setRotation(rotation);
  GameObject::Internal::Wake(*root);
  return root;
}

}  // namespace fh
