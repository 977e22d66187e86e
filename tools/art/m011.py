"""011, Liberty Bells: the classic fruit, bars, bells and sevens on a red-and-gold hall. It draws its
background, its name plate, the posts and bar that frame the reels (gold, and lit green while the
free games run), the sticky wild's frame, the dot of its dotted pay lines and its total panel."""

FOLDER = "011"


def stick(art, w, h, colours, lit):
    s = art.Svg(w, h, ' preserveAspectRatio="none"')
    r = min(w, h) / 2
    s.add(f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{r - 3:.0f}" fill="{s.grad(colours)}" {art.ol(4)}/>')
    step = 60
    if h > w:
        for y in range(step // 2, h - 10, step):
            s.add(f'<circle cx="{w / 2:.0f}" cy="{y}" r="{w / 4:.0f}" fill="{"#fffbe0" if lit else art.GOLD[2]}" '
                  f'opacity="{0.9 if lit else 0.6}"/>')
    else:
        for x in range(step // 2, w - 10, step):
            s.add(f'<circle cx="{x}" cy="{h / 2:.0f}" r="{h / 4:.0f}" fill="{"#fffbe0" if lit else art.GOLD[2]}" '
                  f'opacity="{0.9 if lit else 0.6}"/>')
    return s


def draw(art):
    d = FOLDER
    s = art.Svg(1920, 1080, ' preserveAspectRatio="none"')
    art.machine_background(s, ("#ff9a8a", "#7a1020", "#1e0308"))
    for i in range(16):
        x, y = 60 + (i * 523) % 1800, 40 + (i * 293) % 640
        s.add(f'<g opacity="0.14">')
        art.embed(s, art.CLASSIC_SET["bell"], x, y, 70 + (i % 3) * 20)
        s.add("</g>")
    s.write(f"{d}/bg")
    art.name_plate(f"{d}/logo", art.MACHINES[11][0], art.RUBY, "bell", 640, 130)
    # Two posts beside the reels and a bar over them: sizes as the template lays them out.
    sizes = ((40, 636), (40, 636), (1260, 30))
    for k, (w, h) in enumerate(sizes):
        stick(art, w, h, art.GOLD, False).write(f"{d}/stick_{k}")
        stick(art, w, h, art.EMERALD, True).write(f"{d}/stick_free_{k}")
    s = art.Svg(220, 180)
    s.add(f'<rect x="6" y="6" width="208" height="168" rx="26" fill="{s.grad(art.GOLD)}" {art.ol(6)}/>')
    s.add(f'<rect x="16" y="16" width="188" height="148" rx="18" fill="{s.lin(art.RUBY[1], art.RUBY[2])}" {art.ol(3)}/>')
    art.embed(s, art.BADGES["wild"], 24, 0, 172)
    s.write(f"{d}/wild_sticky")
    s = art.Svg(16, 16)
    s.add(f'<circle cx="8" cy="8" r="6" fill="#fff6c8" stroke="{art.INK}" stroke-width="1.5"/>')
    s.write(f"{d}/pay_dot")
    s = art.Svg(1000, 500)
    s.add(f'<rect x="40" y="40" width="920" height="420" rx="60" fill="{s.grad(art.GOLD)}" {art.ol(8)}/>')
    s.add(f'<rect x="62" y="62" width="876" height="376" rx="44" fill="{s.lin(art.RUBY[1], "#3a0610")}" {art.ol(4)}/>')
    for x in (0, 840):
        art.embed(s, art.CLASSIC_SET["bell"], x, 0, 160)
    s.write(f"{d}/total_bg")
    names = ("cherry", "lemon", "orange", "plum", "grapes", "melon", "bar", "star", "bell", "seven")
    mapping = {f"symbol_{k}": f"Symbols/Classic/{name}" for k, name in enumerate(names)}
    mapping.update({
        "symbol_10": "Symbols/Badges/wild", "symbol_11": "Symbols/Badges/free_game",
        "wild_overlay": f"{d}/wild_sticky", "reel_frame": "Frames/reel_frame", "win_panel": "Frames/info_bar",
        "free_count_*": "Frames/counter_plate", "paytable_*": "021/paytable_page", "paytable_bg": "021/paytable_bg",
        "paytable_next": "Icons/arrow_right", "teaser": "021/teaser", "scatter_effect": "021/scatter_effect",
        "particle": "021/particle", "choice_bg": "021/choice_bg", "choice_0": "021/choice_0", "choice_1": "021/choice_1",
        "bonus_bg": "021/bonus_bg", "box": "021/box", "box_open": "021/box_open", "box_hit": "021/box_hit",
    })
    return mapping
