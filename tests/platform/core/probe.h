// Probe: a test component that writes every hook it receives into a journal.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"

namespace fh::test {

/// "<object>.<label> <Hook>" lines, in the order the engine called them.
std::vector<std::string>& Journal();
/// Journal lines containing `hook` (e.g. "Update"), in order.
std::vector<std::string> JournalOf(const std::string& hook);

class Probe : public Component {
  FH_COMPONENT(Probe, Component)
 public:
  std::string label = "p";
  bool deactivateOnEnable = false;
  bool addProbeOnUpdate = false;
  int count = 0;
  std::string text;
  Ref<GameObject> other;
  Ref<Probe> peer;
  std::vector<Ref<GameObject>> list;
  EventList onPing;

  void Ping() { note("Ping"); }
  void Add(int n) {
    count += n;
    note("Add " + std::to_string(n));
  }
  void Say(std::string s) {
    text = s;
    note("Say " + s);
  }
  void Fail() { throw std::runtime_error("boom"); }

  void Awake() override { note("Awake"); }
  void OnEnable() override;
  void Start() override { note("Start"); }
  void FixedUpdate() override { note("FixedUpdate"); }
  void Update() override;
  void LateUpdate() override { note("LateUpdate"); }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
  void OnSceneLoaded(const SceneInfo&) override { note("OnSceneLoaded"); }

  void note(const std::string& what);
};

}  // namespace fh::test
