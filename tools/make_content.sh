#!/usr/bin/env bash
# Regenerates the whole of Resources/ from the content pipeline's sources.
# The output is deterministic: running it twice gives the same bytes.
#
#   tools/make_content.sh                 everything (Resources/ is emptied first)
#   tools/make_content.sh ui fonts ...    only the named steps: ui hud fonts particles audio levels icons
#   tools/make_content.sh level:kitchen   one level again (the catalogue is rewritten too)
#
# Installs what it lacks: Debian packages (when run as root) and the npm packages of
# tools/package.json into tools/node_modules.
set -euo pipefail
tools="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$tools")"

debian_packages=(librsvg2-bin sox lame fluidsynth musescore-general-soundfont-small
                 python3-pil python3-numpy fonts-open-sans fonts-liberation2)
missing=()
for p in "${debian_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "make_content: missing Debian packages: ${missing[*]} (install them, or run as root)" >&2
        exit 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if [[ ! -f "$tools/node_modules/@iconify-json/noto/icons.json" ||
      ! -d "$tools/node_modules/@expo-google-fonts/cinzel" ]]; then
    (cd "$tools" && npm install --no-audit --no-fund --package-lock=false --cache "$tools/.cache/npm")
fi

if (($# == 0)); then
    find "$root/Resources" -mindepth 1 -delete 2>/dev/null || true
fi
mkdir -p "$root/Resources"
# Debian's interpreter: it is the one that has the python3-pil and python3-numpy packages.
/usr/bin/python3 "$tools/content/build.py" "$@"
echo "make_content: done; preview sheets are in tools/out/"
