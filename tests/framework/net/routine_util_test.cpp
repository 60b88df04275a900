/*
 * Checks the helpers that run routines, delayed calls and job queues on one shared runner object,
 * and the small file helpers. Routines are written as coroutine lambdas, handed to RoutineUtil and
 * driven by stepping the harness, so both frames and fixed steps are under the test's control.
 * Queue tests log each step with its fixed-step number, which makes the order and the timing
 * visible in one comparison.
 */
#include "framework/net/routine_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/net/file_util.h"
#include "framework/net/register_types.h"
#include "platform/core/engine.h"
#include "platform/core/files.h"
#include "platform/core/paths.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

using Vantor::RoutineUtil;
using Vantor::RunFactory;

class RoutineUtilTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterFrameworkNetTypes(); }
  long long FixedSteps() { return h.engine().fixedStepCount(); }
  Harness h;
};

TEST_F(RoutineUtilTest, RoutinesRunOnOnePersistentRunnerAcrossSceneLoads) {
  ASSERT_TRUE(h.LoadSceneText(R"({"objects": [{"name": "Menu"}]})", "Menu").empty());
  bool done = false;
  // A coroutine lambda reaches its captures through the lambda object, so the lambda must outlive
  // the routine; keeping it in a named local ensures that.
  auto later = [&]() -> Routine {
    co_await WaitForSeconds(1.0);
    done = true;
  };
  auto handle = RoutineUtil::Start(later());
  // A second use must share the runner that Start made. The call itself is not due within this
  // test.
  RoutineUtil::Invoke([] {}, 5.0f);
  EXPECT_EQ(FindObjectsOfType<RunFactory>().size(), 1u);
  GameObject* runner = GameObject::Find("RunFactory");
  ASSERT_NE(runner, nullptr);

  ASSERT_TRUE(h.LoadSceneText(R"({"objects": [{"name": "Other"}]})", "Other").empty());
  h.StepSeconds(1.1);
  EXPECT_TRUE(done);
  // The same pointer means that the runner survived the load and was not created anew.
  EXPECT_EQ(GameObject::Find("RunFactory"), runner);

  // A runner in a scene's data is a copy: it goes, the persistent one stays.
  ASSERT_TRUE(
      h.LoadSceneText(R"({"objects": [{"name": "Copy", "components": [{"type": "RunFactory"}]}]})", "Copy")
          .empty());
  // By the end of one frame the copy's whole object is gone, not just its component.
  h.Step();
  EXPECT_EQ(GameObject::Find("Copy"), nullptr);
  EXPECT_EQ(FindObjectsOfType<RunFactory>().size(), 1u);
}

TEST_F(RoutineUtilTest, InvokeCallsOnceAfterTheGameTime) {
  int calls = 0;
  RoutineUtil::Invoke([&] { ++calls; }, 1.0f);
  h.StepSeconds(0.9);
  EXPECT_EQ(calls, 0);
  h.StepSeconds(0.2);
  EXPECT_EQ(calls, 1);
  h.StepSeconds(2.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineUtilTest, QueueStepsOneRoutineStepPerFixedStepIgnoringTheirWaits) {
  std::vector<std::string> journal;
  const long long start = FixedSteps();
  // Steps are counted from the start of the test body, so the expected numbers don't depend on
  // earlier fixed steps.
  auto mark = [&](const std::string& what) {
    journal.push_back(what + "@" + std::to_string(FixedSteps() - start));
  };
  auto twoWaits = [&]() -> Routine {
    mark("a1");
    co_await WaitForSeconds(5.0);  // not honoured: the next step comes at the next fixed step
    mark("a2");
    co_await NextFrame();
    mark("a3");
  };
  auto noWait = [&]() -> Routine {
    mark("b");
    co_return;
  };
  std::vector<Routine> jobs;
  jobs.push_back(twoWaits());
  jobs.push_back(noWait());
  // The first routine takes steps 0, 1 and 2, and its job callback comes in the step in which it
  // ends. The next routine starts one step later, at 3, and completion follows one step after the
  // last job, at 4.
  RoutineUtil::StartQueue(
      std::move(jobs), [&] { mark("job"); }, [&] { mark("complete"); });
  h.StepUntil([&] { return !journal.empty() && journal.back().rfind("complete", 0) == 0; }, 100);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"a1@0", "a2@1", "a3@2", "job@2", "b@3", "job@3", "complete@4"}));
}

TEST_F(RoutineUtilTest, AnEmptyQueueCompletesAtOnceWithoutJobs) {
  int jobs = 0, completes = 0;
  RoutineUtil::StartQueue(
      {}, [&] { ++jobs; }, [&] { ++completes; });
  // Checked before any step: completion is called from inside StartQueue.
  EXPECT_EQ(completes, 1);
  h.Step(10);
  EXPECT_EQ(jobs, 0);
  EXPECT_EQ(completes, 1);
}

TEST_F(RoutineUtilTest, AQueuedRoutineThatThrowsIsLoggedAndTheQueueGoesOn) {
  int jobs = 0;
  bool completed = false;
  auto throws = []() -> Routine {
    // Suspends once, so the exception leaves a resumed step and not the first one.
    co_await NextFixedStep();
    throw std::runtime_error("bad job");
  };
  std::vector<Routine> list;
  list.push_back(throws());
  RoutineUtil::StartQueue(
      std::move(list), [&] { ++jobs; }, [&] { completed = true; });
  EXPECT_TRUE(h.StepUntil([&] { return completed; }, 100));
  // The job callback runs for a routine that failed too, so it marks an end and not a success.
  EXPECT_EQ(jobs, 1);
  EXPECT_TRUE(h.LogContains("bad job"));
}

TEST(FileUtilTest, AddressesWritesAndDeletes) {
  Harness h;
  using Vantor::FileUtil;
  EXPECT_EQ(FileUtil::Path("/data/market/x.png"), "file:///data/market/x.png");
  EXPECT_EQ(FileUtil::StreamingPath("a.txt"), "file://" + Paths::ResourcesPath().string() + "/a.txt");

  const auto file = h.dataDir() / "notes.txt";
  EXPECT_TRUE(FileUtil::WriteAllText(file, "a longer first text").ok());
  // The second text is shorter on purpose: writing over the old one without truncating would leave
  // "shortger first text".
  EXPECT_TRUE(FileUtil::WriteAllText(file, "short").ok());
  EXPECT_EQ(*Files::ReadText(file), "short");
  // Includes 0 and 255, so data treated as text that ends at a zero byte would come out too short.
  const std::uint8_t bytes[] = {0, 1, 2, 255};
  EXPECT_TRUE(FileUtil::WriteAllBytes(file, bytes).ok());
  EXPECT_EQ(Files::ReadBytes(file)->size(), 4u);

  FileUtil::Delete(file);
  EXPECT_FALSE(Files::Exists(file));
  FileUtil::Delete(file);  // missing: nothing happens
  EXPECT_EQ(h.Count(LogKind::Error), 0);

  // Write errors reach the caller.
  EXPECT_FALSE(FileUtil::WriteAllText(h.dataDir() / "no-such-folder" / "x.txt", "x").ok());
}

}  // namespace
}  // namespace fh::test
