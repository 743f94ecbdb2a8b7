#!/usr/bin/env python3
"""Draws the picture that can be shown behind the panel (resources/orvel.png).

Sixteen voice rings around a centre, each ring traced by one of the
instrument's oscillator shapes (saw, pulse, triangle, sine) at a growing
harmonic, in the panel's red on black. Standard library only; the output is
the same on every run.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 900
RED = (0xE2, 0x40, 0x2F)


def wave(shape, phase):
    phase -= math.floor(phase)
    if shape == 0:
        return 2.0 * phase - 1.0
    if shape == 1:
        return 1.0 if phase < 0.5 else -1.0
    if shape == 2:
        return 4.0 * abs(phase - 0.5) - 1.0
    return math.sin(2.0 * math.pi * phase)


def render():
    centre = SIZE / 2.0
    rows = []
    for y in range(SIZE):
        row = bytearray(b"\x00")
        for x in range(SIZE):
            dx, dy = x - centre, y - centre
            radius = math.hypot(dx, dy)
            angle = math.atan2(dy, dx) / (2.0 * math.pi) + 0.5
            intensity = 0.0
            ring = radius / 26.0
            index = int(ring)
            if 1 <= index <= 16:
                shape = index % 4
                offset = wave(shape, angle * (index + 2)) * 0.32
                distance = abs(ring - index - 0.5 - offset)
                intensity = max(0.0, 1.0 - distance * 5.0)
            glow = max(0.0, 1.0 - radius / (SIZE * 0.5)) * 0.12
            level = min(1.0, intensity + glow)
            row.extend(int(c * level) for c in RED)
        rows.append(bytes(row))
    return b"".join(rows)


def png(data):
    def chunk(kind, payload):
        body = kind + payload
        return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(data, 9)) + chunk(b"IEND", b"")


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources" / "orvel.png"
    out.write_bytes(png(render()))


if __name__ == "__main__":
    main()
