#!/usr/bin/env bash
# Builds the browser build's C libraries with Debian's emscripten from Debian's own source
# packages (emscripten's ports download from the internet): zlib, libpng, libjpeg, freetype,
# SDL2, SDL2_image, SDL2_ttf, SDL2_mixer and pugixml, static, into one prefix.
#   tools/web/build_libs.sh DEPS_DIR
# DEPS_DIR/em holds emscripten's configuration and a writable copy of its cache (the packaged
# one is frozen); DEPS_DIR/libs-KEY the prefix, KEY naming the emscripten and source versions,
# so that a build with the same versions is skipped. Prints the prefix on its last line.
# tools/web/probes/PACKAGE.cmake answers a library's configure probes (cmake -C) when its key
# names this build's emscripten, source and options; else that configure probes in full and
# leaves its answers in PREFIX/probe-answers/PACKAGE.cmake, to be copied there.
set -euo pipefail
tools=$(dirname "$(realpath "$0")")
deps=$(realpath -m "$1")
jobs=${JOBS:-$(nproc)}
packages=(zlib libpng1.6 libjpeg-turbo freetype libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer pugixml)
mkdir -p "$deps"

# A private copy of this machine's package sources as source entries: the system's apt setup
# is left alone.
apt=$deps/apt
apt_options=(-q -o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/parts"
  -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=$(id -un)")
if [[ ! -d $apt/lists ]] || ! ls "$apt"/lists/*Sources >/dev/null 2>&1; then
  rm -rf "$apt" && mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt/parts/$(basename "$file")"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$file" >"$apt/parts/$(basename "$file").list"
  done
  apt-get "${apt_options[@]}" update >/dev/null
fi

emscripten_version=$(dpkg-query -W -f='${Version}' emscripten)
key="em$emscripten_version"
for package in "${packages[@]}"; do
  versions=$(apt-cache "${apt_options[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -u)
  [[ -n $versions ]] || { echo "build_libs: no source package $package" >&2; exit 1; }
  key+="_$package$(echo $versions)"
done
key=$(printf '%s' "$key" | sha256sum | cut -c1-16)
prefix=$deps/libs-$key
if [[ -f $prefix/done ]]; then
  echo "$prefix"
  exit 0
fi

# Emscripten with a configuration and cache of its own, made again for another emscripten;
# that spares every emcc call its sanity check (EMCC_SKIP_SANITY_CHECK).
em=$deps/em
if [[ ! -f $em/config || $(cat "$em/version" 2>/dev/null) != "$emscripten_version" ]]; then
  rm -rf "$em" && mkdir -p "$em"
  cp -r /usr/share/emscripten/cache "$em/cache"
  sed -e '/FROZEN_CACHE/d' /usr/share/emscripten/.emscripten >"$em/config"
  printf '\nCACHE = "%s"\n' "$em/cache" >>"$em/config"
  echo "$emscripten_version" >"$em/version"
fi
export EM_CONFIG=$em/config NODE_PATH=/usr/share/nodejs EMCC_SKIP_SANITY_CHECK=1
# The libraries at -O2 without debug information; the probes of their configure steps link
# at -O0, which spares each the optimiser's run.
export CFLAGS="-O2 -g0" CXXFLAGS="-O2 -g0" LDFLAGS="-O0"

# The sources, fetched once; each library built is marked in the prefix, so that a build cut
# short goes on where it stopped.
src=$deps/src-$key
if [[ ! -f $src/fetched ]]; then
rm -rf "$src" && mkdir -p "$src"
# The newest version whose files the archive still serves (a security update may be gone).
(cd "$src" && for package in "${packages[@]}"; do
  fetched=
  for version in $(apt-cache "${apt_options[@]}" showsrc "$package" | sed -n 's/^Version: //p'); do
    if apt-get "${apt_options[@]}" source --download-only "$package=$version" >/dev/null 2>&1; then
      fetched=$version
      break
    fi
  done
  [[ -n $fetched ]] || { echo "build_libs: could not fetch the source of $package" >&2; exit 1; }
done && for dsc in *.dsc; do dpkg-source -x --no-check "$dsc" >/dev/null; done)
touch "$src/fetched"
fi
mkdir -p "$prefix"
dir() { find "$src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1; }

# once NAME COMMAND...: runs the command unless NAME was built before.
once() {
  local name=$1
  shift
  [[ -f $prefix/built-$name ]] && return 0
  "$@"
  touch "$prefix/built-$name"
}
# The options of every CMake library. The probes' own configures are handed emscripten's and
# clang's versions, which the toolchain file would otherwise ask emcc for twice per probe.
cmake_options=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-DNDEBUG"
  -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
  "-DCMAKE_TRY_COMPILE_PLATFORM_VARIABLES=EMSCRIPTEN_VERSION;CMAKE_C_COMPILER_VERSION;CMAKE_CXX_COMPILER_VERSION")

# probe_key PACKAGE OPTION...: what a library's probe answers hold for: the emscripten, the
# source package's version and a digest of the flags and options (the prefix left out).
probe_key() {
  local package=$1
  shift
  local version digest
  version=$(sed -n 's/^Version: //p' "$src/${package}"_*.dsc)
  digest=$(printf '%s\n' "$CFLAGS" "$CXXFLAGS" "$LDFLAGS" "${cmake_options[@]//"$prefix"/PREFIX}" \
    "${@//"$prefix"/PREFIX}" | sha256sum | cut -c1-16)
  echo "emscripten $emscripten_version, $package $version, options $digest"
}

# cmake_build PACKAGE OPTION...: configures, builds and installs a CMake library.
cmake_build() {
  local package=$1
  shift
  local source key answers=$tools/probes/$package.cmake initial=()
  source=$(dir "$package")
  key=$(probe_key "$package" "$@")
  if [[ -f $answers ]]; then
    if [[ $(sed -n 's/^# key: //p' "$answers") == "$key" ]]; then
      initial=(-C "$answers")
    else
      echo "build_libs: tools/web/probes/$package.cmake answers the probes of another version," \
        "not $key: probing in full; to make them again, copy" \
        "$prefix/probe-answers/$package.cmake there after this build" >&2
    fi
  fi
  rm -rf "$source/web-build"
  emcmake cmake "${initial[@]}" -S "$source" -B "$source/web-build" "${cmake_options[@]}" "$@" >/dev/null
  if ((!${#initial[@]})); then
    mkdir -p "$prefix/probe-answers"
    "$tools/make_probe_answers.sh" "$source/web-build/CMakeCache.txt" "$key" \
      >"$prefix/probe-answers/$package.cmake"
  fi
  cmake --build "$source/web-build" -j "$jobs" >/dev/null
  cmake --install "$source/web-build" >/dev/null
}
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig

build_zlib() (
  cd "$(dir zlib)" && CHOST= emconfigure ./configure --prefix="$prefix" --static >/dev/null &&
    emmake make -j "$jobs" libz.a >/dev/null && emmake make install >/dev/null
)
once zlib build_zlib
once png cmake_build libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
  -DZLIB_ROOT="$prefix"
once jpeg cmake_build libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
  -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4  # its size probe misreads wasm
once freetype cmake_build freetype -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix"
once sdl cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
sdl_cmake=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
once image cmake_build libsdl2-image "${sdl_cmake[@]}" -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DZLIB_ROOT="$prefix"
once ttf cmake_build libsdl2-ttf "${sdl_cmake[@]}" -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DZLIB_ROOT="$prefix"
once mixer cmake_build libsdl2-mixer "${sdl_cmake[@]}" -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
  -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
once pugixml cmake_build pugixml -DPUGIXML_BUILD_TESTS=OFF
touch "$prefix/done"
rm -rf "$src"
echo "$prefix"
