// A broken installation ends the run at once with a non-zero code and a message naming the file,
// instead of leaving the child on the splash; the fault behind it is logged once.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using Outcome = fh::test::CommandOutcome;

// The real app, headless, with `resources` searched before the shipped resources.
Outcome RunApp(const fs::path& resources, const fs::path& data) {
  return fh::test::RunCommand(std::string(FERNHOLLOW_EXE) + " --headless --frames 30 --resources '" +
                              resources.string() + "' --data-dir '" + data.string() + "' 2>&1");
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

std::string Shipped(const std::string& name) {
  std::ifstream in(fs::path(FH_SOURCE_RESOURCES) / name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(StartupFailures, ABrokenBuildConfigurationEndsTheRunNamingTheFile) {
  std::string mainless = Shipped("BuildConfig.json");
  for (size_t at = mainless.find("\"MainMenu\""); at != std::string::npos; at = mainless.find("\"MainMenu\""))
    mainless.replace(at, 10, "\"Nowhere\"");
  struct Case {
    const char* file;
    std::string text;
    const char* logged;  // once
    const char* message;
  } cases[] = {
      {"BuildConfig.json", "{ broken", "not valid JSON", "no usable build configuration in "},
      {"UserConfig.json", R"({"CurrentConfigIndex": 99})", "Configuration index 99 is out of range",
       "no usable build configuration in "},
      {"BuildConfig.json", mainless, "", "the main scene 'Nowhere' of the build configuration ("},
      {"Scenes/MainMenu.scene.json", R"({"objects": [ {"name": "cut short")", "",
       "the main scene 'MainMenu' ("},
  };
  for (const Case& c : cases) {
    fh::test::TempDir res, data;
    fs::create_directories((res / c.file).parent_path());
    std::ofstream(res / c.file) << c.text;
    const Outcome o = RunApp(res.path(), data.path());
    EXPECT_NE(o.code, 0) << c.file << "\n" << o.output;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << o.output;
    if (*c.logged) {
      EXPECT_EQ(Occurrences(o.output, c.logged), 1) << o.output;
    }
    if (c.file != std::string("UserConfig.json")) {
      EXPECT_NE(o.output.find((res / c.file).string()), std::string::npos) << o.output;
    }
  }
}

}  // namespace

namespace {

// A broken resource is said once, however many fields of a scene name it (the dress-up room's
// sounds name one mixer seventeen times).
TEST(ResourceFaults, ABrokenMixerIsNamedOnceInASceneThatUsesItAgainAndAgain) {
  fh::test::TempDir res, data;
  fs::create_directories(res / "Mixers");
  std::ofstream(res / "Mixers/Voice.mixer.json") << "{ broken";
  const Outcome o =
      fh::test::RunCommand(std::string(FERNHOLLOW_EXE) +
                           " --headless --frames 30 --scene Dressup --server-base http://127.0.0.1:1"
                           " --resources '" +
                           res.path().string() + "' --data-dir '" + data.path().string() + "' 2>&1");
  ASSERT_EQ(o.code, 0) << o.output;
  EXPECT_EQ(Occurrences(o.output, "Voice.mixer.json"), 1) << o.output;
  EXPECT_EQ(Occurrences(o.output, "no AudioMixer resource 'Mixers/Voice'"), 1) << o.output;
}

// A microphone file that cannot be used is named with the reason: missing is not "not audio".
TEST(StartupFailures, AnUnusableMicrophoneFileIsReportedWithItsReason) {
  fh::test::TempDir dir, data;
  std::ofstream(dir / "noise.wav") << "this is not a sound";
  const struct {
    fs::path file;
    const char* reason;
  } cases[] = {
      {dir / "missing.wav", "(no such file)"},
      {dir.path(), "(not a file)"},
      {dir / "noise.wav", "(not a WAV or Ogg file)"},
  };
  for (const auto& c : cases) {
    const Outcome o =
        fh::test::RunCommand(std::string(FERNHOLLOW_EXE) + " --headless --frames 5 --data-dir '" +
                             data.path().string() + "' --microphone '" + c.file.string() + "' 2>&1");
    EXPECT_NE(o.code, 0) << c.file;
    EXPECT_NE(o.output.find("'" + c.file.string() + "' as the microphone " + c.reason), std::string::npos)
        << o.output;
  }
}

}  // namespace
