#!/usr/bin/env bash
# The Android host project keeps its side of the contract with the game:
# - its Java sources compile (against small stand-ins for the Android and SDL
#   classes they use, since no Android SDK is at hand here);
# - AppActivity, at the class name the game calls, has each host method the
#   game names as a public static "()V" method, and the analytics class that
#   the start-up hook names has a public static logEvent "(Ljava/lang/String;)V";
# - the shrinker rules, the manifest and the Gradle namespace name the same.
# Usage: android_host_contract.sh SOURCE_DIR [BUILD_DIR]
set -euo pipefail
root=$1
if ! command -v javac >/dev/null || ! command -v javap >/dev/null; then
    echo "android host contract: skipped (no JDK)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "android host contract: $*" >&2; exit 1; }

java_dir=$root/android/app/src/main/java
class_name=$(sed -nE 's/.*NativeActivityClassName = "([^"]+)".*/\1/p' "$root/Classes/GameManager.cpp")
[[ -n $class_name ]] || fail "no NativeActivityClassName in Classes/GameManager.cpp"
host_methods=$(grep -oE 'HostBridge::call\(NativeActivityClassName, "[A-Za-z]+"\)' "$root/Classes/GameManager.cpp" |
    sed -E 's/.*"([A-Za-z]+)".*/\1/'; grep -oE 'method = "[A-Za-z]+"' "$root/Classes/GameManager.cpp" |
    sed -E 's/.*"([A-Za-z]+)"/\1/')
[[ $(wc -w <<<"$host_methods") -ge 4 ]] || fail "expected the game's four host methods, found: $host_methods"
analytics_class=$(sed -nE 's/.*kAnalyticsClass = "([^"]+)".*/\1/p' "$root/android/app/jni/src/AndroidMain.cpp")
analytics_method=$(sed -nE 's/.*kAnalyticsMethod = "([^"]+)".*/\1/p' "$root/android/app/jni/src/AndroidMain.cpp")
[[ -n $analytics_class && -n $analytics_method ]] || fail "no analytics class or method in AndroidMain.cpp"

# Stand-ins with the signatures of the Android and SDL classes used.
stub() { mkdir -p "$work/stubs/$(dirname "$1")"; cat >"$work/stubs/$1"; }
stub android/os/Bundle.java <<'EOF'
package android.os;
public class Bundle {}
EOF
stub android/util/Log.java <<'EOF'
package android.util;
public final class Log {
    public static int i(String tag, String msg) { return 0; }
    public static int w(String tag, String msg) { return 0; }
    public static int w(String tag, String msg, Throwable tr) { return 0; }
    public static int e(String tag, String msg, Throwable tr) { return 0; }
}
EOF
stub android/content/Context.java <<'EOF'
package android.content;
public class Context {
    public static final String AUDIO_SERVICE = "audio";
    public Object getSystemService(String name) { return null; }
    public java.io.File getFilesDir() { return null; }
    public android.content.res.AssetManager getAssets() { return null; }
    public android.content.pm.PackageManager getPackageManager() { return null; }
    public String getPackageName() { return null; }
    public final String getString(int resId) { return ""; }
    public void startActivity(Intent intent) {}
}
EOF
stub android/content/ComponentName.java <<'EOF'
package android.content;
public final class ComponentName {}
EOF
stub android/content/ActivityNotFoundException.java <<'EOF'
package android.content;
public class ActivityNotFoundException extends RuntimeException {}
EOF
stub android/content/Intent.java <<'EOF'
package android.content;
public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";
    public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    public Intent(String action) {}
    public Intent(Intent o) {}
    public Intent setType(String type) { return this; }
    public Intent setPackage(String packageName) { return this; }
    public Intent putExtra(String name, String value) { return this; }
    public ComponentName resolveActivity(android.content.pm.PackageManager pm) { return null; }
    public static Intent createChooser(Intent target, CharSequence title) { return target; }
}
EOF
stub android/content/pm/PackageInfo.java <<'EOF'
package android.content.pm;
public class PackageInfo { public long lastUpdateTime; }
EOF
stub android/content/pm/PackageManager.java <<'EOF'
package android.content.pm;
public abstract class PackageManager {
    public static class NameNotFoundException extends Exception {}
    public abstract PackageInfo getPackageInfo(String packageName, int flags) throws NameNotFoundException;
}
EOF
stub android/content/res/AssetManager.java <<'EOF'
package android.content.res;
public final class AssetManager {
    public final String[] list(String path) throws java.io.IOException { return null; }
    public final java.io.InputStream open(String fileName) throws java.io.IOException { return null; }
}
EOF
stub android/app/Activity.java <<'EOF'
package android.app;
public class Activity extends android.content.Context {
    protected void onCreate(android.os.Bundle savedInstanceState) {}
    protected void onResume() {}
    protected void onPause() {}
    protected void onDestroy() {}
    public final void runOnUiThread(Runnable action) {}
    public boolean isFinishing() { return false; }
}
EOF
stub android/os/Build.java <<'EOF'
package android.os;
public class Build {
    public static class VERSION { public static final int SDK_INT = 0; }
}
EOF
stub android/media/AudioAttributes.java <<'EOF'
package android.media;
public final class AudioAttributes {
    public static final int USAGE_GAME = 14;
    public static final int CONTENT_TYPE_MUSIC = 2;
    public static class Builder {
        public Builder setUsage(int usage) { return this; }
        public Builder setContentType(int contentType) { return this; }
        public AudioAttributes build() { return null; }
    }
}
EOF
stub android/media/AudioFocusRequest.java <<'EOF'
package android.media;
public final class AudioFocusRequest {
    public static final class Builder {
        public Builder(int focusGain) {}
        public Builder setAudioAttributes(AudioAttributes attributes) { return this; }
        public Builder setOnAudioFocusChangeListener(AudioManager.OnAudioFocusChangeListener listener) { return this; }
        public AudioFocusRequest build() { return null; }
    }
}
EOF
stub android/media/AudioManager.java <<'EOF'
package android.media;
public class AudioManager {
    public static final int AUDIOFOCUS_GAIN = 1;
    public static final int AUDIOFOCUS_LOSS = -1;
    public static final int AUDIOFOCUS_REQUEST_GRANTED = 1;
    public static final int STREAM_MUSIC = 3;
    public interface OnAudioFocusChangeListener { void onAudioFocusChange(int focusChange); }
    public int requestAudioFocus(AudioFocusRequest request) { return 0; }
    public int abandonAudioFocusRequest(AudioFocusRequest request) { return 0; }
    @Deprecated
    public int requestAudioFocus(OnAudioFocusChangeListener l, int streamType, int durationHint) { return 0; }
    @Deprecated
    public int abandonAudioFocus(OnAudioFocusChangeListener l) { return 0; }
}
EOF
stub org/libsdl/app/SDLActivity.java <<'EOF'
package org.libsdl.app;
public class SDLActivity extends android.app.Activity {
    protected String[] getLibraries() { return new String[] {"SDL2", "main"}; }
    protected String getMainFunction() { return "SDL_main"; }
}
EOF
# What the Android build generates from res/values/strings.xml.
strings=$(grep -oE '<string name="[a-z_]+"' "$root/android/app/src/main/res/values/strings.xml" |
    sed -E 's/.*"([a-z_]+)"/        public static final int \1 = 0;/')
stub org/glimmerfind/game/R.java <<EOF
package org.glimmerfind.game;
public final class R {
    public static final class string {
$strings
    }
}
EOF

mkdir -p "$work/stub-classes" "$work/classes"
javac --release 8 -nowarn -d "$work/stub-classes" $(find "$work/stubs" -name '*.java') 2>"$work/javac.log" ||
    { cat "$work/javac.log" >&2; fail "the stand-ins do not compile"; }
javac --release 8 -Xlint:all,-options -Werror -cp "$work/stub-classes" -d "$work/classes" \
    $(find "$java_dir" -name '*.java') 2>"$work/javac.log" ||
    { cat "$work/javac.log" >&2; fail "the activity's Java sources do not compile"; }

# The compiled signatures the game's JNI lookups need.
signatures() { javap -public -s -cp "$work/classes" "${1//\//.}" 2>/dev/null; }
host=$(signatures "$class_name") || fail "no class $class_name in $java_dir"
for method in $host_methods; do
    grep -A1 -E "public static void $method\(\);" <<<"$host" | grep -q 'descriptor: ()V' ||
        fail "$class_name has no public static $method with descriptor ()V"
    grep -q "public static void $method();" "$root/android/app/proguard-rules.pro" ||
        fail "proguard-rules.pro does not keep $method"
done
logger=$(signatures "$analytics_class") || fail "no class $analytics_class in $java_dir"
grep -A1 -E "public static void $analytics_method\(java.lang.String\);" <<<"$logger" |
    grep -q 'descriptor: (Ljava/lang/String;)V' ||
    fail "$analytics_class has no public static $analytics_method(String)"

package=$(dirname "$class_name" | tr / .)
grep -q "namespace '$package'" "$root/android/app/build.gradle" || fail "the Gradle namespace is not $package"
python3 - "$root/android/app/src/main/AndroidManifest.xml" "$(basename "$class_name")" <<'EOF' ||
import sys, xml.etree.ElementTree as ET
ns = "{http://schemas.android.com/apk/res/android}"
activities = [a.get(ns + "name") for a in ET.parse(sys.argv[1]).iter("activity")]
sys.exit(0 if activities == ["." + sys.argv[2]] else 1)
EOF
    fail "the manifest does not declare .$(basename "$class_name") as its one activity"
echo "android host contract: ok ($class_name: $(echo $host_methods); $analytics_class.$analytics_method)"
