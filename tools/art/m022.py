"""022, Neptune's Wheel: sea symbols and gems on a deep-sea cabinet. It draws its background, its
name plate, the hold-and-respin grid's frame and cells (the empty cell, the gold coins with the
worth each counts, the dim coin only the passing cells show), the pick panel and its buttons, and
its total panel."""

FOLDER = "022"

# What each coin counts in the hold game's sum, by the value drawn.
WORTHS = (1, 2, 3, 4, 7, 10)


def cell(art, s):
    s.add(f'<rect x="6" y="6" width="208" height="168" rx="22" fill="{s.lin("#154f86", "#061b36")}" {art.ol(4)}/>')
    s.add('<rect x="18" y="18" width="184" height="144" rx="16" fill="none" stroke="#5fb8ee" stroke-width="3" '
          'opacity="0.5"/>')


def coin(art, label, dim=False):
    # The coin alone: it passes over and lands in the still cell (hold_0) under it.
    s = art.Svg(220, 180)
    # A plain gold coin (the shared one carries a star where the worth goes).
    s.add(f'<g opacity="{0.45 if dim else 1}">')
    s.add(f'<circle cx="110" cy="90" r="68" fill="{s.grad(art.GOLD)}" {art.ol(6)}/>')
    s.add(f'<circle cx="110" cy="90" r="52" fill="none" stroke="{art.GOLD[2]}" stroke-width="4"/>')
    art.shine(s, 84, 50, 18, 8)
    s.add("</g>")
    if label:
        s.text(110, 112, label, 64 if len(label) < 2 else 56, fill="#fff6d0", sw=6)
    return s


def draw(art):
    d = FOLDER
    s = art.Svg(1920, 1080, ' preserveAspectRatio="none"')
    art.machine_background(s, ("#7fd0ff", "#0a3466", "#020a1c"))
    for i in range(14):
        x, y = 60 + (i * 523) % 1800, 40 + (i * 293) % 640
        s.add('<g opacity="0.12">')
        art.embed(s, art.SEA_SET["ship_wheel"], x, y, 80 + (i % 3) * 20)
        s.add("</g>")
    s.write(f"{d}/bg")
    art.name_plate(f"{d}/logo", art.MACHINES[22][0], art.SEA, "ship_wheel", 640, 130)

    # The hold grid: its frame (five by three cells of 220 x 180 and a rim), the cells.
    s = art.Svg(1140, 580, ' preserveAspectRatio="none"')
    s.add(f'<rect x="4" y="4" width="1132" height="572" rx="40" fill="{s.grad(art.GOLD)}" {art.ol(6)}/>')
    s.add(f'<rect x="18" y="18" width="1104" height="544" rx="28" fill="{s.lin("#0b3a6e", "#020c1e")}" {art.ol(3)}/>')
    s.write(f"{d}/hold_frame")
    s = art.Svg(220, 180)
    cell(art, s)
    s.write(f"{d}/hold_0")
    for k, worth in enumerate(WORTHS, start=1):
        coin(art, str(worth)).write(f"{d}/hold_{k}")
    coin(art, "", dim=True).write(f"{d}/hold_7")

    # The pick: its panel and the buttons whose faces turn to the outcomes.
    s = art.Svg(1200, 500)
    s.add(f'<rect x="20" y="20" width="1160" height="460" rx="56" fill="{s.grad(art.GOLD)}" {art.ol(8)}/>')
    s.add(f'<rect x="40" y="40" width="1120" height="420" rx="42" fill="{s.lin("#3a1f7a", "#0c0626")}" {art.ol(4)}/>')
    for x in (20, 1040):
        art.embed(s, art.SEA_SET["treasure_chest"], x, 300, 140)
    s.write(f"{d}/pick_bg")
    s = art.Svg(280, 220)
    s.add(f'<rect x="8" y="8" width="264" height="204" rx="34" fill="{s.grad(art.TOPAZ)}" {art.ol(6)}/>')
    s.add(f'<rect x="24" y="24" width="232" height="172" rx="24" fill="{s.lin("#1f6fb8", "#04162e")}" {art.ol(3)}/>')
    art.shine(s, 90, 52, 50, 12)
    s.write(f"{d}/pick_button")

    s = art.Svg(1000, 500)
    s.add(f'<rect x="40" y="40" width="920" height="420" rx="60" fill="{s.grad(art.GOLD)}" {art.ol(8)}/>')
    s.add(f'<rect x="62" y="62" width="876" height="376" rx="44" fill="{s.lin("#1f6fb8", "#04162e")}" {art.ol(4)}/>')
    for x in (0, 840):
        art.embed(s, art.SEA_SET["gold_coin"], x, 0, 160)
    s.write(f"{d}/total_bg")

    names = ("shell", "starfish", "coral", "pearl", "seahorse", "fish", "anchor", "compass", "ship_wheel")
    mapping = {f"symbol_{k}": f"Symbols/Sea/{name}" for k, name in enumerate(names)}
    specials = ("gem_ruby", "gem_sapphire", "gem_emerald", "gem_amethyst", "gem_topaz", "trident", "crown")
    mapping.update({f"symbol_{12 + k}": f"Symbols/Sea/{name}" for k, name in enumerate(specials)})
    src = "021"
    mapping.update({
        "symbol_9": "Symbols/Badges/wild", "symbol_10": "Symbols/Badges/free_game", "symbol_11": "Symbols/Badges/bonus",
        "wild_overlay": "Symbols/Badges/wild", "reel_frame": "Frames/reel_frame", "win_panel": "Frames/info_bar",
        "free_count_*": "Frames/counter_plate", "paytable_*": f"{src}/paytable_page", "paytable_bg": f"{src}/paytable_bg",
        "paytable_next": "Icons/arrow_right", "teaser": f"{src}/teaser", "scatter_effect": f"{src}/scatter_effect",
        "particle": f"{src}/particle", "choice_bg": f"{src}/choice_bg", "choice_0": f"{src}/choice_0",
        "choice_1": f"{src}/choice_1", "bonus_bg": f"{src}/bonus_bg", "box": f"{src}/box", "box_open": f"{src}/box_open",
        "box_hit": f"{src}/box_hit",
    })
    return mapping
