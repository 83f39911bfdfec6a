package org.glimmerfind.game;

import android.content.Context;
import android.util.Log;

/**
 * The analytics logger. The game sends one named event per call to logEvent, from native code
 * on the game's thread. Every event goes to the Android log under the tag "Analytics", and to
 * the sink when an analytics SDK has been plugged in.
 */
public final class GameAnalytics {
    /** Where an analytics SDK plugs in. */
    public interface Sink {
        /** Called on the game's thread. */
        void onEvent(String name);
    }

    private static final String TAG = "Analytics";
    private static volatile Sink sink;
    private static volatile boolean started;

    private GameAnalytics() {}

    /** Called by the activity before the game starts. */
    static void start(Context context) {
        if (started) return;
        started = true;
        Log.i(TAG, "Analytics logger started for " + context.getPackageName());
    }

    public static void setSink(Sink newSink) {
        sink = newSink;
    }

    /** One event; called by the game through JNI as "(Ljava/lang/String;)V". */
    public static void logEvent(String name) {
        if (!started) Log.w(TAG, "Event before the logger was started");
        Log.i(TAG, "Event: " + name);
        Sink current = sink;
        if (current != null) current.onEvent(name);
    }
}
