#!/usr/bin/env bash
# The desktop install: `cmake --install` of the build puts the game, its resources, its desktop
# entry, its metainfo, its man page and its icon in place. The icon is there in every hicolor
# size under the name the desktop entry gives, each picture of its folder's size with an alpha
# channel and transparent corners. The desktop entry and the metainfo pass their validators and
# name the game's version; the man page is the game's --help. The installed game reads its own
# resources, not a Resources folder two levels up; --resources wins; a folder with neither the
# catalogue nor the splash picture is refused, naming it.
# Usage: desktop_install.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$1
build=$2
command -v identify >/dev/null && command -v convert >/dev/null ||
    { echo "desktop install: skipped (no ImageMagick)"; exit 77; }
[[ -x $build/glimmerfind ]] || { echo "desktop install: skipped (no built game in $build)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "desktop install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/usr" >"$work/install.txt" 2>&1 ||
    fail "cmake --install failed: $(tail -5 "$work/install.txt")"
share=$work/usr/share
[[ -x $work/usr/bin/glimmerfind && -f $share/glimmerfind/Resources/LevelListFile.plist ]] ||
    fail "the game or its resources are not installed"
entry=$share/applications/org.glimmerfind.Glimmerfind.desktop
icon=$(sed -n 's/^Icon=//p' "$entry")
[[ -n $icon ]] || fail "$entry names no icon"
for size in 32 48 64 128 256 512; do
    png=$share/icons/hicolor/${size}x$size/apps/$icon.png
    [[ -f $png ]] || fail "no ${size}x$size icon ($png)"
    read -r geometry alpha corner < <(identify -format '%wx%h %A %[pixel:p{0,0}]\n' "$png")
    [[ $geometry == "${size}x$size" ]] || fail "$png is $geometry"
    [[ ${alpha,,} == blend || ${alpha,,} == true ]] || fail "$png has no alpha channel"
    [[ $corner == *"a(0,0,0,0)" || $corner == "none" ]] || fail "$png: its corner is $corner, not transparent"
done

# The entry and the metainfo as their validators see them.
metainfo=$share/metainfo/org.glimmerfind.Glimmerfind.metainfo.xml
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" >"$work/validate.txt" 2>&1 ||
        fail "desktop-file-validate refuses $entry: $(cat "$work/validate.txt")"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "$metainfo" >"$work/validate.txt" 2>&1 ||
        fail "appstreamcli refuses $metainfo: $(cat "$work/validate.txt")"
fi
version=$("$work/usr/bin/glimmerfind" --version | sed -n 's/^glimmerfind //p')
newest=$(python3 -c 'import sys, xml.etree.ElementTree as t
print(t.parse(sys.argv[1]).find("releases/release").get("version"))' "$metainfo")
[[ $newest == "$version" ]] || fail "the metainfo's newest release is $newest, the game's $version"
changelog=$(zcat "$share/doc/glimmerfind/changelog.gz" | sed -n '1s/^glimmerfind (\([^)]*\)).*/\1/p')
[[ $changelog == "$version" ]] || fail "the changelog's newest entry is $changelog, the game's $version"
[[ -f $share/doc/glimmerfind/copyright ]] || fail "no copyright file in share/doc/glimmerfind"

# The man page: the game's --help, every option of it, readable by man without a warning.
page=$share/man/man6/glimmerfind.6.gz
[[ -f $page ]] || fail "no man page ($page)"
MANWIDTH=100 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err" ||
    fail "man cannot read $page: $(cat "$work/man.err")"
[[ ! -s $work/man.err ]] || fail "man warns about $page: $(cat "$work/man.err")"
for option in $("$work/usr/bin/glimmerfind" --help | grep -oE -- '--[a-z][a-z-]+' | sort -u); do
    grep -qF -- "$option" "$work/man.txt" || fail "the man page lacks $option of --help"
done

# Where the resources come from. A stray Resources folder two levels above the installed game
# holds a catalogue and a red splash: only --resources may make the game read it.
stray=$work/Resources
mkdir -p "$stray"
cp "$root/Resources/LevelListFile.plist" "$stray/"
convert -size 960x640 xc:red "$stray/SplashScreen.jpg"
printf 'wait 0.2\nscreenshot splash\n' >"$work/splash.txt"
# splash NAME GAME ARGS...: runs GAME headless on the splash; its centre pixel in $centre.
splash() {
    local name=$1 game=$2
    shift 2
    "$game" --headless --script "$work/splash.txt" --out "$work/$name" --data-dir "$work/data" \
        "$@" 2>"$work/$name.err" || fail "$name: the run failed: $(cat "$work/$name.err")"
    centre=$(convert "$work/$name/splash.png" -format '%[pixel:p{480,320}]' info:)
}
# red: whether the centre pixel is the stray splash's red.
red() {
    local r g b
    IFS=', ' read -r r g b < <(sed 's/^srgba\?(\([^)]*\)).*/\1/; s/^red$/255,0,0/' <<<"$centre")
    ((r > 200 && g < 60 && b < 60))
}
splash installed "$work/usr/bin/glimmerfind"
! red || fail "the installed game read the stray $stray"
splash option "$work/usr/bin/glimmerfind" --resources "$stray"
red || fail "--resources $stray must win over the installed resources (the centre is $centre)"
splash build-tree "$build/glimmerfind"
! red || fail "the build tree's game read $stray"

# refused NAME GAME ARGS... -- MESSAGE: the run fails, saying MESSAGE.
refused() {
    local name=$1 game=$2 args=()
    shift 2
    while [[ $1 != -- ]]; do args+=("$1"); shift; done
    if "$game" --headless --script "$work/splash.txt" --out "$work/$name" --data-dir "$work/data" \
        "${args[@]}" 2>"$work/$name.err"; then
        fail "$name: the run must fail"
    fi
    grep -qF -- "$2" "$work/$name.err" || fail "$name: stderr must say: $2; it says: $(cat "$work/$name.err")"
}
mkdir -p "$work/empty"
refused empty-option "$work/usr/bin/glimmerfind" --resources "$work/empty" -- \
    "glimmerfind: $work/empty is not the game's resource folder: it has no LevelListFile.plist and no SplashScreen.jpg"
mkdir -p "$work/other" && printf 'x' >"$work/other/notes.txt"
refused other-folder "$work/usr/bin/glimmerfind" --resources "$work/other" -- \
    "glimmerfind: $work/other is not the game's resource folder: it has no LevelListFile.plist and no SplashScreen.jpg"
# A copy of the game outside both the build tree and an install reads no stray folder above it.
mkdir -p "$work/copy/bin"
cp "$build/glimmerfind" "$work/copy/bin/"
refused copy "$work/copy/bin/glimmerfind" -- \
    "glimmerfind: $work/copy/share/glimmerfind/Resources is not the game's resource folder: it has no LevelListFile.plist and no SplashScreen.jpg (--resources DIR names the folder to use)"
echo "desktop install: ok ($icon in 6 sizes, validated, man page, own resources)"
