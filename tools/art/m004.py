"""Machine 004, the four-reel row cabinet: a golden cabinet, classic fruit and bar symbols on the
reels (0 is the pearl that pays wherever it stands), one lamp per line, reel frames per bonus
multiplier, the live pay table's panel, the full pay table and the tickets."""

import json
import os

FOLDER = "004"

# Symbol number -> shared picture; 10 ("any of 7, 8 and 9") is drawn here.
SYMBOLS = ("Symbols/Sea/pearl", "Symbols/Classic/cherry", "Symbols/Classic/lemon", "Symbols/Classic/orange",
           "Symbols/Classic/plum", "Symbols/Classic/bell", "Symbols/Classic/melon", "Symbols/Classic/bar",
           "Symbols/Classic/double_bar", "Symbols/Classic/seven")
# The multiplier displays 0 to 5: x10, x7, x5, x3, x2 and no bonus.
MULTI_NAMES = ("x10", "x7", "x5", "x3", "x2", "")
CELL_W, CELL_H = 190, 160
WIN_H = 3 * CELL_H


def pays():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "Json", "Slot_Win_Info",
                        "SymbolWin_Info4.json")
    with open(path) as f:
        return {(r["SI"], r["WL"]): r["WP"] for r in json.load(f)}


def cabinet(art, s, w, h):
    s.add(f'<rect width="{w}" height="{h}" fill="{s.lin("#3b1d05", "#120601", "#24100a")}"/>')
    for i in range(18):
        x = (i * 113) % w
        s.add(f'<rect x="{x}" y="0" width="6" height="{h}" fill="{art.GOLD[1]}" opacity="0.05"/>')
    s.add(f'<rect width="{w}" height="{h}" fill="{s.rad("#000000", "#000000", r=0.8, inner_opacity=0, outer_opacity=0.55)}"/>')


def any_top(art, s):
    """Symbol 10, "any of 7, 8 and 9": the three top symbols side by side, on the 200 x 200 grid."""
    s.add(f'<rect x="6" y="6" width="188" height="188" rx="30" fill="{s.lin("#2a2a44", "#111122")}" {art.ol(5)}/>')
    top = art.CLASSIC_SET
    art.embed(s, top["bar"], 4, 40, 68)
    art.embed(s, top["double_bar"], 66, 40, 68)
    art.embed(s, top["seven"], 128, 40, 68)
    s.text(100, 170, "ANY", 44, fill=s.grad(art.GOLD), sw=5)


def symbol_picture(art, number):
    """The drawing of symbol `number`: the one its reels and the live pay table show."""
    if number == 10:
        return lambda s: any_top(art, s)
    return art.ALL_SYMBOLS[SYMBOLS[number].rsplit("/", 1)[1]]


# The full pay table's fixed rows: each group's rows (symbols on reels 1 to 4) and what the group pays,
# in line bets ("x" and the multiple, as the live pay table writes pays). The jackpot row pays a fixed
# 20,000 line bets, not the jackpot meter.
FIXED_ROWS = ((((9, 6, 5, 4),), "JACKPOT x20,000"), (((9, 9, 9, 9), (9, 6, 5, 0)), "x100"), (((8, 8, 8, 8),), "x80"),
              (((7, 7, 7, 7),), "x60"), (((0, 9, 9, 0), (9, 6, 6, 9), (0, 4, 4, 0)), "x50"),
              (((0, 7, 8, 0), (0, 7, 9, 0)), "10 BONUS GAMES"))
# Counts in words, so that a count is never read as a pay.
COUNT_WORDS = ("ONE", "TWO", "THREE", "FOUR")
PICTURE, GAP, ROW_H, FIRST_ROW = 54, 6, 60, 250


def full_pay_table(art, table):
    """The pay table page: the fixed rows left, each symbol's pays for three and four of a kind right
    under their headings, the pearls' pays by count under them; every symbol shown by its picture and
    every pay written as "x" and its multiple of the line bet."""
    Svg, GOLD = art.Svg, art.GOLD
    s = Svg(1920, 1080, ' preserveAspectRatio="none"')
    cabinet(art, s, 1920, 1080)
    s.add(f'<rect x="150" y="70" width="1620" height="850" rx="40" fill="#0c0a1c" opacity="0.88" {art.ol(6)}/>')
    s.text(960, 150, "PAY TABLE", 64, fill=s.grad(GOLD), sw=8)
    s.text(960, 188, "PAYS IN LINE BETS: x15 PAYS 15 TIMES THE LINE BET. THE JACKPOT ROW PAYS 20,000 LINE BETS, "
           "NOT THE JACKPOT METER", 22, fill="#bdf3ff", sw=2)
    for heading, x in (("THREE OF A KIND", 1430), ("FOUR OF A KIND", 1690)):
        s.text(x, FIRST_ROW - 36, heading, 22, fill="#bdf3ff", anchor="end", sw=2)
    s.add(f'<rect x="958" y="{FIRST_ROW - 30}" width="4" height="{10 * ROW_H}" fill="{GOLD[1]}" opacity="0.5"/>')

    def picture(number, x, cy):
        s.add(f'<rect x="{x - 2}" y="{cy - PICTURE / 2 - 2}" width="{PICTURE + 4}" height="{PICTURE + 4}" rx="10" '
              f'fill="#fff6e0" opacity="0.92"/>')
        art.embed(s, symbol_picture(art, number), x, cy - PICTURE / 2, PICTURE)

    def pay_text(x, cy, text, size=34, anchor="end"):
        s.text(x, f"{cy + size * 0.36:.0f}", text, size, fill=s.grad(GOLD), anchor=anchor, sw=4)

    row = 0
    for group, (rows, pay) in enumerate(FIXED_ROWS):
        top = FIRST_ROW + row * ROW_H - ROW_H / 2
        if group % 2 == 0:
            s.add(f'<rect x="190" y="{top + 2}" width="740" height="{len(rows) * ROW_H - 4}" rx="14" '
                  f'fill="#ffffff" opacity="0.07"/>')
        for symbols in rows:
            cy = FIRST_ROW + row * ROW_H
            for reel, number in enumerate(symbols):
                picture(number, 220 + reel * (PICTURE + GAP), cy)
            row += 1
        pay_text(900, top + len(rows) * ROW_H / 2, pay)
    for k, number in enumerate(range(1, 11)):
        cy = FIRST_ROW + k * ROW_H
        if k % 2 == 0:
            s.add(f'<rect x="990" y="{cy - ROW_H / 2 + 2}" width="740" height="{ROW_H - 4}" rx="14" fill="#ffffff" opacity="0.07"/>')
        picture(number, 1030, cy)
        pay_text(1430, cy, f"x{table.get((number, 3), 0)}")
        pay_text(1690, cy, f"x{table.get((number, 4), 0)}")
    cy = FIRST_ROW + 10 * ROW_H + 20
    picture(0, 200, cy)
    s.text(280, f"{cy + 11:.0f}", "PEARLS PAY ANYWHERE ON A PLAYED LINE", 30, fill="#bdf3ff", anchor="start", sw=3)
    # One text per count: an SVG text folds runs of spaces into one.
    for n in range(1, 5):
        pay_text(1100 + n * 160, cy, f"{COUNT_WORDS[n - 1]} x{table.get((0, n), 0)}", size=28)
    return s


def draw(art):
    Svg, ol, GOLD, INK = art.Svg, art.ol, art.GOLD, art.INK
    multi_colours = (art.RUBY, art.AMETHYST, art.EMERALD, art.SAPPHIRE, art.TOPAZ, GOLD)
    maps = {}
    s = Svg(1920, 1080, ' preserveAspectRatio="none"')
    cabinet(art, s, 1920, 1080)
    s.write(f"{FOLDER}/bg")
    s = Svg(300, 300, ' data-slice="44 44 44 44"')
    s.add(f'<rect x="5" y="5" width="290" height="290" rx="30" fill="{s.grad(GOLD)}" {ol(7)}/>')
    s.add(f'<rect x="22" y="22" width="256" height="256" rx="16" fill="{s.lin("#fff6e0", "#e9d9b5")}" {ol(5)}/>')
    s.write(f"{FOLDER}/frame")
    art.name_plate(f"{FOLDER}/logo", art.MACHINES[4][0], art.MACHINES[4][2], art.MACHINES[4][1], 430, 120)
    s = Svg(200, 200)
    any_top(art, s)
    s.write(f"{FOLDER}/symbol_10")
    # The line lamp.
    s = Svg(90, 70)
    s.add(f'<rect x="4" y="4" width="82" height="62" rx="18" fill="{s.grad(art.RUBY)}" {ol(4)}/>')
    s.add(f'<ellipse cx="45" cy="22" rx="28" ry="8" fill="#ffffff" opacity="0.35"/>')
    s.write(f"{FOLDER}/lamp")
    s = Svg(150, 60)
    s.add(f'<rect x="3" y="3" width="144" height="54" rx="14" fill="#000000" opacity="0.55" stroke="{GOLD[1]}" stroke-width="3"/>')
    s.write(f"{FOLDER}/info_plate")
    # Reel frames, side frames and their glows per multiplier display.
    fw, fh = CELL_W + 12, WIN_H + 12
    for k, colours in enumerate(multi_colours):
        s = Svg(fw, fh, ' preserveAspectRatio="none"')
        s.add(f'<rect x="3" y="3" width="{fw - 6}" height="{fh - 6}" rx="14" fill="none" stroke="{colours[1]}" stroke-width="6"/>')
        s.write(f"{FOLDER}/reel_frame_{k}")
        s = Svg(fw, fh, ' preserveAspectRatio="none"')
        s.add(f'<rect x="8" y="8" width="{fw - 16}" height="{fh - 16}" rx="12" fill="none" stroke="{colours[0]}" '
              f'stroke-width="10" opacity="0.8"/>')
        s.write(f"{FOLDER}/frame_glow_{k}")
        s = Svg(CELL_W, 40)
        s.add(f'<rect x="3" y="3" width="{CELL_W - 6}" height="34" rx="12" fill="{s.grad(colours)}" {ol(3)}/>')
        s.write(f"{FOLDER}/side_frame_{k}")
    # The live pay table.
    s = Svg(460, 640, ' preserveAspectRatio="none"')
    s.add(f'<rect x="5" y="5" width="450" height="630" rx="30" fill="#0c0a1c" opacity="0.9" stroke="{GOLD[1]}" stroke-width="6"/>')
    s.write(f"{FOLDER}/live_plate")
    s = Svg(300, 64)
    s.add(f'<rect x="3" y="3" width="294" height="58" rx="18" fill="{s.grad(art.AMETHYST)}" {ol(4)}/>')
    s.write(f"{FOLDER}/multi_plate")
    s = Svg(440, 60, ' preserveAspectRatio="none"')
    s.add('<rect width="440" height="60" rx="10" fill="#000000" opacity="0.6"/>')
    s.write(f"{FOLDER}/entry_grey")
    s = Svg(440, 40, ' preserveAspectRatio="none"')
    s.add(f'<rect width="440" height="40" rx="10" fill="{GOLD[2]}" opacity="0.5"/>')
    s.text(220, 29, "LIVE PAYS", 26, fill="#fffdf7", sw=3)
    s.write(f"{FOLDER}/live_overlay")
    # The full pay table.
    full_pay_table(art, pays()).write(f"{FOLDER}/paytable")
    s = Svg(360, 200)
    s.add(f'<rect x="6" y="6" width="348" height="188" rx="18" fill="{art.PAPER}" {ol(6)}/>')
    s.add(f'<rect x="20" y="20" width="320" height="160" rx="10" fill="none" stroke="{GOLD[2]}" stroke-width="4" stroke-dasharray="14 8"/>')
    s.text(180, 92, "TICKET", 44, fill=s.grad(GOLD), sw=6)
    s.text(180, 146, "TRIDENT GOLD", 26, fill=INK, sw=0)
    s.write(f"{FOLDER}/ticket")
    for k, picture in enumerate(SYMBOLS):
        maps[f"symbol_{k}"] = picture
    maps.update({"btn_*": "Frames/button", "btn_spin": "Frames/button_green", "btn_auto": "Frames/button_purple",
                 "btn_stop": "Frames/button_red", "btn_join": "Frames/button_gold", "btn_cash_out": "Frames/button_red",
                 "meter_plate": "Frames/info_bar", "win_plate": "Frames/info_bar", "jackpot_plate": "Frames/jackpot_plate"})
    return maps
