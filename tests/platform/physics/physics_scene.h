// The fixture of the physics tests that play scenes: the physics types registered, the headless
// engine, and a scene loaded from text that must load without errors.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/physics/register_types.h"
#include "tests/support/harness.h"

namespace fh::test {

class PhysicsScene : public ::testing::Test {
 protected:
  void SetUp() override { RegisterPhysicsTypes(); }
  void Load(std::string_view json) {
    auto errors = h.LoadSceneText(json);
    ASSERT_TRUE(errors.empty()) << errors.front();
  }
  Harness h;
};

}  // namespace fh::test
