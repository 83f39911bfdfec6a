#!/usr/bin/env bash
# Builds the browser game into build/web (index.html, index.js, index.wasm and index.data, the
# resources) with Debian's emscripten, on the libraries tools/web/build_libs.sh makes once in
# GLIMMER_WEB_DEPS (default ~/.cache/glimmerfind-web).
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs=${JOBS:-$(nproc)}
deps=${GLIMMER_WEB_DEPS:-$HOME/.cache/glimmerfind-web}
prefix=$(tools/web/build_libs.sh "$deps" | tail -1)
# build_libs.sh remakes that configuration for another emscripten: no sanity check is needed.
export EM_CONFIG=$deps/em/config NODE_PATH=/usr/share/nodejs EMCC_SKIP_SANITY_CHECK=1
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
# fast_float is a header-only Debian package: its headers join the libraries'.
mkdir -p "$prefix/include/fast_float"
cp /usr/include/fast_float/*.h "$prefix/include/fast_float/"
emcmake cmake -S . -B build/web-cmake -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DGLIMMER_BENCH=OFF -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-O2" -DGLIMMER_WEB_PREFIX="$prefix" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" -Dpugixml_DIR="$prefix/lib/cmake/pugixml" \
  -DGLIMMER_FAST_FLOAT_INCLUDE_DIR="$prefix/include" \
  "-DCMAKE_TRY_COMPILE_PLATFORM_VARIABLES=EMSCRIPTEN_VERSION;CMAKE_C_COMPILER_VERSION;CMAKE_CXX_COMPILER_VERSION" \
  >/dev/null
cmake --build build/web-cmake --target glimmerfind_web -j "$jobs"
mkdir -p build/web
cp build/web-cmake/index.html build/web-cmake/index.js build/web-cmake/index.wasm \
  build/web-cmake/index.data build/web/
echo "The browser game is in build/web (./dev web serve serves it)"
