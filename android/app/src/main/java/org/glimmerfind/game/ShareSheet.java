package org.glimmerfind.game;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.util.Log;

/**
 * Shares the game's text with Intent.ACTION_SEND: straight to a network's app when it is
 * installed, otherwise through the Android share sheet.
 */
final class ShareSheet {
    static final String FACEBOOK = "com.facebook.katana";
    static final String TWITTER = "com.twitter.android";
    static final String WHATSAPP = "com.whatsapp";

    private static final String TAG = "ShareSheet";

    private ShareSheet() {}

    /** Call on the UI thread. `appPackage` is the network's app. */
    static void share(Activity activity, String appPackage) {
        Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("text/plain");
        send.putExtra(Intent.EXTRA_SUBJECT, activity.getString(R.string.share_subject));
        send.putExtra(Intent.EXTRA_TEXT, activity.getString(R.string.share_text));

        Intent direct = new Intent(send).setPackage(appPackage);
        Intent chosen =
                direct.resolveActivity(activity.getPackageManager()) != null
                        ? direct
                        : Intent.createChooser(send, activity.getString(R.string.share_title));
        try {
            activity.startActivity(chosen);
        } catch (ActivityNotFoundException e) {
            Log.w(TAG, "Nothing on this device can share text", e);
        }
    }
}
