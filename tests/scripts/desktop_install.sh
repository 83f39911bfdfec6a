#!/usr/bin/env bash
# The desktop install: `cmake --install` of the build puts the game, its resources, its desktop
# entry and its icon in place. The icon is there in every hicolor size under the name the desktop
# entry gives, each picture of its folder's size with an alpha channel and transparent corners.
# Usage: desktop_install.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
root=$1
build=$2
command -v identify >/dev/null || { echo "desktop install: skipped (no ImageMagick)"; exit 77; }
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
echo "desktop install: ok ($icon in 6 sizes)"
