#!/usr/bin/env python3
"""Synthesises the UI sound cues as short mono 16-bit WAV files in data/Sounds/ (no recordings, no downloads).

Each cue is a few enveloped sine partials. Run from anywhere: python3 tools/make_sounds.py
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


def main():
    SOUNDS.mkdir(parents=True, exist_ok=True)
    for name, (seconds, partials, attack) in CUES.items():
        with wave.open(str(SOUNDS / f"{name}.wav"), "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(b"".join(struct.pack("<h", s) for s in render(seconds, partials, attack)))
        print(f"{SOUNDS / name}.wav")


if __name__ == "__main__":
    main()
