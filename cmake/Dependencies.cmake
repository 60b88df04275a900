# Every outside library, found once, as imported targets. Installed by scripts/setup.sh.

find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(fmt REQUIRED)
# The browser build (cmake/Web.cmake) sends HTTP through the browser and has no fontconfig.
if(NOT FH_WEB)
  find_package(CURL REQUIRED)
endif()
find_package(benchmark QUIET)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
if(NOT FH_WEB)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
endif()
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
if(NOT FH_WEB)
  find_path(HTTPLIB_INCLUDE_DIR httplib.h)
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()

# The browser build links static libraries: each module brings the ones it needs (Libs.private).
if(FH_WEB)
  foreach(module SDL2 SDL2_IMAGE SDL2_TTF PUGIXML PCRE2 VORBISFILE VORBISENC KISSFFT SOUNDTOUCH)
    set_target_properties(PkgConfig::${module} PROPERTIES
      INTERFACE_LINK_DIRECTORIES "${${module}_STATIC_LIBRARY_DIRS}"
      INTERFACE_LINK_LIBRARIES "${${module}_STATIC_LIBRARIES}")
  endforeach()
endif()
