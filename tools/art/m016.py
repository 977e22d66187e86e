"""016, the lion's treasure hall: the reels behind two pairs of doors in a crimson hall hung with lion
banners. It draws its background, its name plate, its reel frame, the doors (the oak doors of every
spin and the crimson doors of the free games), its lion wild and the overlay that turns a free
game's reel wild, the sword, the horn, the free-game and bonus symbols, the lion counter plate, the
treasure chests of the box bonus and their vault, its total panel and its pay-table pages. Ranks,
helmet and shield are 021's, the crown the shared one."""

import math

FOLDER = "016"

# The colours of this machine beside the palette's.
MANE = ("#f2a64e", "#c0641a", "#6e3308")
OAK = ("#b9834c", "#7a4a22", "#3e2210")
CRIMSON = ("#b3263a", "#6e0f1a", "#2a040a")
MUZZLE = "#fff1c9"
IRON = ("#8a8da0", "#4d5066", "#23253a")


def lion(art, s):
    """A lion's head on the 200-unit canvas: a mane of tufts round a golden face."""
    ol, INK = art.ol, art.INK
    s.add(f'<polygon points="{art.star_points(100, 102, 94, 72, 16)}" fill="{s.grad(MANE)}" {ol(6)}/>')
    s.add(f'<circle cx="100" cy="104" r="70" fill="{MANE[2]}" opacity="0.55"/>')
    for x in (58, 142):
        s.add(f'<circle cx="{x}" cy="62" r="17" fill="{s.grad(art.GOLD)}" {ol(5)}/>')
        s.add(f'<circle cx="{x}" cy="63" r="8" fill="{art.CORAL[0]}"/>')
    s.add(f'<path d="M100 44 Q150 44 152 100 Q152 150 100 164 Q48 150 48 100 Q50 44 100 44 Z" '
          f'fill="{s.grad(art.GOLD)}" {ol(6)}/>')
    # Brows, eyes, muzzle, nose and mouth.
    for x, d in ((80, 1), (120, -1)):
        s.add(f'<path d="M{x - 16 * d} 82 Q{x} 72 {x + 14 * d} 84" fill="none" stroke="{INK}" stroke-width="5" '
              f'stroke-linecap="round"/>')
        s.add(f'<ellipse cx="{x}" cy="96" rx="10" ry="9" fill="#ffffff" {ol(4)}/>')
        s.add(f'<circle cx="{x + 2 * d}" cy="97" r="5" fill="{INK}"/>')
    for x in (86, 114):
        s.add(f'<circle cx="{x}" cy="134" r="17" fill="{MUZZLE}" {ol(4)}/>')
    s.add(f'<path d="M88 114 L112 114 Q112 126 100 130 Q88 126 88 114 Z" fill="{art.CORAL[2]}" {ol(4)}/>')
    s.add(f'<path d="M100 130 L100 142 M90 150 Q100 156 110 150" fill="none" stroke="{INK}" stroke-width="4" '
          f'stroke-linecap="round"/>')
    for x, y in ((78, 132), (84, 142), (122, 132), (116, 142)):
        s.add(f'<circle cx="{x}" cy="{y}" r="2.2" fill="{INK}"/>')
    art.shine(s, 78, 62, 14, 7)


def crowned_lion(art, s):
    """The lion wearing the gold crown (the wild's face)."""
    lion(art, s)
    s.add('<g transform="translate(58,-6) scale(0.42)">')
    art.SEA_SET["crown"](s)
    s.add("</g>")


def sym_sword(art, s):
    ol = art.ol
    s.add('<g transform="rotate(38 100 100)">')
    s.add(f'<path d="M90 136 L90 28 L100 4 L110 28 L110 136 Z" fill="{s.lin(art.PEARL[0], art.PEARL[2], horizontal=True)}" {ol(6)}/>')
    s.add(f'<path d="M100 12 L100 132" stroke="{art.PEARL[2]}" stroke-width="3"/>')
    s.add(f'<path d="M52 134 Q100 148 148 134 L150 150 Q100 160 50 150 Z" fill="{s.grad(art.GOLD)}" {ol(6)}/>')
    s.add(f'<rect x="91" y="150" width="18" height="34" rx="5" fill="{s.grad(art.RUBY)}" {ol(5)}/>')
    for y in (158, 168, 178):
        s.add(f'<path d="M92 {y} L108 {y - 4}" stroke="{art.RUBY[2]}" stroke-width="3"/>')
    s.add(f'<circle cx="100" cy="190" r="11" fill="{s.grad(art.GOLD)}" {ol(5)}/>')
    s.add(f'<circle cx="100" cy="142" r="8" fill="{s.grad(art.SAPPHIRE)}" {ol(3)}/>')
    art.shine(s, 95, 80, 2.5, 36)
    s.add("</g>")


def sym_horn(art, s):
    ol = art.ol
    # The strap, behind the horn.
    s.add(f'<path d="M44 76 Q96 8 158 44" fill="none" stroke="{art.INK}" stroke-width="14" stroke-linecap="round"/>')
    s.add(f'<path d="M44 76 Q96 8 158 44" fill="none" stroke="{art.RUBY[1]}" stroke-width="7" stroke-linecap="round"/>')
    s.add(f'<path d="M22 80 Q90 150 150 40 L184 112 Q104 196 20 94 Z" fill="{s.grad(art.PEARL)}" {ol(6)}/>')
    for t, w in ((0.25, 5), (0.55, 7)):
        x1, y1 = 22 + (150 - 22) * t, 80 + (40 - 80) * t + 40 * math.sin(math.pi * t)
        x2, y2 = 20 + (184 - 20) * t, 94 + (112 - 94) * t + 60 * math.sin(math.pi * t)
        s.add(f'<path d="M{x1:.0f} {y1:.0f} L{x2:.0f} {y2:.0f}" stroke="{art.GOLD[2]}" stroke-width="{w + 8}" stroke-linecap="round"/>')
        s.add(f'<path d="M{x1:.0f} {y1:.0f} L{x2:.0f} {y2:.0f}" stroke="{art.GOLD[1]}" stroke-width="{w}" stroke-linecap="round"/>')
    s.add(f'<ellipse cx="167" cy="76" rx="16" ry="40" transform="rotate(-28 167 76)" fill="{s.grad(art.GOLD)}" {ol(6)}/>')
    s.add(f'<ellipse cx="167" cy="76" rx="8" ry="28" transform="rotate(-28 167 76)" fill="{art.GOLD[2]}"/>')
    s.add(f'<rect x="10" y="78" width="20" height="20" rx="6" transform="rotate(40 20 88)" fill="{s.grad(art.GOLD)}" {ol(5)}/>')
    art.shine(s, 80, 120, 18, 6)


def sym_wild(art, s):
    s.add(f'<polygon points="{art.star_points(100, 96, 96, 74, 16)}" fill="{s.grad(art.AMETHYST)}" {art.ol(6)}/>')
    art.embed(s, lambda t: crowned_lion(art, t), 22, 4, 150)
    art.banner(s, "WILD", 160, 42)


def sym_free(art, s):
    s.add(f'<path d="M100 6 L178 36 L178 104 Q178 160 100 194 Q22 160 22 104 L22 36 Z" fill="{s.grad(art.EMERALD)}" {art.ol(7)}/>')
    s.add(f'<path d="M100 22 L164 46 L164 102 Q164 148 100 176 Q36 148 36 102 L36 46 Z" fill="none" '
          f'stroke="{art.EMERALD[0]}" stroke-width="4" opacity="0.8"/>')
    art.embed(s, lambda t: lion(art, t), 36, 16, 128)
    art.banner(s, "FREE", 156, 42)


def chest(art, s, open_, colours=OAK):
    """A treasure chest on the 200 x 180 box: closed with its lion lock, or open and shining."""
    ol = art.ol
    if open_:
        s.add(f'<ellipse cx="100" cy="70" rx="98" ry="68" fill="{s.rad("#fff7c2", art.GOLD[1], inner_opacity=0.9, outer_opacity=0)}"/>')
        s.add(f'<path d="M18 44 Q22 6 100 4 Q178 6 182 44 Z" fill="{s.grad(colours)}" {ol(5)}/>')
        s.add(f'<path d="M20 40 L180 40" stroke="{art.GOLD[1]}" stroke-width="6"/>')
        s.add(f'<path d="M16 58 L184 58 L176 176 L24 176 Z" fill="{s.grad(colours)}" {ol(6)}/>')
        s.add(f'<path d="M22 62 L178 62 L173 124 L27 124 Z" fill="{s.lin("#fffbe0", "#f5d77a")}" {ol(3)}/>')
        for x in (30, 170):
            s.add(f'<rect x="{x - 7}" y="124" width="14" height="52" fill="{s.grad(art.GOLD)}" {ol(3)}/>')
        s.add(f'<rect x="86" y="128" width="28" height="30" rx="6" fill="{s.grad(art.GOLD)}" {ol(4)}/>')
        for x, y in ((40, 52), (70, 46), (130, 46), (160, 52)):
            s.add(f'<polygon points="{art.star_points(x, y, 9, 2.5, 4)}" fill="#ffffff" opacity="0.85"/>')
    else:
        s.add(f'<path d="M18 78 Q22 30 100 28 Q178 30 182 78 Z" fill="{s.grad(colours)}" {ol(6)}/>')
        s.add(f'<rect x="18" y="76" width="164" height="98" rx="8" fill="{s.grad(colours)}" {ol(6)}/>')
        for x in (40, 160):
            s.add(f'<path d="M{x - 9} 32 L{x + 9} 32 L{x + 9} 174 L{x - 9} 174 Z" fill="{s.grad(art.GOLD)}" {ol(3)}/>')
        s.add(f'<rect x="14" y="70" width="172" height="14" rx="5" fill="{s.grad(art.GOLD)}" {ol(4)}/>')
        s.add(f'<circle cx="100" cy="110" r="34" fill="{s.grad(art.GOLD)}" {ol(5)}/>')
        art.embed(s, lambda t: lion(art, t), 70, 80, 60)
        art.shine(s, 60, 48, 16, 6)


def sym_bonus(art, s):
    s.add(f'<polygon points="{art.star_points(100, 96, 96, 70, 12)}" fill="{s.grad(art.RUBY)}" {art.ol(6)}/>')
    s.add('<g transform="translate(26,16) scale(0.74)">')
    chest(art, s, False)
    s.add("</g>")
    art.banner(s, "BONUS", 158, 38)


def door_leaf(art, s, x, w, h, colours, band, studs):
    """One leaf of a door pair, (x, 0, w, h): planks, two bands and a knocker ring held by a lion."""
    ol = art.ol
    s.add(f'<rect x="{x + 4}" y="4" width="{w - 8}" height="{h - 8}" rx="10" fill="{s.grad(colours)}" {ol(6)}/>')
    for k in range(1, 5):
        px = x + w * k / 5
        s.add(f'<path d="M{px:.0f} 10 L{px:.0f} {h - 10}" stroke="{colours[2]}" stroke-width="4" opacity="0.7"/>')
    s.add(f'<rect x="{x + 30}" y="126" width="{w - 60}" height="{h - 252}" rx="18" fill="none" stroke="{colours[0]}" '
          f'stroke-width="4" opacity="0.45"/>')
    for y in (70, h - 110):
        s.add(f'<rect x="{x + 4}" y="{y}" width="{w - 8}" height="40" fill="{s.grad(band)}" {ol(5)}/>')
        for k in range(studs):
            sx = x + 30 + (w - 60) * k / (studs - 1)
            s.add(f'<circle cx="{sx:.0f}" cy="{y + 20}" r="7" fill="{s.grad(art.PEARL)}" {ol(2)}/>')
    cx, cy = x + w / 2, h / 2
    s.add(f'<circle cx="{cx:.0f}" cy="{cy + 58:.0f}" r="44" fill="none" stroke="{art.INK}" stroke-width="18"/>')
    s.add(f'<circle cx="{cx:.0f}" cy="{cy + 58:.0f}" r="44" fill="none" stroke="{s.grad(art.GOLD)}" stroke-width="9"/>')
    art.embed(s, lambda t: lion(art, t), cx - 70, cy - 90, 140)


def doors(art, colours, band, crest):
    """A pair of doors at the size the template gives them: the reel window and 20 round it."""
    w, h = 1180, 604
    s = art.Svg(w, h, ' preserveAspectRatio="none"')
    # Set a little inside the picture, so that the reel frame's gold shows round the closed doors.
    m = 12
    s.add(f'<g transform="translate({m},{m}) scale({(w - 2 * m) / w:.4f},{(h - 2 * m) / h:.4f})">')
    s.add(f'<rect width="{w}" height="{h}" rx="14" fill="{art.INK}"/>')
    for x in (0, w / 2):
        door_leaf(art, s, x, w / 2, h, colours, band, 9)
    s.add(f'<rect x="{w / 2 - 6:.0f}" y="8" width="12" height="{h - 16}" fill="{art.INK}"/>')
    if crest:
        # The free games' doors carry a crest over the seam.
        s.add(f'<circle cx="{w / 2:.0f}" cy="{h / 2:.0f}" r="120" fill="{s.grad(art.GOLD)}" {art.ol(7)}/>')
        s.add(f'<circle cx="{w / 2:.0f}" cy="{h / 2:.0f}" r="100" fill="{s.grad(art.EMERALD)}" {art.ol(4)}/>')
        art.embed(s, lambda t: crowned_lion(art, t), w / 2 - 90, h / 2 - 96, 180)
        s.add(f'<rect x="{w / 2 - 200:.0f}" y="{h / 2 + 92:.0f}" width="400" height="70" rx="18" fill="{s.grad(art.GOLD)}" {art.ol(6)}/>')
        s.text(w / 2, h / 2 + 145, "FREE GAMES", 50, fill="#ffffff", sw=7)
    s.add("</g>")
    return s


def draw(art):
    d = FOLDER
    ol = art.ol
    # The hall: crimson with gold light from above, a lion banner each side of the reels.
    s = art.Svg(1920, 1080, ' preserveAspectRatio="none"')
    art.machine_background(s, ("#ff9a6b", CRIMSON[1], CRIMSON[2]))
    for i in range(12):
        x, y = 80 + (i * 523) % 1760, 40 + (i * 293) % 900
        s.add('<g opacity="0.10">')
        art.embed(s, art.SEA_SET["crown"], x, y, 70 + (i % 3) * 20)
        s.add("</g>")
    # The banners hang below the name plate's corner.
    for x in (70, 1630):
        s.add(f'<rect x="{x - 10}" y="180" width="240" height="24" rx="12" fill="{s.grad(art.GOLD)}" {ol(5)}/>')
        s.add(f'<path d="M{x} 200 L{x + 220} 200 L{x + 220} 860 L{x + 110} 780 L{x} 860 Z" fill="{s.grad(CRIMSON)}" {ol(6)}/>')
        s.add(f'<path d="M{x + 16} 200 L{x + 16} 826 M{x + 204} 200 L{x + 204} 826" stroke="{art.GOLD[1]}" stroke-width="6"/>')
        art.embed(s, art.SEA_SET["crown"], x + 60, 236, 100)
        art.embed(s, lambda t: lion(art, t), x + 20, 340, 180)
    s.write(f"{d}/bg")
    art.name_plate(f"{d}/logo", art.MACHINES[16][0], art.MACHINES[16][2], art.MACHINES[16][1], 640, 130)
    # The reel window: gold round a dark crimson glass.
    s = art.Svg(300, 300, ' data-slice="44 44 44 44"')
    s.add(f'<rect x="5" y="5" width="290" height="290" rx="30" fill="{s.grad(art.GOLD)}" {ol(7)}/>')
    s.add(f'<rect x="16" y="16" width="268" height="268" rx="22" fill="none" stroke="{art.GOLD[0]}" stroke-width="3" opacity="0.8"/>')
    s.add(f'<rect x="24" y="24" width="252" height="252" rx="14" fill="{s.lin("#4a0d18", "#16030a", "#2e0710")}" {ol(5)}/>')
    for x, y in ((15, 15), (285, 15), (15, 285), (285, 285)):
        s.add(f'<circle cx="{x}" cy="{y}" r="9" fill="{s.grad(art.RUBY)}" {ol(3)}/>')
    s.write(f"{d}/reel_frame")
    # The doors: door 0 closes over the reels at every spin, door 1 over it in the free games.
    doors(art, OAK, IRON, False).write(f"{d}/door_0")
    doors(art, CRIMSON, art.GOLD, True).write(f"{d}/door_1")
    # The symbols of its own.
    for name, fn in (("sword", sym_sword), ("horn", sym_horn), ("wild", sym_wild), ("free", sym_free),
                     ("bonus", sym_bonus)):
        art.symbol(lambda t, fn=fn: fn(art, t)).write(f"{d}/{name}")
    # The overlay over a reel turned wild in the free games, as tall as the reel: the crowned lion in
    # a column of purple light, a WILD plate below.
    w, h = 220, 564
    s = art.Svg(w, h)
    s.add(f'<rect x="5" y="5" width="{w - 10}" height="{h - 10}" rx="24" fill="{s.grad(art.GOLD)}" {ol(6)}/>')
    s.add(f'<rect x="16" y="16" width="{w - 32}" height="{h - 32}" rx="16" fill="{s.lin("#7a3fc4", "#1e0a40", art.AMETHYST[2])}" {ol(3)}/>')
    # The rays kept inside the column.
    s.defs.append(f'<clipPath id="column"><rect x="16" y="16" width="{w - 32}" height="{h - 32}" rx="16"/></clipPath>')
    s.add('<g clip-path="url(#column)">')
    for i in range(12):
        a = math.radians(i * 30 + 15)
        s.add(f'<path d="M110 270 L{110 + 300 * math.cos(a):.0f} {270 + 300 * math.sin(a):.0f} '
              f'L{110 + 300 * math.cos(a + 0.16):.0f} {270 + 300 * math.sin(a + 0.16):.0f} Z" fill="#fff3c4" opacity="0.10"/>')
    s.add("</g>")
    s.add(f'<rect x="16" y="16" width="{w - 32}" height="{h - 32}" rx="16" fill="none" stroke="{art.INK}" stroke-width="3"/>')
    s.add(f'<ellipse cx="110" cy="270" rx="100" ry="170" fill="{s.rad("#fff3c4", art.AMETHYST[0], inner_opacity=0.55, outer_opacity=0)}"/>')
    for x, y, r in ((44, 60, 9), (176, 96, 7), (40, 420, 7), (180, 380, 10), (60, 150, 5), (168, 200, 5)):
        s.add(f'<polygon points="{art.star_points(x, y, r, r * 0.3, 4)}" fill="#fffbe0" opacity="0.85"/>')
    art.embed(s, art.SEA_SET["crown"], 50, 60, 120)
    art.embed(s, lambda t: lion(art, t), 10, 170, 200)
    s.add(f'<rect x="18" y="{h - 122}" width="{w - 36}" height="70" rx="16" fill="{s.grad(art.GOLD)}" {ol(5)}/>')
    s.text(w / 2, h - 70, "WILD", 52, fill="#ffffff", sw=8)
    s.write(f"{d}/wild_reel")
    # The free-game counter: a plate with a lion at each end and its label written between them.
    s = art.Svg(320, 80, ' data-slice="60 30 60 30" data-label="true"')
    s.add(f'<rect x="4" y="4" width="312" height="72" rx="26" fill="{s.grad(art.GOLD)}" {ol(5)}/>')
    s.add(f'<rect x="12" y="12" width="296" height="56" rx="20" fill="{s.grad(CRIMSON)}" {ol(3)}/>')
    for x in (-2, 258):
        art.embed(s, lambda t: lion(art, t), x, 8, 64)
    s.write(f"{d}/counter")
    # The box bonus: the chests and the vault they stand in.
    chest_svg = art.Svg(200, 180)
    chest(art, chest_svg, False)
    chest_svg.write(f"{d}/box")
    chest_svg = art.Svg(200, 180)
    chest(art, chest_svg, True)
    chest_svg.write(f"{d}/box_open")
    w, h = 1600, 900
    s = art.Svg(w, h, ' preserveAspectRatio="none"')
    s.add(f'<rect x="6" y="6" width="{w - 12}" height="{h - 12}" rx="50" fill="{s.grad(art.GOLD)}" {ol(8)}/>')
    s.add(f'<rect x="28" y="28" width="{w - 56}" height="{h - 56}" rx="34" fill="{s.lin("#4a1a12", "#12040a", "#2a0a0c")}" {ol(4)}/>')
    for row in range(1, 9):
        y = 28 + row * 94
        s.add(f'<path d="M40 {y} L{w - 40} {y}" stroke="#000000" stroke-width="3" opacity="0.25"/>')
        for k in range(12):
            x = 60 + k * 130 + (65 if row % 2 else 0)
            s.add(f'<path d="M{x} {y} L{x} {y - 94}" stroke="#000000" stroke-width="3" opacity="0.18"/>')
    s.add(f'<ellipse cx="{w / 2}" cy="{h / 2}" rx="700" ry="380" fill="{s.rad("#ffd27a", "#ffd27a", inner_opacity=0.22, outer_opacity=0)}"/>')
    for x in (40, w - 200):
        art.embed(s, lambda t: lion(art, t), x, 20, 160)
    s.write(f"{d}/vault")
    # The total-win panel: a gold glow behind it, a lion at each upper corner, sparkles either side of the figure.
    s = art.Svg(1000, 500)
    s.add(f'<ellipse cx="500" cy="250" rx="500" ry="250" fill="{s.rad(art.GOLD[0], art.GOLD[1], inner_opacity=0.5, outer_opacity=0)}"/>')
    s.add(f'<rect x="40" y="40" width="920" height="420" rx="60" fill="{s.grad(art.GOLD)}" {ol(8)}/>')
    s.add(f'<rect x="62" y="62" width="876" height="376" rx="44" fill="{s.lin(CRIMSON[1], CRIMSON[2])}" {ol(4)}/>')
    for x, y, r in ((120, 250, 18), (175, 335, 11), (880, 250, 18), (825, 335, 11)):
        s.add(f'<polygon points="{art.star_points(x, y, r, r * 0.3, 4)}" fill="#fffbe0" opacity="0.6"/>')
    for x in (0, 840):
        art.embed(s, lambda t: lion(art, t), x, 0, 160)
    s.write(f"{d}/total_bg")
    # The pay table's backdrop and pages.
    art.panel(f"{d}/paytable_bg", ("#3a1018", "#220810", "#100306"), w=300, h=200, r=40, alpha=0.98)
    art.panel(f"{d}/paytable_page", ("#8e1b2c", "#5c0f1c", "#2e050d"), w=200, h=140, r=24)
    src = "021"
    mapping = {f"symbol_{k}": f"{src}/rank_{r}" for k, r in enumerate(("10", "J", "Q", "K", "A"))}
    mapping.update({
        "symbol_5": f"{src}/shield", "symbol_6": f"{src}/helmet", "symbol_7": f"{d}/sword", "symbol_8": f"{d}/horn",
        "symbol_9": "Symbols/Sea/crown", "symbol_10": f"{d}/wild", "symbol_11": f"{d}/free", "symbol_12": f"{d}/bonus",
        "symbol_13": f"{d}/box",
        "wild_overlay": f"{d}/wild_reel", "win_panel": "Frames/info_bar", "free_count_*": f"{d}/counter",
        "paytable_*": f"{d}/paytable_page", "paytable_next": "Icons/arrow_right", "teaser": f"{src}/teaser",
        "scatter_effect": f"{src}/scatter_effect", "particle": f"{src}/particle", "choice_bg": f"{src}/choice_bg",
        "choice_0": f"{src}/choice_0", "choice_1": f"{src}/choice_1", "bonus_bg": f"{d}/vault",
        "box_hit": f"{src}/box_hit",
    })
    return mapping
