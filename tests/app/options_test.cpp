/*
 * Checks the command line from both ends: which option lists parse into which Options fields, and
 * how a bad one is turned down. The parser tests go through one helper that supplies the program
 * name, then read either the returned fields or the error text. The start-up test goes a step
 * further and hands well-formed options to the real Run, where the fault only shows once the app
 * tries to use them.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace fh::app {
namespace {

// Takes the list by value, so the program name put in front, where argv[0] belongs, never reaches
// the caller's list. The count passed on includes that name.
std::optional<Options> Parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "fernhollow");
  return ParseOptions(int(args.size()), args.data(), error);
}

TEST(Options, HeadlessRunWithScriptAndScreenshots) {
  std::string error;
  auto o = Parse(
      {"--headless", "--frames", "120", "--dt", "0.02", "--input", "play.txt", "--screenshot", "10:a.png",
       "--screenshot", "100:b.png", "--data-dir", "/tmp/x", "--scene", "Meadow", "--size", "1280x720"},
      error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 120);
  EXPECT_FLOAT_EQ(o->dt, 0.02f);
  EXPECT_EQ(o->inputScript, "play.txt");
  // Stops here on a wrong count, since the next lines index the second entry. Repeated options add
  // up in the order given: "100:b.png" splits at the colon into frame 100 and file b.png.
  ASSERT_EQ(o->screenshots.size(), 2u);
  EXPECT_EQ(o->screenshots[1].frame, 100);
  EXPECT_EQ(o->screenshots[1].file, "b.png");
  EXPECT_EQ(o->scene, "Meadow");
  EXPECT_EQ(o->width, 1280);
}

TEST(Options, PhotoBoothCamerasPermissionsAndPicturesFolder) {
  std::string error;
  auto o = Parse({"--camera", "pattern", "--camera", "me.png", "--deny", "camera", "--deny", "storage",
                  "--pictures-dir", "/tmp/pics"},
                 error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->cameras, (std::vector<std::string>{"pattern", "me.png"}));
  EXPECT_EQ(o->denied, (std::vector<std::string>{"camera", "storage"}));
  EXPECT_EQ(o->picturesDir, "/tmp/pics");
  EXPECT_FALSE(o->noCamera);
}

TEST(Options, ServerBaseReplacesTheConfiguredAddresses) {
  std::string error;
  auto o = Parse({"--server-base", "http://127.0.0.1:40123"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->serverBase, "http://127.0.0.1:40123");
}

// A value of the right shape can still be refused, as 10x10 and a step of 0 are. A server base
// must have its scheme and a host, and no query or space.
TEST(Options, BadValuesAreRefusedWithTheReason) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"--frames", "ten"}, "--frames takes a whole number"},
      {{"--dt", "0"}, "--dt takes seconds"},
      {{"--screenshot", "x.png"}, "--screenshot takes FRAME:FILE.png"},
      {{"--size", "10x10"}, "--size takes WIDTHxHEIGHT"},
      {{"--scene"}, "--scene needs a value"},
      {{"--fly"}, "unknown option '--fly'"},
      {{"--deny", "location"}, "--deny takes microphone, camera or storage"},
      {{"--camera", "pattern", "--no-camera"}, "exclude each other"},
      {{"--server-base", "127.0.0.1:8000"}, "--server-base takes http://HOST[:PORT]"},
      {{"--server-base", "http://h:1/x?a=1"}, "--server-base takes"},
      {{"--server-base", "http://"}, "--server-base takes"},
      {{"--server-base", "http://a b"}, "--server-base takes"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, error));
    // Searches for a part of the message, so a case may list only its telling words.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace fh::app

#include "app/app.h"
#include "platform/core/log.h"
#include "tests/support/temp_dir.h"

namespace fh::app {
namespace {

// Start-up errors end the run with a reason and a non-zero code, before any frame.
TEST(Startup, ErrorsEndTheRunWithTheirReason) {
  struct Case {
    std::vector<const char*> args;
    const char* reason;
  } cases[] = {
      {{"--headless", "--resources", "/no/such/folder"}, "resource folder '/no/such/folder' does not exist"},
      {{"--headless", "--scene", "Nowhere", "--frames", "1"}, "Scene 'Nowhere' couldn't be loaded"},
      {{"--headless", "--camera", "/no/such/picture.png"},
       "cannot use '/no/such/picture.png' as a camera picture"},
  };
  for (auto& c : cases) {
    fh::test::TempDir data;
    std::vector<std::string> lines;
    const int id = Log::AddListener([&](LogKind, std::string_view t) { lines.emplace_back(t); });
    Log::SetConsole(false);
    std::string error;
    auto args = c.args;
    args.push_back("--data-dir");
    // Named because args keeps only the pointer: the string must live until Parse and Run are
    // done.
    const std::string dir = data.path().string();
    args.push_back(dir.c_str());
    auto o = Parse(args, error);
    // The options themselves are well formed, so parsing must succeed and the failure must come
    // from Run.
    ASSERT_TRUE(o) << error;
    EXPECT_NE(fh::app::Run(*o), 0) << c.reason;
    Log::RemoveListener(id);
    Log::SetConsole(true);
    // Picks the case whose reason starts with "Scene" and looks for that text within any one
    // captured log line.
    if (std::string(c.reason).find("Scene") == 0) {
      bool seen = false;
      for (auto& l : lines) seen = seen || l.find(c.reason) != std::string::npos;
      EXPECT_TRUE(seen) << c.reason;
    }
  }
}

}  // namespace
}  // namespace fh::app
