"""Machine 007, Sunken Chest: the cabinet's pictures as 006's, the bonus symbol, and the bonus
wheel: its board of ten pieces (piece p centred 36 p - 18 degrees anticlockwise from the top), a
face per piece with its multiplier, the rim, the glow, the pointer."""
import math

FOLDER = "007"
# Multipliers by piece, in the wheel's geometry order.
PIECES = (2, 30, 5, 0, 6, 15, 3, 9, 0, 7)


def point(cx, cy, r, deg):
    """The point `deg` degrees anticlockwise from the top, on screen (y down)."""
    a = math.radians(deg)
    return cx - r * math.sin(a), cy - r * math.cos(a)


def draw(art):
    d = FOLDER
    ol = art.ol
    colours = (art.RUBY, art.SAPPHIRE, art.EMERALD, art.TOPAZ, art.AMETHYST)

    # The board: ten wedges, the paying ones in turn through the gems, the empty ones in ink.
    size, c, r = 340, 170, 164
    s = art.Svg(size, size)
    s.add(f'<circle cx="{c}" cy="{c}" r="{r + 2}" fill="{art.INK}"/>')
    paying = 0
    for p, multiplier in enumerate(PIECES):
        centre = 36 * p - 18
        x1, y1 = point(c, c, r, centre - 18)
        x2, y2 = point(c, c, r, centre + 18)
        if multiplier:
            fill = s.grad(colours[paying % len(colours)])
            paying += 1
        else:
            fill = s.lin("#3a3358", art.INK)
        # Anticlockwise on screen is a negative sweep in SVG's y-down frame.
        s.add(f'<path d="M{c} {c} L{x1:.1f} {y1:.1f} A{r} {r} 0 0 0 {x2:.1f} {y2:.1f} Z" fill="{fill}" {ol(3)}/>')
    s.add(f'<circle cx="{c}" cy="{c}" r="44" fill="{s.grad(art.GOLD)}" {ol(5)}/>')
    art.shine(s, c - 12, c - 16, 16, 9)
    s.write(f"{d}/wheel_disk")

    # A face per piece, upright when its piece is under the pointer.
    for p, multiplier in enumerate(PIECES):
        s = art.Svg(64, 80)
        if multiplier:
            s.text(32, 52, f"x{multiplier}", 30 if multiplier < 10 else 26, fill=art.GOLD[0])
            if multiplier in (6, 9):
                # Underlined, so that a 6 turned with the wheel is not read as a 9.
                s.add(f'<path d="M18 62 L46 62" stroke="{art.GOLD[0]}" stroke-width="4" stroke-linecap="round"/>')
        else:
            s.add(f'<circle cx="32" cy="40" r="16" fill="none" stroke="{art.PEARL[2]}" stroke-width="5"/>')
            s.add(f'<path d="M21 51 L43 29" stroke="{art.PEARL[2]}" stroke-width="5" stroke-linecap="round"/>')
        s.write(f"{d}/piece_{p}")

    # The rim: gold with lamps, open in the middle for the turning board.
    s = art.Svg(360, 360)
    s.add(f'<circle cx="180" cy="180" r="174" fill="none" stroke="{s.grad(art.GOLD)}" stroke-width="16"/>')
    s.add(f'<circle cx="180" cy="180" r="182" fill="none" stroke="{art.INK}" stroke-width="4"/>')
    s.add(f'<circle cx="180" cy="180" r="166" fill="none" stroke="{art.INK}" stroke-width="4"/>')
    for i in range(20):
        x, y = point(180, 180, 174, i * 18)
        s.add(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="5" fill="{"#fff3a8" if i % 2 else art.PEARL[0]}" {ol(2)}/>')
    s.write(f"{d}/wheel_rim")

    s = art.Svg(380, 380)
    s.add(f'<circle cx="190" cy="190" r="190" fill="{s.rad("#fff3a8", art.GOLD[1], inner_opacity=0, outer_opacity=0.0)}"/>')
    s.add(f'<circle cx="190" cy="190" r="184" fill="none" stroke="#fff3a8" stroke-width="12" opacity="0.8"/>')
    s.add(f'<circle cx="190" cy="190" r="176" fill="none" stroke="{art.GOLD[0]}" stroke-width="6" opacity="0.5"/>')
    s.write(f"{d}/wheel_glow")

    s = art.Svg(56, 64)
    s.add(f'<path d="M6 8 L50 8 L28 60 Z" fill="{s.grad(art.GOLD)}" {ol(5)}/>')
    s.add(f'<circle cx="28" cy="20" r="6" fill="{s.grad(art.RUBY)}" {ol(3)}/>')
    s.write(f"{d}/pointer")

    return {
        "symbol_0": "Symbols/Classic/cherry",
        "symbol_1": "Symbols/Classic/bar",
        "symbol_2": "Symbols/Classic/double_bar",
        "symbol_3": "Symbols/Classic/triple_bar",
        "symbol_4": "Symbols/Classic/seven",
        "symbol_5": "Symbols/Badges/bonus",
        "reel_frame": "Frames/reel_frame",
        "topper": "Frames/panel",
        "base": "Frames/panel",
        "win_panel": "Frames/info_bar",
        "profile": "Frames/plate",
        "btn_auto_on": "Frames/button_gold",
        "btn_*": "Frames/button",
        "wall": "Backgrounds/cabinet_wall",
        "body": "Frames/cabinet_body_ruby",
        "window": "Frames/reel_paper",
        "pay_line": "Effects/pay_line",
        "lamp": "Effects/reel_lights",
        "reel_glow": "Effects/reel_glow",
        "ticket_slot": "Frames/ticket_slot",
        "result_plate": "Frames/panel",
    }
