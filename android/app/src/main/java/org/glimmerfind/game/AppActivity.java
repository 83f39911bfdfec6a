package org.glimmerfind.game;

import android.os.Bundle;
import android.util.Log;

import org.libsdl.app.SDLActivity;

import java.lang.ref.WeakReference;

/**
 * The app's one activity. SDL's glue (SDLActivity) hosts the engine: it loads the native
 * libraries and calls the game's start-up hook, SDL_main in libmain.so, on the game's own
 * thread, which reads the game's resources in place from the APK's assets. Before that this
 * activity starts the analytics logger; while it is in front it holds the audio focus.
 *
 * <p>The game asks the activity for an advertisement pop-up and for the three share targets
 * through JNI, by name: the static methods without arguments or result below. They are called
 * on the game's thread and return at once; the work runs on the UI thread.
 */
public class AppActivity extends SDLActivity {
    private static final String TAG = "AppActivity";

    /** The running activity, for the static host methods; cleared when it is destroyed. */
    private static volatile WeakReference<AppActivity> running = new WeakReference<>(null);

    private AudioFocus audioFocus;

    private volatile AdSlot adSlot =
            activity -> Log.i(TAG, "Advertisement requested; no advertisement SDK is set up");

    /** Work for the UI thread on behalf of the game. */
    private interface UiWork {
        void run(AppActivity activity);
    }

    @Override
    protected String[] getLibraries() {
        // libSDL2.so carries SDL's own JNI entry points; libmain.so is the engine and the
        // game, with SDL_image, SDL_ttf, SDL_mixer and pugixml linked in.
        return new String[] {"SDL2", "main"};
    }

    @Override
    protected String getMainFunction() {
        return "SDL_main";
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        // Before SDL's onCreate, which starts the game's thread.
        GameAnalytics.start(this);
        OldResourceCleanup.start(this);
        audioFocus = new AudioFocus(this);
        running = new WeakReference<>(this);
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onResume() {
        super.onResume();
        audioFocus.request();
    }

    @Override
    protected void onPause() {
        audioFocus.abandon();
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        if (running.get() == this) running = new WeakReference<>(null);
        super.onDestroy();
    }

    /** Puts an advertisement SDK into the slot that showAdPopup() uses. */
    public void setAdSlot(AdSlot slot) {
        adSlot = slot;
    }

    /** Host method: show an advertisement pop-up. */
    public static void showAdPopup() {
        onUiThread("showAdPopup", activity -> activity.adSlot.showPopup(activity));
    }

    /** Host method: share the game on Facebook. */
    public static void FacebookIconClicked() {
        onUiThread("FacebookIconClicked", activity -> ShareSheet.share(activity, ShareSheet.FACEBOOK));
    }

    /** Host method: share the game on Twitter. */
    public static void TwitterIconClicked() {
        onUiThread("TwitterIconClicked", activity -> ShareSheet.share(activity, ShareSheet.TWITTER));
    }

    /** Host method: share the game on WhatsApp. */
    public static void WhatsAppIconClicked() {
        onUiThread("WhatsAppIconClicked", activity -> ShareSheet.share(activity, ShareSheet.WHATSAPP));
    }

    private static void onUiThread(String request, UiWork work) {
        final AppActivity activity = running.get();
        if (activity == null || activity.isFinishing()) {
            Log.w(TAG, request + ": no running activity; ignored");
            return;
        }
        activity.runOnUiThread(() -> work.run(activity));
    }
}
