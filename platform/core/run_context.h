// RunContext: the state that lives for one run of the app, owned by the run's Engine.
//
// The application's flags, the preference store, the chosen folders, the HTTP client and the
// like belong to a run, not to the process: when the Engine goes, they go with it, so that a
// second run in the same process (a test after a test, the app started again) begins as the first
// did, with nothing to reset by hand.
//
//   struct MyState { int count = 0; };
//   RunContext::Get<MyState>().count++;     // made on first use, with T()
//
// Which context Get reaches:
//   while an Engine exists     the Engine's own
//   before an Engine is made   the one the next Engine takes on (a folder set before the Engine,
//                              as the app's start and the test harness do, belongs to that run)
//   after an Engine is gone    a fresh one, again for the next Engine
// Parts are destroyed newest first when their Engine goes (after its objects and services). A part
// may use other parts while it is destroyed; one made then is destroyed too.
//
// The static accessors of those classes (Application::quitRequested(), Prefs::GetInt(), ...) stay
// as they were: they forward here. Main thread only.
#pragma once

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace fh {

class RunContext {
 public:
  RunContext() = default;
  ~RunContext();
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  /// The current run's part of type T, made with T() on first use.
  template <class T>
  static T& Get() {
    RunContext& c = Current();
    if (Part* p = c.find(typeid(T))) return static_cast<Holder<T>*>(p)->value;
    auto part = std::make_unique<Holder<T>>();
    T& ref = part->value;
    c.parts_.push_back({typeid(T), std::move(part)});
    return ref;
  }

  /// The current run's context (see above for which one that is).
  static RunContext& Current();

  /// For the Engine: takes the context that was gathering before it (or a new one).
  static std::unique_ptr<RunContext> Adopt();
  /// For the Engine: makes `c` the current context while it exists (null when it goes).
  static void SetEngineContext(RunContext* c);

 private:
  struct Part {
    virtual ~Part() = default;
  };
  template <class T>
  struct Holder final : Part {
    T value{};
  };
  struct Entry {
    std::type_index type;
    std::unique_ptr<Part> part;
  };

  Part* find(std::type_index type);

  std::vector<Entry> parts_;
};

}  // namespace fh
