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


if __name__ == "__main__":
    names = sorted(f for f in os.listdir(RESOURCES) if f.endswith(".png") and f not in ("itemslist.png",))
    small = [n for n in names if Image.open(os.path.join(RESOURCES, n)).size[0] < 400]
    big = [n for n in names if n not in small] + ["itemslist.png"] + sorted(f for f in os.listdir(RESOURCES) if f.endswith(".jpg"))
    ui_sheet(small, os.path.join(OUT, "ui_small.png"), cols=8, cell=(200, 150))
    ui_sheet(big, os.path.join(OUT, "ui_big.png"), cols=3, cell=(500, 360))
