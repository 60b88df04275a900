// Engine: frame loop, object ownership, lifecycle dispatch. Delayed calls and routines have their
// own schedulers (detail/delayed_calls.h, detail/routine_runner.h), which the frame runs.
//
// [SECTION] State
// [SECTION] Engine lifetime and the frame
// [SECTION] Objects and activity
// [SECTION] Destruction
// [SECTION] Delayed calls and routines
#include "platform/core/engine.h"

#include <algorithm>
#include <exception>

#include "platform/core/assert.h"
#include "platform/core/component.h"
#include "platform/core/detail/delayed_calls.h"
#include "platform/core/detail/engine_access.h"
#include "platform/core/detail/routine_runner.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/run_context.h"
#include "platform/core/time.h"

namespace fh {

// -----------------------------------------------------------------------------------------------
// [SECTION] State
// -----------------------------------------------------------------------------------------------

namespace {
Engine* g_current = nullptr;
}

struct Engine::Impl {
  // Every object, in creation order; destroyed slots are null until compaction.
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<std::unique_ptr<GameObject>> graveyard;  // freed at the end of the frame
  size_t objectHoles = 0;
  std::vector<std::unique_ptr<Component>> componentGraveyard;
  std::unordered_map<int, std::vector<GameObject*>> roots;

  // Components whose OnEnable ran, in enable order; null slots are compacted between phases.
  std::vector<Component*> behaviours;
  size_t behaviourHoles = 0;
  // The same, per per-frame hook, holding only the components whose class overrides it: an empty
  // hook costs no call. Indexed as Component::State::hookSlots; holes close with the others.
  std::vector<Component*> hookLists[4];
  std::vector<Ref<Component>> startQueue;

  detail::DelayedCalls invokes;
  detail::RoutineRunner routines;
  long long fixedSteps = 0;

  struct PendingDestroy {
    Ref<GameObject> object;
    Ref<Component> component;
    double due = 0;
  };
  std::vector<PendingDestroy> destroys;

  struct System {
    int id;
    Phase phase;
    std::function<void()> fn;
  };
  std::vector<System> systems;
  std::vector<std::pair<int, std::function<void()>>> quitHandlers;
  int nextSystemId = 1;
};

// -----------------------------------------------------------------------------------------------
// [SECTION] Engine lifetime and the frame
// -----------------------------------------------------------------------------------------------

Engine::Engine(const EngineDef& def) : def_(def) {
  FH_ASSERT(g_current == nullptr, "only one Engine may exist at a time");
  run_ = RunContext::Adopt();
  RunContext::SetEngineContext(run_.get());
  impl_ = std::make_unique<Impl>();
  g_current = this;
  Time::Reset();
  scenes_ = std::make_unique<SceneSystem>(*this);
}

Engine::~Engine() {
  // Every object goes, with OnDisable/OnDestroy, so that components release what they hold.
  for (auto& [scene, list] : impl_->roots) {
    std::vector<GameObject*> roots = list;
    for (GameObject* go : roots) destroyObjectTree(go);
  }
  impl_->routines.Clear();
  // Services may hold objects' resources; they go in reverse order of creation.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
  impl_->graveyard.clear();
  impl_->objects.clear();
  scenes_.reset();
  impl_.reset();
  // The run ends: what it kept goes, preferences saved first as a quit would.
  Prefs::Close();
  run_.reset();
  RunContext::SetEngineContext(nullptr);
  g_current = nullptr;
}

Engine& Engine::Current() {
  FH_ASSERT(g_current != nullptr, "Engine::Current() needs a running Engine");
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

void Engine::Guard(const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(std::string(what) + ": " + e.what());
  } catch (...) {
    Log::Exception(std::string(what) + ": unknown exception");
  }
}

// Calls one hook on every enabled, started component; new entries wait for the next phase.
template <class F>
static void ForEachBehaviour(std::vector<Component*>& list, bool needStarted, F&& hook, const char* what) {
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c) continue;
    if (needStarted && !detail::EngineAccess::State(*c).started) continue;
    try {
      hook(c);
    } catch (const std::exception& e) {
      Log::Exception(std::string(what) + " of " + c->GetTypeInfo().name + " on '" + c->name() +
                     "': " + e.what());
    }
  }
}

void Engine::Step(float dt) {
  Impl& m = *impl_;
  // 1. Time
  ++Time::frameCount;
  dt = std::max(dt, 0.0f);
  Time::unscaledDeltaTime = dt;
  Time::unscaledTime += dt;
  Time::realtimeSinceStartup += dt;
  Time::deltaTime = std::min(dt, Time::maximumDeltaTime) * Time::timeScale;
  Time::time += Time::deltaTime;

  // Start before the first fixed step, as before the first Update.
  runStarts();

  // 2. Fixed steps
  const float frameDelta = Time::deltaTime;
  while (Time::fixedDeltaTime > 0 && Time::fixedTime + Time::fixedDeltaTime <= Time::time + 1e-9) {
    Time::fixedTime += Time::fixedDeltaTime;
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    ++m.fixedSteps;
    ForEachBehaviour(
        m.hookLists[0], true, [](Component* c) { c->FixedUpdate(); }, "FixedUpdate");
    runPhaseSystems(Phase::FixedStep);
    m.routines.Run(WaitKind::FixedStep, m.fixedSteps);
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;
  }

  // 3. Input
  runPhaseSystems(Phase::Input);
  // 4. Start (again, for components enabled by fixed steps or input)
  runStarts();
  // 5. Update
  ForEachBehaviour(
      m.hookLists[1], true, [](Component* c) { c->Update(); }, "Update");
  // 6. Delayed calls
  m.invokes.RunDue();
  // 7. Routines
  m.routines.Run(WaitKind::NextFrame, m.fixedSteps);
  // 8. Tweens and animators
  runPhaseSystems(Phase::Animate);
  // 9. LateUpdate
  ForEachBehaviour(
      m.hookLists[2], true, [](Component* c) { c->LateUpdate(); }, "LateUpdate");
  // 10. Render, then the on-screen drawing pass
  runPhaseSystems(Phase::Render);
  ForEachBehaviour(
      m.hookLists[3], true, [](Component* c) { c->OnGUI(); }, "OnGUI");
  runPhaseSystems(Phase::Present);
  // 11. End of frame
  m.routines.Run(WaitKind::EndOfFrame, m.fixedSteps);
  runPhaseSystems(Phase::EndOfFrame);
  // 12. Destroy
  flushDestroys();
  // 13. Scenes
  scenes_->ProcessLoads();
  compactBehaviours();
  compactObjects();
  m.graveyard.clear();
  m.componentGraveyard.clear();
}

int Engine::AddSystem(Phase phase, std::function<void()> fn) {
  impl_->systems.push_back({impl_->nextSystemId, phase, std::move(fn)});
  return impl_->nextSystemId++;
}

void Engine::RemoveSystem(int id) {
  for (auto& s : impl_->systems) {
    if (s.id == id) s.fn = nullptr;  // removed after the current pass
  }
}

void Engine::runPhaseSystems(Phase p) {
  auto& systems = impl_->systems;
  const size_t n = systems.size();
  for (size_t i = 0; i < n; ++i) {
    if (systems[i].phase != p || !systems[i].fn) continue;
    auto fn = systems[i].fn;  // the system may add systems (reallocating the list)
    Guard("system", fn);
  }
  std::erase_if(systems, [](const Impl::System& s) { return !s.fn; });
}

void Engine::runStarts() {
  auto& q = impl_->startQueue;
  // Components enabled by a Start start in this same phase.
  for (size_t i = 0; i < q.size(); ++i) {
    Component* c = q[i].get();
    if (!c) continue;
    auto& st = c->engineState();
    st.startQueued = false;
    if (st.started || !st.enabledCalled || st.destroyed) continue;
    st.started = true;
    try {
      c->Start();
    } catch (const std::exception& e) {
      Log::Exception("Start of " + c->GetTypeInfo().name + " on '" + c->name() + "': " + e.what());
    }
  }
  q.clear();
}

void Engine::SendApplicationPause(bool paused) {
  ForEachBehaviour(
      impl_->behaviours, false, [paused](Component* c) { c->OnApplicationPause(paused); },
      "OnApplicationPause");
}

void Engine::SendApplicationFocus(bool focused) {
  ForEachBehaviour(
      impl_->behaviours, false, [focused](Component* c) { c->OnApplicationFocus(focused); },
      "OnApplicationFocus");
}

void Engine::SendApplicationQuit() {
  ForEachBehaviour(
      impl_->behaviours, false, [](Component* c) { c->OnApplicationQuit(); }, "OnApplicationQuit");
  auto handlers = impl_->quitHandlers;
  for (auto& [id, fn] : handlers) Guard("quit handler", fn);
  // What the components stored on the way out reaches the disk.
  Prefs::Save();
}

int Engine::AddQuitHandler(std::function<void()> fn) {
  impl_->quitHandlers.emplace_back(impl_->nextSystemId, std::move(fn));
  return impl_->nextSystemId++;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Objects and activity
// -----------------------------------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, int scene) {
  auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* p = go.get();
  p->scene_ = scene;
  p->slot_ = int(impl_->objects.size());
  impl_->objects.push_back(std::move(go));
  impl_->roots[scene].push_back(p);
  return p;
}

std::vector<GameObject*> Engine::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(impl_->objects.size());
  for (auto& o : impl_->objects) {
    if (o && !o->destroyPending_) out.push_back(o.get());
  }
  return out;
}

const std::vector<GameObject*>& Engine::Roots(int scene) const {
  static const std::vector<GameObject*> none;
  auto it = impl_->roots.find(scene);
  return it == impl_->roots.end() ? none : it->second;
}

std::vector<GameObject*>& Engine::MutableRoots(int scene) { return impl_->roots[scene]; }

void Engine::OnComponentActivity(Component& c) {
  auto& st = c.engineState();
  Impl& m = *impl_;
  const bool shouldRun = c.enabled() && c.gameObject().activeInHierarchy() && st.awoken && !st.destroyed;
  if (shouldRun == st.enabledCalled) return;
  if (shouldRun) {
    st.enabledCalled = true;
    st.slot = int(m.behaviours.size());
    m.behaviours.push_back(&c);
    const uint8_t hooks = c.GetTypeInfo().frameHooks;
    for (int k = 0; k < 4; ++k) {
      if (!(hooks & (1 << k))) continue;
      st.hookSlots[k] = int(m.hookLists[k].size());
      m.hookLists[k].push_back(&c);
    }
    if (!st.started && !st.startQueued) {
      st.startQueued = true;
      m.startQueue.emplace_back(&c);
    }
    Guard("OnEnable", [&] { c.OnEnable(); });
    // A copy: a follower may stop following as it is told.
    for (EnableFollower* f : std::vector<EnableFollower*>(c.followers_)) {
      if (st.enabledCalled) Guard("OnEnable", [&] { f->OwnerEnabled(); });
    }
  } else {
    disable(c);
  }
}

// OnDisable for a component whose OnEnable ran; its slot in the list of enabled components empties
// now and closes up at the end of the frame.
void Engine::disable(Component& c) {
  auto& st = c.engineState();
  if (!st.enabledCalled) return;
  Impl& m = *impl_;
  st.enabledCalled = false;
  if (st.slot >= 0 && size_t(st.slot) < m.behaviours.size() && m.behaviours[size_t(st.slot)] == &c) {
    m.behaviours[size_t(st.slot)] = nullptr;
    ++m.behaviourHoles;
  }
  st.slot = -1;
  for (int k = 0; k < 4; ++k) {
    const int at = st.hookSlots[k];
    if (at >= 0 && size_t(at) < m.hookLists[k].size() && m.hookLists[k][size_t(at)] == &c) {
      m.hookLists[k][size_t(at)] = nullptr;
      ++m.behaviourHoles;
    }
    st.hookSlots[k] = -1;
  }
  Guard("OnDisable", [&] { c.OnDisable(); });
  for (EnableFollower* f : std::vector<EnableFollower*>(c.followers_)) {
    Guard("OnDisable", [&] { f->OwnerDisabled(); });
  }
}

void Engine::compactObjects() {
  Impl& m = *impl_;
  if (m.objectHoles == 0) return;
  size_t j = 0;
  for (size_t i = 0; i < m.objects.size(); ++i) {
    if (!m.objects[i]) continue;
    m.objects[i]->slot_ = int(j);
    m.objects[j++] = std::move(m.objects[i]);
  }
  m.objects.resize(j);
  m.objectHoles = 0;
}

void Engine::compactBehaviours() {
  Impl& m = *impl_;
  if (m.behaviourHoles == 0) return;
  size_t j = 0;
  for (size_t i = 0; i < m.behaviours.size(); ++i) {
    Component* c = m.behaviours[i];
    if (!c) continue;
    c->engineState().slot = int(j);
    m.behaviours[j++] = c;
  }
  m.behaviours.resize(j);
  for (int k = 0; k < 4; ++k) {
    std::vector<Component*>& list = m.hookLists[k];
    j = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      Component* c = list[i];
      if (!c) continue;
      c->engineState().hookSlots[k] = int(j);
      list[j++] = c;
    }
    list.resize(j);
  }
  m.behaviourHoles = 0;
}

void Engine::Activate(GameObject& go) {
  if (go.activeInHierarchy_) return;
  go.activeInHierarchy_ = true;
  // Index loops: handlers may add components or children, or deactivate this object again.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    if (!go.activeInHierarchy_) return;
    Component* c = go.components_[i].get();
    auto& st = c->engineState();
    if (st.destroyed) continue;
    if (!st.awoken) {
      st.awoken = true;
      Guard("Awake", [&] { c->Awake(); });
      if (!go.activeInHierarchy_) return;
    }
    OnComponentActivity(*c);
  }
  std::vector<Transform*> children = go.transform_.children();
  for (Transform* t : children) {
    if (!go.activeInHierarchy_) return;
    GameObject& child = t->gameObject();
    if (child.activeSelf_ && !child.destroyPending_ && t->parent() == &go.transform_) Activate(child);
  }
}

void Engine::Deactivate(GameObject& go) {
  if (!go.activeInHierarchy_) return;
  go.activeInHierarchy_ = false;
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c->engineState().destroyed) continue;
    OnComponentActivity(*c);
    StopRoutines(*c);
    if (go.activeInHierarchy_) return;  // a handler re-activated it
  }
  std::vector<Transform*> children = go.transform_.children();
  for (Transform* t : children) {
    if (go.activeInHierarchy_) return;
    Deactivate(t->gameObject());
  }
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Destruction
// -----------------------------------------------------------------------------------------------

void Engine::RequestDestroy(GameObject* go, float delay) {
  if (!go || !go->alive()) return;
  impl_->destroys.push_back({go, nullptr, Time::time + std::max(0.0f, delay)});
}

void Engine::RequestDestroy(Component* c, float delay) {
  if (!c || !c->alive()) return;
  impl_->destroys.push_back({nullptr, c, Time::time + std::max(0.0f, delay)});
}

void Engine::flushDestroys() {
  auto& list = impl_->destroys;
  if (list.empty()) return;
  std::vector<Impl::PendingDestroy> due;
  std::vector<Impl::PendingDestroy> later;
  for (auto& d : list) (d.due <= Time::time + 1e-9 ? due : later).push_back(d);
  list = std::move(later);
  for (auto& d : due) {
    if (GameObject* go = d.object.get()) destroyObjectTree(go);
    if (Component* c = d.component.get()) DestroyNow(c);
  }
}

void Engine::collectAll(GameObject* go, std::vector<GameObject*>& out) const {
  out.push_back(go);
  for (Transform* t : go->transform_.children()) collectAll(&t->gameObject(), out);
}

void Engine::DestroyNow(GameObject* go) {
  if (go && go->alive()) destroyObjectTree(go);
}

void Engine::destroyObjectTree(GameObject* root) {
  if (!root->alive() || root->destroyPending_) return;
  std::vector<GameObject*> tree;
  collectAll(root, tree);
  for (GameObject* go : tree) go->destroyPending_ = true;
  // Parents before children: OnDisable for the whole tree, then OnDestroy.
  for (GameObject* go : tree) {
    for (auto& c : go->components_) {
      auto& st = c->engineState();
      if (st.destroyed) continue;
      st.destroyPending = true;
      disable(*c);
    }
    go->activeInHierarchy_ = false;
  }
  for (GameObject* go : tree) {
    for (auto& c : go->components_) {
      if (!c->engineState().destroyed) endLife(*c);
    }
    go->lifeToken()->alive = false;
  }
  // Unlink the root; children stay attached to their (dead) parents and die with them.
  if (Transform* p = root->transform_.parent()) {
    p->removeChild(&root->transform_);
    root->transform_.parent_ = nullptr;
  } else {
    std::erase(impl_->roots[root->scene_], root);
  }
  // Their slots empty now and close up at the end of the frame (one pass for any number).
  for (GameObject* go : tree) {
    auto& slot = impl_->objects[size_t(go->slot_)];
    if (slot.get() == go) {
      impl_->graveyard.push_back(std::move(slot));
      ++impl_->objectHoles;
    }
  }
}

void Engine::DestroyNow(Component* c) {
  if (!c || !c->alive()) return;
  auto& st = c->engineState();
  if (st.destroyed) return;
  st.destroyPending = true;
  disable(*c);
  endLife(*c);
  // The component's memory lives until the end of the frame: a caller up the stack may hold it.
  auto& comps = c->gameObject().components_;
  for (auto& p : comps) {
    if (p.get() == c) {
      impl_->componentGraveyard.push_back(std::move(p));
      break;
    }
  }
  std::erase_if(comps, [](const std::unique_ptr<Component>& p) { return !p; });
}

// OnDestroy (if Awake ran), then the component counts as dead: its routines and delayed calls end
// and references to it read as absent.
void Engine::endLife(Component& c) {
  auto& st = c.engineState();
  if (st.awoken) Guard("OnDestroy", [&] { c.OnDestroy(); });
  st.destroyed = true;
  StopRoutines(c);
  CancelInvokes(c, {});
  static_cast<Object&>(c).lifeToken()->alive = false;
}

// -----------------------------------------------------------------------------------------------
// [SECTION] Delayed calls and routines
// -----------------------------------------------------------------------------------------------

void Engine::ScheduleInvoke(Component& c, std::string op, float delay, float repeat) {
  impl_->invokes.Schedule(c, std::move(op), delay, repeat);
}

void Engine::InvokeLater(std::function<void()> fn, float delay, Component* owner) {
  impl_->invokes.Later(std::move(fn), delay, owner);
}

void Engine::CancelInvokes(const Component& c, std::string_view op) { impl_->invokes.Cancel(c, op); }

bool Engine::HasInvoke(const Component& c, std::string_view op) const { return impl_->invokes.Has(c, op); }

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine, std::string name) {
  return impl_->routines.Start(owner, std::move(routine), std::move(name));
}

void Engine::StopRoutine(const std::shared_ptr<RoutineState>& s) { impl_->routines.Stop(s); }

void Engine::StopRoutines(const Component& owner, std::string_view name) {
  impl_->routines.StopOwnedBy(owner, name);
}

long long Engine::fixedStepCount() const { return impl_->fixedSteps; }

detail::RoutineRunner& Engine::routineRunner() { return impl_->routines; }

}  // namespace fh
