/*
 * Collects device facts from build macros, environment variables, uname, sysfs and /proc, and
 * keeps the settable values and request flags in one State obtained through S(). Setters write
 * that State and getters read it back, while systemLanguage uses its stored name first and the
 * environment after it. OpenURL checks an address with IsUrlAllowed before a launcher gets it.
 * LanguageFromLocale and MemoryMegabytesFromMeminfo work on text handed to them and touch no
 * State, so fixed text is enough to test them.
 */
#include "platform/core/application.h"

#include <sys/utsname.h>  // Required for: uname() (operating system text, machine type)
#include <unistd.h>       // Required for: sysconf() (memory size fallback)

#if defined(__APPLE__)
#include <TargetConditionals.h>  // Required for: TARGET_OS_IPHONE
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/run_context.h"
#include "platform/core/time.h"

namespace fh {
namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
constexpr float kDefaultDpi = 96;
constexpr int kDefaultMaxTexture = 4096;

struct State {
  std::string language;  // empty: from the locale
  int width = kDefaultWidth;
  int height = kDefaultHeight;
  float dpi = kDefaultDpi;
  int maxTexture = kDefaultMaxTexture;
  bool quit = false;
  bool backHeld = false;
  // Frame number of the last press, which BackKeyDown compares with Time::frameCount; -1 until the
  // first press.
  long long backDownFrame = -1;
  UrlLauncher launcher;
  std::vector<std::string> opened;
};

// The run's own (run_context.h): a new run starts with the defaults.
State& S() { return RunContext::Get<State>(); }

// ISO 639 codes (two letters, and the three-letter ones locales use) to English language names.
// Chinese is one name whatever the script: the app ships one Chinese table.
struct LanguageCode {
  std::string_view code;
  std::string_view name;
};
// Codes must be lower case, since LanguageFromLocale lowers its input and then compares exactly.
// Some languages have two codes for one name, as "he" and "iw" for Hebrew.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"bs", "Bosnian"},    {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
    {"de", "German"},     {"el", "Greek"},      {"en", "English"},    {"es", "Spanish"},
    {"et", "Estonian"},   {"eu", "Basque"},     {"fa", "Persian"},    {"fi", "Finnish"},
    {"fil", "Filipino"},  {"fo", "Faroese"},    {"fr", "French"},     {"ga", "Irish"},
    {"gl", "Galician"},   {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
    {"hu", "Hungarian"},  {"hy", "Armenian"},   {"id", "Indonesian"}, {"in", "Indonesian"},
    {"is", "Icelandic"},  {"it", "Italian"},    {"iw", "Hebrew"},     {"ja", "Japanese"},
    {"ka", "Georgian"},   {"kk", "Kazakh"},     {"ko", "Korean"},     {"lt", "Lithuanian"},
    {"lv", "Latvian"},    {"mk", "Macedonian"}, {"ms", "Malay"},      {"nb", "Norwegian"},
    {"nl", "Dutch"},      {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},   {"ru", "Russian"},    {"sk", "Slovak"},
    {"sl", "Slovenian"},  {"sq", "Albanian"},   {"sr", "Serbian"},    {"sv", "Swedish"},
    {"sw", "Swahili"},    {"th", "Thai"},       {"tl", "Filipino"},   {"tr", "Turkish"},
    {"uk", "Ukrainian"},  {"ur", "Urdu"},       {"uz", "Uzbek"},      {"vi", "Vietnamese"},
    {"zh", "Chinese"},
};

// Allowed URL schemes: the web, mail, and the app stores' own.
constexpr std::string_view kSchemes[] = {
    "http",       "https", "mailto",      "market",           "itms-apps",
    "itms-appss", "amzn",  "samsungapps", "ms-windows-store", "zune"};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string Trim(std::string s) {
  const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

// A missing or unreadable file gives an empty string, which lets deviceModel move on to its next
// source.
std::string FirstLine(const std::filesystem::path& file) {
  if (!Files::Exists(file)) return {};
  auto text = Files::ReadText(file, 4096);
  if (!text) return {};
  return Trim(text->substr(0, text->find('\n')));
}

// The address as a log can show it: control characters escaped, so downloaded data cannot forge
// log lines, and long ones shortened.
std::string ForLog(std::string_view url) {
  std::string out;
  // The limit counts input bytes before escaping; each may grow to four characters, so the result
  // holds at most 300 * 4 + 3 = 1203.
  for (unsigned char c : url.substr(0, 300)) {
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      // High four bits, then the low four: a newline (0x0a) becomes \x0a.
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  if (url.size() > 300) out += "...";
  return out;
}

bool RecordingLauncher(const std::string& url) {
  S().opened.push_back(url);
  Log::Infof("Application: open URL {}", ForLog(url));
  return true;
}

}  // namespace

// Settled at compile time. Android is tested before __linux__ because its compilers define both,
// and TARGET_OS_IPHONE is tested by value because the header defines it as 0 on the desktop.
RuntimePlatform Application::platform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
  return RuntimePlatform::IPhone;
#elif defined(__APPLE__)
  return RuntimePlatform::OSX;
#elif defined(_WIN32)
  return RuntimePlatform::Windows;
#elif defined(__linux__)
  return RuntimePlatform::Linux;
#else
  return RuntimePlatform::Unknown;
#endif
}

std::string_view Application::PlatformName() {
  switch (platform()) {
    case RuntimePlatform::Linux:
      return "Linux";
    case RuntimePlatform::Windows:
      return "Windows";
    case RuntimePlatform::OSX:
      return "OSX";
    case RuntimePlatform::Android:
      return "Android";
    case RuntimePlatform::IPhone:
      return "IPhone";
    case RuntimePlatform::Unknown:
      break;
  }
  return "Unknown";
}

std::string Application::LanguageFromLocale(std::string_view locale) {
  // "ll_CC.charset@modifier", "ll-CC", "ll": the language code ends at the first separator.
  const std::string code = Lower(locale.substr(0, locale.find_first_of("_.@-")));
  // "C.UTF-8" has been cut to "c" by now, so it counts as English too.
  if (code == "c" || code == "posix") return "English";
  for (const auto& l : kLanguages) {
    if (l.code == code) return std::string(l.name);
  }
  return "Unknown";
}

std::string Application::systemLanguage() {
  if (!S().language.empty()) return S().language;
  // POSIX order for messages: the first of these that is set and not empty decides.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // The first non-empty variable decides even if its language is unknown: LC_ALL=xx with
    // LANG=de_DE gives "Unknown", not "German".
    if (v && *v) return LanguageFromLocale(v);
  }
  return "Unknown";
}

void Application::SetSystemLanguage(std::string name) { S().language = std::move(name); }

std::string Application::deviceModel() {
  // The maker's product text; never the serial number or the board's identifiers.
  const std::string vendor = FirstLine("/sys/class/dmi/id/sys_vendor");
  const std::string product = FirstLine("/sys/class/dmi/id/product_name");
  // A vendor without a product is not used; the machine type from uname is returned instead.
  if (!product.empty()) return vendor.empty() ? product : product + " (" + vendor + ")";
  utsname u{};
  if (uname(&u) == 0) return u.machine;
  return "Unknown";
}

std::string Application::operatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return std::string(PlatformName());
  // sysname and release only: the node name would identify the machine.
  return std::string(u.sysname) + " " + u.release;
}

int Application::screenWidth() { return S().width; }
int Application::screenHeight() { return S().height; }
float Application::dpi() { return S().dpi; }

void Application::SetScreen(int width, int height, float dpi) {
  S().width = width;
  S().height = height;
  S().dpi = dpi;
}

int Application::maxTextureSize() { return S().maxTexture; }
void Application::SetMaxTextureSize(int pixels) { S().maxTexture = pixels; }

int Application::MemoryMegabytesFromMeminfo(std::string_view meminfo) {
  std::size_t at = 0;
  while (at < meminfo.size()) {
    std::size_t end = meminfo.find('\n', at);
    if (end == std::string_view::npos) end = meminfo.size();
    const std::string_view line = meminfo.substr(at, end - at);
    if (line.starts_with("MemTotal:")) {
      long long kb = 0;
      bool digits = false;
      // Nine is the length of "MemTotal:". Spaces before the number are skipped and the first
      // non-digit after it ends the scan, so "MemTotal:   16384256 kB" gives 16384256 / 1024 =
      // 16000.
      for (char c : line.substr(9)) {
        if (c >= '0' && c <= '9') {
          kb = kb * 10 + (c - '0');
          digits = true;
          // Checked after each digit so that kb * 10 cannot overflow on a very long number.
          if (kb > (1LL << 50)) return 0;  // nonsense
        } else if (digits) {
          break;
        }
      }
      return int(kb / 1024);
    }
    at = end + 1;
  }
  return 0;
}

int Application::systemMemorySize() {
  if (Files::Exists("/proc/meminfo")) {
    if (auto text = Files::ReadText("/proc/meminfo", 1 << 16)) {
      if (int mb = MemoryMegabytesFromMeminfo(*text); mb > 0) return mb;
    }
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, because long may have 32 bits: 2097152 pages of 4096 bytes are
  // 2^33 bytes, or 8192 MB.
  return int((long long)pages * pageSize / (1024 * 1024));
}

void Application::Quit() { S().quit = true; }
bool Application::quitRequested() { return S().quit; }
void Application::CancelQuit() { S().quit = false; }

void Application::SetBackKey(bool down) {
  // Only the change from up to down marks a frame, so repeated down reports of a held key do not
  // count as new presses.
  if (down && !S().backHeld) S().backDownFrame = Time::frameCount;
  S().backHeld = down;
}

// Stays true for the rest of the frame even if the key is released within it, while BackKey turns
// false at once.
bool Application::BackKeyDown() { return S().backDownFrame == Time::frameCount; }
bool Application::BackKey() { return S().backHeld; }

bool Application::IsUrlAllowed(std::string_view url) {
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const std::string scheme = Lower(url.substr(0, colon));
  if (std::find(std::begin(kSchemes), std::end(kSchemes), scheme) == std::end(kSchemes)) return false;
  const std::string_view rest = url.substr(colon + 1);
  // Web addresses need a host; the other schemes need something after the colon.
  if (scheme == "http" || scheme == "https")
    return rest.starts_with("//") && rest.size() > 2 && rest[2] != '/';
  return !rest.empty();
}

bool Application::OpenURL(std::string_view url) {
  if (!IsUrlAllowed(url)) {
    Log::Warningf("Application: refused to open \"{}\" (not an allowed web, mail or store address)",
                  ForLog(url));
    return false;
  }
  const std::string copy(url);
  // The launcher's own result is returned. An empty std::function throws when called, hence the
  // test.
  return S().launcher ? S().launcher(copy) : RecordingLauncher(copy);
}

void Application::SetUrlLauncher(UrlLauncher launcher) { S().launcher = std::move(launcher); }

// Refers to the live list: later recorded addresses appear in it and Reset empties it.
const std::vector<std::string>& Application::OpenedUrls() { return S().opened; }

// Assigning a fresh State covers each field by its default initialiser, so a new field needs no
// line here.
void Application::Reset() { S() = State{}; }

}  // namespace fh
