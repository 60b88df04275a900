/*
 * A listener stores log lines as kind and text, and the stored list is compared with the expected
 * one, so order, kinds and filtering are checked at once.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fh {
namespace {

TEST(Log, ListenersSeeEveryLineInOrderAndDevLinesOnlyInDevelopment) {
  Log::SetConsole(false);
  std::vector<std::string> seen;
  int id = Log::AddListener([&](LogKind k, std::string_view t) {
    seen.push_back(std::string(ToString(k)) + ":" + std::string(t));
  });
  Log::Info("a");
  Log::Errorf("b {}", 2);
  Log::Dev("hidden");
  Log::SetDevelopment(true);
  Log::Dev("shown");
  Log::SetDevelopment(false);
  EXPECT_FALSE(Log::Assert(false, "c"));
  // Removed first, so "after" must stay out of the list.
  Log::RemoveListener(id);
  Log::Info("after");
  EXPECT_EQ(seen, (std::vector<std::string>{"Info:a", "Error:b 2", "Info:shown", "Assert:c"}));
}

}  // namespace
}  // namespace fh
