#!/usr/bin/env python3
"""Writes the game's pictures (SVG) under resources/Art, in one style: flat shapes, soft vertical
gradients, a dark ink outline. Run once after changing it: `python3 tools/make_art.py`; the files it
writes are committed, the game never runs this script. Palette and rules: resources/Art/README.md."""
import importlib
import json
import math
import os
import shutil
import sys

# TIDECROWN_ART_OUT writes the pictures elsewhere (the check that the committed ones are in step).
ROOT = os.environ.get("TIDECROWN_ART_OUT") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources",
                                                           "Art")

# ---- palette (keep in step with resources/Art/README.md) ----
INK = "#1b1530"
GOLD = ("#ffe58f", "#f5b82e", "#a86a0c")
SEA = ("#3fa7d6", "#0f4c75", "#071a33")
FOAM = "#bdf3ff"
PEARL = ("#ffffff", "#e7e1f2", "#a89fc0")
CORAL = ("#ff8a6b", "#e8553f", "#9c2f22")
RUBY = ("#ff6b7a", "#e63946", "#8e1b26")
EMERALD = ("#7df0a5", "#2ecc71", "#127a3f")
SAPPHIRE = ("#8fc2ff", "#3a86ff", "#1b3f99")
AMETHYST = ("#dcb0ff", "#a55eea", "#5b2a99")
TOPAZ = ("#ffd28a", "#ff9f1c", "#b35c00")
LEAF = ("#9be27a", "#4caf50", "#23652a")
PAPER = "#fffdf7"
CARD_RED = "#d62839"
CARD_BLACK = "#1b1530"
FONT = "Lato, DejaVu Sans, sans-serif"
# The pager's slide: as wide as UILoading::kPageDistance, with the screen's 1920 centred in it.
PAGE_W = 2436
PAGE_X = (PAGE_W - 1920) // 2


class Svg:
    """One picture: its body and the gradients it uses (ids unique within the file)."""

    def __init__(self, w, h, extra=""):
        self.w, self.h, self.extra = w, h, extra
        self.defs, self.body, self.n = [], [], 0

    def lin(self, top, bottom, mid=None, horizontal=False):
        self.n += 1
        gid = f"g{self.n}"
        xy = 'x1="0" y1="0" x2="1" y2="0"' if horizontal else 'x1="0" y1="0" x2="0" y2="1"'
        stops = f'<stop offset="0" stop-color="{top}"/>'
        if mid:
            stops += f'<stop offset="0.5" stop-color="{mid}"/>'
        stops += f'<stop offset="1" stop-color="{bottom}"/>'
        self.defs.append(f'<linearGradient id="{gid}" {xy}>{stops}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, inner, outer, cx=0.5, cy=0.5, r=0.5, inner_opacity=1, outer_opacity=1):
        self.n += 1
        gid = f"g{self.n}"
        self.defs.append(
            f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">'
            f'<stop offset="0" stop-color="{inner}" stop-opacity="{inner_opacity}"/>'
            f'<stop offset="1" stop-color="{outer}" stop-opacity="{outer_opacity}"/></radialGradient>')
        return f"url(#{gid})"

    def grad(self, colours):
        """A three-tone colour (light, base, dark) as the style's vertical gradient."""
        return self.lin(colours[0], colours[2], colours[1])

    def add(self, s):
        self.body.append(s)
        return self

    def text(self, x, y, s, size, fill="#ffffff", anchor="middle", stroke=INK, sw=None, weight=900, extra=""):
        sw = size * 0.14 if sw is None else sw
        st = f' stroke="{stroke}" stroke-width="{sw:.1f}" stroke-linejoin="round" paint-order="stroke"' if stroke else ""
        self.add(f'<text x="{x}" y="{y}" font-family="{FONT}" font-weight="{weight}" font-size="{size}" '
                 f'text-anchor="{anchor}" fill="{fill}"{st}{extra}>{s}</text>')

    def write(self, path):
        full = os.path.join(ROOT, path + ".svg")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                    f'viewBox="0 0 {self.w} {self.h}"{self.extra}>\n<defs>{"".join(self.defs)}</defs>\n')
            f.write("\n".join(self.body))
            f.write("\n</svg>\n")
        WRITTEN.append(path)


WRITTEN = []


def ol(width=6):
    return f'stroke="{INK}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def shine(s, cx, cy, rx, ry):
    s.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#ffffff" opacity="0.45"/>')


# ---- symbols (200 x 200) ----

def sym_crown(s):
    s.add(f'<path d="M30 150 L22 62 L66 104 L100 42 L134 104 L178 62 L170 150 Z" fill="{s.grad(GOLD)}" {ol()}/>')
    s.add(f'<rect x="26" y="146" width="148" height="26" rx="8" fill="{s.grad(GOLD)}" {ol()}/>')
    for x, y in ((22, 60), (100, 38), (178, 60)):
        s.add(f'<circle cx="{x}" cy="{y}" r="11" fill="{s.grad(PEARL)}" {ol(5)}/>')
    for x, c in ((62, RUBY), (100, SAPPHIRE), (138, EMERALD)):
        s.add(f'<circle cx="{x}" cy="128" r="10" fill="{s.grad(c)}" {ol(4)}/>')
    shine(s, 80, 84, 14, 6)


def sym_pearl(s):
    s.add(f'<path d="M20 140 Q100 200 180 140 Q170 120 100 128 Q30 120 20 140 Z" fill="{s.grad(CORAL)}" {ol()}/>')
    for x in (50, 75, 100, 125, 150):
        s.add(f'<path d="M{x} 132 L{100 + (x - 100) * 0.5:.0f} 168" stroke="{CORAL[2]}" stroke-width="3" fill="none"/>')
    s.add(f'<circle cx="100" cy="92" r="56" fill="{s.rad(PEARL[0], PEARL[2], 0.38, 0.32, 0.7)}" {ol()}/>')
    shine(s, 80, 70, 16, 11)


def sym_wave(s):
    s.add(f'<path d="M14 170 C30 90 80 40 140 44 C184 48 196 92 168 110 C150 122 124 110 132 90 '
          f'C108 92 96 130 120 170 Z" fill="{s.grad(SEA)}" {ol()}/>')
    s.add(f'<path d="M140 44 C184 48 196 92 168 110 C150 122 124 110 132 90 C150 86 160 70 140 60 Z" '
          f'fill="{FOAM}" {ol(4)}/>')
    s.add(f'<rect x="10" y="166" width="180" height="16" rx="8" fill="{s.grad(SEA)}" {ol(5)}/>')
    shine(s, 70, 96, 18, 7)


def sym_shell(s):
    s.add(f'<path d="M100 176 L28 104 Q20 44 100 26 Q180 44 172 104 Z" fill="{s.grad(CORAL)}" {ol()}/>')
    for a in (-56, -28, 0, 28, 56):
        x = 100 + 70 * math.sin(math.radians(a))
        y = 100 - 70 * math.cos(math.radians(a)) + 6
        s.add(f'<path d="M100 172 L{x:.0f} {y:.0f}" stroke="{CORAL[2]}" stroke-width="5" stroke-linecap="round"/>')
    s.add(f'<path d="M76 176 L124 176 L112 190 L88 190 Z" fill="{s.grad(CORAL)}" {ol(5)}/>')
    shine(s, 80, 58, 16, 8)


def sym_anchor(s):
    g = s.grad(SAPPHIRE)
    s.add(f'<circle cx="100" cy="40" r="20" fill="none" stroke="{INK}" stroke-width="20"/>')
    s.add(f'<circle cx="100" cy="40" r="20" fill="none" stroke="{g}" stroke-width="10"/>')
    s.add(f'<path d="M36 112 Q44 172 100 178 Q156 172 164 112" fill="none" stroke="{INK}" stroke-width="26" stroke-linecap="round"/>')
    s.add(f'<path d="M36 112 Q44 172 100 178 Q156 172 164 112" fill="none" stroke="{g}" stroke-width="14" stroke-linecap="round"/>')
    s.add(f'<rect x="88" y="56" width="24" height="124" rx="8" fill="{g}" {ol()}/>')
    s.add(f'<rect x="58" y="74" width="84" height="20" rx="8" fill="{g}" {ol()}/>')
    s.add(f'<path d="M20 120 L44 96 L54 128 Z M180 120 L156 96 L146 128 Z" fill="{g}" {ol(5)}/>')


def sym_trident(s):
    g = s.grad(GOLD)
    s.add(f'<rect x="90" y="70" width="20" height="122" rx="6" fill="{g}" {ol()}/>')
    s.add(f'<path d="M40 30 L40 84 Q40 104 100 104 Q160 104 160 84 L160 30 L146 50 L146 82 Q146 90 112 90 L112 40 '
          f'L100 12 L88 40 L88 90 Q54 90 54 82 L54 50 Z" fill="{g}" {ol()}/>')
    s.add(f'<rect x="80" y="104" width="40" height="14" rx="5" fill="{s.grad(RUBY)}" {ol(4)}/>')


def sym_starfish(s):
    s.add(f'<polygon points="{star_points(100, 106, 88, 40)}" fill="{s.grad(TOPAZ)}" stroke="{INK}" stroke-width="8" '
          f'stroke-linejoin="round"/>')
    for i in range(5):
        a = math.radians(-90 + i * 72)
        for k in (0.35, 0.55, 0.75):
            s.add(f'<circle cx="{100 + 88 * k * math.cos(a):.0f}" cy="{106 + 88 * k * math.sin(a):.0f}" r="5" '
                  f'fill="{TOPAZ[0]}"/>')


def sym_seahorse(s):
    s.add(f'<path d="M112 20 Q150 22 152 56 L176 62 L150 80 Q150 104 124 120 Q104 134 118 156 Q130 176 108 186 '
          f'Q80 190 80 166 Q82 150 98 154 Q92 140 92 126 Q86 98 108 80 Q88 74 86 52 Q88 24 112 20 Z" '
          f'fill="{s.grad(TOPAZ)}" {ol()}/>')
    s.add(f'<path d="M86 52 Q60 60 64 84 Q74 76 90 78" fill="{s.grad(CORAL)}" {ol(4)}/>')
    s.add(f'<circle cx="124" cy="46" r="8" fill="#ffffff" {ol(4)}/><circle cx="126" cy="46" r="3.5" fill="{INK}"/>')
    for y in (96, 112, 128):
        s.add(f'<path d="M108 {y} q12 4 22 -2" stroke="{TOPAZ[2]}" stroke-width="4" fill="none"/>')


def sym_coral(s):
    branches = ("M100 186 L100 120 L70 84 L62 40", "M100 120 L132 90 L140 46", "M70 84 L40 72 L30 44",
                "M132 90 L166 84 L176 58", "M100 150 L130 132")
    for width, colour in ((30, INK), (18, CORAL[1])):
        for b in branches:
            s.add(f'<path d="{b}" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round" '
                  f'stroke-linejoin="round"/>')
    for b in branches:
        s.add(f'<path d="{b}" fill="none" stroke="{CORAL[0]}" stroke-width="5" stroke-linecap="round" '
              f'stroke-linejoin="round" transform="translate(-4,-3)"/>')
    s.add(f'<rect x="60" y="178" width="80" height="14" rx="7" fill="{s.grad(PEARL)}" {ol(4)}/>')


def sym_chest(s):
    wood = ("#c98b50", "#8d5524", "#5a3212")
    s.add(f'<path d="M26 92 Q26 40 100 40 Q174 40 174 92 Z" fill="{s.grad(wood)}" {ol()}/>')
    for x in range(36, 170, 24):
        s.add(f'<circle cx="{x}" cy="90" r="10" fill="{s.grad(GOLD)}" {ol(3)}/>')
    s.add(f'<rect x="26" y="92" width="148" height="86" rx="8" fill="{s.grad(wood)}" {ol()}/>')
    for x in (44, 144):
        s.add(f'<rect x="{x}" y="42" width="12" height="136" fill="{s.grad(GOLD)}" {ol(3)}/>')
    s.add(f'<rect x="84" y="96" width="32" height="38" rx="6" fill="{s.grad(GOLD)}" {ol(4)}/>')
    s.add(f'<circle cx="100" cy="112" r="5" fill="{INK}"/>')


def sym_coin(s):
    s.add(f'<circle cx="100" cy="100" r="82" fill="{s.grad(GOLD)}" {ol(7)}/>')
    s.add(f'<circle cx="100" cy="100" r="62" fill="none" stroke="{GOLD[2]}" stroke-width="5"/>')
    s.add(f'<polygon points="{star_points(100, 102, 42, 18)}" fill="{GOLD[0]}" {ol(4)}/>')
    shine(s, 70, 56, 20, 9)


def gem(colours):
    def draw(s):
        g = s.grad(colours)
        s.add(f'<polygon points="50,60 78,28 122,28 150,60 100,176" fill="{g}" {ol()}/>')
        s.add(f'<polygon points="50,60 150,60 100,176" fill="{colours[1]}" opacity="0.6"/>')
        s.add(f'<polyline points="50,60 150,60" fill="none" {ol(4)}/>')
        s.add(f'<polyline points="78,28 88,60 100,176 112,60 122,28" fill="none" stroke="{colours[2]}" stroke-width="3"/>')
        s.add(f'<polygon points="82,34 96,34 86,56 60,58" fill="#ffffff" opacity="0.55"/>')
    return draw


def fish(body, fin):
    """A fish facing left drawer, its body and fins in the given colour triples."""
    def draw(s):
        s.add(f'<path d="M150 100 L188 62 L184 138 Z" fill="{s.grad(fin)}" {ol()}/>')
        s.add(f'<ellipse cx="92" cy="100" rx="72" ry="50" fill="{s.grad(body)}" {ol()}/>')
        for x in (84, 108, 132):
            s.add(f'<path d="M{x} 56 q-14 44 0 88" stroke="{body[2]}" stroke-width="4" fill="none"/>')
        s.add(f'<circle cx="50" cy="88" r="11" fill="#ffffff" {ol(4)}/><circle cx="48" cy="88" r="5" fill="{INK}"/>')
        s.add(f'<path d="M80 50 Q100 24 128 54" fill="{s.grad(fin)}" {ol(5)}/>')
    return draw


sym_fish = fish(TOPAZ, SAPPHIRE)


def sym_ship_wheel(s):
    wood = ("#d9a066", "#9c6428", "#5a3212")
    for i in range(8):
        a = math.radians(i * 45)
        x1, y1 = 100 + 30 * math.cos(a), 100 + 30 * math.sin(a)
        x2, y2 = 100 + 92 * math.cos(a), 100 + 92 * math.sin(a)
        s.add(f'<line x1="{x1:.0f}" y1="{y1:.0f}" x2="{x2:.0f}" y2="{y2:.0f}" stroke="{INK}" stroke-width="20" stroke-linecap="round"/>')
        s.add(f'<line x1="{x1:.0f}" y1="{y1:.0f}" x2="{x2:.0f}" y2="{y2:.0f}" stroke="{wood[1]}" stroke-width="10" stroke-linecap="round"/>')
    s.add(f'<circle cx="100" cy="100" r="66" fill="none" stroke="{INK}" stroke-width="24"/>')
    s.add(f'<circle cx="100" cy="100" r="66" fill="none" stroke="{wood[1]}" stroke-width="14"/>')
    s.add(f'<circle cx="100" cy="100" r="24" fill="{s.grad(GOLD)}" {ol(5)}/>')


def sym_compass(s):
    s.add(f'<circle cx="100" cy="100" r="84" fill="{s.grad(GOLD)}" {ol(7)}/>')
    s.add(f'<circle cx="100" cy="100" r="66" fill="{s.grad(PEARL)}" {ol(4)}/>')
    s.add(f'<polygon points="100,40 114,100 100,160 86,100" fill="{RUBY[1]}" {ol(4)}/>')
    s.add(f'<polygon points="100,100 114,100 100,160 86,100" fill="{SEA[1]}"/>')
    s.add(f'<polygon points="40,100 100,90 160,100 100,110" fill="{PEARL[2]}" {ol(3)}/>')
    s.add(f'<circle cx="100" cy="100" r="8" fill="{s.grad(GOLD)}" {ol(3)}/>')


def sym_lighthouse(s):
    s.add(f'<path d="M100 44 L190 20 L190 80 Z" fill="#fff3b0" opacity="0.7"/>')
    s.add(f'<path d="M72 70 L128 70 L140 180 L60 180 Z" fill="{s.grad(PEARL)}" {ol()}/>')
    for y in (96, 140):
        s.add(f'<path d="M{72 - (y - 70) * 0.11:.0f} {y} L{128 + (y - 70) * 0.11:.0f} {y} L{129 + (y - 48) * 0.11:.0f} {y + 22} '
              f'L{71 - (y - 48) * 0.11:.0f} {y + 22} Z" fill="{RUBY[1]}"/>')
    s.add(f'<rect x="76" y="40" width="48" height="30" rx="4" fill="#fff3b0" {ol(5)}/>')
    s.add(f'<path d="M68 40 L100 14 L132 40 Z" fill="{s.grad(RUBY)}" {ol(5)}/>')
    s.add(f'<rect x="40" y="176" width="120" height="16" rx="6" fill="{s.grad(SEA)}" {ol(5)}/>')


def sym_seven(s):
    s.text(100, 172, "7", 190, fill=s.grad(RUBY), sw=14)
    shine(s, 70, 56, 26, 8)


def bar_plates(n):
    def draw(s):
        h = 46 if n > 1 else 70
        gap = 8
        total = n * h + (n - 1) * gap
        y0 = 100 - total / 2
        for i in range(n):
            y = y0 + i * (h + gap)
            s.add(f'<rect x="16" y="{y:.0f}" width="168" height="{h}" rx="12" fill="{s.grad(("#4a4a60", "#23233a", INK))}" {ol(5)}/>')
            s.text(100, y + h * 0.8, "BAR", h * 0.78, fill=s.grad(GOLD), sw=5)
    return draw


def sym_cherry(s):
    s.add(f'<path d="M62 136 Q76 70 120 30 M138 126 Q130 74 120 30" fill="none" stroke="{INK}" stroke-width="12" stroke-linecap="round"/>')
    s.add(f'<path d="M62 136 Q76 70 120 30 M138 126 Q130 74 120 30" fill="none" stroke="{LEAF[2]}" stroke-width="5" stroke-linecap="round"/>')
    s.add(f'<path d="M120 30 Q150 12 176 36 Q146 52 120 30 Z" fill="{s.grad(LEAF)}" {ol(5)}/>')
    for cx, cy in ((60, 146), (140, 138)):
        s.add(f'<circle cx="{cx}" cy="{cy}" r="36" fill="{s.grad(RUBY)}" {ol()}/>')
        shine(s, cx - 12, cy - 14, 9, 6)


def sym_bell(s):
    s.add(f'<path d="M100 22 Q54 26 50 96 Q48 134 24 150 L176 150 Q152 134 150 96 Q146 26 100 22 Z" fill="{s.grad(GOLD)}" {ol()}/>')
    s.add(f'<rect x="18" y="146" width="164" height="18" rx="9" fill="{s.grad(GOLD)}" {ol(5)}/>')
    s.add(f'<circle cx="100" cy="174" r="16" fill="{s.grad(GOLD)}" {ol(5)}/>')
    s.add(f'<circle cx="100" cy="20" r="10" fill="{s.grad(GOLD)}" {ol(5)}/>')
    shine(s, 78, 64, 10, 24)


def sym_plum(s):
    s.add(f'<ellipse cx="100" cy="112" rx="70" ry="66" fill="{s.grad(AMETHYST)}" {ol()}/>')
    s.add(f'<path d="M100 50 Q96 80 100 176" stroke="{AMETHYST[2]}" stroke-width="4" fill="none"/>')
    s.add(f'<path d="M100 50 Q120 16 160 26 Q140 58 100 50 Z" fill="{s.grad(LEAF)}" {ol(5)}/>')
    shine(s, 70, 84, 14, 10)


def sym_lemon(s):
    s.add(f'<path d="M20 100 Q22 90 36 84 Q60 36 110 40 Q156 44 170 86 Q184 92 182 104 Q178 112 166 116 '
          f'Q150 160 100 162 Q54 160 36 118 Q22 112 20 100 Z" fill="{s.grad(("#fff59a", "#ffdd33", "#c79a00"))}" {ol()}/>')
    shine(s, 82, 70, 22, 9)


def sym_melon(s):
    s.add(f'<path d="M14 80 A86 86 0 0 0 186 80 Z" fill="{s.grad(LEAF)}" {ol()}/>')
    s.add(f'<path d="M30 80 A70 70 0 0 0 170 80 Z" fill="#fff1c9"/>')
    s.add(f'<path d="M38 80 A62 62 0 0 0 162 80 Z" fill="{s.grad(("#ff8fa0", "#f2385a", "#b31b3a"))}"/>')
    for x, y in ((70, 100), (100, 118), (130, 100), (86, 138), (114, 138)):
        s.add(f'<ellipse cx="{x}" cy="{y}" rx="4" ry="7" fill="{INK}"/>')
    s.add(f'<path d="M14 80 L186 80" {ol()}/>')


def sym_star(s):
    s.add(f'<polygon points="{star_points(100, 106, 90, 38)}" fill="{s.grad(GOLD)}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    s.add(f'<polygon points="{star_points(100, 106, 50, 22)}" fill="{GOLD[0]}" opacity="0.7"/>')


def sym_grapes(s):
    for x, y in ((70, 70), (100, 66), (130, 70), (84, 100), (116, 100), (100, 130), (70, 124), (130, 124), (100, 160)):
        s.add(f'<circle cx="{x}" cy="{y}" r="22" fill="{s.grad(AMETHYST)}" {ol(5)}/>')
    s.add(f'<path d="M100 46 Q104 22 120 14" stroke="{INK}" stroke-width="8" fill="none" stroke-linecap="round"/>')
    s.add(f'<path d="M104 30 Q136 16 156 40 Q124 54 104 30 Z" fill="{s.grad(LEAF)}" {ol(5)}/>')


def sym_orange(s):
    s.add(f'<circle cx="100" cy="108" r="74" fill="{s.grad(TOPAZ)}" {ol()}/>')
    s.add(f'<path d="M100 36 Q128 10 160 30 Q132 52 100 36 Z" fill="{s.grad(LEAF)}" {ol(5)}/>')
    shine(s, 74, 78, 18, 11)


def sym_horseshoe(s):
    g = s.grad(("#e7e9f2", "#a5abc2", "#5d6380"))
    d = "M52 170 L44 100 Q40 30 100 28 Q160 30 156 100 L148 170"
    s.add(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="42" stroke-linecap="round"/>')
    s.add(f'<path d="{d}" fill="none" stroke="{g}" stroke-width="30" stroke-linecap="round"/>')
    for x, y in ((46, 130), (48, 84), (72, 46), (128, 46), (152, 84), (154, 130)):
        s.add(f'<circle cx="{x}" cy="{y}" r="4" fill="{INK}"/>')


def sym_clover(s):
    for cx, cy in ((100, 60), (60, 100), (140, 100), (100, 140)):
        s.add(f'<circle cx="{cx - 16 if cx != 100 else cx - 16}" cy="{cy}" r="26" fill="{s.grad(LEAF)}" {ol(5)}/>')
        s.add(f'<circle cx="{cx + 16 if cx != 100 else cx + 16}" cy="{cy}" r="26" fill="{s.grad(LEAF)}" {ol(5)}/>')
    s.add(f'<circle cx="100" cy="100" r="18" fill="{s.grad(LEAF)}"/>')
    s.add(f'<path d="M110 140 Q124 170 150 186" stroke="{INK}" stroke-width="12" fill="none" stroke-linecap="round"/>')
    s.add(f'<path d="M110 140 Q124 170 150 186" stroke="{LEAF[2]}" stroke-width="6" fill="none" stroke-linecap="round"/>')


def sym_diamond(s):
    g = s.grad(("#ffffff", "#9be7ff", "#3a86ff"))
    s.add(f'<polygon points="30,74 62,30 138,30 170,74 100,180" fill="{g}" {ol()}/>')
    s.add(f'<polyline points="30,74 170,74" fill="none" {ol(4)}/>')
    s.add(f'<polyline points="62,30 80,74 100,180 120,74 138,30" fill="none" stroke="{SAPPHIRE[2]}" stroke-width="3"/>')
    s.add(f'<polyline points="80,74 100,30 120,74" fill="none" stroke="{SAPPHIRE[2]}" stroke-width="3"/>')


def badge(text, colours, burst=False, size=40, inset=0):
    # `inset` draws the ribbon that much inside the picture's sides (a long word kept on the shield).
    def draw(s):
        if burst:
            s.add(f'<polygon points="{star_points(100, 100, 96, 70, 12)}" fill="{s.grad(colours)}" {ol(6)}/>')
        else:
            s.add(f'<path d="M100 8 L178 40 L178 112 Q178 166 100 194 Q22 166 22 112 L22 40 Z" fill="{s.grad(colours)}" {ol(7)}/>')
            s.add(f'<path d="M100 24 L164 50 L164 110 Q164 154 100 178 Q36 154 36 110 L36 50 Z" fill="none" '
                  f'stroke="{colours[0]}" stroke-width="4" opacity="0.8"/>')
        s.add(f'<rect x="{6 + inset}" y="{100 - size * 0.75:.0f}" width="{188 - 2 * inset}" height="{size * 1.3:.0f}" '
              f'rx="12" fill="{s.grad(GOLD)}" {ol(5)}/>')
        lines = text.split("|")
        for i, line in enumerate(lines):
            y = 100 + size * 0.32 + (i - (len(lines) - 1) / 2) * size * 0.95
            s.text(100, f"{y:.0f}", line, size if len(lines) == 1 else size * 0.8, fill="#ffffff", sw=size * 0.16)
    return draw


SEA_SET = {
    "crown": sym_crown, "pearl": sym_pearl, "wave": sym_wave, "shell": sym_shell, "anchor": sym_anchor,
    "trident": sym_trident, "starfish": sym_starfish, "seahorse": sym_seahorse, "coral": sym_coral,
    "treasure_chest": sym_chest, "gold_coin": sym_coin, "gem_ruby": gem(RUBY), "gem_emerald": gem(EMERALD),
    "gem_sapphire": gem(SAPPHIRE), "gem_amethyst": gem(AMETHYST), "gem_topaz": gem(TOPAZ), "fish": sym_fish,
    "ship_wheel": sym_ship_wheel, "compass": sym_compass, "lighthouse": sym_lighthouse,
}
CLASSIC_SET = {
    "seven": sym_seven, "bar": bar_plates(1), "double_bar": bar_plates(2), "triple_bar": bar_plates(3),
    "cherry": sym_cherry, "bell": sym_bell, "plum": sym_plum, "lemon": sym_lemon, "melon": sym_melon,
    "star": sym_star, "grapes": sym_grapes, "orange": sym_orange, "horseshoe": sym_horseshoe, "clover": sym_clover,
    "diamond": sym_diamond,
}
BADGES = {
    "wild": badge("WILD", AMETHYST, size=48), "scatter": badge("SCATTER", SEA, burst=True, size=34),
    "bonus": badge("BONUS", RUBY, size=34, inset=16), "free_game": badge("FREE|GAMES", EMERALD, size=40),
    "jackpot": badge("JACKPOT", GOLD, burst=True, size=34),
}


def symbol(draw, size=200):
    s = Svg(size, size)
    s.add(f'<g transform="scale({size / 200})">')
    draw(s)
    s.add("</g>")
    return s


def embed(s, draw, x, y, size):
    """Another drawing placed at (x, y) at size x size (its gradients join this picture's)."""
    s.add(f'<g transform="translate({x},{y}) scale({size / 200})">')
    draw(s)
    s.add("</g>")


# ---- cards ----

SUITS = ("spade", "club", "heart", "diamond")
RANKS = ("A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K")


def suit_shape(s, suit, x, y, size, outline=True):
    """A suit emblem in the box (x, y, size, size)."""
    colour = CARD_RED if suit in ("heart", "diamond") else CARD_BLACK
    fill = s.grad(("#ff6b7a", CARD_RED, "#8e1b26")) if colour == CARD_RED else s.grad(("#55507a", CARD_BLACK, "#0a0814"))
    k = size / 100
    o = f'stroke="{INK}" stroke-width="{3 / k:.1f}" stroke-linejoin="round"' if outline else ""
    s.add(f'<g transform="translate({x},{y}) scale({k:.3f})">')
    if suit == "spade":
        s.add(f'<path d="M50 4 C24 32 4 46 12 68 C20 86 42 82 46 72 L38 96 L62 96 L54 72 C58 82 80 86 88 68 '
              f'C96 46 76 32 50 4 Z" fill="{fill}" {o}/>')
    elif suit == "heart":
        s.add(f'<path d="M50 92 C16 64 2 44 10 26 C18 8 42 8 50 28 C58 8 82 8 90 26 C98 44 84 64 50 92 Z" fill="{fill}" {o}/>')
    elif suit == "diamond":
        s.add(f'<path d="M50 4 Q70 32 90 50 Q70 68 50 96 Q30 68 10 50 Q30 32 50 4 Z" fill="{fill}" {o}/>')
    else:
        s.add(f'<path d="M50 6 A21 21 0 0 1 68 40 A21 21 0 1 1 58 74 L64 96 L36 96 L42 74 A21 21 0 1 1 32 40 '
              f'A21 21 0 0 1 50 6 Z" fill="{fill}" {o}/>')
    s.add("</g>")
    return colour


def card_paper(s, w=240, h=340):
    s.add(f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="20" fill="{s.lin("#ffffff", "#f1ece0")}" {ol(4)}/>')


def face_figure(s, suit, rank, x, y, w, h):
    colour = CARD_RED if suit in ("heart", "diamond") else CARD_BLACK
    tone = RUBY if colour == CARD_RED else SAPPHIRE
    s.add(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="12" fill="{s.grad(tone)}" {ol(4)}/>')
    s.add(f'<rect x="{x + 8}" y="{y + 8}" width="{w - 16}" height="{h - 16}" rx="8" fill="none" stroke="{GOLD[1]}" stroke-width="3"/>')
    head = {"J": sym_anchor, "Q": sym_pearl, "K": sym_crown}[rank]
    embed(s, head, x + w / 2 - w * 0.3, y + h * 0.08, w * 0.6)
    s.text(x + w / 2, y + h * 0.9, rank, h * 0.36, fill=s.grad(GOLD), sw=5)


def card_face(suit, rank):
    s = Svg(240, 340)
    card_paper(s)
    colour = CARD_RED if suit in ("heart", "diamond") else CARD_BLACK
    for flip in (False, True):
        if flip:
            s.add('<g transform="rotate(180 120 170)">')
        s.text(34, 64, rank, 46 if rank != "10" else 38, fill=colour, stroke=None)
        suit_shape(s, suit, 16, 74, 36)
        if flip:
            s.add("</g>")
    if rank in ("J", "Q", "K"):
        face_figure(s, suit, rank, 62, 58, 116, 224)
    else:
        suit_shape(s, suit, 60, 110, 120)
    return s


def write_cards():
    for suit in SUITS:
        for rank in RANKS:
            card_face(suit, rank).write(f"Cards/{suit}_{rank}")
    s = Svg(240, 340)
    card_paper(s)
    embed(s, sym_star, 30, 70, 180)
    s.text(120, 300, "JOKER", 40, fill=s.grad(AMETHYST), sw=5)
    s.text(34, 60, "J", 40, fill=AMETHYST[2], stroke=None)
    s.write("Cards/joker")
    s = Svg(240, 340)
    s.add(f'<rect x="3" y="3" width="234" height="334" rx="20" fill="{s.grad(SAPPHIRE)}" {ol(4)}/>')
    s.add(f'<rect x="16" y="16" width="208" height="308" rx="12" fill="none" stroke="{GOLD[1]}" stroke-width="4"/>')
    for i in range(-8, 14):
        s.add(f'<path d="M{16 + i * 26} 16 l150 308 M{16 + i * 26 + 150} 16 l-150 308" stroke="#ffffff" stroke-width="2" opacity="0.18"/>')
    s.add(f'<circle cx="120" cy="170" r="62" fill="{s.grad(SEA)}" {ol(4)}/>')
    embed(s, sym_crown, 72, 122, 96)
    s.write("Cards/back")
    # The parts the card double-up composes a card from.
    s = Svg(240, 340)
    card_paper(s)
    s.write("Cards/Parts/paper")
    for suit in SUITS:
        s = Svg(100, 100)
        suit_shape(s, suit, 4, 4, 92)
        s.write(f"Cards/Parts/suit_{suit}")
        for rank in ("J", "Q", "K"):
            s = Svg(160, 200)
            face_figure(s, suit, rank, 4, 4, 152, 192)
            s.write(f"Cards/Parts/face_{suit}_{rank}")
    for colour, ink in (("black", CARD_BLACK), ("red", CARD_RED)):
        for rank in RANKS:
            s = Svg(60, 60)
            s.text(30, 50, rank, 52 if rank != "10" else 40, fill=ink, stroke=None)
            s.write(f"Cards/Parts/rank_{colour}_{rank}")


# ---- frames and controls (nine-slice) ----

def button(path, colours, w=240, h=100, r=28):
    s = Svg(w, h, f' data-slice="{r + 4} {r + 4} {r + 4} {r + 4}" data-label="true"')
    s.add(f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="{r}" fill="{s.grad(colours)}" {ol(6)}/>')
    s.add(f'<rect x="14" y="10" width="{w - 28}" height="{h * 0.36:.0f}" rx="{r * 0.7:.0f}" fill="#ffffff" opacity="0.25"/>')
    s.write(path)


def panel(path, fill, edge=GOLD, w=300, h=200, r=36, alpha=0.96):
    s = Svg(w, h, f' data-slice="{r + 12} {r + 12} {r + 12} {r + 12}"')
    s.add(f'<rect x="5" y="5" width="{w - 10}" height="{h - 10}" rx="{r}" fill="{s.grad(edge)}" {ol(6)}/>')
    s.add(f'<rect x="17" y="17" width="{w - 34}" height="{h - 34}" rx="{r - 10}" fill="{s.grad(fill)}" '
          f'opacity="{alpha}" {ol(3)}/>')
    s.write(path)


def write_frames():
    button("Frames/button", SAPPHIRE)
    button("Frames/button_green", EMERALD)
    button("Frames/button_red", RUBY)
    button("Frames/button_gold", GOLD)
    button("Frames/button_dark", ("#5a5a78", "#2c2c44", "#111122"))
    button("Frames/button_purple", AMETHYST)
    panel("Frames/panel", ("#1f3b73", "#14264d", "#0a1430"))
    panel("Frames/panel_small", ("#1f3b73", "#14264d", "#0a1430"), w=200, h=140, r=24)
    panel("Frames/plate", ("#2a1f4d", "#1a1433", "#0d0a1f"), w=300, h=120, r=30, alpha=0.92)
    panel("Frames/info_bar", ("#12355e", "#0b2342", "#061226"), edge=GOLD, w=300, h=120, r=30, alpha=0.94)
    panel("Frames/jackpot_plate", ("#b3262f", "#7a1520", "#420a10"), w=300, h=120, r=30)
    # The reel window: a thick gold frame, the inside a dark sea glass the symbols sit on.
    s = Svg(300, 300, ' data-slice="44 44 44 44"')
    s.add(f'<rect x="5" y="5" width="290" height="290" rx="30" fill="{s.grad(GOLD)}" {ol(7)}/>')
    s.add(f'<rect x="24" y="24" width="252" height="252" rx="14" fill="{s.lin("#15345c", "#081a33")}" {ol(5)}/>')
    for x, y in ((15, 15), (285, 15), (15, 285), (285, 285)):
        s.add(f'<circle cx="{x}" cy="{y}" r="8" fill="{s.grad(RUBY)}" {ol(3)}/>')
    s.write("Frames/reel_frame")
    s = Svg(240, 40, ' data-slice="20 18 20 18"')
    s.add(f'<rect x="2" y="2" width="236" height="36" rx="18" fill="#0b1022" opacity="0.85" {ol(4)}/>')
    s.write("Frames/bar_bg")
    s = Svg(240, 40, ' data-slice="20 18 20 18"')
    s.add(f'<rect x="2" y="2" width="236" height="36" rx="18" fill="{s.grad(GOLD)}" {ol(3)}/>')
    s.add('<rect x="12" y="6" width="216" height="10" rx="5" fill="#ffffff" opacity="0.4"/>')
    s.write("Frames/bar_fill")
    s = Svg(240, 40, ' data-slice="20 18 20 18"')
    s.add(f'<rect x="2" y="2" width="236" height="36" rx="18" fill="{s.grad(EMERALD)}" {ol(3)}/>')
    s.add('<rect x="12" y="6" width="216" height="10" rx="5" fill="#ffffff" opacity="0.4"/>')
    s.write("Frames/bar_green")
    s = Svg(60, 60)
    s.add(f'<circle cx="30" cy="30" r="26" fill="{s.grad(PEARL)}" {ol(4)}/>')
    s.write("Frames/toggle")
    s = Svg(60, 60)
    s.add(f'<circle cx="30" cy="30" r="24" fill="{s.grad(GOLD)}" {ol(3)}/>')
    s.write("Frames/toggle_check")
    s = Svg(200, 60, ' data-slice="16 16 16 16"')
    s.add(f'<rect x="3" y="3" width="194" height="54" rx="12" fill="#fffdf7" {ol(4)}/>')
    s.write("Frames/input")
    # The free-game counter: a plate with its label written on it.
    s = Svg(320, 80, ' data-slice="30 30 30 30" data-label="true"')
    s.add(f'<rect x="4" y="4" width="312" height="72" rx="26" fill="{s.grad(GOLD)}" {ol(5)}/>')
    s.add(f'<rect x="12" y="12" width="296" height="56" rx="20" fill="{s.grad(EMERALD)}" {ol(3)}/>')
    s.write("Frames/counter_plate")
    # The glass behind one reel column.
    s = Svg(120, 300, ' data-slice="16 16 16 16"')
    s.add(f'<rect x="3" y="3" width="114" height="294" rx="12" fill="{s.lin("#15345c", "#081a33")}" stroke="{GOLD[1]}" stroke-width="4"/>')
    s.write("Frames/reel_column")
    # The pager's gold border bars.
    for name, w, h in (("edge_h", 400, 24), ("edge_v", 24, 400)):
        s = Svg(w, h, ' preserveAspectRatio="none"')
        s.add(f'<rect width="{w}" height="{h}" fill="{s.lin(GOLD[0], GOLD[2], GOLD[1], horizontal=(h > w))}"/>')
        s.add(f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" fill="none" stroke="{INK}" stroke-width="2"/>')
        s.write(f"Frames/{name}")


# ---- backgrounds, effects, icons ----

def sea_background(s, w, h, rays=True, bubbles=True):
    s.add(f'<rect width="{w}" height="{h}" fill="{s.lin("#1d6fa3", "#041023", "#0b2f57")}"/>')
    if rays:
        for i, x in enumerate(range(int(w * 0.1), w, int(w * 0.16))):
            s.add(f'<path d="M{x} 0 L{x + w * 0.05:.0f} 0 L{x + w * 0.14:.0f} {h} L{x + w * 0.06:.0f} {h} Z" fill="#bdf3ff" '
                  f'opacity="{0.05 + 0.03 * (i % 2)}"/>')
    if bubbles:
        for i in range(24):
            x = (i * 397) % w
            y = (i * 211) % h
            r = 4 + (i * 7) % 12
            s.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="#bdf3ff" stroke-width="2" opacity="0.25"/>')


def write_backgrounds():
    s = Svg(1920, 1080, ' preserveAspectRatio="none"')
    sea_background(s, 1920, 1080)
    s.write("Backgrounds/deep_sea")
    s = Svg(1920, 1080, ' preserveAspectRatio="none"')
    s.add(f'<rect width="1920" height="1080" fill="{s.rad("#101a33", "#000000", r=0.7)}"/>')
    s.write("Backgrounds/night")
    s = Svg(16, 16, ' preserveAspectRatio="none"')
    s.add('<rect width="16" height="16" fill="#000000"/>')
    s.write("Backgrounds/black")
    s = Svg(16, 16, ' preserveAspectRatio="none"')
    s.add('<rect width="16" height="16" fill="#ffffff"/>')
    s.write("Backgrounds/white")
    s = Svg(16, 16, ' preserveAspectRatio="none"')
    s.add('<rect width="16" height="16" fill="#05070f" opacity="0.62"/>')
    s.write("Backgrounds/veil")
    s = Svg(1920, 1080, ' preserveAspectRatio="none"')
    s.add(f'<rect width="1920" height="1080" fill="{s.lin("#1c7a4a", "#06301c", "#0f4d2e")}"/>')
    s.add(f'<rect x="60" y="60" width="1800" height="960" rx="120" fill="none" stroke="{GOLD[1]}" stroke-width="10" opacity="0.6"/>')
    s.add(f'<ellipse cx="960" cy="540" rx="760" ry="380" fill="{s.rad("#2aa36a", "#0f4d2e", r=0.5, outer_opacity=0)}" opacity="0.5"/>')
    s.write("Backgrounds/card_table")


def write_effects():
    s = Svg(120, 120)
    s.add(f'<polygon points="{star_points(60, 60, 58, 12, 4, -90)}" fill="{s.rad("#ffffff", GOLD[1])}" {ol(3)}/>')
    s.add(f'<polygon points="{star_points(60, 60, 30, 8, 4, -45)}" fill="#fffbe0" opacity="0.8"/>')
    s.write("Effects/sparkle")
    s = Svg(200, 540, ' preserveAspectRatio="none"')
    s.add(f'<rect width="200" height="540" fill="{s.lin("#fff7c2", "#fff7c2", "#ffe27a", horizontal=True)}" opacity="0.0"/>')
    s.add(f'<rect width="200" height="540" rx="16" fill="{s.rad("#fff3a8", "#ffd54a", r=0.6, inner_opacity=0.7, outer_opacity=0)}"/>')
    s.write("Effects/reel_glow")
    s = Svg(1000, 700, ' preserveAspectRatio="none"')
    s.add(f'<rect x="10" y="10" width="980" height="680" rx="40" fill="none" stroke="{GOLD[0]}" stroke-width="14" '
          f'stroke-dasharray="4 26" stroke-linecap="round"/>')
    s.write("Effects/reel_lights")
    s = Svg(80, 80)
    s.add(f'<circle cx="40" cy="40" r="34" fill="{s.grad(GOLD)}" {ol(5)}/>')
    s.add(f'<circle cx="40" cy="40" r="24" fill="none" stroke="{GOLD[2]}" stroke-width="3"/>')
    s.text(40, 52, "$", 34, fill=GOLD[0], sw=4)
    s.write("Effects/coin")
    s = Svg(16, 16)
    s.add(f'<circle cx="8" cy="8" r="7" fill="{s.rad("#ffffff", GOLD[1])}"/>')
    s.write("Effects/dot")
    # The padlock.
    s = Svg(160, 160)
    s.add(f'<path d="M48 74 L48 52 Q48 18 80 18 Q112 18 112 52 L112 74" fill="none" stroke="{INK}" stroke-width="22"/>')
    s.add(f'<path d="M48 74 L48 52 Q48 18 80 18 Q112 18 112 52 L112 74" fill="none" stroke="{s.grad(PEARL)}" stroke-width="12"/>')
    s.add(f'<rect x="28" y="68" width="104" height="80" rx="14" fill="{s.grad(GOLD)}" {ol(6)}/>')
    s.add(f'<circle cx="80" cy="100" r="11" fill="{INK}"/><rect x="75" y="104" width="10" height="26" rx="4" fill="{INK}"/>')
    s.write("Icons/lock")
    # A chain draped over a locked tile, on a dark veil.
    s = Svg(400, 640, ' preserveAspectRatio="none"')
    s.add('<rect x="6" y="6" width="388" height="628" rx="26" fill="#05070f" opacity="0.45"/>')
    for k in range(11):
        x, y = 20 + k * 36, 520 + k * 4
        horizontal = k % 2 == 0
        rx, ry = (22, 12) if horizontal else (12, 22)
        s.add(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="none" stroke="{INK}" stroke-width="12"/>')
        s.add(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="none" stroke="#b8bccb" stroke-width="6"/>')
    s.write("Icons/chain")
    s = Svg(100, 100)
    s.add(f'<rect x="4" y="4" width="92" height="92" rx="20" fill="{s.grad(SEA)}" {ol(5)}/>')
    s.add(f'<circle cx="50" cy="40" r="18" fill="{s.grad(PEARL)}" {ol(4)}/>')
    s.add(f'<path d="M18 92 Q22 62 50 62 Q78 62 82 92 Z" fill="{s.grad(PEARL)}" {ol(4)}/>')
    s.write("Icons/avatar")
    # The daily wheel.
    s = Svg(90, 90)
    colours = (RUBY[1], GOLD[1], SAPPHIRE[1], EMERALD[1], AMETHYST[1], TOPAZ[1], RUBY[1], SAPPHIRE[1])
    for i, c in enumerate(colours):
        a0, a1 = math.radians(i * 45), math.radians((i + 1) * 45)
        s.add(f'<path d="M45 45 L{45 + 38 * math.cos(a0):.1f} {45 + 38 * math.sin(a0):.1f} A38 38 0 0 1 '
              f'{45 + 38 * math.cos(a1):.1f} {45 + 38 * math.sin(a1):.1f} Z" fill="{c}"/>')
    s.add(f'<circle cx="45" cy="45" r="39" fill="none" stroke="{GOLD[1]}" stroke-width="6"/>')
    s.add(f'<circle cx="45" cy="45" r="42" fill="none" {ol(3)}/>')
    s.add(f'<circle cx="45" cy="45" r="8" fill="{s.grad(GOLD)}" {ol(3)}/>')
    s.write("Icons/wheel")
    for name, d in (("arrow_left", "M104 30 L44 110 L104 190"), ("arrow_right", "M56 30 L116 110 L56 190")):
        s = Svg(160, 220)
        s.add(f'<rect x="6" y="6" width="148" height="208" rx="28" fill="{s.grad(SAPPHIRE)}" opacity="0.85" {ol(6)}/>')
        s.add(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="30" stroke-linecap="round" stroke-linejoin="round"/>')
        s.add(f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="16" stroke-linecap="round" stroke-linejoin="round"/>')
        s.write(f"Icons/{name}")
    for name, colours, mark in (("yes", EMERALD, "M24 42 L36 56 L58 26"), ("no", RUBY, "M26 26 L54 54 M54 26 L26 54")):
        s = Svg(80, 80)
        s.add(f'<circle cx="40" cy="40" r="34" fill="{s.grad(colours)}" {ol(5)}/>')
        s.add(f'<path d="{mark}" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>')
        s.write(f"Icons/{name}")


# ---- the logo, the studio card, the title ----

def wordmark(s, x, y, size):
    s.text(x, y, "TIDECROWN", size, fill=s.lin(GOLD[0], GOLD[2], GOLD[1]), sw=size * 0.12)


def write_logos():
    s = Svg(900, 360)
    s.add(f'<path d="M40 250 Q240 200 450 250 Q660 300 860 250 L860 300 Q660 350 450 300 Q240 250 40 300 Z" '
          f'fill="{s.grad(SEA)}" {ol(6)}/>')
    embed(s, sym_crown, 350, 0, 200)
    wordmark(s, 450, 262, 128)
    s.text(450, 340, "SLOTS OF THE DEEP", 36, fill=FOAM, sw=6)
    s.write("Logo/logo")
    s = Svg(900, 200)
    embed(s, sym_crown, 20, 20, 160)
    embed(s, sym_crown, 720, 20, 160)
    wordmark(s, 450, 136, 96)
    s.write("Logo/wordmark")
    s = Svg(800, 240)
    s.add(f'<rect x="6" y="6" width="788" height="228" rx="40" fill="{s.lin("#1a1f3a", "#0a0d1c")}" {ol(6)}/>')
    embed(s, sym_wave, 40, 30, 180)
    s.text(490, 128, "TIDECROWN", 82, fill="#ffffff", sw=8)
    s.text(490, 190, "G A M E S", 42, fill=GOLD[1], sw=0, stroke=None)
    s.write("Logo/studio")


# ---- the lobby and the pager ----

# The catalogue's machines (resources/Json/SlotList.json "SI") with the titles drawn on their tiles.
MACHINES = {
    0: ("Tidecrown Treasures", "crown", SEA), 1: ("Pearl Lagoon", "pearl", SAPPHIRE),
    2: ("Coral Kingdom", "coral", CORAL), 3: ("Anchor's Fortune", "anchor", SEA),
    4: ("Trident Gold", "trident", GOLD), 5: ("Starfish Shores", "starfish", TOPAZ),
    6: ("Seahorse Sprint", "seahorse", EMERALD), 7: ("Sunken Chest", "treasure_chest", ("#c98b50", "#8d5524", "#3a1f08")),
    8: ("Lucky Sevens", "seven", RUBY), 9: ("Triple Bar Blitz", "triple_bar", ("#5a5a78", "#2c2c44", "#111122")),
    10: ("Cherry Tide", "cherry", RUBY), 11: ("Liberty Bells", "bell", GOLD),
    12: ("Gem Reef", "gem_emerald", EMERALD), 13: ("Golden Wave", "wave", GOLD),
    14: ("Lighthouse Riches", "lighthouse", SAPPHIRE), 15: ("Compass Quest", "compass", TOPAZ),
    16: ("Lion's Crown", "crown", RUBY), 17: ("Star Harbour", "star", AMETHYST),
    20: ("Crown Royale", "crown", AMETHYST), 21: ("Lucky Clover", "clover", EMERALD),
    22: ("Neptune's Wheel", "ship_wheel", SEA),
}
ALL_SYMBOLS = {**SEA_SET, **CLASSIC_SET}


def title_lines(name):
    words = name.split()
    if len(name) <= 12 or len(words) == 1:
        return [name]
    half = (len(words) + 1) // 2
    return [" ".join(words[:half]), " ".join(words[half:])]


def glow_rays(s, cx, cy, glow, glow_opacity, colour, count, length, width, opacity):
    """A soft white glow at (cx, cy) with `count` thin rays fanning out of it."""
    s.add(f'<circle cx="{cx}" cy="{cy}" r="{glow}" fill="{s.rad("#ffffff", colour, r=0.5, inner_opacity=glow_opacity, outer_opacity=0)}"/>')
    for i in range(count):
        a = math.radians(i * 360 / count)
        s.add(f'<path d="M{cx} {cy} L{cx + length * math.cos(a):.0f} {cy + length * math.sin(a):.0f} '
              f'L{cx + length * math.cos(a + width):.0f} {cy + length * math.sin(a + width):.0f} Z" fill="#ffffff" opacity="{opacity}"/>')


def write_lobby():
    for m, (name, sym, colours) in MACHINES.items():
        s = Svg(400, 640)
        s.add(f'<rect x="6" y="6" width="388" height="628" rx="30" fill="{s.grad(GOLD)}" {ol(7)}/>')
        s.add(f'<rect x="20" y="20" width="360" height="600" rx="20" fill="{s.lin(colours[0], colours[2], colours[1])}" {ol(4)}/>')
        glow_rays(s, 200, 250, 150, 0.5, colours[1], 12, 260, 0.13, 0.07)
        # Above the lock, which covers the tile's lower part while the machine is locked.
        embed(s, ALL_SYMBOLS[sym], 115, 118, 170)
        lines = title_lines(name)
        s.add(f'<rect x="26" y="296" width="348" height="{72 + 48 * (len(lines) - 1)}" rx="18" fill="#0b1022" opacity="0.55"/>')
        for i, line in enumerate(lines):
            s.text(200, 346 + i * 48, line.upper(), 40 if len(line) <= 14 else 34, fill=s.grad(GOLD), sw=6)
        s.write(f"lobby/tile_{m:03}")
        # The machine's page in the pager and its loading screen, drawn at the pager's slide width
        # (wider than the screen, so pages side by side abut): stretched from a narrower drawing, its
        # centred title would be set off centre. The pager's arrows cover the screen's sides: long
        # names are set smaller so they stay between the arrows.
        p = Svg(PAGE_W, 1080)
        p.add(f'<rect width="{PAGE_W}" height="1080" fill="{p.lin(colours[0], colours[2], colours[1])}"/>')
        glow_rays(p, PAGE_X + 960, 470, 520, 0.35, colours[1], 18, 1400, 0.09, 0.06)
        embed(p, ALL_SYMBOLS[sym], PAGE_X + 760, 180, 400)
        for k, (x, other) in enumerate(((260, "gold_coin"), (1460, "gem_sapphire"))):
            embed(p, ALL_SYMBOLS[other], PAGE_X + x, 300 + 60 * k, 200)
        p.text(PAGE_X + 960, 720, name.upper(), min(120, 1500 // len(name)), fill=p.grad(GOLD), sw=14)
        p.write(f"loading/page_{m:03}")
    p = Svg(PAGE_W, 1080)
    sea_background(p, PAGE_W, 1080)
    embed(p, sym_crown, PAGE_X + 810, 260, 300)
    wordmark(p, PAGE_X + 960, 680, 140)
    p.write("loading/page_loading")

    s = Svg(360, 70)
    s.add(f'<rect x="4" y="4" width="352" height="62" rx="31" fill="{s.grad(RUBY)}" {ol(5)}/>')
    s.add(f'<rect x="14" y="12" width="332" height="46" rx="23" fill="#2a0a10" opacity="0.8"/>')
    embed(s, sym_coin, 10, 8, 54)
    embed(s, sym_coin, 296, 8, 54)
    s.write("lobby/jackpot_bg")
    s = Svg(2600, 1080, ' preserveAspectRatio="none"')
    s.add(f'<rect width="2600" height="1080" fill="{s.lin("#0b2a55", "#050b1c", "#081737")}"/>')
    for i in range(60):
        x, y, r = (i * 431) % 2600, (i * 173) % 600, 1 + (i % 3)
        s.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="{0.3 + (i % 4) * 0.15:.2f}"/>')
    s.add(f'<circle cx="1900" cy="220" r="110" fill="{s.rad("#fff7d6", "#ffe59a", r=0.5)}" opacity="0.9"/>')
    s.add(f'<circle cx="1900" cy="220" r="240" fill="{s.rad("#fff7d6", "#fff7d6", inner_opacity=0.25, outer_opacity=0)}"/>')
    s.write("lobby/bg")
    layers = (("#13305e", 360, 0.0), ("#0f4c75", 280, 1.3), ("#1b6f9a", 200, 2.6))
    for k, (colour, h, phase) in enumerate(layers):
        s = Svg(2600, h, ' preserveAspectRatio="none"')
        pts = [f"M0 {h}"]
        for i in range(0, 2601, 50):
            y = h * 0.35 + h * 0.18 * math.sin(i / (160 + 60 * k) + phase) + h * 0.08 * math.sin(i / 47 + phase)
            pts.append(f"L{i} {y:.0f}")
        pts.append(f"L2600 {h} Z")
        s.add(f'<path d="{" ".join(pts)}" fill="{s.lin(colour, "#04101f")}" stroke="{FOAM}" stroke-width="3" stroke-opacity="0.35"/>')
        if k == 0:
            for x in (300, 1250, 2150):
                s.add(f'<path d="M{x} {h * 0.4:.0f} L{x + 30} {h * 0.1:.0f} L{x + 60} {h * 0.4:.0f} Z" fill="#0b1f40"/>')
        s.write(f"lobby/building_{k}")
    s = Svg(370, 38, ' data-slice="19 17 19 17"')
    s.add(f'<rect x="2" y="2" width="366" height="34" rx="17" fill="#0b1022" {ol(4)}/>')
    s.write("lobby/exp_frame")
    for i, (title, sym, colours) in enumerate((("WELCOME BONUS", "gold_coin", RUBY), ("NEW MACHINES", "seven", SAPPHIRE),
                                               ("DAILY WHEEL", "ship_wheel", AMETHYST))):
        s = Svg(400, 200)
        s.add(f'<rect x="4" y="4" width="392" height="192" rx="24" fill="{s.grad(GOLD)}" {ol(5)}/>')
        s.add(f'<rect x="14" y="14" width="372" height="172" rx="16" fill="{s.lin(colours[0], colours[2], colours[1])}"/>')
        embed(s, ALL_SYMBOLS[sym], 20, 30, 130)
        words = title.split()
        s.text(268, 92, words[0], 44, fill="#ffffff", sw=6)
        s.text(268, 144, words[1], 44, fill=s.grad(GOLD), sw=6)
        s.write(f"lobby/banner_{i}")
    # The top bar behind the player's picture, level and chips.
    s = Svg(1920, 120, ' preserveAspectRatio="none"')
    s.add(f'<rect width="1920" height="120" fill="{s.lin("#1f3b73", "#0a1430")}" opacity="0.92"/>')
    s.add(f'<rect y="112" width="1920" height="8" fill="{s.lin(GOLD[0], GOLD[2])}"/>')
    s.write("lobby/top_bar")


def write_overlays():
    for name, colours, title in (("plate_big", SAPPHIRE, "BIG"), ("plate_mega", AMETHYST, "MEGA"),
                                 ("plate_super", RUBY, "SUPER"), ("plate_jackpot", GOLD, "JACKPOT")):
        s = Svg(1600, 640)
        for i in range(24):
            a = math.radians(i * 15)
            s.add(f'<path d="M800 320 L{800 + 900 * math.cos(a):.0f} {320 + 900 * math.sin(a) * 0.45:.0f} '
                  f'L{800 + 900 * math.cos(a + 0.12):.0f} {320 + 900 * math.sin(a + 0.12) * 0.45:.0f} Z" fill="{colours[0]}" opacity="0.18"/>')
        s.add(f'<path d="M120 140 L1480 140 L1560 320 L1480 500 L120 500 L40 320 Z" fill="{s.grad(GOLD)}" {ol(8)}/>')
        s.add(f'<path d="M160 170 L1440 170 L1510 320 L1440 470 L160 470 L90 320 Z" fill="{s.lin(colours[1], colours[2])}" {ol(4)}/>')
        for x in (60, 1380):
            embed(s, sym_coin, x, 40, 160)
        embed(s, sym_star, 720, 0, 160)
        s.write(f"overlay/{name}")
    s = Svg(1200, 800)
    s.add(f'<path d="M600 30 L680 200 L860 120 L800 300 L1000 320 L820 420 L900 600 L700 520 L600 700 L500 520 L300 600 '
          f'L380 420 L200 320 L400 300 L340 120 L520 200 Z" fill="{s.grad(GOLD)}" {ol(8)}/>')
    s.add(f'<rect x="140" y="220" width="920" height="420" rx="60" fill="{s.lin("#2a6fd6", "#0a1f52")}" {ol(6)}/>')
    embed(s, sym_star, 520, 40, 160)
    s.write("overlay/plate_level_up")


def write_doubleup():
    d = "doubleup"
    s = Svg(1920, 1080, ' preserveAspectRatio="none"')
    s.add(f'<rect width="1920" height="1080" fill="{s.lin("#1c7a4a", "#06301c", "#0f4d2e")}"/>')
    s.add(f'<rect x="40" y="40" width="1840" height="1000" rx="120" fill="none" stroke="{GOLD[1]}" stroke-width="10" opacity="0.55"/>')
    s.add(f'<ellipse cx="960" cy="560" rx="700" ry="400" fill="{s.rad("#3cc080", "#0f4d2e", r=0.5, inner_opacity=0.45, outer_opacity=0)}"/>')
    s.write(f"{d}/bg")
    s = Svg(1920, 1080, ' preserveAspectRatio="none"')
    s.add(f'<rect width="1920" height="1080" fill="{s.lin("#0f4d2e", "#021008")}"/>')
    for k, suit in enumerate(SUITS):
        suit_shape(s, suit, 560 + k * 220, 300, 140)
    s.text(960, 640, "DOUBLE UP", 150, fill=s.grad(GOLD), sw=16)
    s.write(f"{d}/loading")
    for r in range(1, 6):
        s = Svg(120, 120)
        s.add(f'<circle cx="60" cy="60" r="54" fill="{s.grad(GOLD)}" {ol(6)}/>')
        s.add(f'<circle cx="60" cy="60" r="42" fill="{s.lin("#2a6fd6", "#0a1f52")}" {ol(3)}/>')
        s.text(60, 84, str(r), 66, fill="#ffffff", sw=7)
        s.write(f"{d}/round_{r}")
    aliases = {"card_paper": "Cards/Parts/paper", "card_back": "Cards/back", "btn_black": "Frames/button_dark",
               "btn_red": "Frames/button_red", "message": "Frames/panel", "gauge": "Frames/bar_fill"}
    for colour in ("black", "red"):
        for i, rank in enumerate(RANKS):
            aliases[f"number_{colour}_{i}"] = f"Cards/Parts/rank_{colour}_{rank}"
    for i, suit in enumerate(SUITS):
        aliases[f"pattern_{i}"] = f"Cards/Parts/suit_{suit}"
        aliases[f"suit_small_{i}"] = f"Cards/Parts/suit_{suit}"
        for rank in ("J", "Q", "K"):
            aliases[f"face_{i}_{rank}"] = f"Cards/Parts/face_{suit}_{rank}"
    return aliases


# ---- the machines' own pictures (folders named by the machine's number) ----

def rank(letter, colours):
    def draw(s):
        size = 118 if len(letter) > 1 else 150
        s.add(f'<ellipse cx="100" cy="104" rx="78" ry="78" fill="{s.rad(colours[0], colours[1], inner_opacity=0.45, outer_opacity=0)}"/>')
        s.text(100, 100 + size * 0.36, letter, size, fill=s.lin(colours[0], colours[2], colours[1]), sw=12)
        s.text(100, 100 + size * 0.36, letter, size, fill="none", stroke="#ffffff", sw=2.5,
               extra=' stroke-opacity="0.5"')
    return draw


def sym_helmet(s):
    s.add(f'<path d="M100 40 Q118 6 166 12 Q138 22 126 50 Z" fill="{s.grad(RUBY)}" {ol(5)}/>')
    s.add(f'<path d="M44 124 Q44 40 100 38 Q156 40 156 124 L156 168 Q100 188 44 168 Z" fill="{s.grad(PEARL)}" {ol()}/>')
    s.add(f'<path d="M60 100 L140 100 L140 116 L60 116 Z" fill="{INK}"/>')
    s.add(f'<rect x="92" y="70" width="16" height="104" rx="6" fill="{s.grad(GOLD)}" {ol(4)}/>')
    for x in (60, 140):
        s.add(f'<circle cx="{x}" cy="146" r="7" fill="{s.grad(GOLD)}" {ol(3)}/>')
    s.add(f'<path d="M44 160 Q100 182 156 160" fill="none" stroke="{GOLD[1]}" stroke-width="8"/>')
    shine(s, 74, 66, 16, 9)


def sym_shield(s):
    s.add(f'<path d="M100 14 L174 38 L174 98 Q174 158 100 190 Q26 158 26 98 L26 38 Z" fill="{s.grad(GOLD)}" {ol(7)}/>')
    s.add(f'<path d="M100 32 L158 50 L158 98 Q158 146 100 172 Q42 146 42 98 L42 50 Z" fill="{s.grad(EMERALD)}" {ol(4)}/>')
    s.add(f'<path d="M100 32 L100 172 Q42 146 42 98 L42 50 Z" fill="{s.grad(LEAF)}" opacity="0.55"/>')
    s.add(f'<path d="M42 92 L158 92 L158 110 L42 110 Z" fill="{s.grad(GOLD)}" {ol(3)}/>')
    s.add(f'<circle cx="100" cy="101" r="22" fill="{s.grad(GOLD)}" {ol(5)}/>')
    s.add(f'<circle cx="100" cy="101" r="11" fill="{s.grad(RUBY)}" {ol(3)}/>')
    shine(s, 70, 58, 14, 7)


def sym_harp(s):
    strings = [(70 + 16 * i, 40 + 4 * i) for i in range(6)]
    for x, top in strings:
        bottom = 178 - (x - 60) * 1.1
        s.add(f'<line x1="{x}" y1="{top + 6}" x2="{x}" y2="{bottom:.0f}" stroke="{FOAM}" stroke-width="3"/>')
    for width, colour in ((24, INK), (14, GOLD[1])):
        s.add(f'<path d="M50 184 L50 52" fill="none" stroke="{colour}" stroke-width="{width}" stroke-linecap="round"/>')
        s.add(f'<path d="M50 44 Q80 18 112 40 Q138 58 168 40" fill="none" stroke="{colour}" stroke-width="{width}" '
              f'stroke-linecap="round" stroke-linejoin="round"/>')
        s.add(f'<path d="M166 44 L58 180" fill="none" stroke="{colour}" stroke-width="{width + 4}" stroke-linecap="round"/>')
    s.add(f'<path d="M50 56 L50 180" fill="none" stroke="{GOLD[0]}" stroke-width="4" stroke-linecap="round"/>')
    s.add(f'<circle cx="50" cy="44" r="12" fill="{s.grad(EMERALD)}" {ol(4)}/>')
    s.add(f'<circle cx="168" cy="40" r="9" fill="{s.grad(RUBY)}" {ol(3)}/>')


def banner(s, text, y, size, width=188):
    x = 100 - width / 2
    s.add(f'<rect x="{x:.0f}" y="{y - size * 0.75:.0f}" width="{width}" height="{size * 1.3:.0f}" rx="12" '
          f'fill="{s.grad(GOLD)}" {ol(5)}/>')
    s.text(100, f"{y + size * 0.32:.0f}", text, size, fill="#ffffff", sw=size * 0.16)


def sym_clover_wild(s):
    s.add(f'<polygon points="{star_points(100, 96, 96, 74, 16)}" fill="{s.grad(AMETHYST)}" {ol(6)}/>')
    embed(s, sym_clover, 24, 8, 152)
    banner(s, "WILD", 150, 46)


def sym_clover_scatter(s):
    s.add(f'<polygon points="{star_points(100, 96, 96, 66, 12)}" fill="{s.grad(EMERALD)}" {ol(6)}/>')
    embed(s, sym_coin, 38, 24, 124)
    embed(s, sym_clover, 64, 52, 72)
    banner(s, "SCATTER", 156, 32)


def sym_pot(s):
    """A pot of gold coins (the choice's box face)."""
    for x, y in ((60, 60), (96, 44), (132, 60), (78, 74), (116, 74)):
        s.add(f'<circle cx="{x}" cy="{y}" r="22" fill="{s.grad(GOLD)}" {ol(4)}/>')
    s.add(f'<path d="M30 92 Q30 78 50 78 L150 78 Q170 78 170 92 Q186 140 150 182 L50 182 Q14 140 30 92 Z" '
          f'fill="{s.lin("#3b3b52", "#0d0d18", "#1f1f30")}" {ol()}/>')
    s.add(f'<rect x="22" y="76" width="156" height="22" rx="11" fill="{s.lin("#4a4a66", "#1a1a2a")}" {ol(5)}/>')
    shine(s, 60, 120, 10, 22)


def gift_box(s, open_, w=200, h=180):
    """A bonus box: closed with its clover seal and "?", or open and lit from inside."""
    body = EMERALD
    if open_:
        s.add(f'<ellipse cx="100" cy="70" rx="96" ry="66" fill="{s.rad("#fff7c2", GOLD[1], inner_opacity=0.9, outer_opacity=0)}"/>')
        s.add(f'<path d="M16 18 L100 2 L106 30 L22 46 Z" fill="{s.grad(body)}" {ol(5)}/>')
        s.add(f'<path d="M20 58 L180 58 L170 176 L30 176 Z" fill="{s.grad(body)}" {ol(6)}/>')
        s.add(f'<path d="M24 62 L176 62 L169 124 L31 124 Z" fill="{s.lin("#fffbe0", "#f5d77a")}" {ol(3)}/>')
        s.add(f'<rect x="92" y="124" width="16" height="52" fill="{s.grad(GOLD)}" {ol(3)}/>')
    else:
        s.add(f'<rect x="26" y="70" width="148" height="102" rx="8" fill="{s.grad(body)}" {ol(6)}/>')
        s.add(f'<rect x="16" y="44" width="168" height="34" rx="8" fill="{s.grad(body)}" {ol(6)}/>')
        s.add(f'<rect x="90" y="44" width="20" height="128" fill="{s.grad(GOLD)}" {ol(3)}/>')
        s.add(f'<path d="M100 44 Q70 8 58 28 Q52 44 100 44 Q130 8 142 28 Q148 44 100 44 Z" fill="{s.grad(GOLD)}" {ol(4)}/>')
        s.add(f'<circle cx="100" cy="120" r="30" fill="{s.grad(GOLD)}" {ol(5)}/>')
        s.text(100, 137, "?", 48, fill="#ffffff", sw=6)


def machine_background(s, colours, w=1920, h=1080):
    s.add(f'<rect width="{w}" height="{h}" fill="{s.lin(colours[1], colours[2], colours[2])}"/>')
    glow_rays(s, w / 2, 0, 900, 0.28, colours[0], 20, 1600, 0.08, 0.05)
    for i in range(30):
        x, y, r = (i * 389) % w, (i * 233) % h, 3 + (i * 7) % 6
        s.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="{0.08 + (i % 4) * 0.04:.2f}"/>')
    s.add(f'<rect width="{w}" height="{h}" fill="{s.rad("#000000", "#000000", r=0.75, inner_opacity=0, outer_opacity=0.45)}"/>')


def hills(s, w, h, tones):
    for k, (colour, top, phase) in enumerate(tones):
        pts = [f"M0 {h}"]
        for x in range(0, w + 1, 60):
            y = top + 40 * math.sin(x / (230 + 70 * k) + phase) + 14 * math.sin(x / 61 + phase)
            pts.append(f"L{x} {y:.0f}")
        pts.append(f"L{w} {h} Z")
        s.add(f'<path d="{" ".join(pts)}" fill="{s.lin(colour, "#03140b")}" opacity="0.9"/>')


def name_plate(path, title, colours, sym, w, h):
    """The machine's name as its tile writes it, on a plate with its main symbol."""
    s = Svg(w, h)
    s.add(f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="{h * 0.3:.0f}" fill="{s.grad(GOLD)}" {ol(6)}/>')
    s.add(f'<rect x="16" y="16" width="{w - 32}" height="{h - 32}" rx="{h * 0.24:.0f}" '
          f'fill="{s.lin(colours[1], colours[2])}" {ol(3)}/>')
    embed(s, ALL_SYMBOLS[sym], 4, (h - (h - 8)) / 2, h - 8)
    lines = title_lines(title)
    size = min(h * 0.62 / len(lines), (w - h - 40) / (0.64 * max(len(x) for x in lines)))
    for i, line in enumerate(lines):
        y = h / 2 + size * 0.36 + (i - (len(lines) - 1) / 2) * size * 1.02
        s.text(f"{(w + h - 20) / 2:.0f}", f"{y:.0f}", line.upper(), f"{size:.0f}", fill=s.grad(GOLD), sw=size * 0.14)
    s.write(path)


def write_machines():
    maps = {}
    # 021: the clover kingdom, five reels of helmets, shields, harps and crowns.
    d = "021"
    for name, draw in (("rank_9", rank("9", SAPPHIRE)), ("rank_10", rank("10", EMERALD)), ("rank_J", rank("J", TOPAZ)),
                       ("rank_Q", rank("Q", AMETHYST)), ("rank_K", rank("K", RUBY)), ("rank_A", rank("A", GOLD)),
                       ("helmet", sym_helmet), ("shield", sym_shield), ("harp", sym_harp), ("wild", sym_clover_wild),
                       ("scatter", sym_clover_scatter)):
        symbol(draw).write(f"{d}/{name}")
    s = Svg(220, 180)
    s.add(f'<rect x="6" y="6" width="208" height="168" rx="26" fill="{s.grad(GOLD)}" {ol(6)}/>')
    s.add(f'<rect x="16" y="16" width="188" height="148" rx="18" fill="{s.lin(AMETHYST[1], AMETHYST[2])}" {ol(3)}/>')
    embed(s, sym_clover_wild, 24, 0, 172)
    s.write(f"{d}/wild_sticky")
    panel(f"{d}/paytable_page", ("#1f7a45", "#125232", "#072a18"), w=200, h=140, r=24)
    s = Svg(1920, 1080, ' preserveAspectRatio="none"')
    machine_background(s, ("#7df0a5", "#13603a", "#03190d"))
    hills(s, 1920, 1080, (("#1f7a45", 820, 0.4), ("#155c33", 900, 2.1), ("#0e4426", 980, 4.0)))
    for i in range(14):
        x, y = 60 + (i * 541) % 1800, 60 + (i * 317) % 700
        s.add(f'<g opacity="0.16" transform="rotate({(i * 37) % 90 - 45} {x + 30} {y + 30})">')
        embed(s, sym_clover, x, y, 60 + (i % 3) * 20)
        s.add("</g>")
    s.write(f"{d}/bg")
    name_plate(f"{d}/logo", MACHINES[21][0], EMERALD, "clover", 640, 130)
    # The choice: its window and its two faces.
    panel(f"{d}/choice_bg", ("#1f7a45", "#125232", "#072a18"), w=300, h=200, r=40)
    for k, (title, colours, draw) in enumerate((("PICK A BOX", RUBY, sym_pot), ("FREE SPINS", EMERALD, sym_clover))):
        s = Svg(520, 420)
        s.add(f'<rect x="8" y="8" width="504" height="404" rx="44" fill="{s.grad(GOLD)}" {ol(7)}/>')
        s.add(f'<rect x="26" y="26" width="468" height="368" rx="30" fill="{s.lin(colours[0], colours[2], colours[1])}" {ol(4)}/>')
        glow_rays(s, 260, 170, 170, 0.55, colours[1], 14, 300, 0.12, 0.08)
        embed(s, draw, 150, 50, 220)
        s.add(f'<rect x="46" y="290" width="428" height="84" rx="22" fill="#0b1022" opacity="0.55"/>')
        s.text(260, 350, title, 60, fill=s.grad(GOLD), sw=8)
        s.write(f"{d}/choice_{k}")
    # The box bonus: its board, the boxes closed and open (an empty box is the open one, its
    # figure muted), and the hit area over each.
    panel(f"{d}/bonus_bg", ("#1f7a45", "#125232", "#072a18"), w=300, h=200, r=40, alpha=0.97)
    for name, open_ in (("box", False), ("box_open", True)):
        s = Svg(200, 180)
        gift_box(s, open_)
        s.write(f"{d}/{name}")
    s = Svg(16, 16, ' preserveAspectRatio="none"')
    s.add('<rect width="16" height="16" fill="#000000" opacity="0"/>')
    s.write(f"{d}/box_hit")
    # The total-win panel after the free games and the boxes.
    s = Svg(1000, 500)
    for i in range(20):
        a = math.radians(i * 18)
        s.add(f'<path d="M500 250 L{500 + 700 * math.cos(a):.0f} {250 + 700 * math.sin(a) * 0.5:.0f} '
              f'L{500 + 700 * math.cos(a + 0.1):.0f} {250 + 700 * math.sin(a + 0.1) * 0.5:.0f} Z" fill="{EMERALD[0]}" opacity="0.16"/>')
    s.add(f'<rect x="40" y="40" width="920" height="420" rx="60" fill="{s.grad(GOLD)}" {ol(8)}/>')
    s.add(f'<rect x="62" y="62" width="876" height="376" rx="44" fill="{s.lin(EMERALD[1], "#062a16")}" {ol(4)}/>')
    for x in (0, 840):
        embed(s, sym_clover, x, 0, 160)
    s.write(f"{d}/total_bg")
    # The teaser over the last reel, the glow of the scatters, the sparkle line under the reels.
    s = Svg(240, 580, ' data-slice="40 40 40 40"')
    s.add(f'<rect x="8" y="8" width="224" height="564" rx="28" fill="{s.rad("#fff3a8", GOLD[1], r=0.7, inner_opacity=0.35, outer_opacity=0.05)}" '
          f'stroke="{GOLD[0]}" stroke-width="12"/>')
    s.add(f'<rect x="8" y="8" width="224" height="564" rx="28" fill="none" stroke="{INK}" stroke-width="3"/>')
    s.write(f"{d}/teaser")
    s = Svg(1140, 560, ' preserveAspectRatio="none"')
    s.add(f'<rect width="1140" height="560" rx="30" fill="{s.rad("#bdf3ff", "#3a86ff", r=0.6, inner_opacity=0.3, outer_opacity=0)}"/>')
    s.write(f"{d}/scatter_effect")
    s = Svg(1140, 30, ' preserveAspectRatio="none"')
    s.add(f'<rect x="40" y="13" width="1060" height="4" rx="2" fill="{s.lin(GOLD[0], GOLD[0], "#ffffff", horizontal=True)}" opacity="0.35"/>')
    for i in range(12):
        x, r = 70 + i * 91 + (i * 37) % 30, 5 + (i * 5) % 8
        s.add(f'<polygon points="{star_points(x, 15, r, 1.5, 4)}" fill="#fffbe0" opacity="{0.35 + 0.1 * (i % 3):.2f}"/>')
    s.write(f"{d}/particle")
    # The pay table's backdrop and pages.
    panel(f"{d}/paytable_bg", ("#1f3b2e", "#102a1e", "#06140d"), w=300, h=200, r=40, alpha=0.98)
    maps[d] = {
        "symbol_0": f"{d}/rank_9", "symbol_1": f"{d}/rank_10", "symbol_2": f"{d}/rank_J", "symbol_3": f"{d}/rank_Q",
        "symbol_4": f"{d}/rank_K", "symbol_5": f"{d}/rank_A", "symbol_6": f"{d}/helmet", "symbol_7": f"{d}/shield",
        "symbol_8": f"{d}/harp", "symbol_9": "Symbols/Sea/crown", "symbol_10": f"{d}/wild", "symbol_11": f"{d}/scatter",
        "wild_overlay": f"{d}/wild_sticky", "reel_frame": "Frames/reel_frame", "win_panel": "Frames/info_bar",
        "free_count_*": "Frames/counter_plate", "paytable_*": f"{d}/paytable_page", "paytable_bg": f"{d}/paytable_bg",
        "paytable_next": "Icons/arrow_right",
    }
    # 000: the thirty-line crowns and waves, whose frame and background 014 shares.
    d = "000"
    s = Svg(1920, 1080, ' preserveAspectRatio="none"')
    sea_background(s, 1920, 1080)
    s.add(f'<circle cx="960" cy="560" r="620" fill="{s.rad("#bdf3ff", "#0f4c75", inner_opacity=0.18, outer_opacity=0)}"/>')
    s.write(f"{d}/bg")
    s = Svg(300, 300, ' data-slice="44 44 44 44"')
    s.add(f'<rect x="5" y="5" width="290" height="290" rx="30" fill="{s.grad(GOLD)}" {ol(7)}/>')
    s.add(f'<rect x="16" y="16" width="268" height="268" rx="22" fill="none" stroke="{GOLD[0]}" stroke-width="3" opacity="0.8"/>')
    s.add(f'<rect x="24" y="24" width="252" height="252" rx="14" fill="{s.lin("#2f78ad", "#0b2f57", "#17507f")}" {ol(5)}/>')
    for x, y in ((15, 15), (285, 15), (15, 285), (285, 285)):
        s.add(f'<circle cx="{x}" cy="{y}" r="9" fill="{s.grad(PEARL)}" {ol(3)}/>')
    s.write(f"{d}/frame")
    name_plate(f"{d}/logo", MACHINES[0][0], SEA, "crown", 430, 120)
    maps[d] = {"symbol_0": "Symbols/Sea/crown", "symbol_1": "Symbols/Sea/wave"}
    name_plate("014/logo", MACHINES[14][0], SAPPHIRE, "lighthouse", 430, 120)
    maps["014"] = {"symbol_0": "Symbols/Sea/pearl", "symbol_1": "Symbols/Sea/shell", "frame": "000/frame", "bg": "000/bg"}
    maps["thirty_line"] = {"win_panel": "Frames/info_bar"}
    # The name plate of 012, whose other pictures its own map names.
    name_plate("012/logo", MACHINES[12][0], EMERALD, "gem_emerald", 400, 110)
    return maps


# ---- the daily wheel and the profile ----

def write_wheel():
    d = "wheel"
    # The board: a gold rim with light bulbs round a dark face, which the segments cover.
    s = Svg(780, 780)
    s.add(f'<circle cx="390" cy="390" r="384" fill="{s.grad(GOLD)}" {ol(7)}/>')
    s.add(f'<circle cx="390" cy="390" r="352" fill="{s.lin("#2a1f4d", "#0d0a1f")}" {ol(5)}/>')
    for i in range(20):
        a = math.radians(i * 18)
        s.add(f'<circle cx="{390 + 368 * math.cos(a):.0f}" cy="{390 + 368 * math.sin(a):.0f}" r="9" '
              f'fill="{s.grad(PEARL) if i % 2 else "#fff3a8"}" {ol(2)}/>')
        shine(s, round(387 + 368 * math.cos(a)), round(387 + 368 * math.sin(a)), 3, 2)
    s.write(f"{d}/disk")
    # Segment k: a 36-degree slice with its point at the wheel's centre (the picture's left edge)
    # and its arc at the right edge, lighter towards the centre; the wheel turns it to its place.
    radius, half = 340, math.radians(18)
    height = 2 * radius * math.sin(half) + 8
    colours = (GOLD, RUBY, SAPPHIRE, EMERALD, AMETHYST, TOPAZ, RUBY, SAPPHIRE, EMERALD, AMETHYST)
    for k, colour in enumerate(colours):
        s = Svg(radius, round(height))
        cy, r = round(height) / 2, radius - 4
        x1, dy = r * math.cos(half), r * math.sin(half)
        s.add(f'<path d="M3 {cy:.1f} L{x1:.1f} {cy - dy:.1f} A{r} {r} 0 0 1 {x1:.1f} {cy + dy:.1f} Z" '
              f'fill="{s.lin(colour[0], colour[2], colour[1], horizontal=True)}" {ol(4)}/>')
        # A soft shine along the slice, as on the game's other round things.
        s.add(f'<path d="M60 {cy - 6:.1f} L{x1 - 30:.1f} {cy - dy + 22:.1f} L{x1 - 30:.1f} {cy - dy + 40:.1f} Z" '
              f'fill="#ffffff" opacity="0.18"/>')
        s.write(f"{d}/segment_{k}")
    # The hub the spin button sits on, over the segments' points.
    s = Svg(260, 260)
    s.add(f'<circle cx="130" cy="130" r="124" fill="{s.grad(GOLD)}" {ol(6)}/>')
    s.add(f'<circle cx="130" cy="130" r="104" fill="none" stroke="{GOLD[2]}" stroke-width="4"/>')
    for i in range(10):
        a = math.radians(i * 36 + 18)
        s.add(f'<circle cx="{130 + 114 * math.cos(a):.0f}" cy="{130 + 114 * math.sin(a):.0f}" r="5" '
              f'fill="{s.grad(PEARL)}" {ol(2)}/>')
    s.write(f"{d}/hub")
    # The spin button: a round ruby button with its caption written on it.
    s = Svg(200, 200, ' data-label="true"')
    s.add(f'<circle cx="100" cy="100" r="94" fill="{s.grad(RUBY)}" {ol(6)}/>')
    s.add('<ellipse cx="100" cy="58" rx="62" ry="30" fill="#ffffff" opacity="0.3"/>')
    s.write(f"{d}/spin")
    # The pointer: a gold pin pointing down at the segment that wins, a ruby set in its head.
    s = Svg(100, 130)
    s.add(f'<path d="M50 124 L16 62 A38 38 0 1 1 84 62 Z" fill="{s.grad(GOLD)}" {ol(6)}/>')
    s.add(f'<circle cx="50" cy="44" r="16" fill="{s.grad(RUBY)}" {ol(4)}/>')
    shine(s, 44, 38, 6, 4)
    shine(s, 36, 30, 8, 5)
    s.write(f"{d}/pointer")
    return {"prize_frame": "Frames/panel", "result": "Frames/plate"}


def write_profile():
    # Four pictures the player picks from: a face on a coloured disc each.
    for k, (colours, hair) in enumerate(((CORAL, "#5a3212"), (SAPPHIRE, "#1b1530"), (EMERALD, "#a86a0c"),
                                         (TOPAZ, "#8e1b26"))):
        s = Svg(200, 200)
        s.add(f'<rect x="6" y="6" width="188" height="188" rx="40" fill="{s.grad(colours)}" {ol(6)}/>')
        s.add(f'<path d="M34 190 Q38 132 100 132 Q162 132 166 190 Z" fill="{s.grad(PEARL)}" {ol(5)}/>')
        s.add(f'<circle cx="100" cy="86" r="44" fill="#f6d2b0" {ol(5)}/>')
        s.add(f'<path d="M56 84 Q56 38 100 38 Q144 38 144 84 Q128 62 100 64 Q72 62 56 84 Z" fill="{hair}" {ol(4)}/>')
        for x in (84, 116):
            s.add(f'<circle cx="{x}" cy="92" r="5" fill="{INK}"/>')
        s.add(f'<path d="M86 108 Q100 118 114 108" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
        if k == 1:
            embed(s, sym_crown, 62, 0, 76)
        s.write(f"profile/face_{k}")
    return {"exp": "Frames/bar_green", "exp_bg": "Frames/bar_bg"}


# ---- the three-reel cabinets' body, wall, reel window and ticket slot ----

def write_cabinet_parts():
    for name, colours in (("cabinet_body_ruby", ("#9c2f3a", "#731320", "#3d0810")),
                          ("cabinet_body_sapphire", ("#2a55a8", "#142e66", "#081733"))):
        # Drawn at any height: the corners keep their size, the chrome edges stretch.
        s = Svg(400, 400, ' data-slice="60 60 60 60"')
        s.add(f'<rect x="4" y="4" width="392" height="392" rx="48" fill="{s.grad(GOLD)}" {ol(6)}/>')
        s.add(f'<rect x="18" y="18" width="364" height="364" rx="38" fill="{s.grad(PEARL)}" {ol(3)}/>')
        s.add(f'<rect x="34" y="34" width="332" height="332" rx="28" fill="{s.lin(colours[2], colours[2], colours[1], horizontal=True)}" {ol(4)}/>')
        s.add(f'<rect x="48" y="40" width="20" height="320" rx="10" fill="#ffffff" opacity="0.12"/>')
        s.write(f"Frames/{name}")
    # The hall behind the cabinet, as tall as its three pages: the neighbouring cabinets stand in
    # the dim on either side, each with its lit reel window and lamp row, between gold pilasters.
    s = Svg(1920, 4400)
    s.add(f'<rect width="1920" height="4400" fill="{s.lin("#221a44", "#07050f", "#120d28")}"/>')
    body = {"left": s.lin("#5a1a28", "#1c0710", "#3a0d18"), "right": s.lin("#1c3a78", "#070f24", "#0f2250")}
    window = s.lin("#fffdf7", "#a89fc0")
    glow = s.rad("#f5b82e", "#000000", inner_opacity=0.35, outer_opacity=0)
    for top in range(0, 4400, 1100):
        for side, x in (("left", -250), ("right", 1610)):
            s.add(f'<rect x="{x}" y="{top + 90}" width="560" height="920" rx="44" fill="{body[side]}" '
                  f'stroke="#a86a0c" stroke-width="6" opacity="0.75"/>')
            wx = x + 330 if side == "left" else x + 30
            s.add(f'<ellipse cx="{wx + 100}" cy="{top + 420}" rx="240" ry="200" fill="{glow}"/>')
            s.add(f'<rect x="{wx}" y="{top + 330}" width="200" height="170" rx="14" fill="{window}" '
                  f'stroke="#f5b82e" stroke-width="5" opacity="0.55"/>')
            for k in range(5):
                s.add(f'<circle cx="{wx + 20 + 40 * k}" cy="{top + 200}" r="11" fill="#ffe58f" opacity="0.6"/>')
            s.add(f'<rect x="{wx}" y="{top + 600}" width="200" height="60" rx="12" fill="#e63946" opacity="0.45"/>')
        for x in (326, 1584):
            s.add(f'<rect x="{x}" y="{top}" width="10" height="1100" fill="{s.grad(GOLD)}" opacity="0.35"/>')
    s.write("Backgrounds/cabinet_wall")
    # The reel strips' paper, shaded as a drum: darker at the top and the bottom.
    s = Svg(300, 300, ' data-slice="30 40 30 40"')
    s.add(f'<rect x="2" y="2" width="296" height="296" rx="24" fill="{s.lin("#c9c3b0", "#c9c3b0", "#fffdf7")}" {ol(4)}/>')
    s.write("Frames/reel_paper")
    s = Svg(600, 12, ' preserveAspectRatio="none"')
    s.add(f'<rect x="0" y="2" width="600" height="8" rx="4" fill="{s.lin(RUBY[0], RUBY[2])}" opacity="0.85"/>')
    s.write("Effects/pay_line")
    s = Svg(200, 40, ' data-slice="20 18 20 18"')
    s.add(f'<rect x="2" y="2" width="196" height="36" rx="12" fill="{s.grad(PEARL)}" {ol(4)}/>')
    s.add(f'<rect x="16" y="14" width="168" height="12" rx="6" fill="{INK}"/>')
    s.write("Frames/ticket_slot")


def write_map(folder, mapping):
    full = os.path.join(ROOT, folder, "pictures.json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(mapping, f, indent=1, sort_keys=True)
        f.write("\n")


def write_machine_modules():
    """Each machine added later draws its pictures in its own module, tools/art/mNNN.py, which names
    its folder (`FOLDER = "NNN"`) and gives `draw(art)`: it draws with this module's helpers (passed
    as `art`) and returns its sprite-to-picture map."""
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "art")
    if not os.path.isdir(folder):
        return
    sys.path.insert(0, folder)
    art = sys.modules[__name__]
    for name in sorted(f[:-3] for f in os.listdir(folder) if f.startswith("m") and f.endswith(".py")):
        module = importlib.import_module(name)
        shutil.rmtree(os.path.join(ROOT, module.FOLDER), ignore_errors=True)
        write_map(module.FOLDER, module.draw(art))


def main():
    for sub in ("Symbols", "Cards", "Frames", "Backgrounds", "Effects", "Icons", "Logo", "lobby", "loading", "overlay",
                "doubleup", "000", "014", "021", "thirty_line", "wheel", "profile"):
        shutil.rmtree(os.path.join(ROOT, sub), ignore_errors=True)
    for name, draw in SEA_SET.items():
        symbol(draw).write(f"Symbols/Sea/{name}")
    for name, draw in CLASSIC_SET.items():
        symbol(draw).write(f"Symbols/Classic/{name}")
    for name, draw in BADGES.items():
        symbol(draw).write(f"Symbols/Badges/{name}")
    write_cards()
    write_frames()
    write_backgrounds()
    write_effects()
    write_logos()
    write_lobby()
    write_overlays()
    # Which picture each sprite of the screens built so far is drawn from, folder by folder.
    write_map("doubleup", write_doubleup())
    for folder, mapping in write_machines().items():
        write_map(folder, mapping)
    write_cabinet_parts()
    write_map("wheel", write_wheel())
    write_map("profile", write_profile())
    write_map("ui", {"button_*": "Frames/button", "toggle_check_*": "Frames/toggle_check", "toggle_*": "Frames/toggle",
                     "input_*": "Frames/input"})
    write_map("Title", {"symbol_0": "Symbols/Sea/crown", "symbol_1": "Symbols/Sea/pearl", "symbol_2": "Symbols/Sea/wave",
                        "reel_frame": "Frames/reel_frame", "gamelogo": "Logo/wordmark", "sparkle": "Effects/sparkle",
                        "reel_line_effect": "Effects/reel_glow"})
    write_map("title", {"backdrop": "Backgrounds/deep_sea", "video": "Backgrounds/black", "fade": "Backgrounds/white"})
    write_map("intro", {"backdrop": "Backgrounds/black", "studio": "Logo/studio"})
    write_map("logo", {"backdrop": "Backgrounds/deep_sea", "tidecrown": "Logo/logo",
                       "facebook_button": "Frames/button", "guest_button": "Frames/button_dark"})
    write_map("lobby", {"chain": "Icons/chain", "locked_icon": "Icons/lock", "face": "Icons/avatar",
                        "exp_bar": "Frames/bar_green", "time_bonus": "Frames/button_green",
                        "wheel_button": "Frames/button_purple", "wheel": "Icons/wheel",
                        "time_badge": "Frames/plate"})
    write_map("loading", {"page_lock": "Icons/lock", "frame_top": "Frames/edge_h", "frame_bottom": "Frames/edge_h",
                          "frame_left": "Frames/edge_v", "frame_right": "Frames/edge_v", "bar_bg": "Frames/bar_bg",
                          "bar": "Frames/bar_fill", "lock_overlay": "Backgrounds/veil", "btn_prev": "Icons/arrow_left",
                          "btn_next": "Icons/arrow_right", "backdrop": "Backgrounds/night"})
    write_map("overlay", {"banner": "Frames/plate"})
    write_map("popup", {"frame": "Frames/panel", "frame_*": "Frames/panel", "backdrop": "Backgrounds/white"})
    write_map("info", {"bar": "Frames/info_bar", "jackpot": "Frames/jackpot_plate", "reel_lights": "Effects/reel_lights",
                       "paytable_*": "Frames/panel"})
    write_map("coin", {"coin_*": "Effects/coin"})
    write_map("PayLines", {"dot": "Effects/dot"})
    write_map("doubleup_join", {"bg": "Frames/panel", "video": "Frames/plate", "btn_yes": "Frames/button_green",
                                "btn_no": "Frames/button_red", "credit": "Frames/plate", "side_coin": "Effects/coin"})
    write_map("quiz", {"bg": "Backgrounds/deep_sea", "btn_yes": "Frames/button_green", "btn_no": "Frames/button_red",
                       "icon_yes": "Icons/yes", "icon_no": "Icons/no", "result": "Frames/panel"})
    write_map("table_player", {"card_bg": "Frames/panel_small", "exp_gauge": "Frames/bar_green",
                               "face": "Icons/avatar"})
    write_machine_modules()
    print(f"{len(WRITTEN)} pictures under {os.path.normpath(ROOT)}")


if __name__ == "__main__":
    main()
