#!/usr/bin/env python3
"""Synthesises the UI and raid sound cues and the menu and raid music as mono 16-bit WAV files in data/Sounds/ (no recordings, no
downloads).

Each cue is a few enveloped sine partials; a phrase mixes such cues at their start times (jingles, heartbeats); the
radio is hiss in bursts over a carrier; each song is a slow chord progression of soft sine pads over a bass line.
Run from anywhere: python3 tools/make_sounds.py
"""
import math
import pathlib
import random
import struct
import wave

SOUNDS = pathlib.Path(__file__).resolve().parent.parent / "data" / "Sounds"
RATE = 22050

# name: (seconds, [(start Hz, end Hz, amplitude)], attack seconds)
CUES = {
    # a message box opens: a soft rising two-note chime
    "ui_popup": (0.22, [(660.0, 880.0, 0.35), (1320.0, 1760.0, 0.12)], 0.01),
    # raid: shots are short falling thumps, larger guns lower and longer
    "shot_pistol": (0.14, [(420.0, 90.0, 0.6), (1600.0, 300.0, 0.2)], 0.002),
    "shot_smg": (0.10, [(520.0, 120.0, 0.55), (1900.0, 400.0, 0.2)], 0.002),
    "shot_assaultriffle": (0.18, [(360.0, 70.0, 0.65), (1400.0, 250.0, 0.25)], 0.002),
    "shot_sniperriffle": (0.45, [(260.0, 45.0, 0.7), (1100.0, 160.0, 0.25)], 0.002),
    "shot_shotgun": (0.35, [(220.0, 50.0, 0.7), (900.0, 140.0, 0.3)], 0.002),
    "dry_shot": (0.05, [(2400.0, 2200.0, 0.3)], 0.001),
    # reloads: a click up, magazine out and in
    "reload_pistol": (0.5, [(900.0, 1300.0, 0.3), (300.0, 260.0, 0.2)], 0.01),
    "reload_smg": (0.6, [(850.0, 1250.0, 0.3), (280.0, 240.0, 0.2)], 0.01),
    "reload_assaultriffle": (0.8, [(800.0, 1200.0, 0.3), (260.0, 220.0, 0.22)], 0.01),
    "reload_sniperriffle": (1.0, [(700.0, 1100.0, 0.3), (240.0, 200.0, 0.22)], 0.01),
    "reload_shotgun": (0.7, [(600.0, 900.0, 0.3), (200.0, 180.0, 0.25)], 0.01),
    "melee_swing": (0.2, [(300.0, 700.0, 0.3)], 0.03),
    "melee_hit": (0.12, [(250.0, 80.0, 0.6)], 0.002),
    # impacts: a dull thud on a body, a sharp tick on walls and ground
    "raid_impact_mob": (0.1, [(180.0, 70.0, 0.5)], 0.002),
    "raid_impact_terrain": (0.07, [(2600.0, 1400.0, 0.25), (500.0, 200.0, 0.2)], 0.001),
    # a unit falls dead: a low falling groan and a thud
    "death": (0.6, [(240.0, 90.0, 0.5), (120.0, 60.0, 0.3)], 0.02),
    # a footstep: a short soft scuff, low and a little gritty
    "steps": (0.08, [(140.0, 60.0, 0.35), (900.0, 500.0, 0.06)], 0.004),
    "ui_aidkit": (1.2, [(520.0, 780.0, 0.2), (1040.0, 1560.0, 0.08)], 0.2),
    # searching a container: a soft rustle looped while the inspection runs
    "ui_lootbox": (0.8, [(700.0, 640.0, 0.12), (1500.0, 1300.0, 0.05)], 0.08),
    # the raid's end: the extraction hum, the countdown tone and the extermination's low ramble
    "raid_extraction_in_progress": (1.5, [(330.0, 330.0, 0.2), (495.0, 495.0, 0.12)], 0.2),
    "ui_raid_time_countdown": (2.0, [(880.0, 880.0, 0.2), (440.0, 440.0, 0.1)], 0.01),
    "ui_extermination_ramble": (4.0, [(55.0, 40.0, 0.5), (110.0, 80.0, 0.2)], 1.0),
    # raid HUD: the backpack's zip runs up to open and down to close, a slot is a dry tick
    "ui_backpack_open": (0.18, [(500.0, 1100.0, 0.25), (1800.0, 2600.0, 0.08)], 0.01),
    "ui_backpack_close": (0.18, [(1100.0, 500.0, 0.25), (2600.0, 1800.0, 0.08)], 0.01),
    "ui_backpack_click": (0.04, [(1800.0, 1500.0, 0.35)], 0.001),
    # the minimap unfolds with a soft swell and folds away with its fall
    "ui_minimap_open": (0.3, [(400.0, 800.0, 0.22), (800.0, 1600.0, 0.06)], 0.06),
    "ui_minimap_close": (0.25, [(800.0, 400.0, 0.22), (1600.0, 800.0, 0.06)], 0.02),
    # picking up: ammunition is a metallic clink, an aid kit a soft thump with a bright top
    "ui_pickup_ammo": (0.12, [(2200.0, 2000.0, 0.25), (3300.0, 3100.0, 0.1), (600.0, 400.0, 0.15)], 0.001),
    "ui_pickup_aidkit": (0.2, [(300.0, 200.0, 0.35), (1200.0, 1400.0, 0.1)], 0.005),
}


def note_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def note(midi, seconds, amplitude=0.3):
    """A bell-like note: the fundamental and a soft octave."""
    hz = note_hz(midi)
    return (seconds, [(hz, hz, amplitude), (2 * hz, 2 * hz, amplitude / 3)], 0.005)


# name: [(start seconds, cue as in CUES)], mixed into one sound
PHRASES = {
    # the hero was seen: two sharp high beeps
    "ui_alerted": [(0.0, (0.09, [(1760.0, 1760.0, 0.35)], 0.002)), (0.12, (0.12, [(1760.0, 1760.0, 0.35)], 0.002))],
    # extraction: a rising major arpeggio that rings out
    "ui_raid_success": [(0.0, note(72, 0.3)), (0.12, note(76, 0.3)), (0.24, note(79, 0.3)), (0.36, note(84, 0.9))],
    # death: a slow minor fall ending low
    "ui_raid_failure": [(0.0, note(67, 0.4)), (0.25, note(63, 0.4)), (0.5, note(60, 0.4)),
                        (0.75, (1.0, [(262.0, 196.0, 0.3), (131.0, 98.0, 0.15)], 0.01))],
    # a shop purchase: a coin-like two-note ring
    "ui_aidkit_purchased": [(0.0, note(83, 0.15, 0.25)), (0.08, note(88, 0.5, 0.25))],
    # coins found: two quick low rings
    "ui_soft_found": [(0.0, note(76, 0.15, 0.25)), (0.06, note(79, 0.35, 0.25))],
    # a crystal found: a sparkle of three quick high notes
    "ui_hard_found": [(0.0, note(88, 0.2, 0.2)), (0.07, note(93, 0.2, 0.2)), (0.14, note(100, 0.5, 0.2))],
    # low health: a heartbeat, two beats of lub-dub
    "ui_low_hp": [(start + offset, (0.14, [(70.0, 45.0, 0.7)], 0.004))
                  for start in (0.0, 0.7) for offset in (0.0, 0.22)],
}

# name: (seconds, carrier Hz): a radio message's squelch
RADIOS = {
    "tutorial_radio": (0.9, 1200.0),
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


def render_phrase(cues):
    length = max(int((start + cue[0]) * RATE) for start, cue in cues)
    mixed = [0] * length
    for start, (seconds, partials, attack) in cues:
        offset = int(start * RATE)
        for i, sample in enumerate(render(seconds, partials, attack)):
            mixed[offset + i] += sample
    return [max(-32767, min(32767, sample)) for sample in mixed]


def render_radio(seconds, carrier):
    """Hiss through a one-pole low-pass, crackling in bursts, over a faint carrier; the same every run."""
    noise = random.Random(1)
    frames = int(seconds * RATE)
    hiss = 0.0
    samples = []
    for i in range(frames):
        t = i / RATE
        hiss += 0.35 * (noise.uniform(-1.0, 1.0) - hiss)
        bursts = (0.5 + 0.5 * math.sin(2 * math.pi * 7 * t)) ** 3
        envelope = min(1.0, i / (0.01 * RATE), (frames - i) / (0.05 * RATE))
        value = (0.9 * hiss * bursts + 0.12 * math.sin(2 * math.pi * carrier * t)) * envelope
        samples.append(int(max(-1.0, min(1.0, value)) * 32767))
    return samples


# name: (chords as MIDI note lists, seconds per chord); each playlist plays its songs in turn
SONGS = {
    "music_menu_1": ([[45, 57, 60, 64], [41, 57, 60, 65], [43, 55, 59, 62], [40, 55, 59, 64]], 3.0),
    "music_menu_2": ([[38, 57, 62, 65], [43, 55, 59, 62], [36, 55, 60, 64], [45, 57, 60, 64]], 3.0),
    "music_raid_1": ([[40, 52, 55, 59], [41, 53, 56, 60], [38, 50, 53, 57], [40, 52, 55, 58]], 2.0),
}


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
    for name, cues in PHRASES.items():
        write(name, render_phrase(cues))
    for name, (seconds, carrier) in RADIOS.items():
        write(name, render_radio(seconds, carrier))
    for name, (chords, chord_seconds) in SONGS.items():
        write(name, render_song(chords, chord_seconds))


if __name__ == "__main__":
    main()
