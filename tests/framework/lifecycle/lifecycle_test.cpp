/*
 * Checks components that react to the life of an object, a scene or the application: objects that
 * outlive scene loads, relays for enable, disable and destroy, a trigger bound to a stored
 * preference, the log file and the silence of an app in the background. Tests load scenes from
 * JSON text into a Harness and then drive them by further loads, activation, frames or application
 * events. Callbacks are observed through the shared Calls() list, filled by the Recorder component
 * and by listeners added in code, so its order is the order of events. Other tests compare the
 * objects that survive, the file's contents or the playback position.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "framework/lifecycle/background_sound_pause.h"
#include "framework/lifecycle/debug_log_file.h"
#include "framework/lifecycle/dont_destroy.h"
#include "framework/lifecycle/dont_destroy_on_scenes.h"
#include "framework/lifecycle/life_cycle_holder.h"
#include "framework/lifecycle/pref_flag_control.h"
#include "framework/register_types.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source_component.h"
#include "platform/audio/register_types.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/prefs.h"
#include "tests/framework/support/recorder.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

using Lines = std::vector<std::string>;

// Calls() and Prefs live outside the fixture, so they are reset for each test; the harness is a
// member and is new each time.
class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterFrameworkTypes();
    RegisterAudioTypes();
    // The result is not needed: the call makes the Recorder type known before a scene text names
    // it.
    Recorder::StaticType();
    Calls().clear();
    Prefs::Open(h.dataDir() / "prefs.json");
  }
  // Runs before the harness member is destroyed, so the preferences are closed while their data
  // directory still belongs to a live harness.
  void TearDown() override { Prefs::Close(); }
  // Walks all objects, so inactive ones count too, and skips those already destroyed but still
  // listed.
  int CountNamed(const std::string& name) {
    int n = 0;
    for (GameObject* go : h.engine().AllObjects()) n += go->name() == name && go->alive();
    return n;
  }
  Harness h;
};

TEST_F(Lifecycle, DontDestroyKeepsOneRootCopyAliveAndActivatesItsChildren) {
  const char* scene = R"({"objects": [{"name": "Parent", "children": [
      {"name": "Keep", "components": [{"type": "DontDestroy"}],
       "children": [{"name": "A", "active": false}, {"name": "B", "active": false}]}]}]})";
  auto errors = h.LoadSceneText(scene, "One");
  ASSERT_TRUE(errors.empty()) << errors.front();
  GameObject* keep = GameObject::Find("Keep");
  ASSERT_NE(keep, nullptr);
  EXPECT_EQ(keep->transform().parent(), nullptr);
  // A and B start inactive and Find ignores inactive objects, so these two checks prove the
  // activation.
  EXPECT_NE(GameObject::Find("Keep/A"), nullptr);
  EXPECT_NE(GameObject::Find("Keep/B"), nullptr);
  // The same scene again: its copy removes itself and the first one lives on.
  h.LoadSceneText(scene, "Two");
  h.Step();
  EXPECT_EQ(CountNamed("Keep"), 1);
  // Comparing pointers shows that the survivor is the first object and not its copy.
  EXPECT_EQ(GameObject::Find("Keep"), keep);
  EXPECT_EQ(Vantor::DontDestroy::Instance(), keep->GetComponent<Vantor::DontDestroy>());
}

TEST_F(Lifecycle, DontDestroyOnScenesLivesWithinItsScenesAndTheNextCopyTakesOver) {
  const std::string keeper =
      R"({"name": "Music", "components": [{"type": "DontDestroyOnScenes", "_scenes": ["A", "B"]}]})";
  const std::string withKeeper = R"({"objects": [)" + keeper + "]}";
  h.LoadSceneText(withKeeper, "A");
  h.Step();
  GameObject* first = GameObject::Find("Music");
  ASSERT_NE(first, nullptr);
  h.LoadSceneText(withKeeper, "B");  // B brings its own copy, which removes itself
  h.Step(2);
  EXPECT_EQ(CountNamed("Music"), 1);
  EXPECT_EQ(GameObject::Find("Music"), first);
  // C is not in the keeper's list of scenes, so the object ends with this load.
  h.LoadSceneText(R"({"objects": []})", "C");
  h.Step();
  EXPECT_EQ(GameObject::Find("Music"), nullptr);
  // The instance has to be cleared along with the object. If it stayed set, the copy in the next
  // scene would take itself for a duplicate and be removed.
  EXPECT_EQ(Vantor::DontDestroyOnScenes::Instance(), nullptr);
  h.LoadSceneText(withKeeper, "A");
  h.Step();
  GameObject* again = GameObject::Find("Music");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Vantor::DontDestroyOnScenes::Instance(), again->GetComponent<Vantor::DontDestroyOnScenes>());
  // The successor must behave like the first one did: it survives the change to B, and B's copy
  // gives way.
  h.LoadSceneText(withKeeper, "B");
  h.Step();
  EXPECT_EQ(GameObject::Find("Music"), again);
}

TEST_F(Lifecycle, LifeCycleHolderRelaysEnableDisableAndDestroyInItsOrder) {
  // H is loaded inactive so that nothing fires before the code handlers are attached.
  auto errors = h.LoadSceneText(R"({"objects": [
    {"name": "Rec", "components": [{"type": "Recorder"}]},
    {"name": "H", "active": false, "components": [{"type": "LifeCycleHolder",
      "_onEnable": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "list enable"}],
      "_onDisable": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "list disable"}],
      "_onDestroy": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "list destroy"}]}]}]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  GameObject* go = GameObject::Find("H");
  ASSERT_EQ(go, nullptr);  // inactive objects are not found by name
  // H is the last object in the scene text and therefore the last root; this way to it works
  // although it is inactive.
  go = h.engine().Roots(h.engine().scenes().activeHandle()).back();
  auto* holder = go->GetComponent<Vantor::LifeCycleHolder>();
  holder->onEnable.Add([] { Calls().push_back("code enable"); });
  holder->onDisable.Add([] { Calls().push_back("code disable"); });
  holder->onDestroy.Add([] { Calls().push_back("code destroy"); });
  go->SetActive(true);
  go->SetActive(false);
  // Active again, so that the destruction below has to send a disable first.
  go->SetActive(true);
  // Drops the lines from the three switches, leaving those of the destruction.
  Calls().clear();
  DestroyImmediate(go);
  // Disable runs the code event before the serialized list, destroy the other way round.
  // DestroyImmediate calls them before it returns, so no frame is needed.
  EXPECT_EQ(Calls(), (Lines{"code disable", "r:list disable", "r:list destroy", "code destroy"}));
}

TEST_F(Lifecycle, LifeCycleHolderEnableComesBeforeItsCodeEventAndDisableAfter) {
  GameObject* go = GameObject::Create("H");
  // Deactivated before the component is added; otherwise its enable would pass before any listener
  // exists.
  go->SetActive(false);
  auto* holder = go->AddComponent<Vantor::LifeCycleHolder>();
  holder->_onEnable.AddListener([] { Calls().push_back("list enable"); });
  holder->_onDisable.AddListener([] { Calls().push_back("list disable"); });
  holder->onEnable.Add([] { Calls().push_back("code enable"); });
  holder->onDisable.Add([] { Calls().push_back("code disable"); });
  go->SetActive(true);
  go->SetActive(false);
  // The two halves mirror each other: the list encloses the code event on both sides.
  EXPECT_EQ(Calls(), (Lines{"list enable", "code enable", "code disable", "list disable"}));
}

TEST_F(Lifecycle, PrefFlagFiresWhenTheKeyExistsWhateverItsTypeAndSetAndCleanChangeIt) {
  const char* scene = R"({"objects": [
    {"name": "Rec", "components": [{"type": "Recorder"}]},
    {"name": "F", "components": [{"type": "PrefFlagControl", "Key": "seen_intro",
      "_action": [{"target": "Rec", "component": "Recorder", "op": "Hit", "arg": "flag"}]}]}]})";
  h.LoadSceneText(scene);
  EXPECT_TRUE(Calls().empty());
  auto* flag = GameObject::Find("F")->GetComponent<Vantor::PrefFlagControl>();
  flag->Set();
  EXPECT_EQ(Prefs::GetInt("seen_intro", 0), 1);
  // The key is checked when the component is enabled. A single recorded line shows that Set stores
  // the flag without firing the action itself.
  flag->setEnabled(false);
  flag->setEnabled(true);
  EXPECT_EQ(Calls(), (Lines{"r:flag"}));
  flag->Clean();
  // Clean removes the key instead of storing 0, because the existence of the key is what counts,
  // not its value.
  EXPECT_FALSE(Prefs::HasKey("seen_intro"));
  Calls().clear();
  Prefs::SetString("seen_intro", "stored by someone else");
  h.LoadSceneText(scene, "Again");
  EXPECT_EQ(Calls(), (Lines{"r:flag"}));
}

// -- The debug log file ----------------------------------------------------------------------------

std::string ReadAll(const std::filesystem::path& p) {
  // Binary mode keeps line breaks as written. A file that cannot be opened gives an empty string.
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(Lifecycle, DebugLogFileGetsOneBannerPerRunAndEveryLineInItsFormat) {
  // A fixed time makes the stamps in the file predictable.
  Clock::SetSource(std::make_shared<ManualClock>(DateTime::FromCivil(2024, 3, 5, 14, 7, 9)));
  const char* scene = R"({"objects": [{"name": "Debug", "components": [{"type": "tmpDebugInFile"}]}]})";
  h.LoadSceneText(scene, "One");
  Log::Warning("careful");
  Log::Info("hello");
  h.LoadSceneText(scene, "Two");  // a second copy: no second banner, no second listener
  Log::Error("bad");
  // The source is shared by the whole process, so the manual clock is taken out once the lines are
  // logged.
  Clock::SetSource(nullptr);
  const auto file = h.dataDir() / "debug_log.txt";
  EXPECT_EQ(Vantor::DebugLogFileComponent::FilePath(), file);
  const std::string text = ReadAll(file);
  // rfind with position 0 tests for a prefix: the result is 0 only if the text begins with the
  // banner.
  EXPECT_EQ(text.rfind("\n\n=============== Game started ================\n\n", 0), 0u) << text;
  EXPECT_EQ(Occurrences(text, "Game started"), 1);
  EXPECT_NE(text.find("\n 2024-03-05 14:07:09 Warning \n careful\n "), std::string::npos) << text;
  EXPECT_NE(text.find("\n 2024-03-05 14:07:09 Log \n hello\n "), std::string::npos) << text;
  // A second listener from the second scene would have written this line twice.
  EXPECT_EQ(Occurrences(text, " \n bad\n "), 1) << text;
}

TEST_F(Lifecycle, DebugLogFileIsAppendedAcrossRunsAndCappedToItsNewerHalf) {
  const auto file = h.dataDir() / "debug_log.txt";
  { std::ofstream(file) << "from an earlier run\n"; }
  h.LoadSceneText(R"({"objects": [{"name": "Debug", "components": [{"type": "tmpDebugInFile"}]}]})");
  EXPECT_EQ(ReadAll(file).rfind("from an earlier run\n", 0), 0u);
  const std::string filler(1000, 'x');
  // 1100 messages of a little over 1000 characters add up to about 1.1 MB, enough to push the file
  // over its cap and make it drop its older part.
  for (int i = 0; i < 1100; ++i) Log::Info("line " + std::to_string(i) + " " + filler);
  const auto size = std::filesystem::file_size(file);
  EXPECT_LE(size, Vantor::DebugLogFileComponent::kMaxBytes);
  // A trim keeps about half the cap. The 2000 bytes of slack cover the entry that is cut away to
  // reach a line break, which is a little over 1000 bytes long.
  EXPECT_GE(size, Vantor::DebugLogFileComponent::kMaxBytes / 2 - 2000);
  const std::string text = ReadAll(file);
  EXPECT_EQ(text.find("from an earlier run"), std::string::npos);
  EXPECT_NE(text.find("line 1099 "), std::string::npos);
  EXPECT_EQ(text.find("line 100 "), std::string::npos);
  // The kept part starts right after a line break (every break of the format is followed by a space).
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), ' ') << text.substr(0, 40);
}

TEST_F(Lifecycle, DebugLogFileOnAFullDiskLogsOnceKeepsItsFileAndTheRunGoesOn) {
  const auto file = h.dataDir() / "debug_log.txt";
  h.LoadSceneText(R"({"objects": [{"name": "Debug", "components": [{"type": "tmpDebugInFile"}]}]})");
  Log::Info("before");
  const std::string before = ReadAll(file);
  std::vector<std::string> errors;
  const int id = Log::AddListener([&](LogKind k, std::string_view t) {
    if (k == LogKind::Error) errors.emplace_back(t);
  });
  // The writes of the three lost lines fail as on a full disk; the later line "after" goes through
  // again.
  Files::InjectFault(FileStep::Write, 1, ENOSPC, 3);
  for (int i = 0; i < 3; ++i) Log::Info("lost");
  h.Step();
  // Three failed writes, one error line: the failure is not reported again for each message.
  EXPECT_EQ(errors.size(), 1u);
  // A failed line must leave no fragment behind.
  EXPECT_EQ(ReadAll(file), before);
  Log::Info("after");
  // The listener refers to the local vector and must be gone before that is destroyed.
  Log::RemoveListener(id);
  EXPECT_EQ(ReadAll(file).rfind(before, 0), 0u);
  EXPECT_NE(ReadAll(file).find("after"), std::string::npos);

  // A trim that cannot be written keeps the whole file.
  Files::InjectFault(FileStep::Rename, 1, EIO);
  // The file is already longer than the cap of 100 bytes, so this append has to trim. The trimmed
  // text takes the file's place by a rename; as that fails, the old contents stay, "before"
  // included.
  Vantor::DebugLogFileComponent::AppendCapped(file, "over the cap\n", 100);
  EXPECT_NE(ReadAll(file).find("before"), std::string::npos);
  // Injected faults are global and would otherwise carry over into later tests.
  Files::ClearFaults();
}

}  // namespace
}  // namespace fh::test

namespace fh::test {
namespace {

// Minimized or unfocused, the app is silent and its music holds its place; back in front, it goes on.
TEST_F(Lifecycle, BackgroundSoundPauseHoldsTheMixWhileTheAppIsAway) {
  auto errors = h.LoadSceneText(R"({"objects": [
      {"name": "Sound", "components": [{"type": "BackgroundSoundPause"}, {"type": "AudioSource"}]}]})",
                                "One");
  ASSERT_TRUE(errors.empty()) << errors.front();
  auto* source = GameObject::Find("Sound")->GetComponent<AudioSourceComponent>();
  // Ten seconds of mono sound, looped, so the source cannot run out during the test and a position
  // that stands still can only mean a pause.
  source->SetClip(AudioClip::FromSamples("tone", std::vector<float>(48000 * 10, 0.25f), 1, 48000));
  source->SetLoop(true);
  source->Play();
  h.Step(10);
  ASSERT_GT(source->Time(), 0.0);

  // Sound is on only when the app is both unpaused and focused. The fifth case matters most: the
  // end of the pause alone must not bring the sound back while the focus is still elsewhere.
  struct Case {
    const char* what;
    bool paused, focused, silent;
  } cases[] = {
      {"focus lost", false, false, true},
      {"focus back", false, true, false},
      {"minimized", true, true, true},
      {"minimized and unfocused", true, false, true},
      {"restored, still unfocused", false, false, true},
      {"restored and focused", false, true, false},
  };
  for (const Case& c : cases) {
    h.engine().SendApplicationPause(c.paused);
    h.engine().SendApplicationFocus(c.focused);
    // Taken after both events, so over the next ten frames a held source keeps exactly this
    // position and a playing one moves off it.
    const double before = source->Time();
    h.Step(10);
    EXPECT_EQ(AudioListener::pause(), c.silent) << c.what;
    EXPECT_EQ(source->Time() == before, c.silent) << c.what;
  }
}

}  // namespace
}  // namespace fh::test
