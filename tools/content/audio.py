"""Sound: three synthesised effects (sox) and an original piece of music (our own notes, played
by fluidsynth with the MuseScore General Lite soundfont), all encoded to MP3 with lame."""
import os
import random
import struct
import subprocess

from common import CACHE, res_path

SOUNDFONT = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3"
RATE = 44100


def _run(args):
    subprocess.run(args, check=True)


def _encode(wav, rel, bitrate):
    _run(["lame", "--quiet", "--noreplaygain", "-b", str(bitrate), "--resample", "44.1", wav, res_path(rel)])


def _sox_effect(name, synth_args, effects, bitrate=96):
    """Synthesises a mono effect with sox in repeatable mode and encodes it."""
    wav = os.path.join(CACHE, "audio", name + ".wav")
    os.makedirs(os.path.dirname(wav), exist_ok=True)
    _run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", wav] + synth_args + effects)
    _encode(wav, name + ".mp3", bitrate)


def build_effects():
    # A short wooden tick.
    _sox_effect("Click", ["synth", "0.06", "sine", "1900", "sine", "3100"],
                ["remix", "-", "fade", "q", "0.002", "0.06", "0.05", "gain", "-n", "-3"])
    # A bright rising chime: three bell partials stacked on an arpeggio.
    parts = []
    for i, f in enumerate((1046.5, 1318.5, 1568.0, 2093.0)):
        wav = os.path.join(CACHE, "audio", f"chime{i}.wav")
        _run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", wav, "synth", "0.7", "sine", str(f),
              "sine", str(f * 2.76), "remix", "-", "fade", "q", "0.005", "0.7", "0.6", "pad", str(0.07 * i)])
        parts.append(wav)
    mixed = os.path.join(CACHE, "audio", "correct.wav")
    _run(["sox", "-R", "-m"] + parts + [mixed, "trim", "0", "0.9", "gain", "-n", "-2"])
    _encode(mixed, "correct.mp3", 96)
    # A low, soft double buzz falling in pitch.
    _sox_effect("wrong", ["synth", "0.16", "square", "196-147", "synth", "0.16", "sine", "amod", "30"],
                ["gain", "-8", "lowpass", "900", "pad", "0", "0.05", "repeat", "1", "fade", "q", "0.01", "0.42", "0.08",
                 "gain", "-n", "-4"])


# --- music -------------------------------------------------------------------------------------

TEMPO_BPM = 104
TICKS = 480

# Chords as scale degrees over C major; each bar has one chord.
PROGRESSIONS = {
    "A": ["C", "Am", "F", "G", "C", "Am", "Dm", "G"],
    "B": ["F", "G", "Em", "Am", "Dm", "G", "C", "C"],
    "C": ["Am", "Em", "F", "C", "Dm", "Em", "F", "G"],
}
CHORDS = {"C": [60, 64, 67], "Am": [57, 60, 64], "F": [53, 57, 60], "G": [55, 59, 62],
          "Dm": [50, 53, 57], "Em": [52, 55, 59]}
SCALE = [0, 2, 4, 5, 7, 9, 11]
# 112 bars at 104 bpm and a closing chord, about 263 s: the game plays the piece once per play,
# so it lasts an easy play's 240 s countdown and the intro pan before it.
FORM = ["A", "B", "A", "C", "B", "A", "C", "A", "B", "C", "A", "B", "C", "A"]


def _vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def _track(events):
    """events: list of (tick, bytes). Returns an MTrk chunk."""
    events.sort(key=lambda e: (e[0], e[1][0] & 0xF0 != 0x80))
    data = b""
    last = 0
    for tick, msg in events:
        data += _vlq(tick - last) + msg
        last = tick
    data += _vlq(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def _note(events, ch, start, length, pitch, vel):
    events.append((start, bytes([0x90 | ch, pitch, vel])))
    events.append((start + length, bytes([0x80 | ch, pitch, 0])))


def _in_scale(p):
    return (p % 12) in SCALE


def compose():
    """Writes the notes of the piece: a celesta tune over pizzicato chords, a flute answer and a
    soft bass; returns the MIDI file's bytes."""
    rng = random.Random("glimmerfind-music")
    beat = TICKS
    bar = 4 * beat
    tracks = []
    tempo = [(0, b"\xff\x51\x03" + struct.pack(">I", 60_000_000 // TEMPO_BPM)[1:])]
    tracks.append(_track(tempo))
    programs = {0: 8, 1: 45, 2: 73, 3: 32, 4: 11}   # celesta, pizzicato, flute, acoustic bass, vibraphone
    ev = {ch: [(0, bytes([0xC0 | ch, prog])), (0, bytes([0xB0 | ch, 7, vol]))]
          for ch, (prog, vol) in zip(programs, zip(programs.values(), (100, 80, 78, 92, 60)))}
    motifs = {}
    t = 0
    for section_no, section in enumerate(FORM):
        if section not in motifs:
            motifs[section] = _make_melody(rng, PROGRESSIONS[section])
        melody = motifs[section]
        last_time = section_no == len(FORM) - 1
        for b, chord_name in enumerate(PROGRESSIONS[section]):
            chord = CHORDS[chord_name]
            start = t + b * bar
            # Bass: root on beats 1 and 3, fifth on the off-beat.
            _note(ev[3], 3, start, beat * 2 - 20, chord[0] - 12, 84)
            _note(ev[3], 3, start + 2 * beat, beat - 20, chord[0] - 12, 72)
            _note(ev[3], 3, start + 3 * beat, beat - 20, chord[2] - 12, 70)
            # Pizzicato chords on the off-beats.
            for k in (1, 2, 3):
                for p in chord:
                    _note(ev[1], 1, start + k * beat, beat // 2, p, 56 + (6 if k == 2 else 0))
            # Vibraphone pad, one long chord per bar, quietly.
            for p in chord:
                _note(ev[4], 4, start, bar - 40, p + 12, 34)
        for on, length, pitch in melody:
            _note(ev[0], 0, t + on, length, pitch, 92)
            if section in ("B", "C"):
                _note(ev[2], 2, t + on + beat * 2, length, pitch - 12, 64)
        if last_time:
            _note(ev[0], 0, t + 8 * bar, bar * 2, 72, 80)
            for p in CHORDS["C"]:
                _note(ev[4], 4, t + 8 * bar, bar * 2, p + 12, 40)
            _note(ev[3], 3, t + 8 * bar, bar * 2, 36, 80)
        t += 8 * bar
    for ch in sorted(ev):
        tracks.append(_track(ev[ch]))
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TICKS)
    return header + b"".join(tracks)


def _make_melody(rng, progression):
    """A tune of eighth and quarter notes that lands on chord tones on strong beats; its second half
    answers its first."""
    beat = TICKS
    notes = []
    pitch = 72
    rhythms = [[2, 2, 2, 2], [2, 1, 1, 2, 2], [3, 1, 2, 2], [2, 2, 4], [1, 1, 2, 2, 2], [4, 2, 2]]
    first_half = []
    for b, name in enumerate(progression):
        chord = [p + 12 for p in CHORDS[name]] + [p + 24 for p in CHORDS[name]]
        if b >= 4 and b < 7:
            # Answer: the first half's rhythm, moved to the new chord.
            pattern = first_half[b - 4]
        else:
            pattern = rhythms[rng.randrange(len(rhythms))] if b < 7 else [4, 4]
            if b < 4:
                first_half.append(pattern)
        on = 0
        for k, eighths in enumerate(pattern):
            strong = on % 4 == 0
            if strong or rng.random() < 0.35:
                pitch = min(chord, key=lambda p: abs(p - pitch) + (0 if rng.random() < 0.7 else 3))
            else:
                step = rng.choice([-2, -1, 1, 2, 1, -1])
                cand = pitch + step
                while not _in_scale(cand):
                    cand += 1 if step > 0 else -1
                pitch = max(67, min(86, cand))
            notes.append((b * 4 * beat + on * beat // 2, eighths * beat // 2 - 24, pitch))
            on += eighths
    return notes


def build_music():
    work = os.path.join(CACHE, "audio")
    os.makedirs(work, exist_ok=True)
    mid = os.path.join(work, "music.mid")
    with open(mid, "wb") as f:
        f.write(compose())
    raw = os.path.join(work, "music_raw.wav")
    _run(["fluidsynth", "-q", "-n", "-i", "-C", "0", "-R", "1", "-g", "0.6", "-r", str(RATE),
          "-F", raw, SOUNDFONT, mid])
    trimmed = os.path.join(work, "music_trimmed.wav")
    _run(["sox", "-R", raw, trimmed, "silence", "1", "0.01", "0.1%", "reverse", "silence", "1", "0.01", "0.1%",
          "reverse"])
    wav = os.path.join(work, "music.wav")
    _run(["sox", "-R", trimmed, wav, "fade", "t", "0.05", "-0", "2", "gain", "-n", "-1"])
    _encode(wav, "music.mp3", 112)


def build():
    build_effects()
    build_music()
