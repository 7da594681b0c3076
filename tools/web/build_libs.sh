#!/bin/sh
# Builds the libraries the browser build links, with Debian's emscripten, from
# Debian's own source packages (apt-get source; nothing comes from anywhere else):
# SDL2 (its browser backend), SDL2_image (PNG and BMP by its built-in decoder),
# FreeType and SDL2_ttf (glyphs), libogg and libvorbis (the music).
#   tools/web/build_libs.sh BUILD_DIR
# installs them as static libraries under BUILD_DIR/deps/prefix. A library already
# installed there is kept, so a second run costs nothing.
set -eu
BUILD=$(realpath -m "$1")
DEPS=$BUILD/deps
SRC=$DEPS/src
PREFIX=$DEPS/prefix
JOBS=${KESMARU_WEB_JOBS:-$(nproc)}
mkdir -p "$SRC" "$PREFIX/lib" "$PREFIX/include"

# The source lines for the archive the machine already uses, once.
ensure_source_lines() {
    if apt-get source --print-uris -q libogg >/dev/null 2>&1 &&
        [ -n "$(apt-get source --print-uris -q libogg 2>/dev/null | grep dsc)" ]; then
        return 0
    fi
    list=/etc/apt/sources.list.d/debian.sources
    if [ -f "$list" ]; then
        sed 's/^Types: deb$/Types: deb-src/' "$list" >/etc/apt/sources.list.d/kesmaru-web-src.sources
    else
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >/etc/apt/sources.list.d/kesmaru-web-src.list
    fi
    apt-get update -q >/dev/null
}

# fetch PACKAGE: unpacks Debian's source package into $SRC/PACKAGE (Debian's patches applied).
fetch() {
    [ -d "$SRC/$1" ] && return 0
    tmp=$SRC/.fetch-$1
    rm -rf "$tmp" && mkdir -p "$tmp"
    (cd "$tmp" && apt-get source -q "$1" >/dev/null 2>&1) || {
        echo "apt-get source $1 failed" >&2
        exit 1
    }
    mv "$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)" "$SRC/$1"
    rm -rf "$tmp"
}

# cmake_lib PACKAGE STAMP [CMAKE OPTIONS...]: configures, builds and installs one library.
cmake_lib() {
    package=$1
    stamp=$PREFIX/.$2
    shift 2
    [ -f "$stamp" ] && return 0
    fetch "$package"
    rm -rf "$DEPS/build-$package"
    emcmake cmake -S "$SRC/$package" -B "$DEPS/build-$package" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$DEPS/$package.log" 2>&1 ||
        { tail -n 30 "$DEPS/$package.log" >&2; exit 1; }
    cmake --build "$DEPS/build-$package" -j"$JOBS" >>"$DEPS/$package.log" 2>&1 &&
        cmake --install "$DEPS/build-$package" >>"$DEPS/$package.log" 2>&1 ||
        { tail -n 30 "$DEPS/$package.log" >&2; exit 1; }
    touch "$stamp"
    echo "built $package"
}

# libogg's and libvorbis's CMake files size their integer types by running test
# programs, which a cross build cannot; they are small, so they are compiled here
# directly, with the types emscripten has.
build_ogg_vorbis() {
    [ -f "$PREFIX/.ogg_vorbis" ] && return 0
    fetch libogg
    fetch libvorbis
    mkdir -p "$PREFIX/include/ogg" "$PREFIX/include/vorbis" "$PREFIX/lib" "$DEPS/build-ogg-vorbis"
    sed -e 's/@INCLUDE_INTTYPES_H@/0/; s/@INCLUDE_STDINT_H@/1/; s/@INCLUDE_SYS_TYPES_H@/0/' \
        -e 's/@SIZE16@/int16_t/; s/@USIZE16@/uint16_t/; s/@SIZE32@/int32_t/; s/@USIZE32@/uint32_t/' \
        -e 's/@SIZE64@/int64_t/; s/@USIZE64@/uint64_t/' \
        "$SRC/libogg/include/ogg/config_types.h.in" >"$PREFIX/include/ogg/config_types.h"
    cp "$SRC/libogg/include/ogg/ogg.h" "$SRC/libogg/include/ogg/os_types.h" "$PREFIX/include/ogg/"
    cp "$SRC/libvorbis/include/vorbis/"*.h "$PREFIX/include/vorbis/"
    out=$DEPS/build-ogg-vorbis
    for c in framing bitwise; do
        emcc -O2 -I"$PREFIX/include" -c "$SRC/libogg/src/$c.c" -o "$out/ogg_$c.o"
    done
    emar rcs "$PREFIX/lib/libogg.a" "$out"/ogg_*.o
    for c in mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 floor0 \
        res0 mapping0 registry codebook sharedbook lookup bitrate; do
        emcc -O2 -I"$PREFIX/include" -I"$SRC/libvorbis/lib" -c "$SRC/libvorbis/lib/$c.c" -o "$out/vorbis_$c.o"
    done
    emar rcs "$PREFIX/lib/libvorbis.a" "$out"/vorbis_*.o
    emcc -O2 -I"$PREFIX/include" -c "$SRC/libvorbis/lib/vorbisfile.c" -o "$out/vorbisfile.o"
    emar rcs "$PREFIX/lib/libvorbisfile.a" "$out/vorbisfile.o"
    touch "$PREFIX/.ogg_vorbis"
    echo "built libogg and libvorbis"
}

# sin, cos and atan2 as the Linux build computes them (tools/web/libm/README.md).
build_libm() {
    [ -f "$PREFIX/.libm" ] && return 0
    if [ ! -d "$SRC/glibc-dbl-64" ]; then
        tmp=$SRC/.fetch-glibc
        rm -rf "$tmp" && mkdir -p "$tmp"
        (cd "$tmp" && apt-get source -q --download-only glibc >/dev/null 2>&1) || {
            echo "apt-get source glibc failed" >&2
            exit 1
        }
        tar -xJf "$tmp"/glibc_*.orig.tar.xz -C "$tmp" --wildcards '*/sysdeps/ieee754/dbl-64/*'
        mv "$tmp"/glibc-*/sysdeps/ieee754/dbl-64 "$SRC/glibc-dbl-64"
        rm -rf "$tmp"
    fi
    here=$(dirname "$(realpath "$0")")
    out=$DEPS/build-libm
    mkdir -p "$out"
    for c in s_sin e_atan2 branred sincostab; do
        # Contracted a*b+c becomes a true fused multiply-add, as on the FMA machine.
        emcc -O2 -ffp-contract=on -D__sin=sin -D__cos=cos -D__ieee754_atan2=atan2 -S -emit-llvm \
            -I "$here/libm" -I "$SRC/glibc-dbl-64" -include math_private.h "$SRC/glibc-dbl-64/$c.c" -o "$out/$c.ll"
        sed -i 's/@llvm\.fmuladd\.f64/@llvm.fma.f64/g' "$out/$c.ll"
        emcc -O2 -c "$out/$c.ll" -o "$out/$c.o"
    done
    emar rcs "$PREFIX/lib/libkesmaru_libm.a" "$out"/*.o
    touch "$PREFIX/.libm"
    echo "built sin, cos and atan2"
}

# HarfBuzz for SDL2_ttf's shaping: its one-file build, with FreeType's helpers.
build_harfbuzz() {
    [ -f "$PREFIX/.harfbuzz" ] && return 0
    fetch harfbuzz
    out=$DEPS/build-harfbuzz
    mkdir -p "$out" "$PREFIX/include/harfbuzz"
    em++ -O2 -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHAVE_FT_GET_VAR_BLEND_COORDINATES=1 \
        -DHAVE_FT_SET_VAR_BLEND_COORDINATES=1 -DHAVE_FT_DONE_MM_VAR=1 -DHAVE_FT_GET_TRANSFORM=1 \
        -I"$PREFIX/include/freetype2" -c "$SRC/harfbuzz/src/harfbuzz.cc" -o "$out/harfbuzz.o"
    emar rcs "$PREFIX/lib/libharfbuzz.a" "$out/harfbuzz.o"
    cp "$SRC/harfbuzz/src/"hb*.h "$PREFIX/include/harfbuzz/"
    touch "$PREFIX/.harfbuzz"
    echo "built harfbuzz"
}

# SDL: the subsystems the game uses (video through the software renderer,
# audio, events, keyboard and pads, timers); no GPU renderer, tests or helpers.
build_sdl() {
    cmake_lib libsdl2 sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_OPENGL=OFF -DSDL_OPENGLES=OFF \
        -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_FILESYSTEM=OFF
}

# The libraries that do not need SDL, in order.
build_independent() {
    build_libm
    build_ogg_vorbis
    # FreeType flattens curves one way on x86-64 (SSE2) and another elsewhere, which
    # changes the glyphs' edge pixels: built with SSE2 (emscripten carries it out in
    # WebAssembly's SIMD), the page's glyphs are the Linux build's.
    cmake_lib freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DCMAKE_C_FLAGS="-msimd128 -msse2"
    build_harfbuzz
}

ensure_source_lines
# SDL's configuration runs some three hundred compiler checks one after the
# other, each a compile and a link: minutes of one core. The libraries that do
# not need SDL are built beside it meanwhile, so a two-core machine keeps both
# cores busy; SDL_image and SDL_ttf follow once both are done.
# Each runs in a subshell of its own, where set -e stops it at its first failure.
build_sdl &
sdl=$!
build_independent &
independent=$!
failed=0
wait "$sdl" || failed=1
wait "$independent" || failed=1
[ "$failed" -eq 0 ] || exit 1
cmake_lib libsdl2-image sdl2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# With HarfBuzz, as Debian builds it: the shaping places glyphs at fractions of
# a pixel, which the drawn text shows.
cmake_lib libsdl2-ttf sdl2_ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=ON \
    -Dharfbuzz_LIBRARY="$PREFIX/lib/libharfbuzz.a" -Dharfbuzz_INCLUDE_PATH="$PREFIX/include/harfbuzz"
