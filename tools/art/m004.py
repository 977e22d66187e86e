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
    # "Any of 7, 8 and 9": the three top symbols side by side.
    s = Svg(200, 200)
    s.add(f'<rect x="6" y="6" width="188" height="188" rx="30" fill="{s.lin("#2a2a44", "#111122")}" {ol(5)}/>')
    top = art.CLASSIC_SET
    art.embed(s, top["bar"], 4, 40, 68)
    art.embed(s, top["double_bar"], 66, 40, 68)
    art.embed(s, top["seven"], 128, 40, 68)
    s.text(100, 170, "ANY", 44, fill=s.grad(GOLD), sw=5)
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
    table = pays()
    s = Svg(1920, 1080, ' preserveAspectRatio="none"')
    cabinet(art, s, 1920, 1080)
    s.add(f'<rect x="300" y="90" width="1320" height="820" rx="40" fill="#0c0a1c" opacity="0.85" {ol(6)}/>')
    s.text(960, 180, "PAY TABLE", 72, fill=s.grad(GOLD), sw=8)
    fixed = (("9-6-5-4", "JACKPOT 20000"), ("9-9-9-9 / 9-6-5-0", "100"), ("8-8-8-8", "80"), ("7-7-7-7", "60"),
             ("0-9-9-0 / 9-6-6-9 / 0-4-4-0", "50"), ("0-7-x-0", "BONUS"))
    for k, (row, pay) in enumerate(fixed):
        y = 260 + k * 56
        s.text(360, y, row, 32, fill="#fffdf7", anchor="start", sw=3)
        s.text(900, y, pay, 32, fill=s.grad(GOLD), anchor="end", sw=3)
    for k, sym in enumerate(range(1, 11)):
        y = 260 + k * 56
        three, four = table.get((sym, 3), 0), table.get((sym, 4), 0)
        s.text(1000, y, "ANY 7 8 9" if sym == 10 else f"SYMBOL {sym}", 30, fill="#fffdf7", anchor="start", sw=3)
        s.text(1560, y, f"x3 {three}   x4 {four}", 30, fill=s.grad(GOLD), anchor="end", sw=3)
    zeros = "   ".join(f"{n}: {table.get((0, n), 0)}" for n in range(1, 5))
    s.text(960, 860, f"PEARLS PAY ANYWHERE ON A PLAYED LINE  {zeros}", 28, fill="#bdf3ff", sw=3)
    s.write(f"{FOLDER}/paytable")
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
