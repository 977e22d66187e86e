"""015, the compass quest: a jungle of treasure, its monkey guide, the door before the bonus and
the drums of the pick bonus."""
import math

FOLDER = "015"

# The eight normal symbols, the lowest first; the labels in S015's layout follow this order.
NORMAL = ("gold_coin", "starfish", "anchor", "ship_wheel", "treasure_chest", "compass", "gem_topaz", "seven")


def monkey(art, s, cx, cy, r):
    """A cheerful monkey's head: ears, face, eyes, grin."""
    brown, light = ("#c98a4b", "#8a5424", "#4e2c10"), ("#ffe0b8", "#f2c08a", "#b9824c")
    for dx in (-1, 1):
        s.add(f'<circle cx="{cx + dx * r * 0.95:.0f}" cy="{cy - r * 0.05:.0f}" r="{r * 0.34:.0f}" '
              f'fill="{s.grad(brown)}" {art.ol(6)}/>')
        s.add(f'<circle cx="{cx + dx * r * 0.95:.0f}" cy="{cy - r * 0.05:.0f}" r="{r * 0.18:.0f}" fill="{s.grad(light)}"/>')
    s.add(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{s.grad(brown)}" {art.ol(7)}/>')
    s.add(f'<ellipse cx="{cx}" cy="{cy + r * 0.22:.0f}" rx="{r * 0.72:.0f}" ry="{r * 0.62:.0f}" '
          f'fill="{s.grad(light)}" {art.ol(4)}/>')
    for dx in (-1, 1):
        s.add(f'<ellipse cx="{cx + dx * r * 0.3:.0f}" cy="{cy - r * 0.12:.0f}" rx="{r * 0.12:.0f}" ry="{r * 0.16:.0f}" '
              f'fill="#1b1020"/>')
        s.add(f'<circle cx="{cx + dx * r * 0.3 + r * 0.04:.0f}" cy="{cy - r * 0.18:.0f}" r="{r * 0.04:.0f}" fill="#ffffff"/>')
    s.add(f'<path d="M{cx - r * 0.4:.0f} {cy + r * 0.35:.0f} Q{cx} {cy + r * 0.75:.0f} {cx + r * 0.4:.0f} '
          f'{cy + r * 0.35:.0f}" fill="#7a1f1f" {art.ol(4)}/>')


def drum(art, s, w, h, colours):
    """A jungle drum seen from the front: its skin on top, laced body."""
    s.add(f'<rect x="{w * 0.14:.0f}" y="{h * 0.22:.0f}" width="{w * 0.72:.0f}" height="{h * 0.66:.0f}" rx="20" '
          f'fill="{s.lin(colours[0], colours[2], colours[1])}" {art.ol(6)}/>')
    for i in range(6):
        x0 = w * 0.14 + i * w * 0.12
        s.add(f'<path d="M{x0:.0f} {h * 0.3:.0f} L{x0 + w * 0.12:.0f} {h * 0.8:.0f}" stroke="{art.GOLD[0]}" stroke-width="5"/>')
    s.add(f'<ellipse cx="{w / 2:.0f}" cy="{h * 0.22:.0f}" rx="{w * 0.36:.0f}" ry="{h * 0.1:.0f}" '
          f'fill="{s.grad(("#fff6dc", "#f0dcae", "#b89a62"))}" {art.ol(5)}/>')


def draw(art):
    d = FOLDER
    m = {}
    for k, name in enumerate(NORMAL):
        art.symbol(art.ALL_SYMBOLS[name]).write(f"{d}/{name}")
        m[f"symbol_{k}"] = m[f"big_symbol_{k}"] = f"{d}/{name}"
    for k, badge in ((8, "free_game"), (9, "bonus"), (10, "jackpot")):
        m[f"symbol_{k}"] = m[f"big_symbol_{k}"] = f"Symbols/Badges/{badge}"
    # The base view: a jungle at dusk.
    s = art.Svg(1920, 1080, ' preserveAspectRatio="none"')
    art.machine_background(s, ("#ffd28a", "#7a4a12", "#1c0f03"))
    art.hills(s, 1920, 1080, (("#3d7a2a", 800, 0.7), ("#2d5e1f", 880, 2.4), ("#1e4414", 960, 4.3)))
    for i in range(9):
        x = 40 + i * 230
        s.add(f'<path d="M{x} 1080 Q{x + 30} 700 {x + 10} 420" stroke="#2a5a1c" stroke-width="14" fill="none" opacity="0.5"/>')
        for a in (-50, -15, 20, 55):
            rad = math.radians(a - 90)
            s.add(f'<ellipse cx="{x + 10 + 70 * math.cos(rad):.0f}" cy="{420 + 70 * math.sin(rad):.0f}" rx="80" ry="18" '
                  f'transform="rotate({a} {x + 10 + 70 * math.cos(rad):.0f} {420 + 70 * math.sin(rad):.0f})" '
                  f'fill="#3f8a2a" opacity="0.45"/>')
    s.write(f"{d}/bg")
    # The free games' portrait backdrop: the jungle by night.
    s = art.Svg(1080, 1920, ' preserveAspectRatio="none"')
    art.machine_background(s, ("#9be27a", "#1e4414", "#050d03"), w=1080, h=1920)
    art.hills(s, 1080, 1920, (("#2d5e1f", 1700, 1.0), ("#1e4414", 1800, 3.0)))
    s.write(f"{d}/free_bg")
    art.name_plate(f"{d}/logo", art.MACHINES[15][0], art.TOPAZ, "compass", 400, 110)
    # The monkey of the intro and the door that closes before the bonus.
    s = art.Svg(700, 700)
    s.add(f'<circle cx="350" cy="350" r="330" fill="{s.rad("#fff3a8", art.TOPAZ[1], r=0.5, inner_opacity=0.6, outer_opacity=0)}"/>')
    monkey(art, s, 350, 330, 190)
    s.add('<rect x="140" y="560" width="420" height="90" rx="30" fill="#0b1022" opacity="0.6"/>')
    s.text(350, 625, "FREE GAMES!", 60, fill=s.grad(art.GOLD), sw=8)
    s.write(f"{d}/monkey")
    s = art.Svg(1250, 620, ' preserveAspectRatio="none"')
    s.add(f'<rect x="6" y="6" width="1238" height="608" rx="30" fill="{s.lin("#8a5424", "#3b1f08", "#5e3612")}" {art.ol(8)}/>')
    for i in range(1, 10):
        s.add(f'<line x1="{i * 125}" y1="20" x2="{i * 125}" y2="600" stroke="#2a1404" stroke-width="6" opacity="0.7"/>')
    s.add(f'<line x1="625" y1="10" x2="625" y2="610" stroke="{art.GOLD[1]}" stroke-width="10"/>')
    for x in (560, 690):
        s.add(f'<circle cx="{x}" cy="310" r="26" fill="{s.grad(art.GOLD)}" {art.ol(5)}/>')
    s.write(f"{d}/door")
    # The free-game frame, its digits, the result popup.
    art.panel(f"{d}/free_frame", ("#3d7a2a", "#1e4414", "#0b1f06"), w=300, h=120, r=30)
    for k in range(6):
        s = art.Svg(90, 110)
        s.add(f'<rect x="4" y="4" width="82" height="102" rx="18" fill="{s.grad(art.GOLD)}" {art.ol(5)}/>')
        s.add(f'<rect x="12" y="12" width="66" height="86" rx="12" fill="{s.lin("#3d7a2a", "#0b1f06")}"/>')
        s.text(45, 82, str(k), 70, fill=s.grad(art.GOLD), sw=6)
        s.write(f"{d}/num_{k}")
        m[f"num_{k}"] = f"{d}/num_{k}"
    s = art.Svg(1000, 520)
    for i in range(20):
        a = math.radians(i * 18)
        s.add(f'<path d="M500 260 L{500 + 700 * math.cos(a):.0f} {260 + 700 * math.sin(a) * 0.5:.0f} '
              f'L{500 + 700 * math.cos(a + 0.1):.0f} {260 + 700 * math.sin(a + 0.1) * 0.5:.0f} Z" fill="{art.TOPAZ[0]}" opacity="0.16"/>')
    s.add(f'<rect x="40" y="40" width="920" height="440" rx="60" fill="{s.grad(art.GOLD)}" {art.ol(8)}/>')
    s.add(f'<rect x="62" y="62" width="876" height="396" rx="44" fill="{s.lin("#3d7a2a", "#0b1f06")}" {art.ol(4)}/>')
    monkey(art, s, 140, 120, 70)
    art.embed(s, art.ALL_SYMBOLS["treasure_chest"], 790, 10, 170)
    s.write(f"{d}/popup_bg")
    # The pick bonus: its board, its title, the drums closed, opened on a prize and on the collect.
    art.panel(f"{d}/bonus_bg", ("#3d7a2a", "#1e4414", "#0b1f06"), w=300, h=200, r=40, alpha=0.97)
    art.panel(f"{d}/bonus_title", art.TOPAZ, w=300, h=100, r=30)
    s = art.Svg(220, 260)
    drum(art, s, 220, 260, art.RUBY)
    s.text(110, 190, "?", 80, fill=s.grad(art.GOLD), sw=8)
    s.write(f"{d}/pick_face")
    s = art.Svg(220, 260)
    s.add(f'<circle cx="110" cy="120" r="105" fill="{s.rad("#fff3a8", art.GOLD[1], r=0.5, inner_opacity=0.8, outer_opacity=0)}"/>')
    drum(art, s, 220, 260, art.TOPAZ)
    s.write(f"{d}/pick_open")
    s = art.Svg(220, 260)
    drum(art, s, 220, 260, ("#b0b0b0", "#6b6b6b", "#333333"))
    s.add('<rect x="20" y="150" width="180" height="60" rx="16" fill="#0b1022" opacity="0.7"/>')
    s.text(110, 192, "COLLECT", 34, fill=s.grad(art.GOLD), sw=5)
    s.write(f"{d}/pick_collect")
    s = art.Svg(16, 16, ' preserveAspectRatio="none"')
    s.add('<rect width="16" height="16" fill="#000000" opacity="0"/>')
    s.write(f"{d}/pick_hit")
    # The pay table's backdrop and pages.
    art.panel(f"{d}/paytable_bg", ("#3d2a12", "#24170a", "#120b04"), w=300, h=200, r=40, alpha=0.98)
    art.panel(f"{d}/paytable_page", ("#3d7a2a", "#1e4414", "#0b1f06"), w=200, h=140, r=24)
    m.update({
        "bg": f"{d}/bg", "free_bg": f"{d}/free_bg", "logo": f"{d}/logo", "monkey": f"{d}/monkey", "door": f"{d}/door",
        "free_frame": f"{d}/free_frame", "popup_bg": f"{d}/popup_bg", "bonus_bg": f"{d}/bonus_bg",
        "bonus_title": f"{d}/bonus_title", "pick_face": f"{d}/pick_face", "pick_open": f"{d}/pick_open",
        "pick_collect": f"{d}/pick_collect", "pick_hit": f"{d}/pick_hit", "paytable_bg": f"{d}/paytable_bg",
        "paytable_*": f"{d}/paytable_page", "paytable_left": "Icons/arrow_left", "paytable_right": "Icons/arrow_right", "reel_frame": "Frames/reel_frame", "line_effect": "Effects/reel_glow",
        "jackpot_plate": "Frames/jackpot_plate", "win_panel": "Frames/info_bar", "free_win_panel": "Frames/info_bar",
        "free_reel_back": "Frames/reel_column", "big_backing": "Frames/reel_column", "free_count": "Frames/counter_plate",
    })
    return m
