#!/bin/sh
# The Debian packages kesmaru and kesmaru-data (Debian 12, as root or with sudo):
#   tools/package.sh build [DIR]  build both from the committed tree, the test
#                                 suite included; the .deb files go to DIR
#                                 (default build-packages/)
#   tools/package.sh check        what CI runs after the suite: build them without
#                                 the suite, lintian, install them with apt-get,
#                                 play the installed game from another folder as a
#                                 player, purge them and look that nothing is left
# The packages are built in a scratch folder (dpkg-buildpackage writes into the
# parent of the tree), which is removed at the end. JOBS sets the parallel jobs.
set -eu
# The packages' files and the scratch folder must be readable by the user
# the checks run as, whatever the caller's umask.
umask 022
cd "$(dirname "$0")/.."
SOURCE=$(pwd)
JOBS=${JOBS:-$(nproc)}
TOOLS="build-essential debhelper dpkg-dev fakeroot lintian git"
DEMOS="demo1.dat demo2.dat demo3.dat"
SCRATCH=""
INSTALLED=""
PURGE_AFTER=""

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

step() {
    echo "== $1 ($(($(date +%s) - STARTED)) s)"
}

fail() {
    echo "tools/package.sh: $*" >&2
    exit 1
}

cleanup() {
    if [ -n "$INSTALLED" ]; then
        as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kesmaru kesmaru-data $PURGE_AFTER >/dev/null || true
    fi
    [ -z "$SCRATCH" ] || as_root rm -rf "$SCRATCH"
}

# apt-get for the packaging tools and for the build dependencies of
# debian/control (PROFILE "nocheck": without what only the suite needs).
install_tools() {
    profile=$1
    missing=""
    for package in $TOOLS; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing="$missing $package"
    done
    deps_met=true
    dpkg-checkbuilddeps ${profile:+-P"$profile"} >/dev/null 2>&1 || deps_met=false
    [ -z "$missing" ] && $deps_met && return 0
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
    $deps_met || as_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q ${profile:+-P "$profile"} ./
}

# The committed tree, exported to SCRATCH/kesmaru, built there: the .deb files
# land in SCRATCH. A tree with uncommitted changes is refused first, as the
# package build itself would refuse it.
build_packages() {
    profile=$1
    debian/check-tree
    SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/kesmaru-packages.XXXXXX")
    chmod 755 "$SCRATCH"
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git archive --format=tar --prefix=kesmaru/ HEAD | tar -x -C "$SCRATCH"
    else
        # An unpacked source without git: the tree as it is, build folders left out.
        mkdir "$SCRATCH/kesmaru"
        tar -c --exclude='./build*' --exclude='./obj-*' . | tar -x -C "$SCRATCH/kesmaru"
    fi
    options="parallel=$JOBS${profile:+ $profile}"
    (cd "$SCRATCH/kesmaru" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc -b ${profile:+-P"$profile"})
    ls "$SCRATCH"/kesmaru_*.deb "$SCRATCH"/kesmaru-data_*.deb >/dev/null
}

# Every file of the packages belongs to root and no one else may write it.
check_ownership() {
    bad=$(dpkg -L kesmaru kesmaru-data | while read -r path; do
        [ -L "$path" ] && continue
        [ -e "$path" ] || continue
        stat -c '%U:%G %A %n' "$path"
    done | awk '$1 != "root:root" || substr($2, 6, 1) == "w" || substr($2, 9, 1) == "w"')
    [ -z "$bad" ] || fail "installed files a player could change:
$bad"
}

# The installed game as a player plays it: started from a folder of its own
# with a home of its own, under an ordinary user id when run as root.
check_installed_game() {
    player_home="$SCRATCH/home"
    xdg="$SCRATCH/xdg"
    elsewhere="$SCRATCH/elsewhere"
    shots="$SCRATCH/shots"
    mkdir -p "$player_home" "$xdg" "$elsewhere" "$shots"
    run_as=""
    if [ "$(id -u)" -eq 0 ]; then
        chown nobody:nogroup "$player_home" "$xdg" "$elsewhere" "$shots"
        run_as="setpriv --reuid=nobody --regid=nogroup --clear-groups"
    fi
    touch "$SCRATCH/stamp"
    sleep 1
    for demo in $DEMOS; do
        (cd "$elsewhere" && env -i PATH=/usr/bin:/bin HOME="$player_home" XDG_DATA_HOME="$xdg" \
            $run_as /usr/games/kesmaru --headless --verify-replay "/usr/share/games/kesmaru/$demo") ||
            fail "the installed game does not verify $demo"
        echo "$demo verifies"
    done
    (cd "$elsewhere" && env -i PATH=/usr/bin:/bin HOME="$player_home" XDG_DATA_HOME="$xdg" \
        $run_as /usr/games/kesmaru --headless --frames 200 --screenshot 150:"$shots/title.bmp") ||
        fail "the installed game does not start"
    for name in config.ini global.dat log.txt replay; do
        [ -e "$xdg/kesmaru/$name" ] || fail "no $name in the player's folder $xdg/kesmaru"
    done
    grep -q "$xdg/kesmaru" "$xdg/kesmaru/log.txt" || fail "the log does not name the player's folder"
    [ "$(stat -c %s "$shots/title.bmp" 2>/dev/null || echo 0)" -gt 900000 ] ||
        fail "the installed game drew no title screen"
    outside="$(ls -A "$elsewhere")$(ls -A "$player_home")"
    [ -z "$outside" ] || fail "the game wrote outside the player's folder: $outside"
    written=$(find /usr/games/kesmaru /usr/share/games/kesmaru -newer "$SCRATCH/stamp")
    [ -z "$written" ] || fail "the game wrote into its installed files: $written"
    # The data package links the font to fonts-vlgothic's: it must be the game's own font.
    cmp "$SOURCE/data/font/RinxFontM.TTF" /usr/share/games/kesmaru/font/RinxFontM.TTF ||
        fail "fonts-vlgothic's VL Gothic is not the font in data/font"
    echo "the player's files: $(ls "$xdg/kesmaru" | tr '\n' ' ')"
}

check() {
    install_tools nocheck
    step "building the packages (nocheck, $JOBS jobs)"
    build_packages nocheck
    step "lintian"
    # Not as root, which lintian advises against; from the scratch folder, since
    # the checkout may lie in a folder only root can enter (a mktemp -d one).
    if [ "$(id -u)" -eq 0 ]; then
        mkdir -p "$SCRATCH/lintian-home" && chown nobody:nogroup "$SCRATCH/lintian-home"
        (cd "$SCRATCH" && setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$SCRATCH/lintian-home" \
            lintian -I --fail-on error,warning "$SCRATCH"/kesmaru_*.changes)
    else
        lintian -I --fail-on error,warning "$SCRATCH"/kesmaru_*.changes
    fi
    echo "lintian: no error, no warning"

    step "installing"
    dpkg-query -W -f='${Status}' fonts-vlgothic 2>/dev/null | grep -q "install ok installed" || PURGE_AFTER=fonts-vlgothic
    find /usr -name '*kesmaru*' | sort >"$SCRATCH/before"
    INSTALLED=yes
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$SCRATCH"/kesmaru_*.deb "$SCRATCH"/kesmaru-data_*.deb
    dpkg -L kesmaru kesmaru-data | sort -u >"$SCRATCH/files"
    check_ownership

    step "playing the installed game"
    check_installed_game

    step "purging"
    as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kesmaru kesmaru-data $PURGE_AFTER
    INSTALLED=""
    left=$(grep kesmaru "$SCRATCH/files" | while read -r path; do
        if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi
    done)
    [ -z "$left" ] || fail "left behind by the purge: $left"
    find /usr -name '*kesmaru*' | sort >"$SCRATCH/after"
    left=$(comm -13 "$SCRATCH/before" "$SCRATCH/after")
    [ -z "$left" ] || fail "left under /usr after the purge: $left"
    step "done: the packages build, pass lintian, install, play and purge cleanly"
}

build() {
    out=${1:-build-packages}
    mkdir -p "$out"
    out=$(cd "$out" && pwd)
    install_tools ""
    step "building the packages (with the test suite, $JOBS jobs)"
    build_packages ""
    cp "$SCRATCH"/*.deb "$SCRATCH"/*.changes "$SCRATCH"/*.buildinfo "$out"/
    step "done: $(cd "$out" && ls ./*.deb | tr '\n' ' ')in $out"
}

STARTED=$(date +%s)
trap cleanup EXIT
trap 'exit 1' INT TERM
case "${1:-}" in
    build) build "${2:-}" ;;
    check) check ;;
    *)
        echo "usage: tools/package.sh build [DIR] | check" >&2
        exit 2
        ;;
esac
