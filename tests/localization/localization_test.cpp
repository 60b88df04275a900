/*
 * Checks the path of a text from XML language files to the components that show it. Localization
 * loads the table of the current language, falls back to English, and as a last resort builds a
 * text from the key and the locale. LocalizeText and LocalizeImage look up their key and hand the
 * result to another component on the same object, again after each language change. Tests that
 * need special files write them into an extra resource root, which has to happen before the
 * language in question is loaded.
 */
#include "localization/localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "localization/localize_image.h"
#include "localization/localize_text.h"
#include "localization/register_types.h"
#include "platform/core/application.h"
#include "platform/core/reflect.h"
#include "platform/core/resources.h"
#include "platform/render/register_types.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/input_field.h"
#include "platform/ui/register_types.h"
#include "platform/ui/text.h"
#include "tests/support/harness.h"

namespace fh::test {

// Stands in for a text label and an image: records what the localization components hand over.
class TextProbe : public Component {
  FH_COMPONENT(TextProbe, Component)
 public:
  // Can be preset from scene data, so a test can tell an untouched text from one that was
  // replaced.
  std::string text;
  std::string sprite;
  void SetText(std::string t) { text = std::move(t); }
  void SetOverrideSprite(std::string path) { sprite = std::move(path); }
};

}  // namespace fh::test

// Stands at global scope with the qualified name, which is why the namespace is closed above and
// opened again below.
FH_DEFINE_TYPE(fh::test::TextProbe)

namespace fh::test {

// The localization components reach the probe through these operation names, so the names must
// match what a real label or image offers. The sprite has no field entry and is read directly by
// the tests.
void TextProbe::Reflect(TypeBuilder<TextProbe>& t) {
  t.field("text", &TextProbe::text)
      .op("SetText", &TextProbe::SetText)
      .op("SetOverrideSprite", &TextProbe::SetOverrideSprite);
}

namespace {

std::vector<std::string> AllLanguages() {
  std::vector<std::string> names;
  for (const LanguageInfo& l : kLanguages) names.emplace_back(l.name);
  return names;
}

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLocalizationTypes();
    // The probe is not part of the registered localization types, so its type is touched here
    // before scene text names it.
    TextProbe::StaticType();
  }

  // A language file in a resource root of the test's own (searched after the shipped files).
  void WriteLanguageFile(const std::string& relative, const std::string& xml) {
    // The relative name may contain a folder, such as "Testish/extra.xml"; missing folders are
    // created.
    const std::filesystem::path file = h.dataDir() / "res" / "Xml" / "Localization" / relative;
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps the bytes as written, so line ends in the XML reach the parser unchanged.
    std::ofstream(file, std::ios::binary) << xml;
    Resources::AddRoot(h.dataDir() / "res");
  }

  Harness h;
};

TEST_F(LocalizationTest, DeviceLanguagePicksItsTable) {
  // No language is chosen explicitly here; Current() takes it from the device.
  Application::SetSystemLanguage("German");
  EXPECT_EQ(Localization::Current(), "German");
  EXPECT_EQ(Localization::LocaleId(), "de");
  EXPECT_EQ(Localization::Get("play"), "Spielen");
  EXPECT_EQ(Localization::Get("name"), "Deutsch");  // an attribute of the language element

  Localization::SetCurrent("Chinese");
  // The locale is not always a two-letter code, so code that builds names from it must accept
  // longer ones.
  EXPECT_EQ(Localization::LocaleId(), "zh-Hans");
  EXPECT_EQ(Localization::Get("play"), "开始玩");
}

TEST_F(LocalizationTest, LanguagesWithoutFilesRunInEnglish) {
  struct Case {
    const char* device;
    const char* current;
  };
  const Case cases[] = {
      {"Finnish", "English"},        // a real language, not shipped and not in the table
      {"Unknown", "English"},        // the locale names no language
      {"../../English", "English"},  // never a path outside the language folder
      {"", "English"},
      {"Russian", "Russian"},
  };
  for (const Case& c : cases) {
    // The name is checked before it is used to reach a file, so a path such as "../../English"
    // ends up as plain English like other unknown names.
    Localization::SetCurrent(c.device);
    EXPECT_EQ(Localization::Current(), c.current) << c.device;
  }
  Localization::SetCurrent("Finnish");
  // The locale follows the fallback too, so generated names such as logo_en belong to the language
  // really shown.
  EXPECT_EQ(Localization::LocaleId(), "en");
  EXPECT_EQ(Localization::Get("play"), "Play");
  EXPECT_EQ(Localization::Get("logo"), "logo_en");
  // Falling back to English is normal operation and must not be logged as an error.
  EXPECT_EQ(h.Count(LogKind::Error), 0) << h.LogText();
}

TEST_F(LocalizationTest, WithoutAnEnglishFileTheRunGoesOnWithKeysAndSaysSoOnce) {
  // Removes the shipped files, so the German file written next is the one language resource that
  // can be found.
  Resources::ClearRoots();
  WriteLanguageFile("German.xml", R"(<language><s key="play">Spielen</s></language>)");
  Application::SetSystemLanguage("German");
  EXPECT_EQ(Localization::Get("play"), "Spielen");
  EXPECT_EQ(Localization::Get("logo"), "logo_de");
  // Choosing the language again must not repeat the complaint about the missing English texts.
  Localization::SetCurrent("German");
  EXPECT_EQ(h.Count(LogKind::Error), 1) << h.LogText();
  EXPECT_TRUE(h.LogContains("no English texts (resource \"Xml/Localization/English\"")) << h.LogText();
}

TEST_F(LocalizationTest, LookupOrderCurrentThenDefaultThenEnglishThenKeyWithLocale) {
  // This second English.xml adds to the shipped one and does not replace it, as the other English
  // texts remain available.
  WriteLanguageFile("English.xml", R"(<r><language><s key="only_en">Only in English</s></language></r>)");
  Application::SetSystemLanguage("German");

  // A text found in the current table beats the given default.
  EXPECT_EQ(Localization::Get("play", "given"), "Spielen");
  EXPECT_EQ(Localization::Get("only_en"), "Only in English");
  EXPECT_EQ(Localization::Get("only_en", "given"), "given");  // a given default wins over English
  // Neither table holds this key, so the result is the key joined with the locale: "logo" and "de"
  // give "logo_de".
  EXPECT_EQ(Localization::Get("logo"), "logo_de");
  EXPECT_TRUE(Localization::HasKey("only_en"));
  // HasKey asks for a real entry, so it is false even though Get returns a generated text.
  EXPECT_FALSE(Localization::HasKey("logo"));
  const auto keys = Localization::Keys();
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys[0], "name");  // file order: the attribute, then the entries
  EXPECT_EQ(keys[1], "play");
  // The test's root is searched last, so its entry closes the list.
  EXPECT_EQ(keys.back(), "only_en");
}

TEST_F(LocalizationTest, SetLastsUntilTheNextLanguageChangeWhichRaisesOnChanged) {
  Application::SetSystemLanguage("French");
  int changes = 0;
  const int id = Localization::SubscribeOnChanged([&] { ++changes; });
  Localization::Set("market_42", "Jeu de la forêt");
  // Set can overwrite a text from the file as well as add a new key.
  Localization::Set("play", "Allons-y");
  EXPECT_EQ(Localization::Get("market_42"), "Jeu de la forêt");
  EXPECT_EQ(Localization::Get("play"), "Allons-y");

  // Choosing the language that is already current still reloads its table: both texts set above
  // are lost and the event fires. The count of 1 also shows that Set raises no event.
  Localization::SetCurrent("French");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Localization::Get("market_42"), "market_42_fr");
  EXPECT_EQ(Localization::Get("play"), "Jouer");

  // The id from subscribing is what identifies the handler; the Italian change after this leaves
  // the count at 1.
  Localization::UnsubscribeOnChanged(id);
  Localization::SetCurrent("Italian");
  EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationTest, FileFormatReadsEveryLanguageElementAndLaterEntriesWin) {
  // Both language elements count, whatever their depth or the name of their parent. "plain" and
  // "title" occur in both, so the second one decides; "shared" is first an attribute and then an
  // entry, and the entry comes later.
  WriteLanguageFile("Testish.xml", R"(<?xml version="1.0"?>
<root>
  <language title="First" shared="from attribute">
    <string key="plain">Plain</string>
    <string key="rich">Fish &amp; <b>chips</b> <![CDATA[<raw>]]></string>
    <string key="shared">from first element</string>
  </language>
  <deeper><language title="Second"><any key="plain">Replaced</any></language></deeper>
</root>)");
  // A folder named after the language is read in addition to the file of that name.
  WriteLanguageFile("Testish/extra.xml",
                    R"(<language><string key="extra">From the folder</string></language>)");

  const StringTable t = Localization::Load("Testish");
  // Checked for null before the first dereference, since Find returns a null pointer for an
  // unknown key.
  ASSERT_NE(t.Find("plain"), nullptr);
  EXPECT_EQ(*t.Find("plain"), "Replaced");
  // The entity is decoded, the inner tags are dropped but their text is kept, and the CDATA part
  // is taken literally, so its angle brackets survive.
  EXPECT_EQ(*t.Find("rich"), "Fish & chips <raw>");
  EXPECT_EQ(*t.Find("shared"), "from first element");
  EXPECT_EQ(*t.Find("title"), "Second");
  EXPECT_EQ(*t.Find("extra"), "From the folder");
  EXPECT_EQ(h.Count(LogKind::Error), 0) << h.LogText();
}

TEST_F(LocalizationTest, BadFilesAndEntriesAreSkippedWithTheFileNamed) {
  // Two faults in one file: stray text and an entry without a key. Each is reported by itself and
  // the good entry stays.
  WriteLanguageFile("Testish/a.xml", R"(<language><s key="good">Good</s>stray text<s>no key</s></language>)");
  // A file that isn't well-formed is dropped as a whole, so "bad" must not appear.
  WriteLanguageFile("Testish/b.xml", R"(<language><s key="bad">Unclosed</language>)");
  WriteLanguageFile("Testish/c.xml", R"(<language><s key="after">After the bad file</s></language>)");
  // 100,000 nested elements once overflowed the stack of the entry's text reader.
  std::string deep = R"(<language><s key="deep">)";
  for (int i = 0; i < 100000; ++i) deep += "<b>";
  // The tags are balanced, so this file is well-formed and must be refused for its depth alone.
  for (int i = 0; i < 100000; ++i) deep += "</b>";
  WriteLanguageFile("Testish/d.xml", deep + "</s></language>");

  const StringTable t = Localization::Load("Testish");
  // The surviving files contribute in name order, a before c; neither b nor d leaves an entry.
  EXPECT_EQ(t.Keys(), (std::vector<std::string>{"good", "after"}));
  EXPECT_TRUE(h.LogContains("skipping \"" + (h.dataDir() / "res/Xml/Localization/Testish/b.xml").string() +
                            "\": not well-formed XML"))
      << h.LogText();
  EXPECT_TRUE(h.LogContains("a.xml\": element <s> without a \"key\" attribute")) << h.LogText();
  EXPECT_TRUE(h.LogContains("a.xml\": text outside an entry")) << h.LogText();
  EXPECT_TRUE(h.LogContains("d.xml\": elements nested deeper than 32 levels")) << h.LogText();
  // Two errors come from a.xml and one each from b.xml and d.xml.
  EXPECT_EQ(h.Count(LogKind::Error), 4);

  // A language whose only file is broken still runs: its lookups fall back to English.
  WriteLanguageFile("Brokenish.xml", "<language><s key='play'>");
  Localization::SetCurrent("Brokenish");
  EXPECT_EQ(Localization::Get("play"), "Play");
}

TEST_F(LocalizationTest, CheckPassesForTheShippedLanguagesAndNamesMissingKeys) {
  Localization::Check(AllLanguages());
  EXPECT_EQ(h.Count(LogKind::Error), 0) << h.LogText();
  for (const LanguageInfo& l : kLanguages) {
    // Check skips a language without entries, so this makes sure that no shipped language passed
    // above merely by being absent.
    EXPECT_TRUE(Localization::HasResource(std::string(l.name))) << l.name;
  }

  WriteLanguageFile("Testish.xml", R"(<language name="T"><s key="play">P</s></language>)");
  // Testish has just "play", so the other keys are reported for it, while Finnish has no resource
  // at all.
  Localization::Check({"English", "Testish", "Finnish"});
  EXPECT_TRUE(h.LogContains("Localization Check: (Testish) more_games not found"));
  EXPECT_FALSE(h.LogContains("(Testish) play not found"));
  EXPECT_FALSE(h.LogContains("(Finnish)"));  // no entries: skipped
  EXPECT_FALSE(h.LogContains("(English)"));
}

TEST_F(LocalizationTest, ShippedTranslationsAreNotEnglishCopies) {
  const StringTable english = Localization::Load("English");
  for (const LanguageInfo& l : kLanguages) {
    if (l.name == "English") continue;
    const StringTable t = Localization::Load(std::string(l.name));
    int same = 0;
    for (const auto& [key, text] : english.Entries()) {
      const std::string* other = t.Find(key);
      // A key missing from the translation adds 0 and is no match; the check for missing keys is a
      // separate test.
      same += other && *other == text;
    }
    // Only short words such as "No" may coincide.
    EXPECT_LE(same, 2) << l.name;
  }
}

TEST_F(LocalizationTest, LocalizeTextFollowsTheLanguageAndKeepsSceneTextForUnknownKeys) {
  Application::SetSystemLanguage("German");
  auto errors = h.LoadSceneText(R"({"objects": [
    {"name": "Title", "components": [{"type": "TextProbe", "text": "scene"}, {"type": "LocalizeText", "Key": "play"}]},
    {"name": "Missing", "components": [{"type": "TextProbe", "text": "scene"}, {"type": "LocalizeText", "Key": "nope"}]},
    {"name": "Level", "components": [{"type": "TextProbe"}, {"type": "LocalizeText", "UseLevelName": true}]},
    {"name": "Logo", "components": [{"type": "TextProbe"}, {"type": "LocalizeImage", "Key": "logo"}]},
    {"name": "Flag", "components": [{"type": "TextProbe"}, {"type": "LocalizeImage", "Key": "logo", "Prefix": "Flags"}]}
  ]})",
                                "Loader");
  ASSERT_TRUE(errors.empty()) << errors.front();
  // The components apply their texts once the scene runs, so one frame is needed before reading
  // the probes.
  h.Step();
  auto probe = [](const char* name) { return GameObject::Find(name)->GetComponent<TextProbe>(); };
  EXPECT_EQ(probe("Title")->text, "Spielen");
  // For an unknown key the component leaves the label alone; Get by itself would have returned
  // "nope_de".
  EXPECT_EQ(probe("Missing")->text, "scene");
  // UseLevelName takes the scene's name as key. That is "Loader", the second argument of
  // LoadSceneText, so the name given there matters.
  EXPECT_EQ(probe("Level")->text, "Wird geladen...");
  EXPECT_EQ(GameObject::Find("Level")->GetComponent<LocalizeText>()->Key, "Loader");
  EXPECT_EQ(probe("Logo")->sprite, "Textures/logo_de");
  // The prefix becomes a folder between "Textures/" and the looked-up name.
  EXPECT_EQ(probe("Flag")->sprite, "Textures/Flags/logo_de");

  Localization::SetCurrent("Swedish");
  // No frame is stepped after the change: the components update from within SetCurrent.
  EXPECT_EQ(probe("Title")->text, "Spela");
  EXPECT_EQ(probe("Logo")->sprite, "Textures/logo_sv");

  // Destroyed components no longer listen.
  DestroyImmediate(GameObject::Find("Title"));
  // A listener left behind by Title would now be called on a destroyed component. Level is checked
  // to show that the remaining ones are still served.
  Localization::SetCurrent("Dutch");
  EXPECT_EQ(probe("Level")->text, "Laden...");
}

TEST_F(LocalizationTest, WorldTextAndScreenLabelsShowTheirTextButAnInputFieldKeepsWhatWasTyped) {
  // TextMesh, Canvas, Text and InputField come from the render and UI modules, whose types the
  // fixture does not register.
  RegisterRenderTypes();
  RegisterUiTypes();
  Application::SetSystemLanguage("German");
  auto errors = h.LoadSceneText(R"({"objects": [
    {"name": "Sign", "components": [{"type": "TextMesh", "text": "?"}, {"type": "LocalizeText", "Key": "play"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "?"}, {"type": "LocalizeText", "Key": "play"}]},
      {"name": "Email", "components": [{"type": "RectTransform"}, {"type": "InputField", "text": "kid@example.org"},
                                       {"type": "LocalizeText", "Key": "email_hint"}]}]}
  ]})");
  ASSERT_TRUE(errors.empty()) << errors.front();
  h.Step();
  EXPECT_EQ(GameObject::Find("Sign")->GetComponent<TextMesh>()->text, "Spielen");
  EXPECT_EQ(GameObject::Find("Canvas/Label")->GetComponent<Text>()->text, "Spielen");
  // An input field's text is the user's own entry, so the component must not overwrite it even
  // though it sits on the same object.
  EXPECT_EQ(GameObject::Find("Canvas/Email")->GetComponent<InputField>()->text, "kid@example.org");
}

}  // namespace
}  // namespace fh::test
