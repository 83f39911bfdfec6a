package org.glimmerfind.game;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

/**
 * Test double of the host's analytics logger: keeps a copy of every event name, and a weak
 * reference to each String object that native code handed over, so a test can tell whether
 * anything still holds those objects.
 */
public final class GameAnalytics {
    private static final List<String> events = new ArrayList<>();
    private static final List<WeakReference<String>> received = new ArrayList<>();

    private GameAnalytics() {}

    public static synchronized void logEvent(String name) {
        events.add(new String(name));
        received.add(new WeakReference<>(name));
    }

    /** The events since the last take, oldest first; forgets them. */
    public static synchronized String[] takeEvents() {
        String[] taken = events.toArray(new String[0]);
        events.clear();
        return taken;
    }

    /**
     * How many of the String objects received since the last call are still reachable after
     * the collector has run; forgets them.
     */
    public static synchronized int stillReachable() {
        for (int round = 0; round < 5 && countReachable() > 0; round++) {
            System.gc();
        }
        int reachable = countReachable();
        received.clear();
        return reachable;
    }

    private static int countReachable() {
        int n = 0;
        for (WeakReference<String> ref : received) {
            if (ref.get() != null) n++;
        }
        return n;
    }
}
