/*
 * Provokes misuse of the engine and checks the message of the failed assert. For most checks a
 * handler that throws stands in for the default one, so the failure unwinds to FailureOf and the
 * test goes on. The default handler ends the process, so it gets a death test.
 */
#include "platform/core/assert.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace fh {
namespace {

struct AssertThrown : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Replaces the handler for one test, so that a failed assert becomes an exception to expect.
struct ThrowingAsserts {
  // Installs the throwing handler and keeps the old one, which the destructor puts back.
  AssertHandler previous =
      SetAssertHandler([](const AssertFailure& f) { throw AssertThrown(FormatAssertFailure(f)); });
  ~ThrowingAsserts() { SetAssertHandler(previous); }
};

// Takes a plain function pointer, so the lambdas passed in cannot capture anything.
std::string FailureOf(void (*misuse)()) {
  try {
    misuse();
  } catch (const AssertThrown& e) {
    return e.what();
  }
  return "no assert";
}

struct Loose : Component {
  // FailureOf does not catch this type, so reaching it fails the test.
  const TypeInfo& GetTypeInfo() const override { throw std::logic_error("not registered"); }
};

TEST(Assert, MisusedEngineCallsFailWithTheFileAndLineInEveryBuild) {
  ThrowingAsserts asserts;
  const std::string noEngine = FailureOf([] { Engine::Current(); });
  EXPECT_EQ(noEngine.rfind("Assert failed at platform/core/engine.cpp:", 0), 0u) << noEngine;
  EXPECT_NE(noEngine.find("needs a running Engine"), std::string::npos) << noEngine;

  const std::string second = FailureOf([] {
    Engine first;
    Engine again;
  });
  EXPECT_NE(second.find("only one Engine"), std::string::npos) << second;
  EXPECT_FALSE(Engine::Exists());  // the first one was destroyed as the failure unwound

  const std::string loose = FailureOf([] { Loose().transform(); });
  EXPECT_NE(loose.find("before it is added to an object"), std::string::npos) << loose;
}

TEST(AssertDeathTest, TheDefaultHandlerLogsAndEndsTheProgram) {
  EXPECT_DEATH(Engine::Current(),
               "Assert failed at platform/core/engine.cpp:[0-9]+: Engine::Current\\(\\) needs");
}

}  // namespace
}  // namespace fh
