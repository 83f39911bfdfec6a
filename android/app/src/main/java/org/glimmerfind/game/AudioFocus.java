package org.glimmerfind.game;

import android.content.Context;
import android.media.AudioAttributes;
import android.media.AudioFocusRequest;
import android.media.AudioManager;
import android.os.Build;
import android.util.Log;

/**
 * The audio focus for the game's music and effects: requested when the activity comes to the
 * front and given back when it leaves (the engine pauses the sounds then). Called on the UI
 * thread.
 */
final class AudioFocus implements AudioManager.OnAudioFocusChangeListener {
    private static final String TAG = "AudioFocus";

    private final AudioManager audio;
    /** The request made on Android 8 and later, kept to give the focus back with. */
    private AudioFocusRequest request;
    private boolean held;

    AudioFocus(Context context) {
        audio = (AudioManager) context.getSystemService(Context.AUDIO_SERVICE);
    }

    void request() {
        if (audio == null || held) return;
        int result;
        if (Build.VERSION.SDK_INT >= 26) {
            request = new AudioFocusRequest.Builder(AudioManager.AUDIOFOCUS_GAIN)
                    .setAudioAttributes(new AudioAttributes.Builder()
                                                .setUsage(AudioAttributes.USAGE_GAME)
                                                .setContentType(AudioAttributes.CONTENT_TYPE_MUSIC)
                                                .build())
                    .setOnAudioFocusChangeListener(this)
                    .build();
            result = audio.requestAudioFocus(request);
        } else {
            result = requestBefore26();
        }
        held = result == AudioManager.AUDIOFOCUS_REQUEST_GRANTED;
        if (!held) Log.i(TAG, "Audio focus refused (" + result + "); the game plays on");
    }

    void abandon() {
        if (audio == null || !held) return;
        held = false;
        if (Build.VERSION.SDK_INT >= 26 && request != null) {
            audio.abandonAudioFocusRequest(request);
        } else {
            abandonBefore26();
        }
    }

    @Override
    public void onAudioFocusChange(int change) {
        Log.i(TAG, "Audio focus changed: " + change);
        if (change == AudioManager.AUDIOFOCUS_LOSS) held = false;
    }

    @SuppressWarnings("deprecation")
    private int requestBefore26() {
        return audio.requestAudioFocus(this, AudioManager.STREAM_MUSIC, AudioManager.AUDIOFOCUS_GAIN);
    }

    @SuppressWarnings("deprecation")
    private void abandonBefore26() {
        audio.abandonAudioFocus(this);
    }
}
