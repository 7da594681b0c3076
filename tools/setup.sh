#!/bin/sh
# One command for a fresh Debian 12 machine (run as root, or with sudo):
#   tools/setup.sh play   install what is missing, build, start the game
#   tools/setup.sh test   install what is missing, build, run every test
#   tools/setup.sh web    install what is missing, build the browser build into build-web/
#   tools/setup.sh web-test  the browser build and the native game (build/ as it stands, when
#                            tools/setup.sh test made it), then the page's checks in Chromium
set -eu
cd "$(dirname "$0")/.."

PACKAGES="build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libvorbis-dev
libgtest-dev libgmock-dev googletest libbenchmark-dev python3 python3-numpy python3-pil python3-cairo
fonts-dejavu-core vorbis-tools sox desktop-file-utils appstream clang libclang-rt-dev man-db git gettext
libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev"

# The browser build: Debian's emscripten, dpkg-dev for apt-get source, Chromium for its checks.
WEB_PACKAGES="emscripten dpkg-dev xz-utils python3 chromium"

install_missing() {
    missing=""
    for package in $PACKAGES ${EXTRA_PACKAGES:-}; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
    done
    [ -z "$missing" ] && return 0
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -q
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
}

# build DIR "CMAKE OPTIONS" [TARGET...]: every target unless some are named.
build() {
    dir=$1
    options=$2
    shift 2
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release $options >/dev/null
    if [ "$#" -gt 0 ]; then
        cmake --build "$dir" -j"$(nproc)" --target "$@"
    else
        cmake --build "$dir" -j"$(nproc)"
    fi
}

# build_web [TARGET...]: the browser build into build-web/, the libraries from
# Debian's source packages (tools/web/build_libs.sh, kept between runs), then
# the game: every target (the page and its benchmark) unless some are named.
build_web() {
    # Debian's emscripten runs its JavaScript tools with whatever node is first
    # on the path; only Debian's own module folder holds the modules they need.
    NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    export NODE_PATH
    # KESMARU_WEB_JOBS caps the parallel jobs (default: every core).
    KESMARU_WEB_JOBS=${KESMARU_WEB_JOBS:-$(nproc)}
    export KESMARU_WEB_JOBS
    tools/web/build_libs.sh build-web
    emcmake cmake -S . -B build-web/obj -DCMAKE_BUILD_TYPE=Release \
        -DKESMARU_WEB_PREFIX="$PWD/build-web/deps/prefix" -DKESMARU_WEB_SITE="$PWD/build-web" >/dev/null
    if [ "$#" -gt 0 ]; then
        cmake --build build-web/obj -j"$KESMARU_WEB_JOBS" --target "$@"
    else
        cmake --build build-web/obj -j"$KESMARU_WEB_JOBS"
    fi
    echo "build-web/ is ready: (cd build-web && python3 -m http.server 8000), then open http://127.0.0.1:8000/"
}

case "${1:-}" in
    play)
        install_missing
        build build ""
        exec build/game/kesmaru
        ;;
    test)
        install_missing
        build build ""
        (cd build && ctest --output-on-failure -j"$(nproc)")
        # The second build is clang's, with AddressSanitizer and UBSan: one build
        # checks that the game and its tests build and pass with clang as well as
        # GCC, and runs every reader of player-supplied files under the sanitizers.
        # At -O1, as the sanitizers are meant to run, and only what the checks below
        # run: on two cores it builds in about four minutes, the longest step here.
        build build-asan "-DCMAKE_CXX_COMPILER=clang++ -DKESMARU_SANITIZE=ON -DKESMARU_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_RELEASE=-O1" \
            kesmaru kesmaru_tests kesmaru_soak
        # The whole suite, not only the readers' tests: under the sanitizers it takes
        # about a minute and a half on two cores, forty seconds more than the readers
        # alone, and it is what shows the clang build passes. Leak reports are off:
        # the only ones come from inside SDL and the font libraries. The hundred
        # replay round trips (forty game processes a case) were played in the first
        # build; the soak below covers the same screens under the sanitizers. The video
        # writer runs here too: its encoder threads share picture slots.
        (cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$(nproc)" -E 'RoundTrip')
        # Two minutes of random play through every screen under the sanitizers.
        build-asan/tools/soak/kesmaru_soak --minutes 2 --seed 1
        # Every reader's fuzz target for a few seconds on the committed corpus.
        tests/fuzz/fuzz.sh ci 6
        ;;
    web)
        EXTRA_PACKAGES=$WEB_PACKAGES install_missing
        build_web
        ;;
    web-test)
        EXTRA_PACKAGES=$WEB_PACKAGES install_missing
        # The native game the page is compared with: after tools/setup.sh test
        # (as in CI) it is already built and this costs nothing.
        build build "" kesmaru
        # Only what the checks open: the page and its module, not the benchmark's.
        build_web kesmaru web_page
        /usr/bin/python3 tools/web/test_page.py
        ;;
    *)
        echo "usage: tools/setup.sh play|test|web|web-test" >&2
        exit 2
        ;;
esac
