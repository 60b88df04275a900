/*
 * Checks the process-wide facts and services that Application offers: language, opening addresses,
 * the back key, quitting and device data. All of it is static state, so the fixture resets
 * Application before and after each test, puts changed environment variables back and collects
 * warnings through a log listener. Tests feed in values through setters, the environment or plain
 * text, which keeps most results independent of the machine they run on.
 */
#include "platform/core/application.h"

#include <gtest/gtest.h>
#include <unistd.h>  // Required for: gethostname()

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace fh {
namespace {

class ApplicationTest : public ::testing::Test {
 protected:
  ApplicationTest() {
    Log::SetConsole(false);
    listener_ = Log::AddListener([this](LogKind k, std::string_view t) {
      if (k == LogKind::Warning) warnings.emplace_back(t);
    });
    Application::Reset();
  }
  ~ApplicationTest() override {
    Application::Reset();
    // Puts back what SetEnv saved; a variable that did not exist before is removed, not left
    // empty.
    for (const auto& [name, value] : savedEnv_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    // The listener holds this, so it must go before the fixture does, or a later log line would
    // write to a destroyed vector.
    Log::RemoveListener(listener_);
    Log::SetConsole(true);
  }
  // A null value removes the variable. Only the first change of a name saves the old value, so a
  // test may set LC_ALL several times and still get the original back.
  void SetEnv(const char* name, const char* value) {
    if (!savedEnv_.count(name)) {
      const char* old = std::getenv(name);
      // Copied into a string, because the pointer from getenv may not survive the setenv below.
      savedEnv_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

  std::vector<std::string> warnings;

 private:
  int listener_ = 0;
  // An empty optional means the variable was not set, which differs from set to an empty text.
  std::map<std::string, std::optional<std::string>> savedEnv_;
};

TEST_F(ApplicationTest, LocaleTextsGiveEnglishLanguageNames) {
  // The rows fix the parsing rules: what follows '.' or '@' is ignored, letter case does not
  // matter, and '-' separates as well as '_'. The code is taken whole, so "fil" must not be cut to
  // "fi" and read as Finnish. "iw" is the older code for Hebrew.
  const std::pair<const char*, const char*> cases[] = {
      // The app's own languages
      {"en_US.UTF-8", "English"},
      {"ru_RU.UTF-8", "Russian"},
      {"de_DE@euro", "German"},
      {"fr_CA", "French"},
      {"es_MX.UTF-8", "Spanish"},
      {"it_IT", "Italian"},
      {"pt_BR.UTF-8", "Portuguese"},
      {"ja_JP.eucJP", "Japanese"},
      {"ko_KR.UTF-8", "Korean"},
      {"zh_CN.UTF-8", "Chinese"},
      {"zh_TW.Big5", "Chinese"},
      {"sv_SE", "Swedish"},
      {"th_TH.UTF-8", "Thai"},
      {"ar_EG.UTF-8", "Arabic"},
      {"nl_NL", "Dutch"},
      // Others by their English name
      {"fi_FI.UTF-8", "Finnish"},
      {"tr_TR", "Turkish"},
      {"nb_NO.UTF-8", "Norwegian"},
      {"iw_IL", "Hebrew"},
      {"fil_PH", "Filipino"},
      // Spellings
      {"EN_gb", "English"},
      {"pt-PT", "Portuguese"},
      {"de", "German"},
      {"C", "English"},
      {"POSIX", "English"},
      {"C.UTF-8", "English"},
      // Nothing known
      {"", "Unknown"},
      {"xx_YY.UTF-8", "Unknown"},
      {"_US", "Unknown"},
  };
  for (const auto& [locale, name] : cases) EXPECT_EQ(Application::LanguageFromLocale(locale), name) << locale;
}

TEST_F(ApplicationTest, SystemLanguageFollowsLcAllThenLcMessagesThenLangUnlessFixed) {
  // Clears the machine's own locale first. The variables are then set from the weakest to the
  // strongest, so each new one must override those before it.
  SetEnv("LC_ALL", nullptr);
  SetEnv("LC_MESSAGES", nullptr);
  SetEnv("LANG", nullptr);
  EXPECT_EQ(Application::systemLanguage(), "Unknown");
  SetEnv("LANG", "fi_FI.UTF-8");
  EXPECT_EQ(Application::systemLanguage(), "Finnish");
  SetEnv("LC_MESSAGES", "de_DE.UTF-8");
  EXPECT_EQ(Application::systemLanguage(), "German");
  SetEnv("LC_ALL", "");  // set but empty: does not count
  EXPECT_EQ(Application::systemLanguage(), "German");
  SetEnv("LC_ALL", "ja_JP.UTF-8");
  EXPECT_EQ(Application::systemLanguage(), "Japanese");

  Application::SetSystemLanguage("Thai");
  EXPECT_EQ(Application::systemLanguage(), "Thai");
  // An empty name lifts the fixed language, and the environment, still at ja_JP, decides again.
  Application::SetSystemLanguage("");
  EXPECT_EQ(Application::systemLanguage(), "Japanese");
}

TEST_F(ApplicationTest, OnlyWebMailAndStoreAddressesReachTheLauncher) {
  const std::pair<const char*, bool> cases[] = {
      {"https://example.org/privacy", true},
      {"http://127.0.0.1:8080/apps?name=x", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"mailto:help@example.org?subject=Report%20a%20problem", true},
      {"market://details?id=org.example.game", true},
      {"itms-apps://itunes.apple.com/app/id123", true},
      {"amzn://apps/android?p=org.example", true},
      {"samsungapps://ProductDetail/org.example", true},
      {"ms-windows-store://review/?ProductId=9abc", true},
      {"zune:reviewapp?appid=app1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"tel:+123456", false},
      {"/usr/bin/xterm", false},
      {"example.org/page", false},
      {"https:", false},
      {"https:///path-without-host", false},
      {"mailto:", false},
      {":https://x", false},
      {"", false},
      {"https://example.org/\nInjected: line", false},
      {"https://example.org/\x7f", false},
  };
  std::vector<std::string> launched;
  // This launcher always succeeds, so a false from OpenURL in the loop must come from the address
  // check.
  Application::SetUrlLauncher([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  std::vector<std::string> expected;
  for (const auto& [url, allowed] : cases) {
    // Cleared for each row, so that the two calls together must log exactly one warning for a
    // refused address and none for an accepted one.
    warnings.clear();
    EXPECT_EQ(Application::IsUrlAllowed(url), allowed) << url;
    EXPECT_EQ(Application::OpenURL(url), allowed) << url;
    EXPECT_EQ(warnings.size(), allowed ? 0u : 1u) << url;
    if (allowed) expected.push_back(url);
  }
  EXPECT_EQ(launched, expected);  // passed on unchanged, in order
  // A refusal line shows control characters escaped, so data cannot forge a log line.
  Application::OpenURL("ftp://x\nError: fake");
  EXPECT_EQ(warnings.back().find('\n'), std::string::npos);
}

TEST_F(ApplicationTest, DefaultLauncherRecordsAndAFailingLauncherReportsFalse) {
  // With no launcher set the address is only recorded and the call counts as a success. Refused
  // addresses are not recorded.
  EXPECT_TRUE(Application::OpenURL("https://example.org/a"));
  EXPECT_FALSE(Application::OpenURL("file:///b"));
  EXPECT_EQ(Application::OpenedUrls(), std::vector<std::string>{"https://example.org/a"});
  Application::SetUrlLauncher([](const std::string&) { return false; });
  EXPECT_FALSE(Application::OpenURL("https://example.org/c"));
}

TEST_F(ApplicationTest, BackKeyGoesDownInOneFrameOnly) {
  // The frame number is set by hand, as a press counts as going down only in the frame it was made
  // in. It is put back to 0 at the end because it outlives the test.
  Time::frameCount = 10;
  EXPECT_FALSE(Application::BackKeyDown());
  Application::SetBackKey(true);
  EXPECT_TRUE(Application::BackKeyDown());
  EXPECT_TRUE(Application::BackKey());
  Time::frameCount = 11;
  Application::SetBackKey(true);  // still held: no new press
  EXPECT_FALSE(Application::BackKeyDown());
  EXPECT_TRUE(Application::BackKey());
  // The release is what makes the next SetBackKey(true) a new press.
  Application::SetBackKey(false);
  Time::frameCount = 12;
  Application::SetBackKey(true);
  EXPECT_TRUE(Application::BackKeyDown());
  Time::frameCount = 0;
}

TEST_F(ApplicationTest, QuitAndDeviceFacts) {
  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());

  // The defaults left by the fixture's Reset; the same values must return after the Reset below.
  EXPECT_EQ(Application::screenWidth(), 1024);
  EXPECT_EQ(Application::maxTextureSize(), 4096);
  Application::SetScreen(2048, 1536, 264);
  Application::SetMaxTextureSize(8192);
  EXPECT_EQ(Application::screenHeight(), 1536);
  EXPECT_EQ(Application::dpi(), 264.0f);
  EXPECT_EQ(Application::maxTextureSize(), 8192);
  Application::Reset();
  EXPECT_FALSE(Application::quitRequested());
  EXPECT_EQ(Application::screenWidth(), 1024);

  // MemTotal is found by its name, not by its place, and 16303412 / 1024 = 15921.3 is rounded
  // down. Without that line the answer is 0.
  EXPECT_EQ(Application::MemoryMegabytesFromMeminfo("MemFree:  100 kB\nMemTotal:       16303412 kB\n"),
            15921);
  EXPECT_EQ(Application::MemoryMegabytesFromMeminfo("MemFree: 100 kB\n"), 0);
  EXPECT_GT(Application::systemMemorySize(), 0);

#if defined(__linux__) && !defined(__ANDROID__)
  EXPECT_EQ(Application::PlatformName(), "Linux");
  EXPECT_EQ(Application::operatingSystem().rfind("Linux ", 0), 0u);
#endif
  EXPECT_FALSE(Application::deviceModel().empty());
  // The operating system text goes to servers: it must not carry the machine's host name.
  char host[256] = {};
  // The spare byte keeps the text terminated even if the name is cut. Names under four characters
  // are skipped, since they could turn up in the text by chance.
  if (gethostname(host, sizeof host - 1) == 0 && std::string(host).size() >= 4) {
    EXPECT_EQ(Application::operatingSystem().find(host), std::string::npos);
    EXPECT_EQ(Application::deviceModel().find(host), std::string::npos);
  }
}

}  // namespace
}  // namespace fh
