#!/usr/bin/env python3
"""Draws the interface sprites (currency icons, medals, stars, lock, badge, buttons, panels) into one atlas.

Writes assets/ui/sprites.png and assets/ui/sprites.txt (one sprite a line: name x y w h [left bottom right top],
x and y from the picture's top left; the four numbers after are the borders a sliced image keeps).
Every shape is a signed distance field, so edges come out anti-aliased without any drawing library.
Run from anywhere: python3 tools/gen_sprites.py
"""
import math
import os
import struct
import zlib

CELL = 128
ATLAS = 1024
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "ui")


def hexcolor(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


# Signed distances in pixels: negative inside.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w / 2


def rbox(cx, cy, hw, hh, r):
    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f


def polygon(points):
    n = len(points)

    def f(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -d if inside else d
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def star_points(cx, cy, r_out, r_in, n=5, turn=-math.pi / 2):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = turn + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def render(w, h, layers):
    """layers: list of (sdf, rgba) painted in order; returns rows of RGBA floats (premultiplied over clear)."""
    px = []
    for j in range(h):
        row = []
        for i in range(w):
            x, y = i + 0.5, j + 0.5
            r = g = b = a = 0.0
            for sdf, (cr, cg, cb, ca) in layers:
                cov = max(0.0, min(1.0, 0.5 - sdf(x, y))) * ca
                if cov <= 0:
                    continue
                r = cr * cov + r * (1 - cov)
                g = cg * cov + g * (1 - cov)
                b = cb * cov + b * (1 - cov)
                a = cov + a * (1 - cov)
            if a > 0:
                row.append((r / a, g / a, b / a, a))
            else:
                row.append((0.0, 0.0, 0.0, 0.0))
        px.append(row)
    return px


C = CELL / 2
SHADOW = hexcolor("#000000", 0.25)
WHITE = hexcolor("#FFFFFF")


def coin(face, rim, mark):
    return [
        (circle(C, C + 4, 52), SHADOW),
        (circle(C, C, 52), hexcolor(rim)),
        (circle(C, C, 42), hexcolor(face)),
        (ring(C, C, 34, 4), hexcolor(rim, 0.6)),
        (rbox(C, C, 8, 20, 4), hexcolor(mark)),
    ]


def gem(top, body, edge):
    outline = [(C - 48, C - 14), (C - 26, C - 40), (C + 26, C - 40), (C + 48, C - 14), (C, C + 48)]
    crown = [(C - 48, C - 14), (C - 26, C - 40), (C + 26, C - 40), (C + 48, C - 14)]
    return [
        (polygon([(x, y + 5) for x, y in outline]), SHADOW),
        (polygon(outline), hexcolor(edge)),
        (polygon([(C - 40, C - 12), (C - 22, C - 33), (C + 22, C - 33), (C + 40, C - 12), (C, C + 38)]),
         hexcolor(body)),
        (polygon(crown + [(C, C - 14)]), hexcolor(top, 0.55)),
        (polygon([(C - 14, C - 30), (C - 4, C - 30), (C - 20, C - 16), (C - 30, C - 16)]), hexcolor("#FFFFFF", 0.8)),
    ]


def ruby():
    hexagon = [(C + 46 * math.cos(a), C + 46 * math.sin(a)) for a in [math.pi / 6 + k * math.pi / 3 for k in range(6)]]
    inner = [(C + 30 * math.cos(a), C + 30 * math.sin(a)) for a in [math.pi / 6 + k * math.pi / 3 for k in range(6)]]
    return [
        (polygon([(x, y + 5) for x, y in hexagon]), SHADOW),
        (polygon(hexagon), hexcolor("#8E0F2E")),
        (polygon(inner), hexcolor("#E8264F")),
        (polygon([(C - 14, C - 26), (C + 4, C - 26), (C - 10, C - 10)]), hexcolor("#FFFFFF", 0.7)),
    ]


def card():
    return [
        (rbox(C + 4, C + 5, 34, 46, 8), SHADOW),
        (rbox(C, C, 34, 46, 8), hexcolor("#2A4C9E")),
        (rbox(C, C, 28, 40, 6), hexcolor("#4E86F0")),
        (polygon(star_points(C, C, 20, 9)), hexcolor("#FFE066")),
    ]


def shield():
    outline = [(C - 40, C - 40), (C, C - 50), (C + 40, C - 40), (C + 36, C + 8), (C, C + 50), (C - 36, C + 8)]
    inner = [(C - 30, C - 32), (C, C - 40), (C + 30, C - 32), (C + 27, C + 4), (C, C + 38), (C - 27, C + 4)]
    return [
        (polygon([(x, y + 4) for x, y in outline]), SHADOW),
        (polygon(outline), hexcolor("#1B6FB8")),
        (polygon(inner), hexcolor("#3FA9F5")),
        (polygon([(C, C - 40), (C + 30, C - 32), (C + 27, C + 4), (C, C + 38)]), hexcolor("#FFFFFF", 0.25)),
    ]


def speed():
    bolt = [(C + 10, C - 52), (C - 30, C + 6), (C - 4, C + 6), (C - 14, C + 52), (C + 30, C - 8), (C + 4, C - 8)]
    return [
        (polygon([(x + 3, y + 4) for x, y in bolt]), SHADOW),
        (polygon(bolt), hexcolor("#FFB400")),
        (polygon([(C + 6, C - 40), (C - 18, C + 0), (C - 10, C + 0)]), hexcolor("#FFF3B0", 0.8)),
    ]


def medal(face, rim):
    return [
        (polygon([(C - 30, C - 58), (C - 10, C - 58), (C + 4, C - 20), (C - 14, C - 14)]), hexcolor("#D6374B")),
        (polygon([(C + 30, C - 58), (C + 10, C - 58), (C - 4, C - 20), (C + 14, C - 14)]), hexcolor("#2D63C8")),
        (circle(C, C + 18, 40), hexcolor(rim)),
        (circle(C, C + 18, 31), hexcolor(face)),
        (polygon(star_points(C, C + 18, 20, 9)), hexcolor(rim)),
    ]


def star(fill, edge):
    return [
        (polygon(star_points(C, C + 4, 56, 24)), SHADOW),
        (polygon(star_points(C, C, 56, 24)), hexcolor(edge)),
        (polygon(star_points(C, C + 1, 44, 19)), hexcolor(fill)),
    ]


def lock():
    return [
        (ring(C, C - 14, 22, 10), hexcolor("#8A94A6")),
        (rbox(C, C + 18, 36, 28, 8), hexcolor("#5B6475")),
        (rbox(C, C + 16, 30, 22, 6), hexcolor("#7D879A")),
        (union(circle(C, C + 10, 7), rbox(C, C + 22, 3, 10, 2)), hexcolor("#2E333D")),
    ]


def badge():
    return [(circle(C, C, 46), hexcolor("#FFFFFF")), (circle(C, C, 38), hexcolor("#F0344A"))]


def rounded(fill, edge, shade=True, radius=28, inset=6):
    s = 48  # half size of the 96-pixel cell
    layers = []
    if shade:
        layers.append((rbox(s, s + 3, s - 2, s - 4, radius), SHADOW))
    layers.append((rbox(s, s, s - 2, s - 5, radius), hexcolor(edge)))
    layers.append((rbox(s, s - 2, s - 2 - inset, s - 5 - inset, radius - inset), hexcolor(fill)))
    return layers


def frame():
    s = 48
    return [(subtract(rbox(s, s, s - 2, s - 2, 26), rbox(s, s, s - 10, s - 10, 18)), hexcolor("#FFFFFF"))]


def close():
    s = 12
    arm1 = [(C - 34, C - 34 + s), (C - 34 + s, C - 34), (C + 34, C + 34 - s), (C + 34 - s, C + 34)]
    arm2 = [(C + 34, C - 34 + s), (C + 34 - s, C - 34), (C - 34, C + 34 - s), (C - 34 + s, C + 34)]
    return [(circle(C, C, 54), hexcolor("#E04050")), (union(polygon(arm1), polygon(arm2)), WHITE)]


def check():
    tick = [(C - 40, C), (C - 26, C - 14), (C - 10, C + 2), (C + 26, C - 36), (C + 40, C - 22), (C - 10, C + 30)]
    return [(circle(C, C, 54), hexcolor("#34B65A")), (polygon(tick), WHITE)]


def arrow():
    head = [(C + 44, C), (C, C - 40), (C, C - 16), (C - 40, C - 16), (C - 40, C + 16), (C, C + 16), (C, C + 40)]
    return [(polygon(head), WHITE)]


def gear():
    teeth = []
    for k in range(8):
        a = k * math.pi / 4
        teeth.append(polygon([(C + r * math.cos(a + d), C + r * math.sin(a + d)) for r, d in
                              [(38, -0.2), (54, -0.13), (54, 0.13), (38, 0.2)]]))
    body = union(circle(C, C, 40), *teeth)
    return [(subtract(body, circle(C, C, 16)), hexcolor("#FFFFFF"))]


def trophy():
    cup = [(C - 38, C - 44), (C + 38, C - 44), (C + 30, C - 4), (C + 10, C + 14), (C - 10, C + 14), (C - 30, C - 4)]
    return [
        (ring(C - 38, C - 20, 14, 8), hexcolor("#E0A400")),
        (ring(C + 38, C - 20, 14, 8), hexcolor("#E0A400")),
        (polygon(cup), hexcolor("#FFC83D")),
        (rbox(C, C + 26, 8, 14, 2), hexcolor("#E0A400")),
        (rbox(C, C + 46, 30, 8, 4), hexcolor("#B07A00")),
    ]


def calendar():
    return [
        (rbox(C, C + 6, 48, 44, 10), hexcolor("#FFFFFF")),
        (rbox(C, C - 26, 48, 12, 8), hexcolor("#F0344A")),
        (rbox(C - 22, C - 44, 5, 12, 3), hexcolor("#5B6475")),
        (rbox(C + 22, C - 44, 5, 12, 3), hexcolor("#5B6475")),
        (rbox(C, C + 18, 30, 18, 4), hexcolor("#DDE3EE")),
    ]


def joystick_bg():
    return [(circle(C, C, 62), hexcolor("#FFFFFF", 0.25)), (ring(C, C, 58, 4), hexcolor("#FFFFFF", 0.7))]


def knob():
    return [(circle(C, C + 3, 40), SHADOW), (circle(C, C, 40), hexcolor("#FFFFFF")), (circle(C, C, 30), hexcolor("#DDE6F5"))]


def solid():
    return [(lambda x, y: -1.0, WHITE)]


def switch(on):
    track = rbox(C, C, 56, 30, 30)
    knob_x = C + 26 if on else C - 26
    return [
        (track, hexcolor("#4CD964" if on else "#B8C0CC")),
        (circle(knob_x, C + 2, 25), SHADOW),
        (circle(knob_x, C, 25), WHITE),
    ]


def video():
    return [
        (rbox(C - 10, C, 40, 30, 8), WHITE),
        (polygon([(C + 26, C - 4), (C + 52, C - 22), (C + 52, C + 22), (C + 26, C + 4)]), WHITE),
        (polygon([(C - 22, C - 14), (C - 22, C + 14), (C + 2, C)]), hexcolor("#3FA9F5")),
    ]


def gift():
    return [
        (rbox(C, C + 14, 44, 34, 6), hexcolor("#F0344A")),
        (rbox(C, C - 26, 50, 12, 5), hexcolor("#FF5468")),
        (rbox(C, C + 2, 9, 50, 2), hexcolor("#FFD23F")),
        (ring(C - 16, C - 44, 12, 7), hexcolor("#FFD23F")),
        (ring(C + 16, C - 44, 12, 7), hexcolor("#FFD23F")),
    ]


def speaker():
    return [
        (polygon([(C - 44, C - 14), (C - 24, C - 14), (C + 2, C - 40), (C + 2, C + 40), (C - 24, C + 14),
                  (C - 44, C + 14)]), WHITE),
        # Sound waves: the right halves of two rings, kept clear of the cone.
        (subtract(ring(C + 6, C, 22, 7), rbox(C - 54, C, 68, 70, 0)), WHITE),
        (subtract(ring(C + 6, C, 40, 7), rbox(C - 54, C, 68, 70, 0)), WHITE),
    ]


def vibrate():
    return [
        (rbox(C, C, 24, 42, 8), WHITE),
        (rbox(C, C - 2, 17, 32, 3), hexcolor("#3FA9F5")),
        (rbox(C - 40, C, 4, 20, 2), WHITE),
        (rbox(C + 40, C, 4, 20, 2), WHITE),
        (rbox(C - 52, C, 4, 12, 2), WHITE),
        (rbox(C + 52, C, 4, 12, 2), WHITE),
    ]


def disc():
    return [(circle(C, C, 60), WHITE)]


def moved(layers, dx=0.0, dy=0.0, scale=1.0):
    """The layers of another picture, scaled about the cell centre and then shifted."""
    def place(f):
        return lambda x, y: f((x - C - dx) / scale + C, (y - C - dy) / scale + C) * scale
    return [(place(f), colour) for f, colour in layers]


def medallion(fill, edge):
    return [
        (circle(C, C + 4, 58), SHADOW),
        (circle(C, C, 58), hexcolor(edge)),
        (circle(C, C, 49), hexcolor(fill)),
        (ring(C, C, 42, 3), hexcolor("#FFFFFF", 0.35)),
    ]


def chest(lid, body):
    return [
        (rbox(C, C + 24, 50, 26, 8), SHADOW),
        (rbox(C, C + 18, 50, 26, 8), hexcolor(body)),
        (rbox(C, C - 14, 50, 14, 10), hexcolor(lid)),
        (rbox(C, C + 4, 54, 4, 2), hexcolor("#6B3B12")),
        (rbox(C, C + 6, 8, 10, 3), hexcolor("#FFD23F")),
    ]


def clock(face):
    return [
        (circle(C, C, 30), hexcolor("#FFFFFF")),
        (ring(C, C, 28, 6), hexcolor(face)),
        (rbox(C, C - 9, 3, 12, 2), hexcolor("#2E333D")),
        (rbox(C + 7, C, 10, 3, 2), hexcolor("#2E333D")),
    ]


def crossed_swords():
    blade1 = [(C - 40, C - 44), (C - 30, C - 48), (C + 40, C + 28), (C + 30, C + 32)]
    blade2 = [(C + 40, C - 44), (C + 30, C - 48), (C - 40, C + 28), (C - 30, C + 32)]
    return [
        (polygon(blade1), hexcolor("#E3E8EF")),
        (polygon(blade2), hexcolor("#FFFFFF")),
        (rbox(C + 34, C + 34, 10, 10, 4), hexcolor("#8A5A2B")),
        (rbox(C - 34, C + 34, 10, 10, 4), hexcolor("#8A5A2B")),
    ]


def drumstick():
    return [
        (circle(C - 8, C - 8, 30), hexcolor("#C8772E")),
        (circle(C - 14, C - 14, 18), hexcolor("#E39A50")),
        (rbox(C + 20, C + 20, 8, 18, 4), hexcolor("#FFF3DC")),
        (circle(C + 30, C + 36, 9), hexcolor("#FFF3DC")),
        (circle(C + 38, C + 28, 9), hexcolor("#FFF3DC")),
    ]


def up_arrow(colour):
    return [(polygon([(C, C - 48), (C + 38, C - 6), (C + 14, C - 6), (C + 14, C + 44), (C - 14, C + 44),
                      (C - 14, C - 6), (C - 38, C - 6)]), hexcolor(colour))]


def flag():
    return [
        (rbox(C - 26, C + 4, 5, 48, 2), hexcolor("#FFFFFF")),
        (polygon([(C - 22, C - 44), (C + 36, C - 30), (C - 22, C - 12)]), hexcolor("#F0344A")),
    ]


def globe():
    return [
        (circle(C, C, 44), hexcolor("#3FA9F5")),
        (polygon([(C - 30, C - 24), (C - 4, C - 34), (C + 4, C - 10), (C - 20, C + 6)]), hexcolor("#4CD964")),
        (polygon([(C + 10, C + 10), (C + 36, C + 4), (C + 24, C + 32)]), hexcolor("#4CD964")),
        (ring(C, C, 44, 4), hexcolor("#FFFFFF", 0.6)),
    ]


def layered(*pictures):
    out = []
    for p in pictures:
        out += p
    return out


def ellipse(cx, cy, rx, ry):
    # Close enough to a true distance near the edge, which is all the anti-aliasing reads.
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def pennant(x, top, colour):
    return [
        (rbox(x, top + 26, 3, 26, 1), hexcolor("#FFFFFF")),
        (polygon([(x + 2, top), (x + 32, top + 11), (x + 2, top + 22)]), hexcolor(colour)),
    ]


def arena():
    """A round arena seen from above the stands: a wall with depth, the green floor, a flag either side."""
    return layered(
        [
            (ellipse(C, C + 22, 58, 30), SHADOW),
            (ellipse(C, C + 16, 56, 30), hexcolor("#A65B22")),
            (ellipse(C, C + 8, 56, 30), hexcolor("#FFB020")),
            (ellipse(C, C + 10, 44, 21), hexcolor("#2B9A44")),
            (ellipse(C, C + 12, 42, 19), hexcolor("#4CD964")),
            (subtract(ellipse(C, C + 12, 22, 10), ellipse(C, C + 12, 18, 7)), hexcolor("#FFFFFF", 0.7)),
        ],
        pennant(C - 46, C - 58, "#F0344A"),
        pennant(C + 34, C - 58, "#FFD23F"),
    )


def outline_ring():
    return [(ring(C, C, 56, 8), WHITE)]


def soft_shadow():
    # A blurred rounded box: the distance spread over 14 pixels gives the soft edge a panel casts.
    box = rbox(48, 48, 30, 30, 18)
    return [(lambda x, y: box(x, y) / 14.0, hexcolor("#000000", 0.55))]


def burst():
    rays = []
    for k in range(12):
        a = k * math.pi / 6
        rays.append(polygon([(C, C), (C + 64 * math.cos(a - 0.13), C + 64 * math.sin(a - 0.13)),
                             (C + 64 * math.cos(a + 0.13), C + 64 * math.sin(a + 0.13))]))
    glow = circle(C, C, 34)
    return [(union(*rays), hexcolor("#FFFFFF", 0.55)), (lambda x, y: glow(x, y) / 20.0, hexcolor("#FFFFFF", 0.9))]


def marker():
    tip = [(C - 30, C - 44), (C + 30, C - 44), (C, C + 30)]
    inner = [(C - 20, C - 36), (C + 20, C - 36), (C, C + 16)]
    return [
        (polygon([(x, y + 5) for x, y in tip]), SHADOW),
        (polygon(tip), hexcolor("#FFFFFF")),
        (polygon(inner), hexcolor("#F0344A")),
        (rbox(C, C + 46, 5, 18, 3), hexcolor("#FFFFFF")),
    ]


def swords():
    def blade(sign):
        # A blade along a diagonal with its cross-guard and grip.
        d = lambda t, o: (C + sign * (t - o), C - (t + o))
        edge = polygon([d(-46, -5), d(-46, 5), d(22, 5), d(30, 0), d(22, -5)])
        guard = polygon([d(-24, -16), d(-24, 16), d(-30, 16), d(-30, -16)])
        grip = polygon([d(-30, -4), d(-30, 4), d(-46, 4), d(-46, -4)])
        return edge, guard, grip
    layers = []
    for sign in (1, -1):
        edge, guard, grip = blade(sign)
        layers += [(edge, hexcolor("#DDE3EE")), (guard, hexcolor("#E09B00")), (grip, hexcolor("#8A5A2B"))]
    return layers


def level_up():
    head = [(C, C - 40), (C + 32, C - 4), (C + 14, C - 4), (C + 14, C + 32), (C - 14, C + 32), (C - 14, C - 4),
            (C - 32, C - 4)]
    return [(circle(C, C + 3, 52), SHADOW), (circle(C, C, 52), hexcolor("#34B65A")), (polygon(head), WHITE)]


def food():
    return [
        (circle(C, C + 8, 44), SHADOW),
        (circle(C, C + 4, 44), hexcolor("#FF8A3D")),
        (circle(C - 14, C - 6, 9), WHITE),
        (circle(C + 14, C - 6, 9), WHITE),
        (circle(C - 12, C - 4, 4), hexcolor("#2E333D")),
        (circle(C + 16, C - 4, 4), hexcolor("#2E333D")),
        (subtract(ring(C, C + 12, 14, 5), rbox(C, C, 20, 12, 0)), hexcolor("#2E333D")),
    ]


# name, cell size, layers, border for slicing
SPRITES = [
    ("gold", 128, coin("#FFD23F", "#E09B00", "#E09B00"), None),
    ("gem", 128, gem("#C9F1FF", "#38B6FF", "#1669B8"), None),
    ("ruby", 128, ruby(), None),
    ("card", 128, card(), None),
    ("shield", 128, shield(), None),
    ("speed", 128, speed(), None),
    ("medal_gold", 128, medal("#FFD23F", "#C98A00"), None),
    ("medal_silver", 128, medal("#E3E8EF", "#9AA4B2"), None),
    ("medal_bronze", 128, medal("#E8A064", "#A65B22"), None),
    ("star", 128, star("#FFD23F", "#E09B00"), None),
    ("star_empty", 128, star("#5B6475", "#3A404C"), None),
    ("lock", 128, lock(), None),
    ("badge", 128, badge(), None),
    ("close", 128, close(), None),
    ("check", 128, check(), None),
    ("arrow", 128, arrow(), None),
    ("settings", 128, gear(), None),
    ("trophy", 128, trophy(), None),
    ("calendar", 128, calendar(), None),
    ("joystick_bg", 128, joystick_bg(), None),
    ("joystick_knob", 128, knob(), None),
    ("btn_green", 96, rounded("#4CD964", "#2B9A44"), (32, 32, 32, 32)),
    ("btn_blue", 96, rounded("#3FA9F5", "#1B6FB8"), (32, 32, 32, 32)),
    ("btn_orange", 96, rounded("#FFB020", "#D07A00"), (32, 32, 32, 32)),
    ("btn_red", 96, rounded("#F0344A", "#A81C2E"), (32, 32, 32, 32)),
    ("btn_grey", 96, rounded("#B8C0CC", "#7D879A"), (32, 32, 32, 32)),
    ("panel", 96, rounded("#FFFFFF", "#DDE3EE", shade=True, radius=30, inset=4), (36, 36, 36, 36)),
    ("panel_dark", 96, rounded("#2E3A52", "#1C2436", shade=True, radius=30, inset=4), (36, 36, 36, 36)),
    ("slot", 96, rounded("#DDE6F5", "#A9B7D0", shade=False, radius=22, inset=5), (30, 30, 30, 30)),
    ("bar", 96, [(rbox(48, 48, 46, 46, 20), WHITE)], (24, 24, 24, 24)),
    ("frame", 96, frame(), (32, 32, 32, 32)),
    ("switch_on", 128, switch(True), None),
    ("switch_off", 128, switch(False), None),
    ("video", 128, video(), None),
    ("gift", 128, gift(), None),
    ("sound", 128, speaker(), None),
    ("vibrate", 128, vibrate(), None),
    ("circle", 128, disc(), None),
    ("ring", 128, outline_ring(), None),
    ("white", 16, solid(), None),
    ("shadow", 96, soft_shadow(), (44, 44, 44, 44)),
    ("burst", 128, burst(), None),
    ("marker", 128, marker(), None),
    ("swords", 128, swords(), None),
    ("level_up", 128, level_up(), None),
    ("food", 128, food(), None),
    # Achievements: one medallion colour and emblem per kind.
    ("Achievement_Collection", 128, layered(medallion("#FFB020", "#C27400"), moved(drumstick(), 0, 0, 0.8)), None),
    ("Achievement_Eliminate", 128, layered(medallion("#F0344A", "#A81C2E"), moved(crossed_swords(), 0, 0, 0.8)), None),
    ("Achievement_MatchUpgrade", 128, layered(medallion("#4CD964", "#2B9A44"), moved(up_arrow("#FFFFFF"), 0, 0, 0.8)), None),
    ("Achievement_Bonus", 128, layered(medallion("#3FA9F5", "#1B6FB8"), moved(speed(), 0, 0, 0.75)), None),
    ("Achievement_MatchCount", 128, layered(medallion("#9B59F0", "#6A2FB8"), moved(flag(), 4, 0, 0.9)), None),
    ("Achievement_CompleteLeague", 128, layered(medallion("#2E3A52", "#FFC83D"), moved(trophy(), 0, 2, 0.8)), None),
    ("Achievement_UpgradeCharacter", 128, layered(medallion("#FF6FB1", "#C23A7E"), moved(card(), 0, 0, 0.85)), None),
    ("Icon_Card", 128, card(), None),
    ("Icon_Gem", 128, gem("#C9F1FF", "#38B6FF", "#1669B8"), None),
    ("bar_gem", 96, [(rbox(48, 48, 46, 46, 20), hexcolor("#E25CF0"))], (24, 24, 24, 24)),
    ("bar_card", 96, [(rbox(48, 48, 46, 46, 20), hexcolor("#4EA8F5"))], (24, 24, 24, 24)),
    # Daily rewards: what the day gives, a clock on the boosters that last.
    ("DailyReward_CharacterCard", 128, layered(moved(card(), -14, 6, 0.8), moved(card(), 14, -4, 0.9)), None),
    ("DailyReward_GoldChest", 128, layered(moved(coin("#FFD23F", "#C98A00", "#FFF3B0"), 0, -30, 0.5), chest("#C8772E", "#8A4F1C")), None),
    ("DailyReward_GemChest", 128, layered(moved(gem("#C9F1FF", "#38B6FF", "#1669B8"), 0, -30, 0.5), chest("#6A7BE0", "#3A4AA8")), None),
    ("DailyReward_MatchGemEarnings", 128, layered(moved(gem("#C9F1FF", "#38B6FF", "#1669B8"), -8, -6, 0.85), moved(crossed_swords(), 30, 30, 0.45)), None),
    ("DailyReward_MergeGemEarnings", 128, layered(moved(gem("#C9F1FF", "#38B6FF", "#1669B8"), -8, -6, 0.85), moved(card(), 32, 28, 0.5)), None),
    ("DailyReward_BonusDuration", 128, layered(moved(gift(), -10, -6, 0.85), moved(clock("#FFB020"), 30, 30, 0.8)), None),
    ("DailyReward_SpeedBoostDuration", 128, layered(moved(speed(), -10, -6, 0.85), moved(clock("#4CD964"), 30, 30, 0.8)), None),
    ("DailyReward_ShieldDuration", 128, layered(moved(shield(), -10, -6, 0.85), moved(clock("#3FA9F5"), 30, 30, 0.8)), None),
    ("DailyReward_SpecialEnvironment", 128, globe(), None),
    ("arena", 128, arena(), None),
]


def write_png(path, width, height, rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        raw.extend(row)
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    rows = [bytearray(ATLAS * 4) for _ in range(ATLAS)]
    index = ["# name x y w h [left bottom right top]: generated by tools/gen_sprites.py"]
    x = y = 0
    shelf = 0
    for name, size, layers, border in SPRITES:
        if x + size > ATLAS:
            x, y = 0, y + shelf
            shelf = 0
        pixels = render(size, size, layers)
        for j, row in enumerate(pixels):
            out = rows[y + j]
            for i, (r, g, b, a) in enumerate(row):
                o = (x + i) * 4
                out[o:o + 4] = bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))
        line = f"{name} {x} {y} {size} {size}"
        if border:
            line += " " + " ".join(str(v) for v in border)
        index.append(line)
        x += size
        shelf = max(shelf, size)
    height = y + shelf
    height = 1 << (height - 1).bit_length()  # a power of two keeps every GPU happy
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "sprites.png"), ATLAS, height, rows[:height])
    with open(os.path.join(OUT, "sprites.txt"), "w") as f:
        f.write("\n".join(index) + "\n")


if __name__ == "__main__":
    main()
