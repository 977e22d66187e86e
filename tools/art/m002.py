"""002, the coral kingdom: a reef under the sea for the base game, the deep water for the free games."""

FOLDER = "002"

# The eight normal symbols, the lowest first; the labels in S002's layout follow this order.
NORMAL = ("pearl", "shell", "coral", "seahorse", "fish", "starfish", "trident", "crown")


def bubbles(s, w, h, n, seed):
    """Rising bubbles, placed by a fixed rule so the picture stays the same."""
    for i in range(n):
        x = (seed * 37 + i * 211) % w
        y = (seed * 53 + i * 137) % h
        r = 6 + (i * 7) % 18
        s.add(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#e8fbff" opacity="0.18" stroke="#ffffff" stroke-opacity="0.35"/>')


def draw(art):
    d = FOLDER
    m = {}
    for k, name in enumerate(NORMAL):
        art.symbol(art.ALL_SYMBOLS[name]).write(f"{d}/{name}")
        m[f"symbol_{k}"] = m[f"big_symbol_{k}"] = f"{d}/{name}"
    for k, badge in ((8, "wild"), (9, "free_game"), (10, "jackpot")):
        m[f"symbol_{k}"] = m[f"big_symbol_{k}"] = f"Symbols/Badges/{badge}"
    # The base view: a coral reef in clear water.
    s = art.Svg(1920, 1080, ' preserveAspectRatio="none"')
    art.machine_background(s, ("#7fe0f0", "#1a6f8f", "#062035"))
    art.hills(s, 1920, 1080, (("#e8553f", 860, 0.9), ("#c2442f", 930, 2.6), ("#7a2a1c", 1000, 4.1)))
    bubbles(s, 1920, 1080, 40, 2)
    s.write(f"{d}/bg")
    # The free games' backdrop: the deep water.
    s = art.Svg(1080, 1920, ' preserveAspectRatio="none"')
    art.machine_background(s, ("#3fb0d0", "#0b3a5a", "#020a14"), w=1080, h=1920)
    art.hills(s, 1080, 1920, (("#9c2f22", 1720, 1.2), ("#5e1a12", 1820, 3.1)))
    bubbles(s, 1080, 1920, 50, 5)
    s.write(f"{d}/free_bg")
    art.name_plate(f"{d}/logo", art.MACHINES[2][0], art.MACHINES[2][2], "coral", 400, 110)
    # The pay table's backdrop and pages.
    art.panel(f"{d}/paytable_bg", ("#0b3a5a", "#072638", "#02101a"), w=300, h=200, r=40, alpha=0.98)
    art.panel(f"{d}/paytable_page", ("#1a6f8f", "#0b3a5a", "#062035"), w=200, h=140, r=24)
    # The reef's creature, which rises beside the reels as free symbols land: a great octopus.
    s = art.Svg(320, 360)
    for i in range(6):
        x = 40 + i * 48
        s.add(f'<path d="M{x} 220 C{x - 30} 290 {x + 30} 320 {x - 10 + (i % 2) * 20} 352" stroke="#b03a6a" '
              f'stroke-width="26" fill="none" stroke-linecap="round"/>')
        s.add(f'<path d="M{x} 228 C{x - 26} 292 {x + 26} 318 {x - 8 + (i % 2) * 16} 344" stroke="#e0649a" '
              f'stroke-width="12" fill="none" stroke-linecap="round"/>')
    s.add('<ellipse cx="160" cy="140" rx="130" ry="120" fill="#c8467e" stroke="#5a1232" stroke-width="8"/>')
    s.add('<ellipse cx="120" cy="90" rx="40" ry="26" fill="#ffffff" opacity="0.25"/>')
    for cx in (112, 208):
        s.add(f'<circle cx="{cx}" cy="160" r="34" fill="#fff6d8" stroke="#5a1232" stroke-width="6"/>')
        s.add(f'<circle cx="{cx + 6}" cy="166" r="16" fill="#1a0a12"/>')
        s.add(f'<circle cx="{cx + 12}" cy="158" r="5" fill="#ffffff"/>')
    s.add('<path d="M130 222 Q160 244 190 222" stroke="#5a1232" stroke-width="7" fill="none" stroke-linecap="round"/>')
    s.write(f"{d}/creature")
    # The free-game counter: a shell plate per count, and the last spin's banner for 0.
    for k in range(1, 7):
        s = art.Svg(214, 307)
        s.add('<rect x="8" y="8" width="198" height="291" rx="40" fill="#0b3a5a" stroke="#f4c542" stroke-width="10"/>')
        s.add('<rect x="24" y="24" width="166" height="259" rx="28" fill="#1a6f8f" opacity="0.8"/>')
        s.text(107, 215, str(k), 190, fill="#fff6d8")
        s.write(f"{d}/count_{k}")
        m[f"count_{k}"] = f"{d}/count_{k}"
    s = art.Svg(616, 264)
    s.add('<rect x="8" y="8" width="600" height="248" rx="60" fill="#c8467e" stroke="#f4c542" stroke-width="10"/>')
    s.text(308, 170, "LAST SPIN", 96, fill="#fff6d8")
    s.write(f"{d}/count_0")
    m["count_0"] = f"{d}/count_0"
    # The blind over the bottom bar while the machine opens: a sheet of dark water.
    art.panel(f"{d}/blind", ("#0b3a5a", "#062035", "#020a14"), w=300, h=120, r=30, alpha=0.92)
    m.update({
        "bg": f"{d}/bg", "free_bg": f"{d}/free_bg", "logo": f"{d}/logo", "paytable_bg": f"{d}/paytable_bg",
        "paytable_*": f"{d}/paytable_page", "paytable_left": "Icons/arrow_left", "paytable_right": "Icons/arrow_right",
        "reel_frame": "Frames/reel_frame", "line_effect": "Effects/reel_glow", "jackpot_plate": "Frames/jackpot_plate",
        "win_panel": "Frames/info_bar", "free_win_panel": "Frames/info_bar", "free_reel_back": "Frames/reel_column",
        "big_backing": "Frames/reel_column", "free_count": "Frames/counter_plate",
        "blind": f"{d}/blind", "machine_glow": "Effects/reel_glow", "creature": f"{d}/creature",
    })
    return m
