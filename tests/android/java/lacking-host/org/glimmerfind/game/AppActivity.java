package org.glimmerfind.game;

/** Test double of a host activity without "showAdPopup": only the share methods. */
public final class AppActivity {
    public static void FacebookIconClicked() {
        HostCalls.record("FacebookIconClicked");
    }

    public static void TwitterIconClicked() {
        HostCalls.record("TwitterIconClicked");
    }

    public static void WhatsAppIconClicked() {
        HostCalls.record("WhatsAppIconClicked");
    }
}
