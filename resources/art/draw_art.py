#!/usr/bin/env python3
"""Draws the program's icon and pictures into a folder: python3 draw_art.py OUTDIR.

Everything is drawn here from simple shapes (standard library only): the
program icon, the Misc page logo, the picture beside the restart button, the
positioner's source images and the speaker buttons. Shapes are sampled 4 x 4
times per pixel for smooth inner edges; the pictures that a colour key makes
transparent get hard outer edges instead, so no dark fringe shows on a light
skin.
"""

import math
import os
import struct
import sys

SAMPLES = 4


class Canvas:
    """Premultiplied RGBA pixels in 0..1, painted with shapes."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def paint(self, shape, colour, alpha=1.0):
        inside, (x0, y0, x1, y1) = shape
        x0 = max(0, int(math.floor(x0)))
        y0 = max(0, int(math.floor(y0)))
        x1 = min(self.width, int(math.ceil(x1)))
        y1 = min(self.height, int(math.ceil(y1)))
        step = 1.0 / SAMPLES
        for py in range(y0, y1):
            for px in range(x0, x1):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(px + (sx + 0.5) * step, py + (sy + 0.5) * step):
                            hits += 1
                if hits == 0:
                    continue
                c = colour(px + 0.5, py + 0.5) if callable(colour) else colour
                a = alpha * hits / (SAMPLES * SAMPLES)
                p = self.pixels[py * self.width + px]
                for i in range(3):
                    p[i] = c[i] / 255.0 * a + p[i] * (1.0 - a)
                p[3] = a + p[3] * (1.0 - a)

    def straight(self, x, y):
        """(r, g, b, a) with 0..255 colour channels, not premultiplied."""
        r, g, b, a = self.pixels[y * self.width + x]
        if a <= 0.0:
            return (0, 0, 0, 0.0)
        return tuple(min(255, int(round(v / a * 255))) for v in (r, g, b)) + (a,)


# Shapes: (inside(x, y), bounding box).

def circle(cx, cy, r):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, (cx - r, cy - r, cx + r, cy + r))


def ring(cx, cy, r0, r1, start=None, end=None):
    """A ring between radii r0 and r1; with angles (degrees, counter-clockwise
    from the right, y up) only the sector from start to end."""

    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if not r0 * r0 <= d <= r1 * r1:
            return False
        if start is None:
            return True
        angle = math.degrees(math.atan2(cy - y, x - cx))
        return (angle - start) % 360.0 <= (end - start) % 360.0

    return (inside, (cx - r1, cy - r1, cx + r1, cy + r1))


def rrect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0.0, x - (x1 - r))
        dy = max(y0 + r - y, 0.0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r

    return (inside, (x0, y0, x1, y1))


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return (inside, (min(xs), min(ys), max(xs), max(ys)))


def vertical(top_colour, bottom_colour, y0, y1):
    """A colour that runs from top to bottom between y0 and y1."""

    def colour(x, y):
        t = min(1.0, max(0.0, (y - y0) / float(y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top_colour, bottom_colour))

    return colour


def radial(centre_colour, edge_colour, cx, cy, r):
    def colour(x, y):
        t = min(1.0, math.hypot(x - cx, y - cy) / r)
        return tuple(a + (b - a) * t for a, b in zip(centre_colour, edge_colour))

    return colour


# Colours of the product: the skin's default face, control and text colours.
SLATE = (55, 68, 89)
NIGHT = (22, 32, 52)
BLUE = (58, 128, 196)
DEEP_BLUE = (28, 58, 104)
ORANGE = (250, 182, 107)
AMBER = (255, 150, 40)
PAPER = (238, 242, 248)


def emblem(canvas, ox, oy, size):
    """The product emblem: a speaker sending two waves, on a blue badge."""
    s = float(size)

    def at(u, v):
        return (ox + u * s, oy + v * s)

    def box(u0, v0, u1, v1, r):
        return rrect(ox + u0 * s, oy + v0 * s, ox + u1 * s, oy + v1 * s, r * s)

    canvas.paint(box(0.02, 0.02, 0.98, 0.98, 0.22), NIGHT)
    canvas.paint(box(0.08, 0.08, 0.92, 0.92, 0.17), vertical(BLUE, DEEP_BLUE, oy + 0.08 * s, oy + 0.92 * s))
    # A soft light from the top left, as the skin's reflections.
    canvas.paint(box(0.08, 0.08, 0.92, 0.92, 0.17),
                 radial((255, 255, 255), BLUE, *at(0.3, 0.25), 0.6 * s), alpha=0.18)
    canvas.paint(box(0.17, 0.39, 0.33, 0.61, 0.02), PAPER)
    canvas.paint(polygon([at(0.31, 0.39), at(0.52, 0.2), at(0.52, 0.8), at(0.31, 0.61)]), PAPER)
    cx, cy = at(0.5, 0.5)
    canvas.paint(ring(cx, cy, 0.12 * s, 0.2 * s, -48, 48), ORANGE)
    canvas.paint(ring(cx, cy, 0.27 * s, 0.35 * s, -52, 52), ORANGE)


# Bit patterns of a 3 x 5 pixel font, for the labels of the source images.
GLYPHS = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001010010010", "8": "111101111101111",
    "9": "111101111001111", "D": "110101101101110", "F": "111100110100100",
    "X": "101101010101101",
}


def label(canvas, text, cx, cy, colour, scale=2):
    width = len(text) * 3 * scale + (len(text) - 1) * scale
    x = int(round(cx - width / 2.0))
    y = int(round(cy - 5 * scale / 2.0))
    for ch in text:
        bits = GLYPHS[ch]
        for row in range(5):
            for col in range(3):
                if bits[row * 3 + col] == "1":
                    px = x + col * scale
                    py = y + row * scale
                    canvas.paint(((lambda a, b: True), (px, py, px + scale, py + scale)), colour)
        x += 4 * scale


# Writers.

def keyed_rows(canvas, key):
    """Rows of (r, g, b): the key where the picture is transparent; no drawn
    pixel may equal the key."""
    rows = []
    for y in range(canvas.height):
        row = []
        for x in range(canvas.width):
            r, g, b, a = canvas.straight(x, y)
            if a < 0.5:
                row.append(key)
                continue
            if (r, g, b) == key:
                r = r + 1 if r < 255 else r - 1
            row.append((r, g, b))
        rows.append(row)
    return rows


def write_bmp(path, rows):
    height = len(rows)
    width = len(rows[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        data += line
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(data), 0, 0, 14 + len(header)))
        f.write(header)
        f.write(data)


def icon_image(canvas):
    """One icon image: 32-bit colour with alpha, then the 1-bit mask."""
    w, h = canvas.width, canvas.height
    colour = bytearray()
    mask = bytearray()
    mask_stride = ((w + 31) // 32) * 4
    for y in reversed(range(h)):
        bits = bytearray(mask_stride)
        for x in range(w):
            r, g, b, a = canvas.straight(x, y)
            alpha = int(round(a * 255))
            if alpha == 0:
                r = g = b = 0
            colour += bytes((b, g, r, alpha))
            if a < 0.5:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def write_ico(path, canvases):
    images = [icon_image(c) for c in canvases]
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for canvas, image in zip(canvases, images):
        directory += struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0, 1, 32,
                                 len(image), offset)
        offset += len(image)
    with open(path, "wb") as f:
        f.write(directory)
        for image in images:
            f.write(image)


# The pictures.

def program_icon(size):
    canvas = Canvas(size, size)
    emblem(canvas, 0, 0, size)
    return canvas


def logo():
    """The Misc page's logo: the emblem beside three mixer faders."""
    canvas = Canvas(128, 90)
    emblem(canvas, 2, 13, 64)
    for i, knob in enumerate((44, 24, 56)):
        x = 80 + i * 17
        canvas.paint(rrect(x - 3, 12, x + 3, 80, 3), (96, 106, 124))
        canvas.paint(rrect(x - 2, 13, x + 2, 79, 2), (30, 38, 54))
        level = vertical(ORANGE, (70, 190, 90), knob, 79)
        canvas.paint(rrect(x - 1, knob, x + 1, 78, 1), level)
        canvas.paint(rrect(x - 7, knob - 5, x + 7, knob + 5, 2), (60, 68, 84))
        canvas.paint(rrect(x - 6, knob - 4, x + 6, knob + 4, 2),
                     vertical((226, 232, 240), (140, 148, 164), knob - 4, knob + 4))
        canvas.paint(rrect(x - 6, knob - 0.6, x + 6, knob + 0.6, 0), AMBER)
    return keyed_rows(canvas, (0, 0, 0))


def restart_picture():
    """A circular arrow: the system must start again."""
    canvas = Canvas(48, 47)
    cx, cy = 24.0, 24.5
    end = math.radians(62)
    mid = 14.0
    px, py = cx + mid * math.cos(end), cy - mid * math.sin(end)
    tx, ty = -math.sin(end), -math.cos(end)  # the way the arrow travels
    nx, ny = math.cos(end), -math.sin(end)  # outwards

    def head(grow):
        return polygon([(px + nx * (7.5 + grow), py + ny * (7.5 + grow)),
                        (px - nx * (7.5 + grow), py - ny * (7.5 + grow)),
                        (px + tx * (9.0 + grow * 1.8), py + ty * (9.0 + grow * 1.8))])

    canvas.paint(ring(cx, cy, 9.5, 18.5, 118, 62), NIGHT)
    canvas.paint(head(1.4), NIGHT)
    light = vertical((130, 196, 250), BLUE, 6, 42)
    canvas.paint(ring(cx, cy, 11.0, 17.0, 120, 62), light)
    canvas.paint(head(0.0), light)
    return keyed_rows(canvas, (255, 0, 255))


def source_images():
    """The positioner's 19 images side by side: 2D, MIDI 1 to 16, all MIDI
    channels together, effects."""
    canvas = Canvas(19 * 24, 24)
    kinds = {
        "2D": ((110, 176, 246), (30, 80, 160)),
        "MIDI": ((130, 224, 140), (30, 120, 50)),
        "FX": ((214, 150, 246), (110, 50, 160)),
    }
    for index in range(19):
        cx = index * 24 + 12.0
        if index == 17:
            light, dark = kinds["MIDI"]
            for px, py in ((cx - 4.5, 8.5), (cx + 4.5, 8.5), (cx, 16.0)):
                canvas.paint(circle(px, py, 6.5), (26, 30, 40))
                canvas.paint(circle(px, py, 5.5), radial(light, dark, px - 2, py - 2, 7))
            continue
        kind = "2D" if index == 0 else "FX" if index == 18 else "MIDI"
        light, dark = kinds[kind]
        canvas.paint(circle(cx, 12, 11.5), (26, 30, 40))
        canvas.paint(circle(cx, 12, 10.5), radial(light, dark, cx - 4, 8, 14))
        text = kind if kind != "MIDI" else str(index)
        label(canvas, text, cx + 1, 13, (26, 30, 40))
        label(canvas, text, cx, 12, (250, 250, 250))
    return keyed_rows(canvas, (0, 0, 0))


SPEAKERS = {
    # name: (width, height)
    "front": (34, 32),
    "center": (32, 28),
    "sub": (34, 32),
    "rear": (42, 40),
}


def cone(canvas, cx, cy, r, playing):
    canvas.paint(circle(cx, cy, r), AMBER if playing else (196, 200, 210))
    canvas.paint(circle(cx, cy, r - max(1.0, r * 0.18)),
                 radial((92, 70, 50) if playing else (84, 88, 100), (36, 30, 28) if playing else (40, 44, 54),
                        cx, cy, r))
    canvas.paint(circle(cx, cy, r * 0.32), (255, 226, 160) if playing else (150, 154, 166))


def speaker(kind, playing):
    width, height = SPEAKERS[kind]
    canvas = Canvas(width, height)
    border = AMBER if playing else (176, 180, 192)
    body = vertical((136, 140, 154) if playing else (112, 116, 128), (84, 88, 102) if playing else (64, 68, 80), 0,
                    height)
    if kind == "front" or kind == "rear":
        scale = 1.0 if kind == "front" else 1.3
        x0, x1 = width / 2.0 - 13 * scale, width / 2.0 + 13 * scale
        canvas.paint(rrect(x0, 1, x1, height - 1, 3 * scale), border)
        canvas.paint(rrect(x0 + 1.5, 2.5, x1 - 1.5, height - 2.5, 2 * scale), body)
        cone(canvas, width / 2.0, 8.0 * scale, 3.6 * scale, playing)
        cone(canvas, width / 2.0, height - 11.5 * scale, 8.0 * scale, playing)
    elif kind == "center":
        canvas.paint(rrect(1, 5, width - 1, height - 5, 3), border)
        canvas.paint(rrect(2.5, 6.5, width - 2.5, height - 6.5, 2), body)
        cone(canvas, 9.0, height / 2.0, 5.6, playing)
        cone(canvas, width - 9.0, height / 2.0, 5.6, playing)
        cone(canvas, width / 2.0, height / 2.0, 2.6, playing)
    else:
        canvas.paint(rrect(2, 1, width - 2, height - 1, 3), border)
        canvas.paint(rrect(3.5, 2.5, width - 3.5, height - 2.5, 2), body)
        cone(canvas, width / 2.0, height / 2.0, 11.5, playing)
    return keyed_rows(canvas, (0, 0, 0))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: draw_art.py OUTDIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    write_ico(os.path.join(out, "program.ico"), [program_icon(s) for s in (16, 32, 48)])
    write_bmp(os.path.join(out, "logo.bmp"), logo())
    write_bmp(os.path.join(out, "restart.bmp"), restart_picture())
    write_bmp(os.path.join(out, "sources.bmp"), source_images())
    for kind in SPEAKERS:
        write_bmp(os.path.join(out, "speaker-%s.bmp" % kind), speaker(kind, False))
        write_bmp(os.path.join(out, "speaker-%s-on.bmp" % kind), speaker(kind, True))


if __name__ == "__main__":
    main()
