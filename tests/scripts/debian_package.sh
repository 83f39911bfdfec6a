#!/usr/bin/env bash
# The Debian package as cpack makes it in Debian's games layout (./dev package makes it from the
# package preset's build): a .deb filed under games, whose dependencies dpkg-shlibdeps found, in
# which lintian finds no error, and whose desktop entry, metainfo and icons land where desktops
# look (usr/share/applications, usr/share/metainfo, usr/share/icons) although its data folder is
# usr/share/games. The package is made from this suite's build, without a second one (a
# sanitizer build skips this).
# Usage: debian_package.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$1 build=$2
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
    command -v $tool >/dev/null || { echo "debian package: skipped (no $tool)"; exit 77; }
done
[[ -f $build/glimmerfind.6.gz ]] || { echo "debian package: skipped (no man page: no help2man)"; exit 77; }
if grep -q '^GLIMMER_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    echo "debian package: skipped (a sanitizer build; the release suite checks the package)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "debian package: $*" >&2; exit 1; }
APP=org.glimmerfind.Glimmerfind

# Debian's games layout (the package preset's), configured apart; its install takes this build's
# game, man page and changelog, and its install (which cpack runs) builds nothing.
cmake -S "$root" -B "$work/games" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_DATADIR=share/games \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >"$work/log.txt" 2>&1 ||
    fail "the games layout does not configure: $(tail -5 "$work/log.txt")"
cp "$build/glimmerfind" "$build/glimmerfind.6.gz" "$build/changelog.gz" "$work/games/"

# The package, compressed fast (the real one is xz).
cpack --config "$work/games/CPackConfig.cmake" -B "$work/package" \
    -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/log.txt" 2>&1 ||
    fail "cpack failed: $(tail -20 "$work/log.txt")"
deb=$(ls "$work"/package/glimmerfind_*.deb)
depends=$(dpkg-deb --field "$deb" Depends)
for library in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libpugixml1v5; do
    grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[[ $(dpkg-deb --field "$deb" Section) == games ]] || fail "the section is not games"
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>&1 ||
    fail "lintian finds errors: $(cat "$work/lintian.txt")"

# Unpacked into a scratch root: the game in usr/games, its resources in usr/share/games, the
# desktop's files, the man page and the copyright in their standard places under usr/share.
dpkg-deb -x "$deb" "$work/root"
usr=$work/root/usr
for file in games/glimmerfind share/games/glimmerfind/Resources/LevelListFile.plist \
    "share/applications/$APP.desktop" "share/metainfo/$APP.metainfo.xml" \
    "share/icons/hicolor/512x512/apps/$APP.png" share/man/man6/glimmerfind.6.gz \
    share/doc/glimmerfind/copyright share/doc/glimmerfind/changelog.gz; do
    [[ -e $usr/$file ]] || fail "the package lacks usr/$file; it holds: $(dpkg-deb -c "$deb")"
done
for file in applications metainfo icons man doc; do
    [[ ! -e $usr/share/games/$file ]] || fail "usr/share/games/$file: desktops do not look there"
done
# Its resources play. (This build's game reads them from its own layout's data folder, so they
# are named; desktop_install.sh shows the installed game finding its own.)
printf 'wait 0.2\nstate\n' >"$work/short.txt"
SDL_AUDIODRIVER=dummy "$usr/games/glimmerfind" --headless --script "$work/short.txt" \
    --resources "$usr/share/games/glimmerfind/Resources" --out "$work/out" --data-dir "$work/data" \
    2>"$work/run.err" || fail "the unpacked game does not run: $(cat "$work/run.err")"
grep -q '"name":"SplashScreen"' "$work/out/events.jsonl" || fail "the unpacked game shows no splash"
echo "debian package: ok ($(basename "$deb"), $(grep -c '^W:' "$work/lintian.txt") lintian warnings)"
