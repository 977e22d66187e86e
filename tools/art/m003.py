"""Machine 003, the poker machine: a card table in green felt, the card faces of Cards/ on the reels,
the nine poker lines drawn over the window, the covers over unplayed cells, the pay table and the
cash-out ticket."""

FOLDER = "003"

SUITS = ("spade", "club", "heart", "diamond")
RANKS = ("A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K")
# Rows read on reels 1 to 5 by each line (0 top), and the colour it is drawn in.
LINES = ((1, 1, 1, 1, 1), (1, 0, 0, 0, 0), (1, 2, 2, 2, 2), (0, 0, 0, 0, 0), (0, 1, 1, 1, 1),
         (0, 2, 2, 2, 2), (2, 2, 2, 2, 2), (2, 1, 1, 1, 1), (2, 0, 0, 0, 0))
LINE_COLOURS = ("#f5b82e", "#e63946", "#3a86ff", "#2ecc71", "#a55eea", "#ff9f1c", "#3fa7d6", "#ff6b7a", "#7df0a5")
# The window of the template: 5 cells of 150 x 210 with 14 x 8 between them.
CELL_W, CELL_H, GAP_X, GAP_Y = 150, 210, 14, 8
WIN_W, WIN_H = 5 * CELL_W + 4 * GAP_X, 3 * CELL_H + 2 * GAP_Y
HANDS = (("Royal Straight Flush", "100 / 500 / 1000"), ("Straight Flush", "50"), ("Full House", "30"),
         ("Poker", "20"), ("Flush", "15"), ("Straight", "10"), ("Two Pair", "5"), ("Triple", "3"),
         ("One Pair", "0.5"))


def felt(art, s, w, h):
    s.add(f'<rect width="{w}" height="{h}" fill="{s.lin("#1f7a4a", "#083a22", "#0f5633")}"/>')
    for i in range(24):
        x, y = (i * 397) % w, (i * 211) % h
        s.add(f'<circle cx="{x}" cy="{y}" r="{30 + (i % 5) * 12}" fill="#ffffff" opacity="0.025"/>')
    s.add(f'<rect width="{w}" height="{h}" fill="{s.rad("#000000", "#000000", r=0.75, inner_opacity=0, outer_opacity=0.5)}"/>')


def draw(art):
    Svg, ol, GOLD, INK = art.Svg, art.ol, art.GOLD, art.INK
    maps = {}
    s = Svg(1920, 1080, ' preserveAspectRatio="none"')
    felt(art, s, 1920, 1080)
    s.write(f"{FOLDER}/bg")
    s = Svg(1920, 1080, ' preserveAspectRatio="none"')
    felt(art, s, 1920, 1080)
    s.add(f'<rect x="360" y="120" width="1200" height="760" rx="40" fill="#06140d" opacity="0.78" {ol(6)}/>')
    s.text(960, 210, "PAY TABLE", 72, fill=s.grad(GOLD), sw=8)
    for k, (hand, pay) in enumerate(HANDS):
        y = 300 + k * 62
        s.add(f'<rect x="420" y="{y - 44}" width="1080" height="56" rx="14" fill="#ffffff" opacity="{0.06 + (k % 2) * 0.04:.2f}"/>')
        s.text(460, y, hand.upper(), 38, fill="#fffdf7", anchor="start", sw=4)
        s.text(1460, y, pay, 38, fill=s.grad(GOLD), anchor="end", sw=4)
    s.text(960, 870, "JOKERS ARE WILD  -  PAYS ARE PER LINE BET", 30, fill="#bdf3ff", sw=3)
    s.write(f"{FOLDER}/paytable")
    s = Svg(300, 300, ' data-slice="44 44 44 44"')
    s.add(f'<rect x="5" y="5" width="290" height="290" rx="30" fill="{s.grad(GOLD)}" {ol(7)}/>')
    s.add(f'<rect x="22" y="22" width="256" height="256" rx="16" fill="{s.lin("#145c37", "#052414")}" {ol(5)}/>')
    s.write(f"{FOLDER}/frame")
    art.name_plate(f"{FOLDER}/logo", art.MACHINES[3][0], art.MACHINES[3][2], art.MACHINES[3][1], 430, 120)
    # One drawing per line over the whole window, through the centre of each cell it reads.
    for k, rows in enumerate(LINES):
        s = Svg(WIN_W, WIN_H, ' preserveAspectRatio="none"')
        pts = [(c * (CELL_W + GAP_X) + CELL_W / 2, r * (CELL_H + GAP_Y) + CELL_H / 2) for c, r in enumerate(rows)]
        pts = [(0, pts[0][1])] + pts + [(WIN_W, pts[-1][1])]
        d = " ".join(f"{'M' if i == 0 else 'L'}{x:.0f} {y:.0f}" for i, (x, y) in enumerate(pts))
        s.add(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="16" stroke-linejoin="round" opacity="0.7"/>')
        s.add(f'<path d="{d}" fill="none" stroke="{LINE_COLOURS[k]}" stroke-width="9" stroke-linejoin="round"/>')
        s.write(f"{FOLDER}/line_{k}")
    s = Svg(70, 54)
    s.add(f'<rect x="3" y="3" width="64" height="48" rx="12" fill="{s.grad(GOLD)}" {ol(3)}/>')
    s.write(f"{FOLDER}/line_badge")
    s = Svg(74, 58)
    s.add(f'<rect x="3" y="3" width="68" height="52" rx="12" fill="#101010" opacity="0.82" {ol(3)}/>')
    s.write(f"{FOLDER}/line_marker")
    s = Svg(100, 100, ' preserveAspectRatio="none"')
    s.add('<rect width="100" height="100" fill="#000000" opacity="0.8"/>')
    s.write(f"{FOLDER}/cover")
    s = Svg(420, 60, ' preserveAspectRatio="none"')
    s.add('<rect width="420" height="60" rx="10" fill="#000000" opacity="0.45"/>')
    s.write(f"{FOLDER}/info_cover")
    s = Svg(360, 200)
    s.add(f'<rect x="6" y="6" width="348" height="188" rx="18" fill="{art.PAPER}" {ol(6)}/>')
    s.add(f'<rect x="20" y="20" width="320" height="160" rx="10" fill="none" stroke="{GOLD[2]}" stroke-width="4" stroke-dasharray="14 8"/>')
    s.text(180, 92, "CASH OUT", 44, fill=s.grad(GOLD), sw=6)
    s.text(180, 146, "THANK YOU", 26, fill=INK, sw=0)
    s.write(f"{FOLDER}/ticket")
    for code in range(54):
        maps[f"card_{code}"] = "Cards/joker" if code >= 52 else f"Cards/{SUITS[code // 13]}_{RANKS[code % 13]}"
    maps.update({"btn_*": "Frames/button", "btn_spin": "Frames/button_green", "btn_auto": "Frames/button_purple",
                 # AUTO while auto play runs.
                 "btn_auto_on": "Frames/button_gold",
                 "btn_stop": "Frames/button_red", "info_badge_*": f"{FOLDER}/line_badge", "cover_*": f"{FOLDER}/cover",
                 "meter_plate": "Frames/info_bar", "credit_plate": "Frames/plate", "win_plate": "Frames/info_bar",
                 "jackpot_plate": "Frames/jackpot_plate"})
    return maps
