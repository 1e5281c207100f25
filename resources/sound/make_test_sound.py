#!/usr/bin/env python3
"""Writes the speaker test's sound, QVTest.wav: half a second that loops as a
beep while a speaker button is held: a 1 kHz tone of 380 ms at half scale
with 10 ms fades, then silence. 16-bit mono PCM at 44.1 kHz, so every
speaker's buffer gets the sound as it is."""
import math
import struct
import sys

RATE = 44100
TONE_MS, FADE_MS, TOTAL_MS = 380, 10, 500
FREQUENCY = 1000.0
AMPLITUDE = 16384


def samples():
    tone = RATE * TONE_MS // 1000
    fade = RATE * FADE_MS // 1000
    for i in range(RATE * TOTAL_MS // 1000):
        if i >= tone:
            yield 0
            continue
        gain = min(1.0, i / fade, (tone - 1 - i) / fade)
        yield int(round(AMPLITUDE * gain * math.sin(2 * math.pi * FREQUENCY * i / RATE)))


def main():
    data = b"".join(struct.pack("<h", s) for s in samples())
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    with open(sys.argv[1], "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


if __name__ == "__main__":
    main()
