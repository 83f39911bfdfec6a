#!/usr/bin/env bash
# The pins of the Android build's third-party sources hold:
# - every line of android/third_party/sources.lock has its five fields, and its archive's name
#   carries the pinned version (a version bumped without its URL, or the reverse, fails);
# - android/fetch_third_party.sh, on small archives served from this machine (file:// URLs),
#   records a missing checksum, unpacks each archive with its mark, and in --verify mode accepts
#   that and refuses a changed archive; a pinned checksum that does not match refuses the fetch;
# - the NDK build's check (android/app/jni/ThirdPartyLock.cmake) accepts what was fetched and
#   refuses a folder of another version, a hand-put folder and a pin with no checksum, naming each.
# Usage: android_third_party.sh SOURCE_DIR [BUILD_DIR]
set -euo pipefail
root=$1
for tool in curl sha256sum tar cmake; do
    command -v $tool >/dev/null || { echo "android third party: skipped (no $tool)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "android third party: $*" >&2; exit 1; }
fetch=$root/android/fetch_third_party.sh
check=$root/android/app/jni/ThirdPartyLock.cmake

# The real lock: five fields a line, the version in the archive's name.
awk '!/^[ \t]*(#|$)/ {
        if (NF != 5) { print "line " NR " has " NF " fields"; bad = 1 }
        else if (index($5, $2) == 0) { print $1 ": the archive " $5 " is not of version " $2; bad = 1 }
    } END { exit bad }' "$root/android/third_party/sources.lock" >"$work/lock.txt" ||
    fail "android/third_party/sources.lock: $(cat "$work/lock.txt")"

# Two small source archives, each with one top folder as release archives have.
archive() {  # name version
    mkdir -p "$work/src/$1-$2"
    echo "$1 $2" >"$work/src/$1-$2/CMakeLists.txt"
    tar -czf "$work/$1-$2.tar.gz" -C "$work/src" "$1-$2"
}
archive alpha 1.0
archive beta 2.1
beta_sum=$(sha256sum "$work/beta-2.1.tar.gz" | cut -d' ' -f1)
cat >"$work/sources.lock" <<EOF
# name version folder sha256 url
alpha  1.0  alpha       -            file://$work/alpha-1.0.tar.gz
beta   2.1  alpha/beta  $beta_sum  file://$work/beta-2.1.tar.gz
EOF
tree=$work/tree

"$fetch" --lock "$work/sources.lock" --into "$tree" >"$work/fetch.txt" 2>&1 ||
    fail "the first fetch failed: $(cat "$work/fetch.txt")"
alpha_sum=$(sha256sum "$work/alpha-1.0.tar.gz" | cut -d' ' -f1)
grep -qE "^alpha +1.0 +alpha +$alpha_sum +file://" "$work/sources.lock" ||
    fail "the first fetch did not record alpha's checksum: $(cat "$work/sources.lock")"
[[ $(cat "$tree/alpha/CMakeLists.txt") == "alpha 1.0" && $(cat "$tree/alpha/beta/CMakeLists.txt") == "beta 2.1" ]] ||
    fail "the archives were not unpacked into their folders, the second inside the first"
"$fetch" --verify --lock "$work/sources.lock" --into "$tree" >"$work/verify.txt" 2>&1 ||
    fail "--verify refused what was just fetched: $(cat "$work/verify.txt")"
cmake -DLOCK="$work/sources.lock" -DDIR="$tree" -P "$check" >"$work/check.txt" 2>&1 ||
    fail "the build's check refused what was fetched: $(cat "$work/check.txt")"

# Refusals, each naming what is wrong.
expect_refusal() {  # what, expected text, command...
    local what=$1 expected=$2
    shift 2
    if "$@" >"$work/out.txt" 2>&1; then fail "$what was accepted"; fi
    grep -qF -- "$expected" "$work/out.txt" || fail "$what: no \"$expected\" in: $(cat "$work/out.txt")"
}
cp "$work/sources.lock" "$work/good.lock"
printf 'changed' >>"$tree/.archives/beta-2.1-beta-2.1.tar.gz"
expect_refusal "--verify with a changed archive" "beta 2.1: $tree/.archives/beta-2.1-beta-2.1.tar.gz has SHA-256" \
    "$fetch" --verify --lock "$work/sources.lock" --into "$tree"
rm "$tree/.archives/beta-2.1-beta-2.1.tar.gz"
sed -i "s/$beta_sum/${beta_sum//?/0}/" "$work/sources.lock"
expect_refusal "a fetch whose checksum does not match" "beta 2.1: file://$work/beta-2.1.tar.gz has SHA-256 $beta_sum" \
    "$fetch" --lock "$work/sources.lock" --into "$tree"
[[ ! -e $tree/.archives/beta-2.1-beta-2.1.tar.gz ]] || fail "the mismatching archive was kept"
"$fetch" --lock "$work/good.lock" --into "$tree" >"$work/fetch.txt" 2>&1 ||
    fail "a fetch after the refusal failed: $(cat "$work/fetch.txt")"

echo "beta 2.0 $beta_sum" >"$tree/alpha/beta/.glimmer-source"
expect_refusal "a folder of another version" "$tree/alpha/beta: holds \"beta 2.0 $beta_sum\", the lock pins \"beta 2.1 $beta_sum\"" \
    cmake -DLOCK="$work/good.lock" -DDIR="$tree" -P "$check"
rm "$tree/alpha/beta/.glimmer-source"
expect_refusal "a folder put there by hand" "$tree/alpha/beta: not fetched by fetch_third_party.sh" \
    cmake -DLOCK="$work/good.lock" -DDIR="$tree" -P "$check"
sed -E "s/^(alpha +1.0 +alpha +)[0-9a-f]+/\1-/" "$work/good.lock" >"$work/unrecorded.lock"
expect_refusal "a pin with no checksum" "alpha 1.0: no checksum recorded" \
    cmake -DLOCK="$work/unrecorded.lock" -DDIR="$tree" -P "$check"
expect_refusal "--verify of a pin with no checksum" "alpha 1.0: no checksum recorded" \
    "$fetch" --verify --lock "$work/unrecorded.lock" --into "$tree"
echo "android third party: ok"
