#!/usr/bin/env bash
# Builds the C libraries of the browser edition, static, for WebAssembly, into a prefix outside the
# checkout, and prints the prefix's path on its last line of output.
#
# The prefix is $QUIBO_WEB_CACHE/deps-KEY, where KEY is a hash of the Debian versions of the source
# packages and the compilers, and of this script and its recipe files (tools/web/deps/): a second run
# with the same key does nothing but print the path. A consumer configures with
#   emcmake cmake -S . -B build-web -C PREFIX/quibo-web-deps.cmake
# (that sets CMAKE_PREFIX_PATH, CMAKE_FIND_ROOT_PATH and a pkg-config that sees only the prefix).
#
# Usage: tools/web/build-deps.sh [--jobs N]
#   Installs the missing Debian packages of tools/web/packages.txt first (and deb-src entries of
#   the release, for `apt-get source`). The unpacked source packages are kept in
#   $QUIBO_WEB_CACHE/sources/ for later builds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/env.sh"

jobs=$(nproc)
while (($#)); do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    *) echo "usage: $0 [--jobs N]" >&2; exit 2 ;;
  esac
done

sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

# --- toolchain and sources ----------------------------------------------------------------------
"$root/tools/install-packages.sh" @"$here/packages.txt"

source_packages=(libsdl2 freetype harfbuzz fribidi box2d sqlite3 libsdl2-image libsdl2-ttf libsdl2-mixer)
compiler_packages=(emscripten clang-14 lld-14 binaryen nlohmann-json3-dev)

if ! apt-get source --print-uris -qq libsdl2 >/dev/null 2>&1; then
  $sudo python3 "$here/add_deb_src.py"
  $sudo apt-get update -qq
fi

# The version `apt-get source` fetches: the one in the name of the .dsc it would download.
source_version() {
  apt-get source --print-uris -qq "$1" |
    sed -n "s/^'[^']*' ${1}_\(.*\)\.dsc .*/\1/p" | head -n 1
}

declare -A version
key_text=""
for package in "${source_packages[@]}"; do
  version[$package]=$(source_version "$package")
  [[ -n "${version[$package]}" ]] || { echo "no source package $package" >&2; exit 1; }
  key_text+="source $package ${version[$package]}"$'\n'
done
for package in "${compiler_packages[@]}"; do
  key_text+="package $package $(dpkg-query -W -f='${Version}' "$package")"$'\n'
done
key_text+="recipe $(cd "$here" && cat build-deps.sh env.sh $(find deps -type f | sort) | sha256sum | cut -c1-64)"$'\n'
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
prefix="$QUIBO_WEB_CACHE/deps-$key"

if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$QUIBO_WEB_CACHE/sources"
exec 9>"$QUIBO_WEB_CACHE/.lock"
flock 9
if [[ -f "$prefix/.complete" ]]; then  # built by another run while this one waited
  echo "$prefix"
  exit 0
fi

started=$SECONDS
echo "Building the browser libraries into $prefix"
printf '%s' "$key_text"

# Unpacked source trees, one folder per package version, with the Debian patches applied.
declare -A tree
for package in "${source_packages[@]}"; do
  folder="$QUIBO_WEB_CACHE/sources/${package}_${version[$package]}"
  if [[ ! -f "$folder/.unpacked" ]]; then
    rm -rf "$folder"
    download=$(mktemp -d "$QUIBO_WEB_CACHE/sources/.download.XXXXXX")
    chmod 755 "$download"  # apt's unprivileged downloader writes there when run as root
    (cd "$download" && apt-get source -qq "$package=${version[$package]}" >/dev/null)
    unpacked=$(find "$download" -mindepth 1 -maxdepth 1 -type d)
    mv "$unpacked" "$folder"
    rm -rf "$download"
    touch "$folder/.unpacked"
  fi
  tree[$package]="$folder"
done
echo "sources ready after $((SECONDS - started)) s"

rm -rf "$prefix"
work="$QUIBO_WEB_CACHE/work-$key"
rm -rf "$work"
mkdir -p "$prefix/bin" "$work"

# pkg-config for this prefix alone: the host's .pc files must not leak into a WebAssembly build,
# and every library here is static, so their private dependencies are always wanted.
cat > "$prefix/bin/pkg-config" <<EOF
#!/bin/sh
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig" exec /usr/bin/pkg-config --static "\$@"
EOF
chmod +x "$prefix/bin/pkg-config"

# Emscripten's toolchain file runs `em-config CACHE` (a Python start) at every include, three times
# for each configure check; a stand-in first on PATH answers that one question from one real call.
mkdir -p "$work/bin"
cat > "$work/bin/em-config" <<EOF
#!/bin/sh
if [ "\$*" = CACHE ]; then echo '$(em-config CACHE)'; else exec /usr/bin/em-config "\$@"; fi
EOF
chmod +x "$work/bin/em-config"
export PATH="$work/bin:$PATH"

optimise="-O2 -DNDEBUG"
common=(-G Ninja -Wno-dev --log-level=WARNING
  -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_C_FLAGS_RELEASE=$optimise" "-DCMAKE_CXX_FLAGS_RELEASE=$optimise"
  "-DCMAKE_INSTALL_PREFIX=$prefix" -DCMAKE_INSTALL_LIBDIR=lib
  "-DCMAKE_PREFIX_PATH=$prefix" "-DCMAKE_FIND_ROOT_PATH=$prefix"
  "-DPKG_CONFIG_EXECUTABLE=$prefix/bin/pkg-config"
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  # the compiler versions found once, so that no configure check asks emcc again
  "-DCMAKE_TRY_COMPILE_PLATFORM_VARIABLES=CMAKE_C_COMPILER_VERSION;CMAKE_CXX_COMPILER_VERSION;EMSCRIPTEN_VERSION")

# build NAME SOURCE-DIR CMAKE-ARGS...: configure, build and install one library; the output goes
# to work/NAME.log, whose end is shown when a step fails.
build() {
  local name="$1" source="$2" log="$work/$1.log" begin=$SECONDS configured
  shift 2
  if ! emcmake cmake -S "$source" -B "$work/$name" "${common[@]}" "$@" >"$log" 2>&1; then
    echo "$name: configure failed; the end of $log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
  configured=$SECONDS
  if ! { cmake --build "$work/$name" --parallel "$jobs" && cmake --install "$work/$name"; } >>"$log" 2>&1; then
    echo "$name: build failed; the end of $log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
  echo "$name: configured in $((configured - begin)) s, built in $((SECONDS - configured)) s"
}

# SDL's 150 configure checks look for headers and declarations, so compiling each to an object file
# answers them as linking would (checked: the same SDL_config.h), at a fraction of the cost.
build_sdl2() {
  build sdl2 "${tree[libsdl2]}" -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_DISKAUDIO=OFF -DSDL_OFFSCREEN=OFF -DSDL_HIDAPI=OFF -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF \
    -DSDL_POWER=OFF -DSDL_LOADSO=OFF -DSDL_SYSTEM_ICONV=OFF -DSDL_CCACHE=OFF -DSDL_ASSEMBLY=OFF
}

build_freetype_harfbuzz() {
  build freetype "${tree[freetype]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    "-DCMAKE_C_FLAGS=-I$here/deps/freetype -DFT_CONFIG_MODULES_H=\\\"quibo_ftmodule.h\\\"" &&
  # Single-threaded: with pthreads found, HarfBuzz would be compiled for shared memory, which
  # the rest of the program (and a page without cross-origin isolation) does not have.
  build harfbuzz "${tree[harfbuzz]}" -DCMAKE_DISABLE_FIND_PACKAGE_Threads=ON -DCMAKE_CXX_FLAGS=-DHB_NO_MT \
    -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_INTROSPECTION=OFF
}

build_small_ones() {
  local amalgamation="$work/sqlite-amalgamation" sqlite_version=${version[sqlite3]%%-*}
  build box2d "${tree[box2d]}" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF &&
  build fribidi "$here/deps/fribidi" "-DFRIBIDI_SOURCE_DIR=${tree[fribidi]}" \
    "-DFRIBIDI_VERSION=${version[fribidi]%%-*}" &&
  # SQLite's amalgamation is made by its own host tools (a native configure and make).
  mkdir -p "$amalgamation" &&
  (cd "$amalgamation" && "${tree[sqlite3]}/configure" --disable-tcl -q && make -s sqlite3.c) \
    >"$work/sqlite-amalgamation.log" 2>&1 &&
  build sqlite "$here/deps/sqlite" "-DSQLITE_SOURCE_DIR=${tree[sqlite3]}" \
    "-DSQLITE_AMALGAMATION_DIR=$amalgamation" "-DSQLITE_VERSION=$sqlite_version"
}

build_sdl2_image() {
  local format formats_off=()
  for format in AVIF BMP GIF JPG JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    formats_off+=("-DSDL2IMAGE_$format=OFF")
  done
  build sdl2_image "${tree[libsdl2-image]}" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON \
    "${formats_off[@]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
}

build_sdl2_mixer() {
  build sdl2_mixer "${tree[libsdl2-mixer]}" -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF
}

build_sdl2_ttf() {
  build sdl2_ttf "${tree[libsdl2-ttf]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
}

# Three independent lines at once (the configure steps run one check at a time, so they overlap
# well with the compiling of the others); the SDL add-ons follow what they need.
build_sdl2 & sdl2_job=$!
build_freetype_harfbuzz & text_job=$!
build_small_ones & small_job=$!
failed=0
if wait "$sdl2_job"; then
  build_sdl2_image & image_job=$!
  build_sdl2_mixer & mixer_job=$!
  wait "$image_job" || failed=1
  wait "$mixer_job" || failed=1
  if wait "$text_job"; then build_sdl2_ttf || failed=1; else failed=1; fi
else
  failed=1
  wait "$text_job" || true
fi
wait "$small_job" || failed=1
if ((failed)); then
  echo "The browser libraries did not build; the logs are in $work" >&2
  exit 1
fi

# The SDL add-ons write pkg-config files only for shared builds: the same files from their templates.
addon_pc() {
  local name="$1" package="$2" requires="$3" upstream=${version[$2]%%+*}
  sed -e "s|@prefix@|$prefix|" -e 's|@exec_prefix@|${prefix}|' -e 's|@libdir@|${exec_prefix}/lib|' \
    -e 's|@includedir@|${prefix}/include|' -e "s|@PACKAGE@|$name|" -e "s|@VERSION@|$upstream|" \
    -e "s|@SDL_VERSION@|${version[libsdl2]%%+*}|" -e "s|@PC_REQUIRES@|$requires|" -e 's|@PC_LIBS@||' \
    "${tree[$package]}/$name.pc.in" > "$prefix/lib/pkgconfig/$name.pc"
}
addon_pc SDL2_image libsdl2-image ""
addon_pc SDL2_mixer libsdl2-mixer ""
addon_pc SDL2_ttf libsdl2-ttf "freetype2 harfbuzz"

# nlohmann-json is header-only: Debian's headers and CMake package, as they are.
mkdir -p "$prefix/share/cmake"
cp -a /usr/include/nlohmann "$prefix/include/"
cp -a /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

cat > "$prefix/quibo-web-deps.cmake" <<EOF
# The browser libraries built by tools/web/build-deps.sh. Use it as the initial cache of an
# Emscripten build:  emcmake cmake -S . -B build-web -C $prefix/quibo-web-deps.cmake
# find_package finds SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, freetype, harfbuzz, box2d, SQLite3 and
# nlohmann_json here; pkg_check_modules finds sdl2, SDL2_image, SDL2_ttf, SDL2_mixer, freetype2,
# harfbuzz, fribidi and sqlite3 (with their static dependencies), and nothing of the host.
set(QUIBO_WEB_DEPS_PREFIX "$prefix" CACHE PATH "The browser libraries' prefix")
set(CMAKE_PREFIX_PATH "$prefix" CACHE PATH "")
set(CMAKE_FIND_ROOT_PATH "$prefix" CACHE PATH "")
set(PKG_CONFIG_EXECUTABLE "$prefix/bin/pkg-config" CACHE FILEPATH "")
EOF
printf '%s' "$key_text" > "$prefix/versions.txt"
rm -rf "$work"
touch "$prefix/.complete"
echo "built in $((SECONDS - started)) s"
echo "$prefix"
