"""Preview pictures for a person to look at (tools/out/, not shipped)."""
import os
import sys

from PIL import Image, ImageDraw

from common import OUT, RESOURCES


def ui_sheet(names, path, cols=6, cell=(300, 170), bg=(120, 150, 170)):
    rows = (len(names) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * cell[0], rows * cell[1]), bg + (255,))
    d = ImageDraw.Draw(sheet)
    for i, n in enumerate(names):
        img = Image.open(os.path.join(RESOURCES, n)).convert("RGBA")
        k = min(1.0, (cell[0] - 10) / img.size[0], (cell[1] - 26) / img.size[1])
        img = img.resize((max(1, int(img.size[0] * k)), max(1, int(img.size[1] * k))))
        x, y = (i % cols) * cell[0], (i // cols) * cell[1]
        sheet.alpha_composite(img, (x + (cell[0] - img.size[0]) // 2, y + 4))
        d.text((x + 4, y + cell[1] - 16), n, fill=(0, 0, 0, 255))
    os.makedirs(OUT, exist_ok=True)
    sheet.convert("RGB").save(path)


if __name__ == "__main__" and len(sys.argv) == 1:
    names = sorted(f for f in os.listdir(RESOURCES) if f.endswith(".png") and f not in ("itemslist.png",))
    small = [n for n in names if Image.open(os.path.join(RESOURCES, n)).size[0] < 400]
    big = [n for n in names if n not in small] + ["itemslist.png"] + sorted(f for f in os.listdir(RESOURCES) if f.endswith(".jpg"))
    ui_sheet(small, os.path.join(OUT, "ui_small.png"), cols=8, cell=(200, 150))
    ui_sheet(big, os.path.join(OUT, "ui_big.png"), cols=3, cell=(500, 360))


# --- mock screens, laid out as the game lays them out (design units = pixels here) ---

def _res(name):
    return Image.open(os.path.join(RESOURCES, name)).convert("RGBA")


def _put(screen, img, x, y, scale=1.0, anchor=(0.5, 0.5)):
    """Draws img with its anchor at design point (x, y), y up."""
    if scale != 1.0:
        img = img.resize((max(1, round(img.size[0] * scale)), max(1, round(img.size[1] * scale))), Image.LANCZOS)
    left = x - anchor[0] * img.size[0]
    top = 640 - y - (1 - anchor[1]) * img.size[1]
    screen.alpha_composite(img, (int(round(left)), int(round(top))))


def bitmap_text(text, scale=1.0):
    """Draws text with Futura.txt / Futura.png as a bitmap-font label would."""
    import re
    lines = open(os.path.join(RESOURCES, "Futura.txt")).read().splitlines()
    page = _res("Futura.png")
    chars, line_h = {}, 0
    for ln in lines:
        f = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', ln))
        if ln.startswith("char "):
            chars[int(f["id"])] = {k: int(f[k]) for k in ("x", "y", "width", "height", "xoffset", "yoffset", "xadvance")}
        elif ln.startswith("common"):
            line_h = int(f["lineHeight"])
    rows = text.split("\n")
    width = max(sum(chars.get(ord(c), chars[32])["xadvance"] for c in r) for r in rows) + 8
    img = Image.new("RGBA", (width, line_h * len(rows)), (0, 0, 0, 0))
    for ri, r in enumerate(rows):
        pen = 0
        for c in r:
            g = chars.get(ord(c), chars[32])
            if g["width"]:
                glyph = page.crop((g["x"], g["y"], g["x"] + g["width"], g["y"] + g["height"]))
                img.alpha_composite(glyph, (max(0, pen + g["xoffset"]), ri * line_h + g["yoffset"]))
            pen += g["xadvance"]
    if scale != 1.0:
        img = img.resize((round(img.size[0] * scale), round(img.size[1] * scale)), Image.LANCZOS)
    return img


def ttf_text(text, size):
    from PIL import ImageFont
    font = ImageFont.truetype(os.path.join(RESOURCES, "CharlemagneStd-Bold.ttf"), size)
    box = font.getbbox(text, stroke_width=1)
    img = Image.new("RGBA", (box[2] + 4, box[3] + 4), (0, 0, 0, 0))
    ImageDraw.Draw(img).text((2, 2), text, font=font, fill=(255, 255, 255, 255), stroke_width=1, stroke_fill=(255, 255, 255, 255))
    return img


def play_mock(level_code, word_mode, path):
    import plistlib
    bg = Image.open(os.path.join(RESOURCES, "levels", level_code, "background.jpg")).convert("RGBA")
    screen = Image.new("RGBA", (960, 640), (0, 0, 0, 255))
    layer = bg.resize((960, 640), Image.LANCZOS)
    with open(os.path.join(RESOURCES, "levels", level_code, "layout.plist"), "rb") as f:
        objects = plistlib.load(f)["objects"]
    find = _sheet(os.path.join(RESOURCES, "levels", level_code, "find.plist"))
    for key, e in objects.items():
        pic = find[key]
        pic = pic.resize((round(pic.size[0] * e["Scale"]), round(pic.size[1] * e["Scale"])), Image.LANCZOS)
        pic = pic.rotate(-e["Angle"] * 57.29578, expand=True, resample=Image.BICUBIC)
        layer.alpha_composite(pic, (int(e["X"] - pic.size[0] / 2), int(640 - e["Y"] - pic.size[1] / 2)))
    # Scroll view at (0, 120), 960 x 520, content offset (0, 0): layer rows y 0..520 are shown.
    screen.alpha_composite(layer.crop((0, 120, 960, 640)), (0, 0))
    hint, pause = _res("Hint.png"), _res("PauseMenu.png")
    _put(screen, _res("itemslist.png"), 480, 65)
    _put(screen, _res("itemsleft.png"), 960 / 1.3, 45)
    _put(screen, hint, 960 - hint.size[0] / 1.5, hint.size[1] / 2)
    _put(screen, pause, pause.size[0] / 1.5, pause.size[1] / 2)
    _put(screen, _res("ZoomIn.png"), 960 - 90 + 50, 105 + 50)
    _put(screen, ttf_text("04 : 00", 26), 480, 130)
    names = [k[2:] for k in list(objects)[:3]]
    if word_mode:
        for j, n in enumerate(names):
            _put(screen, bitmap_text(n, 0.85), j * 960 / 5 + 960 / 6, 50, anchor=(0, 0.5))
    else:
        lst = _sheet(os.path.join(RESOURCES, "levels", level_code, "list.plist"))
        box = _res("item-box.png")
        for i, n in enumerate(names):
            cx = 960 / 5 + 10 + i * 160
            _put(screen, box, cx, 0, 0.85, anchor=(0, 0))
            pic = lst["O-" + n]
            w, h = min(pic.size[0], box.size[0]), min(pic.size[1], box.size[1])
            _put(screen, pic, cx + 0.125 * w, 0.125 * h, 0.5, anchor=(0, 0))
    _put(screen, bitmap_text(str(len(objects))), 960 / 1.3, 44)
    screen.convert("RGB").save(path)


def end_mock(path):
    screen = _res("LevelSelection.jpg").resize((960, 640))
    panel = _res("level_complete.png")
    pw, ph = panel.size
    ox, oy = 480 - pw / 2, 320 - ph / 2
    _put(screen, panel, 480, 320)
    for name, fx in (("LevelCompleteMenuBtn.png", 1 / 4.4), ("RestartBtn.png", 0.5), ("NextLevelBtn.png", 1 / 1.29)):
        _put(screen, _res(name), ox + pw * fx, oy + ph * 0.15)
    _put(screen, bitmap_text("Total Score:\t 23400\n Wrong Clicks: \t\t 2", 1.55), 960 / 3.5, 320, anchor=(0, 0.5))
    screen.convert("RGB").save(path)


def dialog_mock(path):
    screen = Image.new("RGBA", (960, 640), (90, 120, 90, 255))
    for k, (bg_name, rows) in enumerate((("pausedialog.png", None), ("settings.png", None))):
        s = screen.copy()
        bg = _res(bg_name)
        w, h = bg.size
        ox, oy = 480 - w / 2, 320 - h / 2
        _put(s, bg, ox + w / 2, oy + h / 1.7, 0.75)
        if bg_name == "pausedialog.png":
            for name, fy in (("ResumeBtn.png", 0.58), ("SettingsBtn.png", 0.48), ("LevelCompleteMenuBtn.png", 0.38)):
                _put(s, _res(name), ox + w / 2, oy + h * fy)
        else:
            _put(s, _res("BackButton.png"), ox + w / 1.5, oy + h * 0.5, 0.9)
            _put(s, _res("Sound.png"), ox + w / 3.5, oy + h * 0.5)
            _put(s, _res("check_box_normal.png"), ox + w / 2, oy + h * 0.5)
            _put(s, _res("check_box_active.png"), ox + w / 2, oy + h * 0.5)
            _put(s, _res("Music.png"), ox + w / 3.5, oy + h * 0.35)
            _put(s, _res("check_box_normal.png"), ox + w / 2, oy + h * 0.35)
        s.convert("RGB").save(path.replace(".png", f"_{k}.png"))


def _sheet(plist_path):
    import plistlib
    import re
    with open(plist_path, "rb") as f:
        d = plistlib.load(f)
    atlas = Image.open(os.path.join(RESOURCES, d["metadata"]["textureFileName"])).convert("RGBA")
    out = {}
    for n, fr in d["frames"].items():
        x, y, w, h = map(int, re.findall(r"\d+", fr["frame"]))
        out[n] = atlas.crop((x, y, x + w, y + h))
    return out


if __name__ == "__main__" and len(sys.argv) > 1:
    play_mock(sys.argv[1], True, os.path.join(OUT, "mock_word.png"))
    play_mock(sys.argv[1], False, os.path.join(OUT, "mock_picture.png"))
    end_mock(os.path.join(OUT, "mock_end.png"))
    dialog_mock(os.path.join(OUT, "mock_dialog.png"))
