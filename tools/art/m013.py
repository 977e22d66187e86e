"""013, Golden Wave: sea symbols on a deep-blue cabinet with gold trim. It draws its background, its
name plate, the revealed wild's frame, the reveal's wave of light, the dot of its dotted pay lines,
its total panel and the fish bonus's water panel."""

FOLDER = "013"


def draw(art):
    d = FOLDER
    s = art.Svg(1920, 1080, ' preserveAspectRatio="none"')
    art.machine_background(s, ("#9ad8ff", "#0b3a6e", "#020c1e"))
    for i in range(14):
        x, y = 60 + (i * 523) % 1800, 40 + (i * 293) % 640
        s.add('<g opacity="0.12">')
        art.embed(s, art.SEA_SET["wave"], x, y, 80 + (i % 3) * 20)
        s.add("</g>")
    s.write(f"{d}/bg")
    art.name_plate(f"{d}/logo", art.MACHINES[13][0], art.GOLD, "wave", 640, 130)
    s = art.Svg(220, 180)
    s.add(f'<rect x="6" y="6" width="208" height="168" rx="26" fill="{s.grad(art.GOLD)}" {art.ol(6)}/>')
    s.add(f'<rect x="16" y="16" width="188" height="148" rx="18" fill="{s.lin("#2f8fd8", "#0b3a6e")}" {art.ol(3)}/>')
    art.embed(s, art.BADGES["wild"], 24, 0, 172)
    s.write(f"{d}/wild_reveal")
    s = art.Svg(260, 564, ' preserveAspectRatio="none"')
    s.add(f'<rect x="0" y="0" width="260" height="564" fill="{s.rad("#ffffff", "#7fdcff", inner_opacity=0.75, outer_opacity=0)}"/>')
    for k in range(6):
        y = 40 + k * 92
        s.add(f'<path d="M30 {y} q50 -30 100 0 t100 0" fill="none" stroke="#e8fbff" stroke-width="6" opacity="0.6"/>')
    s.write(f"{d}/reveal_wave")
    s = art.Svg(16, 16)
    s.add(f'<circle cx="8" cy="8" r="6" fill="#ffe27a" stroke="{art.INK}" stroke-width="1.5"/>')
    s.write(f"{d}/pay_dot")
    s = art.Svg(1000, 500)
    s.add(f'<rect x="40" y="40" width="920" height="420" rx="60" fill="{s.grad(art.GOLD)}" {art.ol(8)}/>')
    s.add(f'<rect x="62" y="62" width="876" height="376" rx="44" fill="{s.lin("#1f6fb8", "#04162e")}" {art.ol(4)}/>')
    for x in (0, 840):
        art.embed(s, art.SEA_SET["wave"], x, 0, 160)
    s.write(f"{d}/total_bg")
    s = art.Svg(1920, 1080, ' preserveAspectRatio="none"')
    s.add(f'<rect width="1920" height="1080" fill="{s.lin("#3fb6f0", "#031a3a")}"/>')
    for i in range(30):
        x, y, r = 30 + (i * 389) % 1860, 60 + (i * 233) % 960, 6 + (i * 7) % 14
        s.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="#d8f4ff" stroke-width="2" opacity="0.35"/>')
    s.write(f"{d}/sea_bg")
    # Three fish of their own colours, each in a glow of the next.
    kinds = ((art.TOPAZ, art.SAPPHIRE), (art.RUBY, art.TOPAZ), (art.SAPPHIRE, art.RUBY))
    for k, (body, fin) in enumerate(kinds):
        s = art.Svg(240, 160)
        s.add(f'<ellipse cx="120" cy="80" rx="112" ry="70" fill="{s.rad(fin[0], fin[1], inner_opacity=0.55, outer_opacity=0)}"/>')
        art.embed(s, art.fish(body, fin), 40, 0, 160)
        s.write(f"{d}/fish_{k}")
    names = ("shell", "starfish", "coral", "pearl", "seahorse", "anchor", "compass", "ship_wheel", "trident", "crown")
    mapping = {f"symbol_{k}": f"Symbols/Sea/{name}" for k, name in enumerate(names)}
    src = "021"
    mapping.update({
        "symbol_10": "Symbols/Badges/wild", "symbol_11": "Symbols/Badges/free_game", "symbol_12": "Symbols/Badges/bonus",
        "wild_overlay": f"{d}/wild_reveal", "reel_frame": "Frames/reel_frame", "win_panel": "Frames/info_bar",
        "free_count_*": "Frames/counter_plate", "paytable_*": f"{src}/paytable_page", "paytable_bg": f"{src}/paytable_bg",
        "paytable_next": "Icons/arrow_right", "teaser": f"{src}/teaser", "scatter_effect": f"{src}/scatter_effect",
        "particle": f"{src}/particle", "choice_bg": f"{src}/choice_bg", "choice_0": f"{src}/choice_0",
        "choice_1": f"{src}/choice_1", "bonus_bg": f"{d}/sea_bg", "box": f"{src}/box", "box_open": f"{src}/box_open",
        "box_hit": f"{src}/box_hit", "fish": "Symbols/Sea/fish",
    })
    return mapping
