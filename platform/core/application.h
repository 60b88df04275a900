// Application: what the app knows about the device it runs on, and the few requests it makes of it.
//
// Device facts:
//   platform / PlatformName      the operating system family ("Linux", "Android", ...)
//   systemLanguage               the device language as an English name ("English", "German",
//                                "Finnish", ...; "Unknown" when the locale names no known language),
//                                from LC_ALL, then LC_MESSAGES, then LANG ("de_DE.UTF-8" -> "German")
//   deviceModel                  the maker's model text, or the machine type when there is none
//   operatingSystem              name and release ("Linux 6.1.0-18-amd64"); never the host name
//   screenWidth/Height, dpi      pixels and dots per inch; set by the render back end
//   maxTextureSize               the largest texture side in pixels; set by the render back end
//   systemMemorySize             total memory in MB (from /proc/meminfo where there is one)
// The back ends set what they know; the defaults (1024 x 768 at 96 dpi, 4096 texels) fit a desktop
// window. Tests fix the language with SetSystemLanguage.
//
// Requests:
//   Quit()                       sets a flag that the app's loop reads and ends the run on
//   back key                     the input back end reports it (SetBackKey); components ask whether
//                                it went down in this frame (BackKeyDown, by fh::Time::frameCount)
//   OpenURL(url)                 hands an address to the device (browser, mail, store). Addresses
//                                come from downloaded data, so only the schemes http, https, mailto
//                                and the app stores' (market, itms-apps, itms-appss, amzn,
//                                samsungapps, ms-windows-store, zune) pass; anything else, and any
//                                address with control characters, is refused with a
//                                warning line and false. Passed addresses go, unchanged and never
//                                through a shell, to the launcher: the app installs the system's;
//                                the default one only records and logs them (OpenedUrls).
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

enum class RuntimePlatform { Linux, Windows, OSX, Android, IPhone, Unknown };

/// Opens an allowed address on the device; returns whether it could.
using UrlLauncher = std::function<bool(const std::string& url)>;

class Application {
 public:
  // Device facts
  static RuntimePlatform platform();
  static std::string_view PlatformName();
  static std::string systemLanguage();
  /// Fixes systemLanguage to `name` ("German"); an empty name goes back to the locale.
  static void SetSystemLanguage(std::string name);
  /// The English language name of a locale text: "fi_FI.UTF-8" -> "Finnish", "C" -> "English",
  /// "" or an unknown code -> "Unknown".
  static std::string LanguageFromLocale(std::string_view locale);
  static std::string deviceModel();
  static std::string operatingSystem();

  static int screenWidth();
  static int screenHeight();
  static float dpi();
  static void SetScreen(int width, int height, float dpi);
  static int maxTextureSize();
  static void SetMaxTextureSize(int pixels);
  /// Total memory in MB; 0 when unknown.
  static int systemMemorySize();
  /// The "MemTotal" line of /proc/meminfo text in MB; 0 when absent.
  static int MemoryMegabytesFromMeminfo(std::string_view meminfo);

  // Requests
  static void Quit();
  static bool quitRequested();
  /// Withdraws a quit request (a soak run that starts the app again instead).
  static void CancelQuit();

  /// Called by the input back end when the back key goes down (true) or up (false).
  static void SetBackKey(bool down);
  /// The back key went down in the current frame.
  static bool BackKeyDown();
  /// The back key is held.
  static bool BackKey();

  /// Opens an address if its scheme is allowed (see above); false when refused or the launcher fails.
  static bool OpenURL(std::string_view url);
  /// Whether OpenURL would pass the address to the launcher.
  static bool IsUrlAllowed(std::string_view url);
  /// Replaces the launcher; an empty one restores the recording default.
  static void SetUrlLauncher(UrlLauncher launcher);
  /// Addresses the default launcher received, oldest first.
  static const std::vector<std::string>& OpenedUrls();

  /// Back to the start of a run: no quit request, back key up, no recorded addresses, default
  /// launcher, screen and texture defaults, language from the locale. A new run starts so anyway
  /// (this state belongs to the run's Engine, run_context.h); this is for tests without one.
  static void Reset();
};

}  // namespace fh
