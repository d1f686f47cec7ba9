#!/usr/bin/env python3
"""Synthesises the UI sound cues and the menu music as mono 16-bit WAV files in data/Sounds/ (no recordings, no
downloads).

Each cue is a few enveloped sine partials; each song is a slow chord progression of soft sine pads over a bass
line. Run from anywhere: python3 tools/make_sounds.py
"""
import math
import pathlib
import struct
import wave

SOUNDS = pathlib.Path(__file__).resolve().parent.parent / "data" / "Sounds"
RATE = 22050

# name: (seconds, [(start Hz, end Hz, amplitude)], attack seconds)
CUES = {
    # a message box opens: a soft rising two-note chime
    "ui_popup": (0.22, [(660.0, 880.0, 0.35), (1320.0, 1760.0, 0.12)], 0.01),
}


def render(seconds, partials, attack):
    frames = int(seconds * RATE)
    phases = [0.0] * len(partials)
    samples = []
    for i in range(frames):
        t = i / frames
        envelope = min(1.0, i / (attack * RATE)) * (1.0 - t) ** 2
        value = 0.0
        for index, (start, end, amplitude) in enumerate(partials):
            phases[index] += 2 * math.pi * (start + (end - start) * t) / RATE
            value += amplitude * math.sin(phases[index])
        samples.append(int(max(-1.0, min(1.0, value * envelope)) * 32767))
    return samples


# name: (chords as MIDI note lists, seconds per chord); the menu playlist plays them in turn
SONGS = {
    "music_menu_1": ([[45, 57, 60, 64], [41, 57, 60, 65], [43, 55, 59, 62], [40, 55, 59, 64]], 3.0),
    "music_menu_2": ([[38, 57, 62, 65], [43, 55, 59, 62], [36, 55, 60, 64], [45, 57, 60, 64]], 3.0),
}


def note_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def render_song(chords, chord_seconds):
    chord_frames = int(chord_seconds * RATE)
    fade = int(0.4 * RATE)
    samples = []
    for chord in chords:
        bass, pad = note_hz(chord[0]), [note_hz(n) for n in chord[1:]]
        for i in range(chord_frames):
            t = i / RATE
            envelope = min(1.0, i / fade, (chord_frames - i) / fade)
            value = 0.22 * math.sin(2 * math.pi * bass * t)
            value += sum(0.1 * math.sin(2 * math.pi * hz * t) * (1 + 0.2 * math.sin(2 * math.pi * 0.5 * t))
                         for hz in pad)
            samples.append(int(max(-1.0, min(1.0, value * envelope)) * 32767))
    return samples


def write(name, samples):
    with wave.open(str(SOUNDS / f"{name}.wav"), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", s) for s in samples))
    print(f"{SOUNDS / name}.wav")


def main():
    SOUNDS.mkdir(parents=True, exist_ok=True)
    for name, (seconds, partials, attack) in CUES.items():
        write(name, render(seconds, partials, attack))
    for name, (chords, chord_seconds) in SONGS.items():
        write(name, render_song(chords, chord_seconds))


if __name__ == "__main__":
    main()
