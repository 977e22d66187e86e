"""017, Star Harbour: S021's game under a night-harbour sky, drawn in its own purple and gold. Its
symbols are the harbour's (ranks on a star, the moon, the lantern, the ship's wheel, the crown), its
wild a purple star and its scatter a shooting star; its choice faces, box board, total panel and pay
table wear the same night. The boxes have one look per prize class (bronze below 0.6 of the total
bet, silver below 1, gold from 1 on), closed and open; the gold frames and glows are 021's."""

FOLDER = "017"

BRONZE = ("#f0b27a", "#b8733a", "#5e3314")
SILVER = ("#ffffff", "#c9cfdc", "#6f7890")


def box(art, colours, open_):
    s = art.Svg(200, 180)
    ol = art.ol
    if open_:
        s.add(f'<ellipse cx="100" cy="70" rx="96" ry="66" fill="{s.rad("#fff7c2", colours[1], inner_opacity=0.9, outer_opacity=0)}"/>')
        s.add(f'<path d="M16 18 L100 2 L106 30 L22 46 Z" fill="{s.grad(colours)}" {ol(5)}/>')
        s.add(f'<path d="M20 58 L180 58 L170 176 L30 176 Z" fill="{s.grad(colours)}" {ol(6)}/>')
        s.add(f'<path d="M24 62 L176 62 L169 124 L31 124 Z" fill="{s.lin("#fffbe0", "#f5d77a")}" {ol(3)}/>')
        s.add(f'<rect x="92" y="124" width="16" height="52" fill="{s.grad(art.AMETHYST)}" {ol(3)}/>')
    else:
        s.add(f'<rect x="26" y="70" width="148" height="102" rx="8" fill="{s.grad(colours)}" {ol(6)}/>')
        s.add(f'<rect x="16" y="44" width="168" height="34" rx="8" fill="{s.grad(colours)}" {ol(6)}/>')
        s.add(f'<rect x="90" y="44" width="20" height="128" fill="{s.grad(art.AMETHYST)}" {ol(3)}/>')
        s.add(f'<polygon points="{art.star_points(100, 120, 34, 14)}" fill="{s.grad(art.AMETHYST)}" {ol(4)}/>')
    return s


NIGHT = ("#6b4bb8", "#2a1454", "#0d0626")
NIGHT_PANEL = ("#4a2f8a", "#2a1454", "#120828")


def star_rank(art, letter, colours):
    """A rank letter on a faint four-point star of its colour."""
    def draw(s):
        size = 118 if len(letter) > 1 else 150
        s.add(f'<polygon points="{art.star_points(100, 100, 96, 26, 4)}" fill="{colours[0]}" opacity="0.35"/>')
        s.text(100, 100 + size * 0.36, letter, size, fill=s.lin(colours[0], colours[2], colours[1]), sw=12)
        s.text(100, 100 + size * 0.36, letter, size, fill="none", stroke="#ffffff", sw=2.5,
               extra=' stroke-opacity="0.5"')
    return draw


def moon(art):
    def draw(s):
        ol = art.ol
        s.add(f'<path d="M128 24 A78 78 0 1 0 176 150 A62 62 0 1 1 128 24 Z" fill="{s.grad(art.GOLD)}" {ol()}/>')
        for x, y, r in ((150, 52, 12), (170, 92, 8), (136, 78, 6)):
            s.add(f'<polygon points="{art.star_points(x, y, r, r * 0.4)}" fill="#fff6d0" {ol(2)}/>')
        art.shine(s, 62, 76, 10, 18)
    return draw


def lantern(art):
    def draw(s):
        ol = art.ol
        s.add(f'<path d="M82 30 Q100 8 118 30" fill="none" stroke="{art.INK}" stroke-width="8" stroke-linecap="round"/>')
        s.add(f'<rect x="62" y="30" width="76" height="22" rx="6" fill="{s.grad(art.GOLD)}" {ol(5)}/>')
        s.add(f'<ellipse cx="100" cy="110" rx="58" ry="66" '
              f'fill="{s.rad("#fff7c2", art.TOPAZ[1], inner_opacity=0.9, outer_opacity=0)}"/>')
        s.add(f'<rect x="56" y="52" width="88" height="110" rx="14" fill="{s.lin("#fff3b0", art.TOPAZ[1], "#ffd26a")}" {ol()}/>')
        for x in (78, 100, 122):
            s.add(f'<line x1="{x}" y1="54" x2="{x}" y2="160" stroke="{art.INK}" stroke-width="4"/>')
        s.add('<path d="M100 84 Q114 104 100 128 Q86 104 100 84 Z" fill="#ffffff" opacity="0.8"/>')
        s.add(f'<rect x="54" y="160" width="92" height="22" rx="6" fill="{s.grad(art.GOLD)}" {ol(5)}/>')
    return draw


def ship_wheel(art):
    def draw(s):
        ol = art.ol
        for k in range(8):
            s.add(f'<g transform="rotate({k * 45} 100 100)"><rect x="94" y="8" width="12" height="40" rx="6" '
                  f'fill="{s.grad(art.AMETHYST)}" {ol(4)}/></g>')
        s.add(f'<circle cx="100" cy="100" r="62" fill="none" stroke="{art.INK}" stroke-width="26"/>')
        s.add(f'<circle cx="100" cy="100" r="62" fill="none" stroke="{art.GOLD[1]}" stroke-width="16"/>')
        for k in range(4):
            s.add(f'<g transform="rotate({k * 45} 100 100)"><rect x="96" y="42" width="8" height="116" '
                  f'fill="{art.GOLD[2]}" {ol(2)}/></g>')
        s.add(f'<circle cx="100" cy="100" r="22" fill="{s.grad(art.AMETHYST)}" {ol(5)}/>')
        s.add(f'<polygon points="{art.star_points(100, 100, 14, 6)}" fill="#fff6d0"/>')
    return draw


def star_wild(art):
    def draw(s):
        s.add(f'<polygon points="{art.star_points(100, 92, 96, 44)}" fill="{s.grad(art.AMETHYST)}" {art.ol(6)}/>')
        s.add(f'<polygon points="{art.star_points(100, 92, 52, 24)}" fill="{art.AMETHYST[0]}" opacity="0.7"/>')
        art.banner(s, "WILD", 150, 46)
    return draw


def shooting_star(art):
    def draw(s):
        for w, o in ((26, 0.25), (16, 0.45), (8, 0.8)):
            s.add(f'<path d="M20 160 Q70 120 112 82" fill="none" stroke="#fff6d0" stroke-width="{w}" '
                  f'stroke-linecap="round" opacity="{o}"/>')
        s.add(f'<polygon points="{art.star_points(128, 70, 62, 26)}" fill="{s.grad(art.GOLD)}" {art.ol(6)}/>')
        s.add(f'<polygon points="{art.star_points(128, 70, 30, 13)}" fill="#fff6d0" opacity="0.8"/>')
        art.banner(s, "SCATTER", 160, 32)
    return draw


def chest(art):
    """A harbour chest brimming with coins (the choice's box face)."""
    def draw(s):
        ol = art.ol
        for x, y in ((64, 70), (100, 56), (136, 70), (82, 80), (118, 80)):
            s.add(f'<circle cx="{x}" cy="{y}" r="20" fill="{s.grad(art.GOLD)}" {ol(4)}/>')
        s.add(f'<rect x="26" y="92" width="148" height="86" rx="10" fill="{s.grad(art.AMETHYST)}" {ol()}/>')
        s.add(f'<rect x="20" y="84" width="160" height="24" rx="8" fill="{s.grad(art.GOLD)}" {ol(5)}/>')
        for x in (52, 148):
            s.add(f'<rect x="{x - 7}" y="108" width="14" height="70" fill="{s.grad(art.GOLD)}" {ol(3)}/>')
        s.add(f'<polygon points="{art.star_points(100, 138, 22, 9)}" fill="{s.grad(art.GOLD)}" {ol(4)}/>')
        art.shine(s, 60, 126, 8, 16)
    return draw


def night_star(art):
    """A gold star with the moon across it (the choice's free-spins face)."""
    def draw(s):
        s.add(f'<polygon points="{art.star_points(100, 104, 92, 40)}" fill="{s.grad(art.GOLD)}" {art.ol(7)}/>')
        s.add(f'<path d="M78 104 A24 24 0 1 0 118 86 A18 18 0 1 1 78 104 Z" fill="{art.AMETHYST[2]}" opacity="0.8"/>')
    return draw


def draw_own(art, d):
    """The symbols, the choice, the box board, the total panel and the pay table in 017's night."""
    mapping = {}
    ranks = (("9", art.SAPPHIRE), ("10", art.EMERALD), ("J", art.TOPAZ), ("Q", art.AMETHYST), ("K", art.RUBY),
             ("A", art.GOLD))
    pictures = [(f"rank_{letter}", star_rank(art, letter, colours)) for letter, colours in ranks]
    pictures += [("moon", moon(art)), ("lantern", lantern(art)), ("wheel", ship_wheel(art))]
    for k, (name, draw) in enumerate(pictures):
        art.symbol(draw).write(f"{d}/{name}")
        mapping[f"symbol_{k}"] = f"{d}/{name}"
    for name, draw in (("wild", star_wild(art)), ("scatter", shooting_star(art))):
        art.symbol(draw).write(f"{d}/{name}")
    mapping.update({"symbol_9": "Symbols/Sea/crown", "symbol_10": f"{d}/wild", "symbol_11": f"{d}/scatter"})
    s = art.Svg(220, 180)
    s.add(f'<rect x="6" y="6" width="208" height="168" rx="26" fill="{s.grad(art.GOLD)}" {art.ol(6)}/>')
    s.add(f'<rect x="16" y="16" width="188" height="148" rx="18" fill="{s.lin(NIGHT[1], NIGHT[2])}" {art.ol(3)}/>')
    art.embed(s, star_wild(art), 24, 0, 172)
    s.write(f"{d}/wild_sticky")
    art.panel(f"{d}/paytable_page", NIGHT_PANEL, w=200, h=140, r=24)
    art.panel(f"{d}/paytable_bg", ("#2e1f4a", "#1a1030", "#0a0616"), w=300, h=200, r=40, alpha=0.98)
    art.panel(f"{d}/choice_bg", NIGHT_PANEL, w=300, h=200, r=40)
    for k, (title, colours, draw) in enumerate((("PICK A BOX", art.RUBY, chest(art)),
                                                 ("FREE SPINS", art.AMETHYST, night_star(art)))):
        s = art.Svg(520, 420)
        s.add(f'<rect x="8" y="8" width="504" height="404" rx="44" fill="{s.grad(art.GOLD)}" {art.ol(7)}/>')
        s.add(f'<rect x="26" y="26" width="468" height="368" rx="30" '
              f'fill="{s.lin(colours[0], colours[2], colours[1])}" {art.ol(4)}/>')
        art.glow_rays(s, 260, 170, 170, 0.55, colours[1], 14, 300, 0.12, 0.08)
        art.embed(s, draw, 150, 50, 220)
        s.add('<rect x="46" y="290" width="428" height="84" rx="22" fill="#0b1022" opacity="0.55"/>')
        s.text(260, 350, title, 60, fill=s.grad(art.GOLD), sw=8)
        s.write(f"{d}/choice_{k}")
    art.panel(f"{d}/bonus_bg", NIGHT_PANEL, w=300, h=200, r=40, alpha=0.97)
    s = art.Svg(1000, 500)
    for i in range(20):
        a = art.math.radians(i * 18)
        s.add(f'<path d="M500 250 L{500 + 700 * art.math.cos(a):.0f} {250 + 700 * art.math.sin(a) * 0.5:.0f} '
              f'L{500 + 700 * art.math.cos(a + 0.1):.0f} {250 + 700 * art.math.sin(a + 0.1) * 0.5:.0f} Z" '
              f'fill="{art.AMETHYST[0]}" opacity="0.16"/>')
    s.add(f'<rect x="40" y="40" width="920" height="420" rx="60" fill="{s.grad(art.GOLD)}" {art.ol(8)}/>')
    s.add(f'<rect x="62" y="62" width="876" height="376" rx="44" fill="{s.lin(NIGHT[1], NIGHT[2])}" {art.ol(4)}/>')
    for x in (0, 840):
        art.embed(s, art.sym_star, x, 0, 160)
    s.write(f"{d}/total_bg")
    mapping.update({
        "wild_overlay": f"{d}/wild_sticky", "paytable_*": f"{d}/paytable_page", "paytable_bg": f"{d}/paytable_bg",
        "choice_bg": f"{d}/choice_bg", "choice_0": f"{d}/choice_0", "choice_1": f"{d}/choice_1",
        "bonus_bg": f"{d}/bonus_bg", "total_bg": f"{d}/total_bg",
    })
    return mapping


def draw(art):
    d = FOLDER
    s = art.Svg(1920, 1080, ' preserveAspectRatio="none"')
    art.machine_background(s, ("#dcb0ff", "#2a1454", "#07031a"))
    for i in range(40):
        x, y, r = 40 + (i * 467) % 1840, 30 + (i * 211) % 620, 4 + (i * 5) % 9
        s.add(f'<polygon points="{art.star_points(x, y, r, r * 0.4)}" fill="#fff6d0" opacity="{0.25 + 0.1 * (i % 4):.2f}"/>')
    art.hills(s, 1920, 1080, (("#2a1454", 860, 0.7), ("#1d0e3d", 930, 2.4), ("#120828", 990, 4.2)))
    s.write(f"{d}/bg")
    art.name_plate(f"{d}/logo", art.MACHINES[17][0], art.AMETHYST, "star", 640, 130)
    for k, colours in enumerate((BRONZE, SILVER, art.GOLD)):
        box(art, colours, False).write(f"{d}/box_{k}")
        box(art, colours, True).write(f"{d}/box_open_{k}")
    src = "021"
    mapping = draw_own(art, d)
    mapping.update({
        "reel_frame": "Frames/reel_frame", "win_panel": "Frames/info_bar", "free_count_*": "Frames/counter_plate",
        "paytable_next": "Icons/arrow_right", "box": "017/box_2", "box_open": "017/box_open_2",
        "box_hit": f"{src}/box_hit", "teaser": f"{src}/teaser", "scatter_effect": f"{src}/scatter_effect",
        "particle": f"{src}/particle",
    })
    return mapping
