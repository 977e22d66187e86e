"""Machine 009, Gem Reef: the cabinet's pictures as 006's, with 41, 42 and 43 on the emerald,
sapphire and ruby gems."""

FOLDER = "009"


def draw(art):
    return {
        "symbol_0": "Symbols/Classic/cherry",
        "symbol_1": "Symbols/Classic/bar",
        "symbol_2": "Symbols/Classic/double_bar",
        "symbol_3": "Symbols/Classic/triple_bar",
        "symbol_4": "Symbols/Sea/gem_emerald",
        "symbol_5": "Symbols/Sea/gem_sapphire",
        "symbol_6": "Symbols/Sea/gem_ruby",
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
    }
