"""Machine 010, Crown Respin: the cabinet's pictures as 006's, with six classic symbols, the
sapphire (41) and ruby (42) gems and the crown (43) that holds the centre reel."""

FOLDER = "010"


def draw(art):
    return {
        "symbol_0": "Symbols/Classic/cherry",
        "symbol_1": "Symbols/Classic/bar",
        "symbol_2": "Symbols/Classic/double_bar",
        "symbol_3": "Symbols/Classic/triple_bar",
        "symbol_4": "Symbols/Classic/bell",
        "symbol_5": "Symbols/Classic/seven",
        "symbol_6": "Symbols/Sea/gem_sapphire",
        "symbol_7": "Symbols/Sea/gem_ruby",
        "symbol_8": "Symbols/Sea/crown",
        "reel_frame": "Frames/reel_frame",
        "topper": "Frames/panel",
        "base": "Frames/panel",
        "win_panel": "Frames/info_bar",
        "profile": "Frames/plate",
        "btn_auto_on": "Frames/button_gold",
        "btn_*": "Frames/button",
        "wall": "Backgrounds/cabinet_wall",
        "body": "Frames/cabinet_body_sapphire",
        "window": "Frames/reel_paper",
        "pay_line": "Effects/pay_line",
        "lamp": "Effects/reel_lights",
        "reel_glow": "Effects/reel_glow",
        "ticket_slot": "Frames/ticket_slot",
    }
