#!/usr/bin/env python3
"""Synthesises the game's sound effects into small WAV files (22050 Hz, mono, 16 bit) under assets/sounds.

One file or more per sound event, named after the event: CollectStandard_1.wav, CollectStandard_2.wav, ...
The sound manager gives each event all of its numbered files and picks one at random each time.
Run from anywhere: python3 tools/gen_sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
rng = random.Random(7)  # fixed, so the files come out the same on every run


def env(t, length, attack=0.005, release=None):
    """Linear attack, exponential-ish decay to zero at the end."""
    release = release if release is not None else length
    if t < attack:
        return t / attack
    return max(0.0, 1.0 - (t - attack) / max(1e-6, release - attack)) ** 2


def tone(freq_at, length, shape="sine", volume=0.5, attack=0.005):
    """freq_at(t) gives the pitch; the phase is integrated so sweeps stay smooth."""
    out = []
    phase = 0.0
    for i in range(int(length * RATE)):
        t = i / RATE
        phase += 2 * math.pi * freq_at(t) / RATE
        if shape == "sine":
            s = math.sin(phase)
        elif shape == "square":
            s = 0.6 if math.sin(phase) >= 0 else -0.6
        elif shape == "tri":
            s = 2 / math.pi * math.asin(math.sin(phase))
        else:
            s = math.sin(phase) + 0.3 * math.sin(2 * phase)
        out.append(s * volume * env(t, length, attack))
    return out


def noise(length, volume=0.4, lowpass=0.2):
    out = []
    y = 0.0
    for i in range(int(length * RATE)):
        y += lowpass * (rng.uniform(-1, 1) - y)
        out.append(y * volume * env(i / RATE, length, 0.002))
    return out


def mix(*parts, offsets=None):
    offsets = offsets or [0.0] * len(parts)
    length = max(int(o * RATE) + len(p) for p, o in zip(parts, offsets))
    out = [0.0] * length
    for p, o in zip(parts, offsets):
        start = int(o * RATE)
        for i, s in enumerate(p):
            out[start + i] += s
    return out


def notes(freqs, step, length, shape="sine", volume=0.4):
    return mix(*[tone(lambda t, f=f: f, length, shape, volume) for f in freqs],
               offsets=[i * step for i in range(len(freqs))])


def sweep(f0, f1, length, shape="sine", volume=0.5):
    return tone(lambda t: f0 + (f1 - f0) * t / length, length, shape, volume)


def write(name, samples):
    peak = max(1e-6, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)
    frames = b"".join(struct.pack("<h", int(max(-1, min(1, s * scale)) * 32767)) for s in samples)
    with wave.open(os.path.join(OUT, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


SOUNDS = {
    "CollectStandard": [sweep(f, f * 1.5, 0.08) for f in (880, 988, 1108)],
    "CollectCharacterPiece": [notes([660, 990], 0.05, 0.09), notes([740, 1110], 0.05, 0.09)],
    "Evolve": [notes([523, 659, 784, 1047], 0.09, 0.3, "tri")],
    "EliminateEnemy": [mix(noise(0.18, 0.6, 0.35), sweep(180, 60, 0.25, "sine", 0.8))],
    "EliminatedByEnemy": [sweep(440, 110, 0.7, "tri", 0.6)],
    "EliminatedByBattleRoyale": [mix(sweep(330, 80, 0.8, "square", 0.35), noise(0.5, 0.3, 0.1))],
    "CollectSpeedBoost": [sweep(300, 1400, 0.35, "square", 0.3)],
    "CollectShield": [mix(*[tone(lambda t, f=f: f * (1 + 0.01 * math.sin(40 * t)), 0.45, "sine", 0.3)
                            for f in (523, 659, 784)])],
    "ButtonTap": [mix(noise(0.02, 0.5, 0.6), sweep(1200, 900, 0.04, "sine", 0.4))],
    "GoldPurchase": [mix(tone(lambda t: 1568, 0.2, "sine", 0.4), tone(lambda t: 2093, 0.18, "sine", 0.25),
                         offsets=[0, 0.04])],
    "CardMerge": [mix(noise(0.25, 0.25, 0.05), notes([784, 1175], 0.08, 0.25), offsets=[0, 0.1])],
    "GemCollect": [notes([1319, 1760, 2093], 0.05, 0.15)],
    "CardDrop": [mix(sweep(220, 110, 0.12, "sine", 0.7), noise(0.05, 0.3, 0.3))],
    "SlotUnlock": [mix(noise(0.03, 0.6, 0.5), notes([659, 988, 1319], 0.07, 0.2), offsets=[0, 0.05])],
    "CompleteLeague": [notes([523, 659, 784, 1047, 784, 1047], 0.14, 0.4, "tri", 0.35)],
    "DeathMatchStarted": [mix(*[tone(lambda t, f=f: f, 0.18, "square", 0.3) for f in (880, 660, 880, 660)],
                              offsets=[0, 0.2, 0.4, 0.6])],
    # Two quick low-high pulses, harsher than any pick-up: the ring is close.
    "EdgeWarning": [mix(*[sweep(520, 760, 0.12, "square", 0.35) for _ in range(2)], offsets=[0, 0.16])],
    # A short dull double knock: the tap did nothing.
    "Refusal": [mix(tone(lambda t: 196, 0.09, "tri", 0.6), tone(lambda t: 147, 0.12, "tri", 0.6),
                    offsets=[0, 0.1])],
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith(".wav"):
            os.remove(os.path.join(OUT, f))
    for event, clips in SOUNDS.items():
        for i, samples in enumerate(clips, start=1):
            write(f"{event}_{i}", samples)


if __name__ == "__main__":
    main()
