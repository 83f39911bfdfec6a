#!/usr/bin/env bash
# The Android app's manifest and resources link: Debian's aapt packages them against the Android
# framework's resources (android-framework-res) into an APK, as the Gradle build would after its
# manifest merge, which this script does the part of that matters here: the package from the
# Gradle namespace and the SDK levels from app/build.gradle. Then the APK must show what the
# store needs: the target SDK level, the launcher activity, the launcher icon in every density
# with its adaptive layers, and the backup rules.
#
# Debian's framework is Android 10's (API 29): attributes of later levels are unknown to it. Those
# named in NEWER below are taken out of the manifest before the link, and each must still name a
# resource that the link built.
# Usage: android_resources_link.sh SOURCE_DIR [BUILD_DIR]
set -euo pipefail
root=$1
framework=/usr/share/android-framework-res/framework-res.apk
command -v aapt >/dev/null && [[ -f $framework ]] ||
    { echo "android resources link: skipped (no aapt or android-framework-res)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "android resources link: $*" >&2; exit 1; }
app=$root/android/app
NEWER="dataExtractionRules"  # API 31

gradle_value() {  # the first value of a "key value" line of app/build.gradle
    sed -nE "s/^[[:space:]]*$1[[:space:]]+'?([^' ]+)'?.*/\1/p" "$app/build.gradle" | head -1
}
package=$(gradle_value namespace)
min_sdk=$(gradle_value minSdk)
target_sdk=$(gradle_value targetSdk)
[[ -n $package && -n $min_sdk && -n $target_sdk ]] || fail "no namespace, minSdk or targetSdk in app/build.gradle"

python3 - "$app/src/main/AndroidManifest.xml" "$work/AndroidManifest.xml" "$package" "$min_sdk" \
    "$target_sdk" "$NEWER" >"$work/newer.txt" <<'EOF' || fail "cannot prepare the manifest"
import sys
import xml.etree.ElementTree as ET
source, merged, package, min_sdk, target_sdk, newer = sys.argv[1:]
A = "{http://schemas.android.com/apk/res/android}"
ET.register_namespace("android", A[1:-1])
tree = ET.parse(source)
manifest = tree.getroot()
manifest.set("package", package)
sdk = ET.Element("uses-sdk", {A + "minSdkVersion": min_sdk, A + "targetSdkVersion": target_sdk})
manifest.insert(0, sdk)
for element in manifest.iter():
    for name in newer.split():
        value = element.attrib.pop(A + name, None)
        if value is not None:
            print(name, value)
tree.write(merged, encoding="utf-8", xml_declaration=True)
EOF

mkdir -p "$work/gen"
aapt package -f -M "$work/AndroidManifest.xml" -S "$app/src/main/res" -I "$framework" \
    -J "$work/gen" -F "$work/app.apk" >"$work/aapt.txt" 2>&1 ||
    fail "aapt cannot link the manifest and resources: $(cat "$work/aapt.txt")"
aapt dump badging "$work/app.apk" >"$work/badging.txt" 2>&1 || fail "aapt cannot read the APK back"
aapt dump resources "$work/app.apk" >"$work/resources.txt" 2>&1 || fail "aapt cannot list the resources"

grep -q "^package: name='$package'" "$work/badging.txt" || fail "the APK's package is not $package"
target=$(sed -nE "s/^targetSdkVersion:'([0-9]+)'/\1/p" "$work/badging.txt")
((target >= 35)) || fail "the target SDK level is ${target:-none}; the store wants 35 or later"
grep -q "^launchable-activity: name='$package.AppActivity'" "$work/badging.txt" ||
    fail "AppActivity is not the launcher activity"
# The legacy icon in each density, the adaptive icon from Android 8 on, and its two layers.
resource_configs() {  # every configuration that has the resource TYPE/NAME
    awk -v want=":$1:" '/ config /{config=$2} index($0, want) {print config}' "$work/resources.txt" | sort -u | tr '\n' ' '
}
for density in mdpi hdpi xhdpi xxhdpi xxxhdpi; do
    for name in ic_launcher ic_launcher_foreground ic_launcher_background; do
        resource_configs "mipmap/$name" | grep -qw "$density" || fail "no $density mipmap/$name"
    done
done
resource_configs mipmap/ic_launcher | grep -qw "anydpi-v26" || fail "no adaptive mipmap/ic_launcher (anydpi-v26)"
grep -q "^application: label='Glimmerfind' icon='res/mipmap" "$work/badging.txt" ||
    fail "the application's icon is not the launcher mipmap: $(grep '^application:' "$work/badging.txt")"
aapt dump xmltree "$work/app.apk" AndroidManifest.xml >"$work/manifest.txt"
grep -q "android:fullBackupContent(0x[0-9a-f]*)=@0x" "$work/manifest.txt" || fail "the backup rules are not linked"
while read -r name value; do
    [[ $value == @xml/* ]] || fail "$name names $value, not an XML resource"
    resource_configs "xml/${value#@xml/}" | grep -q . || fail "$name names $value, which the link did not build"
done <"$work/newer.txt"
grep -qw dataExtractionRules "$work/newer.txt" || fail "the manifest has no dataExtractionRules (Android 12 backups)"

# The native build's settings of the store's other rules.
ndk=$(gradle_value ndkVersion)
((${ndk%%.*} >= 28)) || fail "ndkVersion $ndk: r28 or later aligns the native code to 16 KB pages"
grep -E "abiFilters" "$app/build.gradle" | grep -q "'x86_64'" || fail "no x86_64 ABI in app/build.gradle"
echo "android resources link: ok ($package, target SDK $target, NDK $ndk)"
