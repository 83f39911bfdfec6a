package org.glimmerfind.game;

import android.content.Context;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.util.Log;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;

/**
 * Copies the game's resources, packed in the APK as assets/Resources, into the app's internal
 * storage (files/Resources), where the engine reads them as plain files. It copies only when
 * the installed app changed since the last copy, into a fresh folder that replaces the old one.
 */
final class ResourceUnpacker {
    /** The asset folder and the folder under files/ that the engine is pointed at. */
    static final String FOLDER = "Resources";

    private static final String TAG = "ResourceUnpacker";

    private ResourceUnpacker() {}

    /** Returns whether files/Resources holds this version's resources. */
    static boolean unpack(Context context) {
        File files = context.getFilesDir();
        File target = new File(files, FOLDER);
        File stamp = new File(files, FOLDER + ".installed");
        String version = installedVersion(context);
        if (target.isDirectory() && version.equals(readText(stamp))) return true;

        File fresh = new File(files, FOLDER + ".new");
        try {
            deleteTree(fresh);
            copyAssets(context.getAssets(), FOLDER, fresh);
            deleteTree(target);
            if (!fresh.renameTo(target)) throw new IOException("cannot rename " + fresh);
            writeText(stamp, version);
            return true;
        } catch (IOException e) {
            Log.e(TAG, "Cannot unpack the game's resources", e);
            return false;
        }
    }

    private static String installedVersion(Context context) {
        try {
            return Long.toString(context.getPackageManager()
                                         .getPackageInfo(context.getPackageName(), 0)
                                         .lastUpdateTime);
        } catch (PackageManager.NameNotFoundException e) {
            return "";
        }
    }

    private static void copyAssets(AssetManager assets, String path, File to) throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {
            // A file (asset folders are never empty).
            try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(to)) {
                copy(in, out);
            }
            return;
        }
        if (!to.isDirectory() && !to.mkdirs()) throw new IOException("cannot make " + to);
        for (String child : children) {
            copyAssets(assets, path + "/" + child, new File(to, child));
        }
    }

    private static void copy(InputStream in, OutputStream out) throws IOException {
        byte[] buffer = new byte[64 * 1024];
        for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
    }

    private static void deleteTree(File file) {
        File[] children = file.listFiles();
        if (children != null) {
            for (File child : children) deleteTree(child);
        }
        if (file.exists() && !file.delete()) Log.w(TAG, "Cannot delete " + file);
    }

    private static String readText(File file) {
        if (!file.isFile()) return null;
        try (InputStream in = new FileInputStream(file)) {
            byte[] bytes = new byte[(int) file.length()];
            int read = 0;
            for (int n; read < bytes.length && (n = in.read(bytes, read, bytes.length - read)) > 0; ) {
                read += n;
            }
            return new String(bytes, 0, read, StandardCharsets.UTF_8);
        } catch (IOException e) {
            return null;
        }
    }

    private static void writeText(File file, String text) throws IOException {
        try (OutputStream out = new FileOutputStream(file)) {
            out.write(text.getBytes(StandardCharsets.UTF_8));
        }
    }
}
