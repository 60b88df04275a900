#include "framework/net/routine_util.h"

#include <coroutine>
#include <deque>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"

FH_DEFINE_TYPE(Vantor::RunFactory)

namespace Vantor {

void RunFactory::Reflect(fh::TypeBuilder<RunFactory>& /*t*/) {}

namespace {

// A routine the queue steps by hand; the coroutine frame dies with it.
class QueuedRoutine {
 public:
  explicit QueuedRoutine(fh::Routine r) : handle_(r.release()) {}
  QueuedRoutine(QueuedRoutine&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  QueuedRoutine& operator=(QueuedRoutine&&) = delete;
  ~QueuedRoutine() {
    if (handle_) handle_.destroy();
  }
  /// Runs the routine to its next wait, ignoring what it waits for; true once it has finished.
  bool Step() {
    if (!handle_ || handle_.promise().state->done) return true;
    handle_.resume();  // an exception is logged by the promise and finishes the routine
    return handle_.promise().state->done;
  }

 private:
  std::coroutine_handle<fh::Routine::promise_type> handle_;
};

fh::Routine RunQueue(std::deque<QueuedRoutine> queue, std::function<void()> jobComplete,
                     std::function<void()> complete) {
  for (;;) {
    if (queue.empty()) {
      if (complete) complete();
      co_return;
    }
    if (queue.front().Step()) {
      queue.pop_front();
      if (jobComplete) jobComplete();
    }
    co_await fh::NextFixedStep();
  }
}

fh::Routine InvokeAfter(std::function<void()> action, float time) {
  co_await fh::WaitForSeconds(time);
  if (action) action();
}

}  // namespace

// The runner that lives is the one that survives scene loads; one in a scene's data is a copy.
void RunFactory::Awake() {
  for (RunFactory* other : fh::FindObjectsOfType<RunFactory>()) {
    if (other != this && other->gameObject().scene() == fh::SceneSystem::kPersistentScene) {
      fh::Destroy(&gameObject());
      return;
    }
  }
}

fh::RoutineHandle RoutineUtil::Start(fh::Routine routine) {
  return RunFactory::GetOrCreateInstance()->StartRoutine(std::move(routine));
}

fh::RoutineHandle RoutineUtil::Invoke(std::function<void()> action, float time) {
  return Start(InvokeAfter(std::move(action), time));
}

fh::RoutineHandle RoutineUtil::StartQueue(std::vector<fh::Routine> routines,
                                          std::function<void()> jobComplete, std::function<void()> complete) {
  std::deque<QueuedRoutine> queue;
  for (fh::Routine& r : routines) {
    if (r.valid()) queue.emplace_back(std::move(r));
  }
  routines.clear();
  return Start(RunQueue(std::move(queue), std::move(jobComplete), std::move(complete)));
}

}  // namespace Vantor
