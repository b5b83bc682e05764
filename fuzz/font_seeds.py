#!/usr/bin/env python3
"""Writes small whole fonts into fuzz/corpus/font/ as seeds of the font target: six glyphs (simple ones
with on- and off-curve points, compound ones nested two deep), each character map format the loader
takes, short and long glyph locations, and kerning as a kern table and as both kinds of pair
positioning. The shipped fonts are too large to seed from whole; cut copies of them reach only the
refusals.
    python3 fuzz/font_seeds.py
"""
import pathlib
import struct

OUT = pathlib.Path(__file__).resolve().parent / "corpus" / "font"

ON, X_SHORT, Y_SHORT, REPEAT, X_SAME, Y_SAME = 1, 2, 4, 8, 16, 32


def simple_glyph(contours):
    """contours: lists of (x, y, on_curve)."""
    points = [p for c in contours for p in c]
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    flags, xdata, ydata = [], b"", b""
    px = py = 0
    for x, y, on in points:
        f = ON if on else 0
        for d, short, same in ((x - px, X_SHORT, X_SAME), (y - py, Y_SHORT, Y_SAME)):
            data = b""
            if d == 0:
                f |= same
            elif abs(d) < 256:
                f |= short | (same if d > 0 else 0)
                data = struct.pack(">B", abs(d))
            else:
                data = struct.pack(">h", d)
            if short == X_SHORT:
                xdata += data
            else:
                ydata += data
        flags.append(f)
        px, py = x, y
    packed = b""
    i = 0
    while i < len(flags):
        run = 1
        while i + run < len(flags) and flags[i + run] == flags[i] and run < 255:
            run += 1
        packed += struct.pack(">BB", flags[i] | REPEAT, run - 1) if run > 1 else struct.pack(">B", flags[i])
        i += run
    return out + packed + xdata + ydata


def compound_glyph(box, components):
    """components: (glyph, dx, dy, transform) with transform None, a scale, (sx, sy) or (a, b, c, d)."""
    out = struct.pack(">hhhhh", -1, *box)
    for i, (glyph, dx, dy, transform) in enumerate(components):
        flags = 2 | (0x20 if i + 1 < len(components) else 0)
        words = not (-128 <= dx < 128 and -128 <= dy < 128)
        args = struct.pack(">hh", dx, dy) if words else struct.pack(">bb", dx, dy)
        flags |= 1 if words else 0
        scales = []
        if isinstance(transform, float):
            flags |= 0x8
            scales = [transform]
        elif transform and len(transform) == 2:
            flags |= 0x40
            scales = list(transform)
        elif transform:
            flags |= 0x80
            scales = list(transform)
        out += struct.pack(">HH", flags, glyph) + args + b"".join(struct.pack(">h", round(s * 16384)) for s in scales)
    return out


GLYPHS = [
    simple_glyph([[(100, 0, 1), (100, 700, 1), (500, 700, 1), (500, 0, 1)]]),  # .notdef
    b"",  # space
    simple_glyph([[(50, 0, 1), (300, 700, 0), (550, 0, 1), (300, 40, 0), (290, 30, 0)]]),  # A
    simple_glyph([[(60, 0, 1), (60, 600, 1), (460, 600, 1), (460, 0, 1)],
                  [(160, 100, 1), (360, 100, 0), (360, 500, 0), (160, 500, 1)]]),  # ?
    compound_glyph((0, 0, 700, 720), [(2, 10, 20, 0.5), (3, 300, -10, (0.8, 1.2))]),  # B
    compound_glyph((-20, -20, 900, 900), [(4, -20, 0, (1.0, 0.25, 0.0, 1.0)), (2, 400, 200, None)]),  # C
]
CODES = {0x20: 1, 0x3F: 3, 0x41: 2, 0x42: 4, 0x43: 5}
ADVANCES = [(600, 100), (300, 0), (600, 50), (520, 60), (720, 0), (900, -20)]


def cmap(fmt):
    if fmt == 0:
        body = bytes(CODES.get(c, 0) for c in range(256))
        sub = struct.pack(">HHH", 0, 6 + len(body), 0) + body
    elif fmt == 6:
        first, last = min(CODES), max(CODES)
        body = b"".join(struct.pack(">H", CODES.get(c, 0)) for c in range(first, last + 1))
        sub = struct.pack(">HHHHH", 6, 10 + len(body), 0, first, last - first + 1) + body
    elif fmt == 4:
        # By delta: space and '?'; through glyph ids: A to C; the closing 0xFFFF segment.
        segments = [(0x20, 0x20, 1 - 0x20, None), (0x3F, 0x3F, 3 - 0x3F, None), (0x41, 0x43, 0, [2, 4, 5]),
                    (0xFFFF, 0xFFFF, 1, None)]
        n = len(segments)
        ids = b""
        ranges = []
        for i, (_, _, _, glyphs) in enumerate(segments):
            if glyphs is None:
                ranges.append(0)
            else:
                ranges.append(2 * (n - i) + len(ids))
                ids += b"".join(struct.pack(">H", g) for g in glyphs)
        body = b"".join(struct.pack(">H", s[1]) for s in segments) + struct.pack(">H", 0)
        body += b"".join(struct.pack(">H", s[0]) for s in segments)
        body += b"".join(struct.pack(">h", s[2]) for s in segments)
        body += b"".join(struct.pack(">H", r) for r in ranges) + ids
        sub = struct.pack(">HHHHHHH", 4, 14 + len(body), 0, 2 * n, 8, 2, 0) + body
    else:  # 12 and 13
        groups = [(0x20, 0x20, 1), (0x3F, 0x3F, 3), (0x41, 0x41, 2), (0x42, 0x43, 4)]
        if fmt == 13:
            groups = [(0x20, 0x20, 1), (0x21, 0x7E, 2)]
        body = b"".join(struct.pack(">III", *g) for g in groups)
        sub = struct.pack(">HHIII", fmt, 0, 16 + len(body), 0, len(groups)) + body
    platform, encoding = (3, 10) if fmt in (12, 13) else (0, 3)
    return struct.pack(">HHHHI", 0, 1, platform, encoding, 12) + sub


def kern():
    pairs = [(2, 2, -50), (2, 3, -30), (4, 2, 20)]
    sub = struct.pack(">HHHHHHH", 0, 14 + 6 * len(pairs), 1, len(pairs), 12, 1, 6)
    sub += b"".join(struct.pack(">HHh", *p) for p in pairs)
    return struct.pack(">HH", 0, 1) + sub


def gpos(pair_format):
    if pair_format == 1:
        coverage = struct.pack(">HHHH", 1, 2, 2, 4)
        sets = [struct.pack(">HHhHh", 2, 2, -40, 3, -20), struct.pack(">HHh", 1, 2, 15)]
        head_len = 10 + 2 * len(sets)
        offsets, blob = [], b""
        for s in sets:
            offsets.append(head_len + len(blob))
            blob += s
        cov_at = head_len + len(blob)
        table = struct.pack(">HHHHH", 1, cov_at, 4, 0, len(sets)) + b"".join(struct.pack(">H", o) for o in offsets)
        table += blob + coverage
    else:
        coverage = struct.pack(">HHHHH", 2, 1, 2, 5, 0)
        class1 = struct.pack(">HHHHHHH", 1, 2, 4, 1, 0, 2, 1)  # glyphs 2..5 in classes 1, 0, 2, 1
        class2 = struct.pack(">HHHHHHHH", 2, 2, 2, 2, 1, 3, 4, 2)  # 2 in class 1, 3 and 4 in class 2
        records = struct.pack(">hhhhhhhhh", 0, 0, 0, 0, -35, 10, 0, 25, -15)  # 3 x 3 classes
        cov_at = 16 + len(records)
        table = struct.pack(">HHHHHHHH", 2, cov_at, 4, 0, cov_at + len(coverage),
                            cov_at + len(coverage) + len(class1), 3, 3) + records + coverage + class1 + class2
    lookup = struct.pack(">HHHH", 2, 0, 1, 8) + table
    lookup_list = struct.pack(">HH", 1, 4) + lookup
    return struct.pack(">HHHHH", 1, 0, 0, 0, 10) + lookup_list


def font(cmap_format, long_locations=False, kerning=None):
    glyf, loca = b"", []
    for g in GLYPHS:
        loca.append(len(glyf))
        glyf += g + b"\0" * (-len(g) % 4)
    loca.append(len(glyf))
    loca_bytes = b"".join(struct.pack(">I", o) if long_locations else struct.pack(">H", o // 2) for o in loca)
    metrics = 4  # the last glyphs share the fourth advance
    hmtx = b"".join(struct.pack(">Hh", *a) for a in ADVANCES[:metrics])
    hmtx += b"".join(struct.pack(">h", a[1]) for a in ADVANCES[metrics:])
    head = struct.pack(">IIIIHHQQhhhhHHhhh", 0x10000, 0x10000, 0, 0x5F0F3CF5, 3, 1000, 0, 0, -20, -20, 900, 900,
                       0, 8, 2, 1 if long_locations else 0, 0)
    hhea = struct.pack(">IhhhHhhhhhhhhhhhH", 0x10000, 800, -200, 90, 900, -20, -20, 900, 1, 0, 0, 0, 0, 0, 0, 0,
                       metrics)
    tables = {b"cmap": cmap(cmap_format), b"glyf": glyf, b"head": head, b"hhea": hhea, b"hmtx": hmtx,
              b"loca": loca_bytes, b"maxp": struct.pack(">IH", 0x5000, len(GLYPHS))}
    if kerning == "kern":
        tables[b"kern"] = kern()
    elif kerning:
        tables[b"GPOS"] = gpos(kerning)
    count = len(tables)
    power = 1 << (count.bit_length() - 1)
    out = struct.pack(">IHHHH", 0x10000, count, 16 * power, power.bit_length() - 1, 16 * (count - power))
    at = 12 + 16 * count
    body = b""
    for tag in sorted(tables):
        data = tables[tag]
        padded = data + b"\0" * (-len(data) % 4)
        checksum = sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF
        out += struct.pack(">4sIII", tag, checksum, at + len(body), len(data))
        body += padded
    return out + body


SEEDS = {
    "tiny-map4-kern": font(4, kerning="kern"),
    "tiny-map12-pairs": font(12, kerning=1),
    "tiny-map6-class-pairs": font(6, kerning=2),
    "tiny-map0-long-locations": font(0, long_locations=True),
    "tiny-map13": font(13, kerning="kern"),
}

if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (OUT / name).write_bytes(data)
