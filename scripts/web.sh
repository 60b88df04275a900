#!/usr/bin/env bash
# The browser build: installs what is missing, builds the libraries once into a cached prefix,
# builds the app into one folder of static files and serves it on loopback.
#
#   scripts/web.sh                 build, then serve on http://127.0.0.1:8765/ (--port N)
#   scripts/web.sh --build-only    build only; the folder is build-web/site (FH_WEB_BUILD_DIR)
#   scripts/web.sh --toolchain     set up the compiler and the libraries only, print the env
#   scripts/web.sh --test          build, then run the browser test (tests/web) in Chromium
#   scripts/web.sh --test-tools    also install what the browser test needs (chromium, puppeteer)
#
# The compiler is Debian's emscripten driving Debian's clang-16 and lld-16 through a config of
# our own (clang-14, emscripten's own, cannot compile the engine). The libraries come from
# Debian's source packages (apt-get source), built as static wasm libraries into
# ${FH_WEB_CACHE:-~/.cache/fernhollow-web}/prefix-<key>, where the key is a hash of this script's
# recipe for them, the compilers' and the source packages' versions: a new key builds them again.
# Compiles go through ccache. Idempotent: a second run only rebuilds what changed.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
cache="${FH_WEB_CACHE:-$HOME/.cache/fernhollow-web}"
build="${FH_WEB_BUILD_DIR:-$here/build-web}"
jobs="${FH_WEB_JOBS:-$(nproc)}"
port=8765  # the page and the maker's data share this server's origin (the page asks its own origin)
mode=serve
test_tools=0
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) mode=build ;;
    --toolchain) mode=toolchain ;;
    --test) mode=test; test_tools=1 ;;
    --test-tools) test_tools=1 ;;
    --port) port="$2"; shift ;;
    -h|--help) sed -n '2,17p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
  shift
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# [SECTION] Packages
packages=(emscripten clang-16 lld-16 llvm-14 nodejs ccache cmake ninja-build pkg-config dpkg-dev
  librsvg2-bin sox libsox-fmt-all vorbis-tools gzip python3)
if [ $test_tools = 1 ]; then
  packages+=(chromium)
  # A node that comes with its own npm (as some node packages do) conflicts with Debian's npm.
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Source packages need a deb-src entry beside the system's own: the same archives, for sources.
src_list=/etc/apt/sources.list.d/fernhollow-deb-src.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | $sudo tee "$src_list" >/dev/null
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | $sudo tee "${src_list%.sources}.list" >/dev/null
  fi
  need_update=1
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_update = 1 ]; then
  echo "web.sh: installing ${missing[*]:-(source lists)}"
  $sudo apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi

# [SECTION] Compiler
# A folder of tool links (clang and wasm-ld 16, the other llvm tools 14), a config naming it and
# a writable copy of emscripten's library cache, so that libraries missing from it can be built.
tc="$cache/toolchain"
if [ ! -f "$tc/stamp" ]; then
  rm -rf "$tc"
  mkdir -p "$tc/bin"
  for t in /usr/lib/llvm-14/bin/*; do ln -s "$t" "$tc/bin/$(basename "$t")"; done
  ln -sf /usr/bin/clang-16 "$tc/bin/clang"
  ln -sf /usr/bin/clang++-16 "$tc/bin/clang++"
  ln -sf /usr/bin/wasm-ld-16 "$tc/bin/wasm-ld"
  cp -r /usr/share/emscripten/cache "$tc/emcache"
  rm -f "$tc/emcache/cache.lock"
  touch "$tc/stamp"
fi
cat >"$tc/emscripten.config" <<EOF
EMSCRIPTEN_ROOT = '/usr/share/emscripten'
LLVM_ROOT = '$tc/bin'
BINARYEN_ROOT = '/usr'
NODE_JS = '/usr/bin/node'
CACHE = '$tc/emcache'
FROZEN_CACHE = False
COMPILER_WRAPPER = 'ccache'
EOF
export EM_CONFIG="$tc/emscripten.config"
export EM_CACHE="$tc/emcache"
# The clang is newer than the one this emscripten was made with, on purpose.
export EMCC_CFLAGS="-Wno-version-check"
export NODE_PATH=/usr/share/nodejs  # emscripten's JavaScript tools (acorn, terser) as Debian ships them
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# ccache tells compilers apart by their file's time; em++ is a script, so the real clang counts.
export CCACHE_COMPILERCHECK="string:emcc-3.1.6-$(readlink -f /usr/bin/clang-16)"

# [SECTION] Libraries
sources=(libsdl2 libsdl2-image libsdl2-ttf libpng1.6 zlib libjpeg-turbo libogg libvorbis freetype
  harfbuzz pcre2 pugixml fmtlib kissfft soundtouch nlohmann-json3 glm)
versions=""
for s in "${sources[@]}"; do
  v="$(apt-cache showsrc --only-source "$s" 2>/dev/null | awk '/^Version:/ {print $2; exit}')"
  if [ -z "$v" ]; then echo "web.sh: no source package '$s' (is a deb-src entry set up?)" >&2; exit 1; fi
  versions+="$s=$v"$'\n'
done

# Common flags of every library: size-optimised, SIMD as the app uses it, no threads.
lib_cflags="-O2 -msimd128"
cmake_lib() {  # cmake_lib <source dir> <cmake args...>: configure, build and install into the prefix
  local src="$1"; shift
  emcmake cmake -S "$src" -B "$src/_web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$lib_cflags" -DCMAKE_CXX_FLAGS="$lib_cflags" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$src/_web.log" 2>&1 \
    || { tail -40 "$src/_web.log"; echo "web.sh: cannot configure $(basename "$src")" >&2; return 1; }
  cmake --build "$src/_web" -j "$jobs" >>"$src/_web.log" 2>&1 \
    || { tail -40 "$src/_web.log"; echo "web.sh: cannot build $(basename "$src")" >&2; return 1; }
  cmake --install "$src/_web" >>"$src/_web.log" 2>&1
}

build_libraries() {
  local work="$cache/src-$key"
  # Built in place (the libraries' files name their folder); versions.txt, written last, marks
  # a finished prefix.
  rm -rf "$cache"/src-* "$prefix"
  mkdir -p "$work" "$prefix/lib/pkgconfig" "$prefix/include"
  (cd "$work" && for s in "${sources[@]}"; do apt-get source -qq "$s" >/dev/null 2>&1 \
    || { echo "web.sh: cannot fetch the source package '$s'" >&2; exit 1; }; done)
  d() { find "$work" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }
  local started=$SECONDS
  echo "web.sh: building the libraries into $prefix (once)"

  # zlib's configure names the archive tools itself; emconfigure points them at emscripten's.
  (cd "$(d zlib)" && CFLAGS="$lib_cflags" emconfigure ./configure --static --prefix="$prefix" \
    && emmake make -j "$jobs" libz.a && emmake make install) >"$work/zlib.log" 2>&1 \
    || { tail -40 "$work/zlib.log"; echo "web.sh: cannot build zlib" >&2; return 1; }
  cmake_lib "$(d libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF \
    -DZLIB_ROOT="$prefix"
  # check_type_size cannot run a probe here: the sizes are wasm32's.
  cmake_lib "$(d libjpeg-turbo)" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
    -DSIZE_T=4 -DHAVE_SIZE_T=TRUE -DUNSIGNED_LONG=4 -DHAVE_UNSIGNED_LONG=TRUE
  cmake_lib "$(d libogg)" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF \
    $(for t in INT16:2 UINT16:2 U_INT16:2 INT32:4 UINT32:4 U_INT32:4 INT64:8 SHORT:2 INT:4 LONG:4 LONG_LONG:8; do
      echo "-D${t%%:*}_SIZE=${t#*:} -DHAVE_${t%%:*}_SIZE=TRUE"; done)
  cmake_lib "$(d libvorbis)" -DOGG_ROOT="$prefix"
  cmake_lib "$(d freetype)" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_REQUIRE_ZLIB=ON -DFT_REQUIRE_PNG=ON -DZLIB_ROOT="$prefix"
  cmake_lib "$(d harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_HAVE_GLIB=OFF \
    -DHB_HAVE_ICU=OFF -DHB_BUILD_UTILS=OFF -DHB_HAVE_GOBJECT=OFF
  cmake_lib "$(d libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  cmake_lib "$(d libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_SVG=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  cmake_lib "$(d libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2"
  cmake_lib "$(d pcre2)" -DPCRE2_SUPPORT_JIT=OFF -DPCRE2_BUILD_PCRE2GREP=OFF -DPCRE2_BUILD_TESTS=OFF \
    -DPCRE2_SUPPORT_LIBBZ2=OFF -DPCRE2_SUPPORT_LIBZ=OFF -DPCRE2_SUPPORT_LIBREADLINE=OFF -DPCRE2_SUPPORT_LIBEDIT=OFF
  cmake_lib "$(d pugixml)" -DPUGIXML_BUILD_TESTS=OFF
  cmake_lib "$(d fmtlib)" -DFMT_TEST=OFF -DFMT_DOC=OFF
  cmake_lib "$(d kissfft)" -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF -DKISSFFT_TOOLS=OFF -DKISSFFT_DATATYPE=float
  # SoundTouch asks for -Ofast, which this clang no longer takes for wasm without a warning.
  sed -i 's/-Ofast/-O3/' "$(d soundtouch)/CMakeLists.txt"
  cmake_lib "$(d soundtouch)" -DSOUNDSTRETCH=OFF -DNEON=OFF
  cmake_lib "$(d nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
  # SDL_image's and SDL_ttf's builds install no pkg-config files here; these name the static
  # libraries they need as well, since the app's build reads only "Libs".
  pc() {  # pc <name> <version> <libs>
    printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: %s\nDescription: %s for the browser\nVersion: %s\nRequires: sdl2\nLibs: -L${libdir} %s\nCflags: -I${includedir}/SDL2\n' \
      "$prefix" "$1" "$1" "$2" "$3" >"$prefix/lib/pkgconfig/$1.pc"
  }
  pc SDL2_image 2.6.3 "-lSDL2_image -lpng16 -ljpeg -lz"
  pc SDL2_ttf 2.20.1 "-lSDL2_ttf -lharfbuzz -lfreetype -lpng16 -lz"
  # glm: headers and the imported target that find_package(glm) gives.
  cp -r "$(d glm)/glm" "$prefix/include/"
  mkdir -p "$prefix/lib/cmake/glm"
  cat >"$prefix/lib/cmake/glm/glmConfig.cmake" <<'EOF'
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_CURRENT_LIST_DIR}/../../../include")
endif()
set(glm_FOUND TRUE)
EOF
  echo "built in $((SECONDS - started)) s with -j $jobs" >"$prefix/build-time.txt"
  printf '%s' "$versions" >"$prefix/versions.txt"
  rm -rf "$work"
  echo "web.sh: libraries built in $((SECONDS - started)) s"
}
# The key: the recipe above (these functions as bash reads them), the compilers and the sources'
# versions. Editing other parts of this script reuses the prefix.
versions+="emcc=$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null)"$'\n'
versions+="clang=$(clang-16 --version | head -1)"$'\n'
key="$( (declare -f cmake_lib build_libraries; echo "$lib_cflags"; printf '%s' "$versions") | sha256sum | cut -c1-16)"
prefix="$cache/prefix-$key"
if [ ! -f "$prefix/versions.txt" ]; then build_libraries; fi
# Prefixes of older keys are left for a while by nothing: keep the cache to the current one.
find "$cache" -maxdepth 1 -name 'prefix-*' ! -name "prefix-$key" -exec rm -rf {} +

export FH_WEB_PREFIX="$prefix"
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
if [ "$mode" = toolchain ]; then
  cat <<EOF
export EM_CONFIG=$EM_CONFIG
export EM_CACHE=$EM_CACHE
export NODE_PATH=$NODE_PATH
export CCACHE_COMPILERCHECK='$CCACHE_COMPILERCHECK'
export FH_WEB_PREFIX=$FH_WEB_PREFIX
export PKG_CONFIG_LIBDIR=$PKG_CONFIG_LIBDIR
EOF
  exit 0
fi

# [SECTION] The app
# The CJK faces are cut down to the characters the app's texts use, when that tool is there.
if [ -x "$here/scripts/web-fonts.sh" ]; then "$here/scripts/web-fonts.sh" "$build/web-fonts"; fi
cmake -S "$here" -B "$build" -G Ninja --toolchain "$here/cmake/Web.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DFH_WEB_PREFIX="$prefix" >/dev/null
targets=(site)
if [ $test_tools = 1 ]; then targets+=(backends_probe); fi
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
site="$build/site"
echo "web.sh: the page is in $site"

# The browser test's driver, from the npm registry by name; it never downloads a browser.
if [ $test_tools = 1 ]; then
  (cd "$here/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --ignore-scripts --silent)
fi

# The desktop build's stand-in server (and, for the test, its app to compare pictures with).
native="${FH_BUILD_DIR:-$here/build}"
need_native() {
  if [ ! -f "$native/build.ninja" ]; then
    "$here/scripts/setup.sh"
    cmake -S "$here" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$native" -j "$jobs" --target fh-maker-server server_content "$@"
}

case "$mode" in
  build) ;;
  test)
    need_native fernhollow
    node "$here/tests/web/run.mjs" --site "$site" --server "$native/tools/maker_server/fh-maker-server" \
      --content "$native/server/content" --native "$native/app/fernhollow" --shots "$build/shots"
    node --experimental-websocket "$here/tests/web/backends/backends_test.mjs" "$build/tests/web/backends"
    ;;
  serve)
    need_native
    echo "web.sh: open http://127.0.0.1:$port/ (Ctrl+C stops)"
    # The page's content is one file of some 15 MB: over a slow line it takes longer than the
    # server's usual 10 s per request, which would cut it off and leave the page loading.
    exec "$native/tools/maker_server/fh-maker-server" --port "$port" --static "$site" \
      --content "$native/server/content" --db "$cache/subscriptions.db" --request-deadline 300
    ;;
esac
