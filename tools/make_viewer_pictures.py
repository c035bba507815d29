#!/usr/bin/env python3
"""Draws the viewer's pictures (assets/picture/*.png) and its window icon (assets/icon.ico).

The pictures are flat glyphs in one grey on a transparent background, drawn at 128 px with
thick strokes so they stay readable where the viewer shows them at 40 and 20 px. The icon is
the logger's colour tray icon (see make_tray_icons.py) at the sizes Windows asks an .ico for.
Standard library only, so it runs anywhere python3 does.
"""
import math
import struct
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_tray_icons  # noqa: E402  (the one definition of the icon's design)

SIZE = 128
SS = 4  # supersampling per axis, for smooth edges
GLYPH = (0x57, 0x57, 0x57)  # the viewer's character colour
ICO_SIZES = (16, 32, 48, 256)


# ---- shapes: each is a function (x, y) -> bool on the 128 px canvas ----

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in < (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def rect_outline(x0, y0, x1, y1, r, width):
    outer = rounded_rect(x0, y0, x1, y1, r)
    inner = rounded_rect(x0 + width, y0 + width, x1 - width, y1 - width, max(r - width, 0))
    return lambda x, y: outer(x, y) and not inner(x, y)


def capsule(ax, ay, bx, by, half):
    # a segment with round ends: the distance to the segment is at most `half`
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= half * half
    return inside


def polyline(points, half, closed=False):
    pairs = list(zip(points, points[1:]))
    if closed:
        pairs.append((points[-1], points[0]))
    return union(*(capsule(a[0], a[1], b[0], b[1], half) for a, b in pairs))


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def rotated_bar(cx, cy, angle, r0, r1, half_width):
    # a bar along the ray from the centre at `angle`, between radii r0 and r1
    c, s = math.cos(angle), math.sin(angle)

    def inside(x, y):
        u = (x - cx) * c + (y - cy) * s
        v = -(x - cx) * s + (y - cy) * c
        return r0 <= u <= r1 and abs(v) <= half_width
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, *holes):
    return lambda x, y: shape(x, y) and not any(h(x, y) for h in holes)


# ---- the glyphs ----

def gear():
    teeth = [rotated_bar(64, 64, k * math.pi / 4, 30, 58, 10.5) for k in range(8)]
    return minus(union(disc(64, 64, 44), *teeth), disc(64, 64, 18))


def open_book():
    left = polygon([(10, 30), (60, 40), (60, 102), (10, 92)])
    right = polygon([(118, 30), (68, 40), (68, 102), (118, 92)])
    # a few lines of text, cut out of each page
    lines = [capsule(22, 54 + 18 * i, 50, 60 + 18 * i, 4.5) for i in range(2)]
    lines += [capsule(78, 60 + 18 * i, 106, 54 + 18 * i, 4.5) for i in range(2)]
    cover = polyline([(6, 100), (64, 114), (122, 100)], 5)
    return union(minus(union(left, right), *lines), cover)


def speech_bubble():
    body = rounded_rect(12, 18, 116, 90, 22)
    tail = polygon([(30, 84), (60, 84), (24, 114)])
    dots = [disc(x, 54, 8) for x in (40, 64, 88)]
    return minus(union(body, tail), *dots)


def share():
    # three nodes joined by two links: a plain "pass it on" sign
    nodes = [disc(36, 64, 17), disc(94, 28, 17), disc(94, 100, 17)]
    links = [capsule(36, 64, 94, 28, 6), capsule(36, 64, 94, 100, 6)]
    return union(*nodes, *links)


def two_sheets():
    back = rect_outline(12, 8, 82, 90, 12, 12)
    front = rect_outline(46, 38, 116, 120, 12, 12)
    gap = rounded_rect(38, 30, 122, 126, 14)  # keeps the back sheet's lines off the front one
    return union(minus(back, gap), front)


def table():
    frame = rect_outline(12, 18, 116, 110, 10, 9)
    header = rounded_rect(12, 18, 116, 46, 10)
    header_fill = union(header, lambda x, y: 12 <= x <= 116 and 30 <= y <= 46)
    rows = [lambda x, y: 12 <= x <= 116 and 68 <= y <= 76, lambda x, y: 12 <= x <= 116 and 86 <= y <= 94]
    column = lambda x, y: 50 <= x <= 58 and 18 <= y <= 110
    return union(frame, header_fill, column, *rows)


def export_sheet():
    outline = polyline([(24, 10), (80, 10), (106, 36), (106, 118), (24, 118)], 6.5, closed=True)
    fold = polyline([(80, 10), (80, 36), (106, 36)], 6.5)
    shaft = capsule(65, 46, 65, 96, 6.5)
    head = polyline([(45, 76), (65, 98), (85, 76)], 6.5)
    return union(outline, fold, shaft, head)


def magnifier():
    return union(ring(52, 52, 40, 27), capsule(82, 82, 114, 114, 11))


PICTURES = {
    "config_mark.png": gear,
    "book_mark.png": open_book,
    "comment_mark.png": speech_bubble,
    "twitter_mark.png": share,
    "copy_mark.png": two_sheets,
    "table_mark.png": table,
    "import_mark.png": export_sheet,
    "search_glass.png": magnifier,
}


# ---- rendering ----

def render_glyph(shape, colour):
    rows = []
    n = SS * SS
    for py in range(SIZE):
        row = bytearray([0])  # filter type none
        for px in range(SIZE):
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    if shape(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS):
                        hits += 1
            row += bytes([*colour, 255 * hits // n]) if hits else bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def render_icon(size):
    # the tray design is laid out on 64 units; sample it at this size
    colours = {"bg": (0x06, 0x75, 0x86), "bar": (0xFF, 0xFF, 0xFF), "dot": (0xFF, 0xC8, 0x3C)}
    scale = make_tray_icons.SIZE / size
    rows = []
    n = SS * SS
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0]
            covered = 0
            for sy in range(SS):
                for sx in range(SS):
                    part = make_tray_icons.shape((px + (sx + 0.5) / SS) * scale, (py + (sy + 0.5) / SS) * scale)
                    if part is None:
                        continue
                    r, g, b = colours[part]
                    acc[0] += r
                    acc[1] += g
                    acc[2] += b
                    covered += 1
            if covered:
                row += bytes([acc[0] // covered, acc[1] // covered, acc[2] // covered, 255 * covered // n])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels, size):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def ico(images):
    """An .ico holding PNG-compressed images: `images` is a list of (size, png bytes)."""
    head = struct.pack("<HHH", 0, 1, len(images))
    offset = len(head) + 16 * len(images)
    entries, data = b"", b""
    for size, blob in images:
        side = 0 if size >= 256 else size  # 0 stands for 256 in the directory
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(blob), offset + len(data))
        data += blob
    return head + entries + data


def main():
    assets = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets")
    pictures = assets / "picture"
    pictures.mkdir(parents=True, exist_ok=True)
    for name, glyph in PICTURES.items():
        (pictures / name).write_bytes(png(render_glyph(glyph(), GLYPH), SIZE))
    (assets / "icon.ico").write_bytes(ico([(s, png(render_icon(s), s)) for s in ICO_SIZES]))


if __name__ == "__main__":
    main()
