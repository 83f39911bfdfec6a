package org.glimmerfind.game;

/**
 * Test double of the host activity: the four host methods the game calls, each noting its
 * call, and a few members a "()V" lookup must not mistake for a host method.
 */
public final class AppActivity {
    public static void showAdPopup() {
        HostCalls.record("showAdPopup");
    }

    public static void FacebookIconClicked() {
        HostCalls.record("FacebookIconClicked");
    }

    public static void TwitterIconClicked() {
        HostCalls.record("TwitterIconClicked");
    }

    public static void WhatsAppIconClicked() {
        HostCalls.record("WhatsAppIconClicked");
    }

    /** Right name shape, but an instance method. */
    public void instanceOnly() {
        HostCalls.record("instanceOnly");
    }

    /** Static, but takes an argument. */
    public static void withArgument(String text) {
        HostCalls.record("withArgument");
    }

    /** Static without arguments, but with a result. */
    public static int withResult() {
        HostCalls.record("withResult");
        return 1;
    }

    /** A host method that fails. */
    public static void throwing() {
        HostCalls.record("throwing");
        throw new IllegalStateException("the host failed on purpose");
    }
}
