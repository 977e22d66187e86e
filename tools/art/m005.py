"""Machine 005, the medal pachislot: a tall cabinet in three pages (the play-data window on top, the
reels with their lamps, stop buttons and lever in the middle, the medal tray below), the classic
symbols on the reels and a replay symbol of its own, the GOGO lamp and the Join / Cash Out
tickets."""

FOLDER = "005"
# The cabinet from the data window's page top (y 1805) to the tray page's bottom (y -1540).
TALL = 3345
# Symbols 0 to 6 of the strips: first-reel pays 0 and 6, three-alike pays 1 to 3, the bonus
# partner 4 and the bonus symbol 5.
SYMBOLS = ("cherry", "bell", "melon", "grapes", "bar", "seven", "plum")


def lamp(art, path, w, h, colours, lit):
    s = art.Svg(w, h)
    fill = s.grad(colours) if lit else s.lin("#3a3358", art.INK)
    s.add(f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="{min(w, h) * 0.3:.0f}" fill="{fill}" {art.ol(4)}/>')
    if lit:
        art.shine(s, w * 0.3, h * 0.3, w * 0.18, h * 0.12)
    s.write(path)


def draw(art):
    d = FOLDER
    Svg, ol, GOLD, INK = art.Svg, art.ol, art.GOLD, art.INK
    maps = {}

    # The cabinet: a dark body with chrome edges and a glow behind the play page.
    s = Svg(1920, TALL, ' preserveAspectRatio="none"')
    s.add(f'<rect width="1920" height="{TALL}" fill="{s.lin("#2a1b4a", "#0b0620", "#1a1036")}"/>')
    for y in (540, 1440, 2340):
        s.add(f'<rect x="40" y="{y}" width="1840" height="24" rx="12" fill="{s.grad(GOLD)}" opacity="0.7"/>')
    s.add(f'<rect x="120" y="1020" width="1680" height="1100" rx="60" fill="{s.rad("#5a3a9a", "#1a1036", r=0.6)}" opacity="0.8"/>')
    for i in range(40):
        x, y = 60 + (i * 457) % 1800, 60 + (i * 613) % (TALL - 120)
        s.add(f'<circle cx="{x}" cy="{y}" r="{4 + i % 4}" fill="#ffe58f" opacity="0.25"/>')
    s.write(f"{d}/bg")

    s = Svg(300, 300, ' data-slice="44 44 44 44"')
    s.add(f'<rect x="5" y="5" width="290" height="290" rx="30" fill="{s.grad(GOLD)}" {ol(7)}/>')
    s.add(f'<rect x="22" y="22" width="256" height="256" rx="16" fill="#fffdf7" {ol(5)}/>')
    s.write(f"{d}/frame")

    # The medal tray: a steel trough heaped with medals.
    s = Svg(1500, 620)
    s.add(f'<rect x="10" y="10" width="1480" height="600" rx="80" fill="{s.lin("#c9d1e0", "#5b6478", "#8e97ab")}" {ol(8)}/>')
    s.add(f'<rect x="70" y="90" width="1360" height="460" rx="60" fill="{s.lin("#3b4252", "#161a24")}" {ol(5)}/>')
    for i in range(60):
        x, y = 140 + (i * 211) % 1220, 380 + (i * 37) % 140
        s.add(f'<ellipse cx="{x}" cy="{y}" rx="46" ry="20" fill="{s.grad(GOLD)}" {ol(3)}/>')
    s.text(750, 200, "MEDAL TRAY", 72, fill=s.grad(GOLD), sw=8)
    s.write(f"{d}/tray")

    s = Svg(1300, 760)
    s.add(f'<rect x="8" y="8" width="1284" height="744" rx="50" fill="#0b0620" opacity="0.92" {ol(8)}/>')
    s.add(f'<rect x="30" y="30" width="1240" height="700" rx="36" fill="none" stroke="{GOLD[1]}" stroke-width="6"/>')
    for k in range(3):
        y = 150 + k * 190
        s.add(f'<rect x="60" y="{y}" width="1180" height="150" rx="24" fill="#ffffff" opacity="0.06"/>')
    s.write(f"{d}/data_window")

    for name, colours in (("lamp_line", art.TOPAZ), ("lamp_state", art.EMERALD), ("border", art.RUBY),
                          ("stop_light", art.RUBY), ("join_light", GOLD)):
        w, h = {"lamp_line": (160, 80), "lamp_state": (200, 80), "border": (24, 540), "stop_light": (120, 18),
                "join_light": (240, 90)}[name]
        lamp(art, f"{d}/{name}_on", w, h, colours, True)
        lamp(art, f"{d}/{name}_off", w, h, colours, False)
    # The join light is only its glow over the button.
    s = Svg(240, 90)
    s.add(f'<rect x="4" y="4" width="232" height="82" rx="28" fill="none" stroke="#fff3a8" stroke-width="8"/>')
    s.write(f"{d}/join_light_on")
    s = Svg(240, 90)
    s.add('<rect width="240" height="90" fill="none"/>')
    s.write(f"{d}/join_light_off")

    # The GOGO lamp: dark, the two chance steps, and lit.
    for k, (fill, text) in enumerate(((None, "GOGO!"), (art.SAPPHIRE, "CHANCE"), (art.AMETHYST, "CHANCE!"),
                                      (art.RUBY, "GOGO!"))):
        s = Svg(200, 120)
        body = s.grad(fill) if fill else s.lin("#3a3358", INK)
        s.add(f'<rect x="6" y="6" width="188" height="108" rx="40" fill="{body}" {ol(6)}/>')
        s.text(100, 76, text, 40 if k != 2 else 34, fill="#ffffff" if fill else "#8a82a8", sw=5)
        s.write(f"{d}/gogo_{'off' if k == 0 else f'step{k}'}")

    s = Svg(300, 200)
    s.add(f'<rect x="6" y="6" width="288" height="188" rx="18" fill="{art.PAPER}" {ol(6)}/>')
    s.add(f'<rect x="20" y="20" width="260" height="160" rx="10" fill="none" stroke="{GOLD[2]}" stroke-width="4" stroke-dasharray="14 8"/>')
    s.text(150, 92, "MEDALS", 40, fill=s.grad(GOLD), sw=6)
    s.text(150, 146, "TICKET", 28, fill=INK, sw=0)
    s.write(f"{d}/ticket")

    # The replay symbol: a blue badge with the word and a circular arrow.
    s = Svg(200, 200)
    s.add(f'<circle cx="100" cy="100" r="88" fill="{s.grad(art.SAPPHIRE)}" {ol(7)}/>')
    s.add(f'<path d="M52 92 A50 50 0 1 1 70 138" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round"/>')
    s.add(f'<polygon points="40,78 70,92 46,112" fill="#ffffff" {ol(2)}/>')
    s.text(100, 116, "REPLAY", 34, fill="#ffffff", sw=6)
    s.write(f"{d}/replay")

    art.name_plate(f"{d}/logo", art.MACHINES[5][0], art.MACHINES[5][2], art.MACHINES[5][1], 520, 130)
    for code, name in enumerate(SYMBOLS):
        maps[f"symbol_{code}"] = f"Symbols/Classic/{name}"
    maps.update({"symbol_22": f"{d}/replay", "btn_*": "Frames/button", "btn_lever": "Frames/button_red",
                 "btn_stop_*": "Frames/button_dark", "btn_join": "Frames/button_gold", "btn_cash_out": "Frames/button_green",
                 "btn_add_coin": "Frames/button_purple", "meter_plate": "Frames/info_bar", "win_plate": "Frames/info_bar",
                 "bonus_plate": "Frames/info_bar", "profile_plate": "Frames/plate"})
    return maps
