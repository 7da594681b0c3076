#!/bin/bash
# Re-records the course run kept for the tests: tests/content/course/easy.rep
# and its expected end, tests/content/course/easy.world.
# Usage: tools/autopilot/record_course.sh BUILD_DIR
#
# The autopilot plays the whole course at Easy through the game's own code
# (title, START, every stage swept clean, the ending, the staff roll, the
# result, the name entry, the replay saved into slot 01) and writes its input
# script; the real game binary then plays that script headless in a fresh game
# folder, and the replay it saves becomes the course recording. The
# autopilot's own replay must come out byte-identical, and the verifier must
# play the recording to its end with the recorded score. The clock is pinned
# (faketime, UTC) so the files are the same on every run.
set -euo pipefail

BUILD_DIR=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
GAME="$BUILD_DIR/game/kesmaru"
PILOT="$BUILD_DIR/tools/autopilot/kesmaru_autopilot"
OUT="$SOURCE_DIR/tests/content/course"
# The date the recording carries in its trailer.
PINNED_TIME="2024-04-01 09:00:00"

command -v faketime >/dev/null || { echo "needs faketime (apt-get install -y faketime)" >&2; exit 1; }
cmake --build "$BUILD_DIR" -j2 --target kesmaru kesmaru_autopilot

WORK=$(mktemp -d /tmp/kesmaru-course.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

pinned() { TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "$PINNED_TIME" "$@"; }

# A scratch game folder: the shipped content linked, an empty replay folder.
make_game_folder() {
    mkdir -p "$1/replay"
    for entry in img wav ogg font stage ver1_10; do ln -s "$SOURCE_DIR/data/$entry" "$1/$entry"; done
}

planned="$WORK/planned" recorded="$WORK/recorded" script="$WORK/course.txt"
make_game_folder "$planned"
make_game_folder "$recorded"
"$PILOT" --config "$planned"
cp "$planned/config.ini" "$recorded/config.ini"

pinned "$PILOT" --plan "$planned" --script "$script"
passes=$(awk '{ total += $1 } END { print total }' "$script")

pinned "$GAME" --headless --report --frames "$passes" --input "$script" --data "$recorded" >"$WORK/report.json"
grep -q '"mode": 10,' "$WORK/report.json" || { echo "the game did not end on the title" >&2; exit 1; }
[ -f "$recorded/replay/01.rep" ] || { echo "no replay was saved" >&2; exit 1; }
cmp "$planned/replay/01.rep" "$recorded/replay/01.rep" ||
    { echo "the game binary played the script differently from the autopilot" >&2; exit 1; }

mkdir -p "$OUT"
cp "$recorded/replay/01.rep" "$OUT/easy.rep"
"$GAME" --verify-replay "$OUT/easy.rep" --data "$recorded" >"$WORK/verify.json" ||
    { echo "the verifier refused it: $(cat "$WORK/verify.json")" >&2; exit 1; }
# The end of the playback: the regression test expects exactly this.
grep -o '"\(mode\|stage\|score\|lives\|stateHash\|replayStages\|replayFrames\|recordedScore\)": [^,}]*' \
    "$WORK/verify.json" >"$OUT/easy.world"
echo "easy.rep: $passes passes of input; $(cat "$WORK/verify.json")"
