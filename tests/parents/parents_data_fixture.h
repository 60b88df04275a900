// ParentsDataFixture: the headless engine with the parents' types, the stand-in maker server on
// loopback, and a build configuration pointed at it. `Start()` plays one app start of the parents
// data helper (a fresh ForParentsHelper, run until its download attempt has ended); the preference
// store stays between starts, as on a device.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "parents/for_parents_helper.h"
#include "tests/support/harness.h"
#include "tests/support/loopback_sockets.h"
#include "tests/tools/support/maker_server_fixture.h"

namespace fh::test {

class ParentsDataFixture : public ::testing::Test {
 protected:
  /// An address where nothing listens (a port this test holds closed): every request fails at
  /// once, as with no network.
  std::string Offline() const { return closedPort.url(); }
  ClosedPort closedPort;

  ParentsDataFixture();
  /// Closes the client's idle connections, so the server stops without waiting for them.
  ~ParentsDataFixture() override;

  /// Points the parents-data and subscription addresses at `base`.
  void PointAt(const std::string& base);
  /// Replaces the live helper by a new one and runs until its attempt has ended.
  Vantor::ForParentsHelper& Start();
  /// Runs frames of `seconds` of game time, letting requests progress between them.
  void Run(double seconds);
  /// Runs until `done` (or fails the test after many frames).
  void RunUntil(const std::function<bool()>& done);

  Harness h;
  MakerServerFixture server;
};

}  // namespace fh::test
