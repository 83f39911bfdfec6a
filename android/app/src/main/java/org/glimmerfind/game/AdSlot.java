package org.glimmerfind.game;

import android.app.Activity;

/** Where an advertisement SDK plugs in: shows one pop-up when the game asks for it. */
public interface AdSlot {
    /** Called on the UI thread; the SDK decides whether and when an advertisement shows. */
    void showPopup(Activity activity);
}
