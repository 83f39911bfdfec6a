#!/usr/bin/env bash
# Fetches the third-party sources of the Android build that third_party/sources.lock pins, checks
# each archive's SHA-256 and unpacks it into its folder, marked with what it came from.
#
#   ./fetch_third_party.sh            fetch, check and unpack; a pin whose checksum is "-" gets the
#                                     checksum of what was fetched written into the lock file
#   ./fetch_third_party.sh --verify   fetch nothing, record nothing: every pin has a checksum, every
#                                     kept archive matches it and every folder was unpacked from it
#
# Options: --lock FILE (default third_party/sources.lock), --into DIR (default the lock's folder).
# Archives are kept in DIR/.archives. Needs curl, sha256sum and tar (with xz for .tar.xz).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lock="$here/third_party/sources.lock"
into=""
verify=false
while (($#)); do
    case $1 in
        --verify) verify=true ;;
        --lock) lock=$2; shift ;;
        --into) into=$2; shift ;;
        *) echo "fetch_third_party: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
[[ -f $lock ]] || { echo "fetch_third_party: no lock file $lock" >&2; exit 2; }
into=${into:-$(dirname "$lock")}
archives="$into/.archives"
mkdir -p "$archives"

failed=0
fail() { echo "fetch_third_party: $lock: $*" >&2; failed=1; }
stamp_of() { echo "$1 $2 $3"; }  # name version sha256: what .glimmer-source holds

while read -r name version folder sha256 url rest; do
    [[ -z $name || $name == \#* ]] && continue
    if [[ -z $url || -n $rest ]]; then
        fail "the line of '$name' does not have the five fields name, version, folder, sha256, url"
        continue
    fi
    archive="$archives/$name-$version-$(basename "$url")"
    if $verify; then
        [[ $sha256 != - ]] || { fail "$name $version: no checksum recorded (run without --verify)"; continue; }
        [[ -f $archive ]] || { fail "$name $version: the archive $archive has not been fetched"; continue; }
        got=$(sha256sum "$archive" | cut -d' ' -f1)
        [[ $got == "$sha256" ]] || { fail "$name $version: $archive has SHA-256 $got, the lock says $sha256"; continue; }
        stamp="$into/$folder/.glimmer-source"
        [[ -f $stamp && $(cat "$stamp") == "$(stamp_of "$name" "$version" "$sha256")" ]] ||
            fail "$name $version: $into/$folder was not unpacked from that archive (fetch again)"
        continue
    fi
    if [[ ! -f $archive ]]; then
        echo "fetching $name $version"
        curl -fsSL --retry 3 -o "$archive.part" "$url" || { rm -f "$archive.part"; fail "$name: cannot fetch $url"; continue; }
        mv "$archive.part" "$archive"
    fi
    got=$(sha256sum "$archive" | cut -d' ' -f1)
    if [[ $sha256 == - ]]; then
        # First fetch of this pin: record what was fetched, for review and commit.
        awk -v n="$name" -v v="$version" -v s="$got" \
            '$1 == n && $2 == v && $4 == "-" { sub(/[ \t]-[ \t]/, " " s " ") } { print }' \
            "$lock" >"$lock.new" && mv "$lock.new" "$lock"
        echo "recorded $name $version: SHA-256 $got (review it, then commit $lock)"
        sha256=$got
    elif [[ $got != "$sha256" ]]; then
        fail "$name $version: $url has SHA-256 $got, the lock says $sha256; the archive is removed"
        rm -f "$archive"
        continue
    fi
    target="$into/$folder"
    rm -rf "$target"
    mkdir -p "$target"
    tar -xf "$archive" -C "$target" --strip-components=1 || { fail "$name: cannot unpack $archive"; continue; }
    stamp_of "$name" "$version" "$sha256" >"$target/.glimmer-source"
    echo "unpacked $name $version into $target"
done <"$lock"
exit $failed
