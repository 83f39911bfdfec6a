package org.glimmerfind.game;

import java.util.ArrayList;
import java.util.List;

/** What the test doubles of the host were asked to do, in order. */
public final class HostCalls {
    private static final List<String> calls = new ArrayList<>();

    private HostCalls() {}

    /** Notes one call: the method's name, with the calling thread's name when it is not "main". */
    static synchronized void record(String method) {
        String thread = Thread.currentThread().getName();
        calls.add(thread.equals("main") ? method : method + "@" + thread);
    }

    /** The calls noted since the last take, oldest first; forgets them. */
    public static synchronized String[] take() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }
}
