#!/bin/bash
# Re-records the title demos data/demo1.dat .. demo3.dat from real play of the
# shipped stages. Usage: tools/demos/record_demos.sh BUILD_DIR
#
# For each demo: the planner plays the session through the game's own code
# (title, START, the demo's difficulty, the opening dialog, sweeping, one
# barrier, the fuzzballs take every life, the continue declined, the replay
# saved into slot 01) and writes its input script; the real game binary then
# plays that script headless in a fresh game folder, and the replay it saves
# becomes the demo. The planner's own replay must come out byte-identical,
# and the verifier must play the demo to its end with the recorded score.
# The clock is pinned (faketime, UTC) so the files are the same on every run.
set -euo pipefail
# tools/demos/expected/demoK.world keeps the end of each recorded run (cleaned
# cells, Tomeri's place and gauge, bullets) for the demo test.

BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
GAME="$BUILD_DIR/game/kesmaru"
PLANNER="$BUILD_DIR/tools/demos/kesmaru_demo_planner"
# The date the demos carry in their trailers (and the weekday they were "played").
PINNED_TIME="2024-04-01 09:00:00"

command -v faketime >/dev/null || { echo "needs faketime (apt-get install -y faketime)" >&2; exit 1; }
cmake --build "$BUILD_DIR" -j2 --target kesmaru kesmaru_demo_planner

WORK=$(mktemp -d /tmp/kesmaru-demos.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

pinned() { TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "$PINNED_TIME" "$@"; }

# A scratch game folder: the shipped content linked, an empty replay folder.
make_game_folder() {
    mkdir -p "$1/replay"
    for entry in img wav ogg font stage ver1_10; do ln -s "$SOURCE_DIR/data/$entry" "$1/$entry"; done
}

for demo in 1 2 3; do
    planned="$WORK/planned$demo" recorded="$WORK/recorded$demo" script="$WORK/demo$demo.txt"
    make_game_folder "$planned"
    make_game_folder "$recorded"
    "$PLANNER" --config "$planned" --demo "$demo"
    cp "$planned/config.ini" "$recorded/config.ini"

    pinned "$PLANNER" --plan "$planned" --demo "$demo" --script "$script"
    passes=$(awk '{ total += $1 } END { print total }' "$script")

    pinned "$GAME" --headless --report --frames "$passes" --input "$script" --data "$recorded" >"$WORK/report$demo.json"
    grep -q '"mode": 10,' "$WORK/report$demo.json" || { echo "demo $demo: the game did not end on the title" >&2; exit 1; }
    [ -f "$recorded/replay/01.rep" ] || { echo "demo $demo: no replay was saved" >&2; exit 1; }
    cmp "$planned/replay/01.rep" "$recorded/replay/01.rep" ||
        { echo "demo $demo: the game binary played the script differently from the planner" >&2; exit 1; }

    cp "$recorded/replay/01.rep" "$SOURCE_DIR/data/demo$demo.dat"
    # The world as the live run left it: playback must end in exactly this state.
    grep -o '"\(cleanedCells\|playerX\|playerY\|gauge\|bullets\)": [^,}]*' "$WORK/report$demo.json" \
        >"$SOURCE_DIR/tools/demos/expected/demo$demo.world"
    "$GAME" --verify-replay "$SOURCE_DIR/data/demo$demo.dat" --data "$recorded" >"$WORK/verify$demo.json" ||
        { echo "demo $demo: the verifier refused it: $(cat "$WORK/verify$demo.json")" >&2; exit 1; }
    echo "demo$demo.dat: $passes passes of input; $(cat "$WORK/verify$demo.json")"
done
