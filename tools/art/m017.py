"""017, Star Harbour: S021's game under a night-harbour sky. Its symbols and most frames are 021's;
it draws its background, its name plate and its boxes, one look per prize class (bronze below 0.6
of the total bet, silver below 1, gold from 1 on), closed and open."""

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
    mapping = {f"symbol_{k}": f"{src}/{name}" for k, name in enumerate(
        ("rank_9", "rank_10", "rank_J", "rank_Q", "rank_K", "rank_A", "helmet", "shield", "harp"))}
    mapping.update({
        "symbol_9": "Symbols/Sea/crown", "symbol_10": f"{src}/wild", "symbol_11": f"{src}/scatter",
        "wild_overlay": f"{src}/wild_sticky", "reel_frame": "Frames/reel_frame", "win_panel": "Frames/info_bar",
        "free_count_*": "Frames/counter_plate", "paytable_*": f"{src}/paytable_page", "paytable_bg": f"{src}/paytable_bg",
        "paytable_next": "Icons/arrow_right",
        "choice_bg": f"{src}/choice_bg", "choice_0": f"{src}/choice_0", "choice_1": f"{src}/choice_1",
        "bonus_bg": f"{src}/bonus_bg", "box": "017/box_2", "box_open": "017/box_open_2", "box_hit": f"{src}/box_hit",
        "total_bg": f"{src}/total_bg", "teaser": f"{src}/teaser", "scatter_effect": f"{src}/scatter_effect",
        "particle": f"{src}/particle",
    })
    return mapping
