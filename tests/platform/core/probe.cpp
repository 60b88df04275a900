/*
 * Turns hook and operation calls on a test component into text lines in one journal shared by the
 * whole process, which tests clear and compare. Fields and operations are reached from scene files
 * by the names given in Reflect. Two flags let a probe change its own object in the middle of a
 * hook.
 */
#include "tests/platform/core/probe.h"

#include "platform/core/reflect.h"

FH_DEFINE_TYPE(fh::test::Probe)

namespace fh::test {

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

std::vector<std::string> JournalOf(const std::string& hook) {
  std::vector<std::string> out;
  for (const auto& l : Journal()) {
    // The character before the match must be a space: "A.p Update" matches "Update", but "A.p
    // FixedUpdate" does not.
    if (l.size() > hook.size() && l.compare(l.size() - hook.size(), hook.size(), hook) == 0 &&
        l[l.size() - hook.size() - 1] == ' ') {
      out.push_back(l);
    }
  }
  return out;
}

void Probe::Reflect(TypeBuilder<Probe>& t) {
  t.field("label", &Probe::label)
      .field("deactivateOnEnable", &Probe::deactivateOnEnable)
      .field("addProbeOnUpdate", &Probe::addProbeOnUpdate)
      .field("count", &Probe::count)
      .field("text", &Probe::text)
      .field("other", &Probe::other)
      .field("peer", &Probe::peer)
      .field("list", &Probe::list)
      .field("onPing", &Probe::onPing)
      .op("Ping", &Probe::Ping)
      .op("Add", &Probe::Add)
      .op("Say", &Probe::Say)
      .op("Fail", &Probe::Fail);
}

void Probe::note(const std::string& what) {
  Journal().push_back(gameObject().name() + "." + label + " " + what);
}

void Probe::OnEnable() {
  note("OnEnable");
  if (deactivateOnEnable) gameObject().SetActive(false);
}

void Probe::Update() {
  note("Update");
  if (addProbeOnUpdate) {
    // Cleared first, so one probe is added and not one per frame.
    addProbeOnUpdate = false;
    gameObject().AddComponent<Probe>()->label = "added";
  }
}

}  // namespace fh::test
