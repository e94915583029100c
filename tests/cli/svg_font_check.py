#!/usr/bin/python3
"""Checks an SVG font written by quillane-cli with an independent reader.

Usage: svg_font_check.py FONT.svg OUTDIR CHARS
Parses the file with Python's XML parser, checks that every glyph's path data holds only
M, L and A commands whose arcs are exactly circular (the end lies on the circle the radius
gives, so no renderer has to stretch it), that CHARS are exactly the glyphs written, then
renders each glyph as strokes with rsvg-convert and checks that ink lands in its picture.
Prints what it checked; exits non-zero on the first fault.
"""
import math
import os
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET
import zlib

SVG = "{http://www.w3.org/2000/svg}"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def tokens(d):
    return re.findall(r"[A-Za-z]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?", d)


def check_path(name, d):
    """Returns the number of arcs; fails on anything but M/L/A with exact circular arcs."""
    words = tokens(d)
    if "".join(words).replace(" ", "") == "":
        fail(name + ": empty path")
    if words[0] != "M":
        fail(name + ": path does not start with M")
    counts = {"M": 2, "L": 2, "A": 7}
    i, arcs, x, y = 0, 0, 0.0, 0.0
    while i < len(words):
        command = words[i]
        if command not in counts:
            fail(name + ": unexpected path command " + command)
        args = [float(w) for w in words[i + 1:i + 1 + counts[command]]]
        if len(args) != counts[command]:
            fail(name + ": " + command + " lacks arguments")
        i += 1 + counts[command]
        if command == "A":
            rx, ry, rotation, large, sweep, ex, ey = args
            if rx != ry or rx <= 0 or rotation != 0 or large not in (0, 1) or sweep not in (0, 1):
                fail(name + ": arc is not a plain circular arc: " + str(args))
            half = math.hypot(ex - x, ey - y) / 2
            # A radius shorter than half the chord would be stretched by the renderer.
            if half > rx * (1 + 1e-6):
                fail(name + ": arc radius %g too small for chord %g" % (rx, 2 * half))
            arcs += 1
        x, y = args[-2], args[-1]
    return arcs


def read_png(path):
    """Width, height, bytes per pixel and rows of an 8-bit non-interlaced RGB or RGBA PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + " is not a PNG")
    pos, idat, width, height, bpp = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6) or body[12] != 0:
                fail("unexpected PNG form")
            bpp = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows = zlib.decompress(idat), width * bpp, []
    prev = bytearray(stride)
    for r in range(height):
        kind, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for c in range(stride):
            a = line[c - bpp] if c >= bpp else 0
            b = prev[c]
            cc = prev[c - bpp] if c >= bpp else 0
            if kind == 1:
                line[c] = (line[c] + a) & 255
            elif kind == 2:
                line[c] = (line[c] + b) & 255
            elif kind == 3:
                line[c] = (line[c] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - cc
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - cc)
                line[c] = (line[c] + (a if pa <= pb and pa <= pc else b if pb <= pc else cc)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def main():
    font_path, out_dir, expected = sys.argv[1], sys.argv[2], sys.argv[3]
    root = ET.parse(font_path).getroot()
    if root.tag != SVG + "svg":
        fail("root is not an svg element")
    font = root.find(".//" + SVG + "font")
    face = font.find(SVG + "font-face")
    em = float(face.get("units-per-em"))
    cap = float(face.get("cap-height"))
    glyphs = font.findall(SVG + "glyph")
    chars = "".join(g.get("unicode") for g in glyphs)
    if sorted(chars) != sorted(expected):
        fail("glyphs %r, expected %r" % (chars, expected))
    previews, arcs = [], 0
    for g in glyphs:
        advance = float(g.get("horiz-adv-x"))
        if advance <= 0:
            fail(g.get("unicode") + ": no advance")
        if g.get("d") is None:
            continue
        arcs += check_path(g.get("unicode"), g.get("d"))
        previews.append((g.get("glyph-name"), advance, g.get("d")))
    # Each glyph drawn as strokes, flipped from the font's upward y onto the page.
    size = em
    for name, advance, d in previews:
        svg = os.path.join(out_dir, name + ".svg")
        png = os.path.join(out_dir, name + ".png")
        with open(svg, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" '
                    'viewBox="0 0 %g %g"><rect width="100%%" height="100%%" fill="white"/>'
                    '<path transform="translate(%g %g) scale(1 -1)" d="%s" fill="none" '
                    'stroke="black" stroke-width="%g"/></svg>'
                    % (size, size, (size - advance) / 2, cap + (size - cap) / 2, d, em / 50))
        subprocess.run(["rsvg-convert", "-o", png, svg], check=True)
        width, height, bpp, rows = read_png(png)
        ink = sum(1 for row in rows for c in range(0, width * bpp, bpp) if row[c] < 128)
        if not 0 < ink < width * height // 2:
            fail("%s renders %d dark pixels of %d" % (name, ink, width * height))
    sheet = os.path.join(out_dir, "sheet.svg")
    with open(sheet, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="120" viewBox="0 0 %g %g">'
                '<rect width="100%%" height="100%%" fill="white"/>'
                % (120 * len(previews), size * len(previews), size))
        x = 0.0
        for name, advance, d in previews:
            f.write('<path transform="translate(%g %g) scale(1 -1)" d="%s" fill="none" '
                    'stroke="black" stroke-width="%g"/>' % (x, cap + (size - cap) / 2, d, em / 50))
            x += size
        f.write("</svg>")
    subprocess.run(["rsvg-convert", "-o", os.path.join(out_dir, "sheet.png"), sheet], check=True)
    print("ok: %d glyphs, %d drawn, %d arcs" % (len(glyphs), len(previews), arcs))


main()
