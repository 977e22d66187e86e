"""S001, the demonstration machine: a lagoon background, its name plate, and the classic fruit
symbols with the shared wild, bonus and jackpot badges (pictures 0 to 7, then 8, 9 and 10 for the
symbols 20, 22 and 23)."""

FOLDER = "001"


def draw(art):
    s = art.Svg(1920, 1080, ' preserveAspectRatio="none"')
    art.sea_background(s, 1920, 1080, rays=True, bubbles=True)
    # The lagoon's light, lower and wider than the open sea's.
    s.add(f'<ellipse cx="960" cy="760" rx="900" ry="420" fill="{s.rad("#8fc2ff", "#0f4c75", inner_opacity=0.22, outer_opacity=0)}"/>')
    s.write(f"{FOLDER}/bg")
    art.name_plate(f"{FOLDER}/logo", art.MACHINES[1][0], art.SAPPHIRE, "pearl", 400, 110)
    symbols = ["cherry", "lemon", "orange", "plum", "grapes", "bell", "bar", "seven"]
    shown = [f"Symbols/Classic/{name}" for name in symbols] + ["Symbols/Badges/wild", "Symbols/Badges/bonus",
                                                                  "Symbols/Badges/jackpot"]
    # The base machine's cells and the free machines' smaller ones show the same pictures.
    pictures = {f"{cell}_{k}": picture for k, picture in enumerate(shown) for cell in ("symbol", "free_symbol")}
    pictures.update({"reel_frame": "Frames/reel_frame", "free_reel_frame": "Frames/reel_frame",
                     "jackpot_plate": "Frames/jackpot_plate", "free_bg": "Backgrounds/deep_sea"})
    return pictures
