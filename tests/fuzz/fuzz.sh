#!/bin/bash
# The readers' fuzz targets (tests/fuzz/*_fuzz.cpp) built with clang and run
# on the committed corpus in tests/fuzz/corpus/<reader>/.
#
#   tests/fuzz/fuzz.sh seeds            adds the seeds taken from data/ to the corpus
#   tests/fuzz/fuzz.sh ci SECONDS       every target for SECONDS on a copy of the corpus (CI)
#   tests/fuzz/fuzz.sh campaign RUNS    every target for RUNS executions; new inputs that
#                                       reach new branches are merged into the corpus
#   tests/fuzz/fuzz.sh campaign RUNS READER...   only those readers
#
# KESMARU_FUZZ_BUILD names the build folder (default build-fuzz), KESMARU_JOBS
# the build jobs (default: every core), KESMARU_FUZZ_WORKERS the libFuzzer
# workers a campaign shares its runs among (default 1; stage_world plays a few
# hundred passes an input and is the one worth several).
#
# Any sanitizer report or broken reader promise stops a target with a crash
# file (crash-*) in the run's scratch folder, and the script fails.
set -euo pipefail
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
BUILD_DIR=${KESMARU_FUZZ_BUILD:-$SOURCE_DIR/build-fuzz}
CORPUS="$SOURCE_DIR/tests/fuzz/corpus"
READERS="stage_reader csv_reader scenario_reader comment_reader config_reader score_reader replay_reader
replay_summary picture_header sound_decoder stage_world"

build() {
    command -v clang++ >/dev/null || { echo "fuzzing needs clang (apt-get install clang libclang-rt-dev)" >&2; exit 1; }
    local launcher=""
    command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    cmake -S "$SOURCE_DIR" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ $launcher \
        -DKESMARU_FUZZ=ON -DKESMARU_BENCHMARKS=OFF >/dev/null
    cmake --build "$BUILD_DIR" -j"${KESMARU_JOBS:-$(nproc)}" --target fuzz_targets >/dev/null
}

# libvorbisfile itself leaks a few bytes on some damaged first pages (inside
# the library, once per refused file): the sound decoder runs without leak checks.
options_of() { [ "$1" = sound_decoder ] && echo "-detect_leaks=0" || true; }
runner_of() { [ "$1" = sound_decoder ] && echo "env ASAN_OPTIONS=detect_leaks=0" || true; }

# The stage world's inputs are a few records: longer ones only repeat them.
# An input takes milliseconds, so one taking seconds is a hang worth reporting.
limit_of() { [ "$1" = stage_world ] && echo "-max_len=160 -timeout=10" || true; }

# The stage world's merge keeps an input only for a new branch, not for a
# branch taken more often: its inputs play hundreds of passes, and the corpus
# CI replays stays small.
merge_of() { [ "$1" = stage_world ] && echo "-use_counters=0" || true; }

# The executions of a run, summed over its workers' logs.
executions_in() { cat "$@" | grep -o 'stat::number_of_executed_units: *[0-9]*' | awk '{ n += $2 } END { print n }'; }
# The most edges a worker reached.
edges_in() { cat "$@" | grep -o 'cov: [0-9]*' | awk '$2 > n { n = $2 } END { print n }'; }

# A selector byte followed by the file: the scenario and comment targets read
# their first byte as the dialog or the section to look for.
with_selector() { { printf "\\x$(printf %02x "$1")"; cat "$2"; } >"$3"; }

seeds() {
    for reader in $READERS; do mkdir -p "$CORPUS/$reader"; done
    local data="$SOURCE_DIR/data" n=0
    for file in "$data"/stage/*.dat "$data"/ver1_10/stage/*.dat; do
        cp "$file" "$CORPUS/stage_reader/seed-$(basename "$(dirname "$(dirname "$file")")")-$(basename "$file")"
    done
    while IFS= read -r -d '' file; do
        cp "$file" "$CORPUS/csv_reader/seed-$((n++)).csv"
    done < <(find "$data/img" -name '*.csv' -print0 | sort -z)
    # The credit tables: the shipped ones and the shapes a credit table may take.
    for picture in 0 1 2; do cp "$data/img/staff$picture.csv" "$CORPUS/csv_reader/seed-credit-staff$picture.csv"; done
    printf '\x96\xbc\x91\x4f,time\r\n*,0\r\n' >"$CORPUS/csv_reader/seed-credit-header.csv"
    printf '"*",0\r\n"*","0"\r\n*,10000\r\n' >"$CORPUS/csv_reader/seed-credit-quoted.csv"
    for choice in 0 9 18 26 7 23; do
        with_selector "$choice" "$data/stage/text.txt" "$CORPUS/scenario_reader/seed-text-$choice"
    done
    for choice in 0 16; do
        with_selector "$choice" "$data/stage/ending.txt" "$CORPUS/scenario_reader/seed-ending-$choice"
    done
    for key in 0 1 6 11 255; do
        with_selector "$key" "$data/stage/comment.txt" "$CORPUS/comment_reader/seed-comment-$key"
    done
    for demo in "$data"/demo*.dat; do cp "$demo" "$CORPUS/replay_reader/seed-$(basename "$demo")"; done
    # The headers of a few shipped pictures, and the smallest shipped effect;
    # the small Ogg files and the damaged shapes (seed-ogg-*, seed-wav-*) are kept as committed.
    for picture in $(ls "$data"/img/*.png | head -4) $(ls "$data"/img/*.bmp | head -4); do
        head -c 64 "$picture" >"$CORPUS/picture_header/seed-$(basename "$picture")"
    done
    cp "$data/wav/switch02.wav" "$CORPUS/sound_decoder/seed-switch02.wav"
    /usr/bin/python3 "$SOURCE_DIR/tests/fuzz/make_seeds.py" "$CORPUS"
}

run_ci() {
    local seconds=$1 work
    work=$(mktemp -d /tmp/kesmaru-fuzz.XXXXXX)
    trap 'rm -rf "$work"' RETURN
    for reader in $READERS; do
        mkdir -p "$work/$reader"
        (cd "$work" && $(runner_of "$reader") "$BUILD_DIR/tests/fuzz/${reader}_fuzz" $(options_of "$reader") $(limit_of "$reader") -artifact_prefix="$work/" -max_total_time="$seconds" -print_final_stats=1 \
            "$work/$reader" "$CORPUS/$reader" 2>"$work/$reader.log") ||
            { tail -40 "$work/$reader.log" >&2; echo "fuzz: $reader failed" >&2; return 1; }
        echo "fuzz: $reader $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$reader.log" | grep -o '[0-9]*$') executions"
    done
}

campaign() {
    local runs=$1 work workers=${KESMARU_FUZZ_WORKERS:-1} started
    shift
    local readers=${*:-$READERS}
    work=$(mktemp -d /tmp/kesmaru-campaign.XXXXXX)
    for reader in $readers; do
        mkdir -p "$work/$reader" "$work/$reader.logs"
        started=$(date +%s)
        # Each worker runs its share; a worker's report stops the whole run.
        (cd "$work/$reader.logs" && nice -n 10 $(runner_of "$reader") "$BUILD_DIR/tests/fuzz/${reader}_fuzz" $(options_of "$reader") \
            $(limit_of "$reader") -artifact_prefix="$work/" -runs=$(( (runs + workers - 1) / workers )) -jobs="$workers" -workers="$workers" -print_final_stats=1 \
            "$work/$reader" "$CORPUS/$reader" >"$work/$reader.log" 2>&1) ||
            { tail -40 "$work/$reader.logs"/fuzz-*.log >&2; echo "fuzz: $reader failed; crash input in $work" >&2; return 1; }
        (cd "$work" && nice -n 10 $(runner_of "$reader") "$BUILD_DIR/tests/fuzz/${reader}_fuzz" $(options_of "$reader") $(merge_of "$reader") -merge=1 "$CORPUS/$reader" "$work/$reader" \
            2>"$work/$reader.merge.log")
        echo "fuzz: $reader $(executions_in "$work/$reader.logs"/fuzz-*.log) executions by $workers workers" \
             "in $(( $(date +%s) - started )) s, $(edges_in "$work/$reader.logs"/fuzz-*.log) edges," \
             "corpus $(ls "$CORPUS/$reader" | wc -l) files"
    done
    rm -rf "$work"
}

case "${1:-}" in
    seeds) seeds ;;
    ci) build; run_ci "${2:-8}" ;;
    campaign) build; shift; campaign "${1:-1000000}" "${@:2}" ;;
    *) echo "usage: $0 seeds | ci SECONDS | campaign RUNS [READER...]" >&2; exit 2 ;;
esac
