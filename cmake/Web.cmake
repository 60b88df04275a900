# Toolchain file of the browser build (WebAssembly through emscripten). scripts/web.sh sets up
# the compiler and the libraries and passes this file; by hand, with the environment that
# `scripts/web.sh --toolchain` prints:
#
#   cmake -S . -B build-web -G Ninja --toolchain cmake/Web.cmake -DCMAKE_BUILD_TYPE=Release
#   cmake --build build-web --target site        # the page, in build-web/site
#
# FH_WEB_PREFIX (cache variable or environment) is the folder of the libraries built for the
# browser; their pkg-config files and CMake packages are found there and nowhere else.

set(_fh_emscripten_root "$ENV{EMSCRIPTEN}")
if(NOT _fh_emscripten_root)
  set(_fh_emscripten_root /usr/share/emscripten)
endif()
include(${_fh_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake)

if(NOT FH_WEB_PREFIX)
  set(FH_WEB_PREFIX "$ENV{FH_WEB_PREFIX}")
endif()
if(NOT FH_WEB_PREFIX OR NOT EXISTS "${FH_WEB_PREFIX}/lib")
  message(FATAL_ERROR "web: FH_WEB_PREFIX ('${FH_WEB_PREFIX}') is not a folder of browser libraries; run scripts/web.sh")
endif()
set(FH_WEB_PREFIX "${FH_WEB_PREFIX}" CACHE PATH "The libraries built for the browser" FORCE)
list(APPEND CMAKE_FIND_ROOT_PATH "${FH_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${FH_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${FH_WEB_PREFIX}/lib/pkgconfig:${FH_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
set(PKG_CONFIG_USE_CMAKE_PREFIX_PATH OFF)

set(FH_WEB ON CACHE BOOL "The browser build" FORCE)
set(FH_BUILD_TESTS OFF CACHE BOOL "Build the test suite" FORCE)
set(FH_BUILD_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
set(FH_BUILD_FUZZ OFF CACHE BOOL "Build the fuzzers" FORCE)

# The engine's own blits use SSE2 intrinsics, which emscripten maps onto wasm SIMD. The compat
# headers fill in what this C++ library lacks (cmake/web/compat). clang warns of overloads that
# hide virtual functions, which the engine's components do on purpose (as in the fuzz build), and
# of the experimental coroutine names that the compat header maps.
set(_fh_web_flags "-msimd128 -msse2 -isystem ${CMAKE_CURRENT_LIST_DIR}/web/compat -Wno-error=overloaded-virtual -Wno-deprecated-experimental-coroutine")
set(CMAKE_C_FLAGS_INIT "${_fh_web_flags}")
# C++ exceptions are caught (the engine reads outside data with libraries that throw).
set(CMAKE_CXX_FLAGS_INIT "${_fh_web_flags} -sDISABLE_EXCEPTION_CATCHING=0")
