# Every outside library, found once, as imported targets. Installed by scripts/setup.sh.

find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
find_package(CURL REQUIRED)
find_package(benchmark QUIET)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Only to keep the sound library quiet while SDL looks for a device; optional.
pkg_check_modules(ALSA IMPORTED_TARGET alsa)
# Only to tell whether an X server has a window manager (full screen without one); optional.
pkg_check_modules(X11 IMPORTED_TARGET x11)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)  # tests encode Ogg fixtures
pkg_check_modules(KISSFFT REQUIRED IMPORTED_TARGET kissfft-float)
pkg_check_modules(SOUNDTOUCH REQUIRED IMPORTED_TARGET soundtouch)

# cpp-httplib is used by the stand-in server and test fixtures, never by the app. Debian ships it
# compiled: link PkgConfig::HTTPLIB, whose definitions the header's class layouts depend on.
find_path(HTTPLIB_INCLUDE_DIR httplib.h)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
