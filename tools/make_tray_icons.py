#!/usr/bin/env python3
"""Draws the logger's two tray icons (assets/icon_color.png, assets/icon_mono.png).

A rounded square with three rising bars and a small clock dot: teal while logging,
grey while paused. Standard library only, so it runs anywhere python3 does.
"""
import struct
import sys
import zlib
from pathlib import Path

SIZE = 64
SS = 4  # supersampling per axis, for smooth edges


def rounded_square(x, y, r):
    # inside test of a square 2..62 with corner radius r
    lo, hi = 2.0, 62.0
    cx = min(max(x, lo + r), hi - r)
    cy = min(max(y, lo + r), hi - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and lo <= x <= hi and lo <= y <= hi


def shape(x, y):
    """Returns 'bg', 'bar', 'dot' or None for a point of the icon."""
    if not rounded_square(x, y, 12.0):
        return None
    for left, top in ((14, 36), (28, 24), (42, 14)):
        if left <= x <= left + 9 and top <= y <= 52:
            return "bar"
    if (x - 20) ** 2 + (y - 20) ** 2 <= 36:
        return "dot"
    return "bg"


def render(colours):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter type none
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    part = shape(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
                    if part is None:
                        continue
                    r, g, b = colours[part]
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    acc[3] += 255
            n = SS * SS
            alpha = acc[3] // n
            if alpha:
                covered = acc[3] // 255
                row += bytes([acc[0] // covered, acc[1] // covered, acc[2] // covered, alpha])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets")
    out.mkdir(parents=True, exist_ok=True)
    colour = {"bg": (0x06, 0x75, 0x86), "bar": (0xFF, 0xFF, 0xFF), "dot": (0xFF, 0xC8, 0x3C)}
    mono = {"bg": (0x80, 0x80, 0x80), "bar": (0xF0, 0xF0, 0xF0), "dot": (0xC8, 0xC8, 0xC8)}
    (out / "icon_color.png").write_bytes(png(render(colour)))
    (out / "icon_mono.png").write_bytes(png(render(mono)))


if __name__ == "__main__":
    main()
