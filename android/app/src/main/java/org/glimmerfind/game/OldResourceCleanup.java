package org.glimmerfind.game;

import android.content.Context;
import android.util.Log;

import java.io.File;

/**
 * Removes, off the UI thread, the copy of the game's resources that earlier builds unpacked into
 * internal storage (files/Resources, with its stamp and the unfinished copy). The game now reads
 * them in place from the APK's assets, so the copy is only 23 MB of space used for nothing.
 */
final class OldResourceCleanup {
    private static final String TAG = "OldResourceCleanup";
    private static final String[] LEFTOVERS = {"Resources", "Resources.new", "Resources.installed"};

    private OldResourceCleanup() {}

    /** Returns at once; the removal runs on a thread of its own. */
    static void start(Context context) {
        final File files = context.getFilesDir();
        Thread cleanup = new Thread(() -> {
            for (String name : LEFTOVERS) deleteTree(new File(files, name));
        }, TAG);
        cleanup.setPriority(Thread.MIN_PRIORITY);
        cleanup.start();
    }

    private static void deleteTree(File file) {
        File[] children = file.listFiles();
        if (children != null) {
            for (File child : children) deleteTree(child);
        }
        if (file.exists() && !file.delete()) Log.w(TAG, "Cannot delete " + file);
    }
}
