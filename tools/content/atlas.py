"""Sprite sheets: packs named pictures into one atlas and writes its texture-packer style plist."""
import os

from PIL import Image

from common import RESOURCES, art_set, save_plist, save_png

PADDING = 2


def _shelf_pack(sizes, width):
    """Places rectangles row by row, tallest first; returns positions and the used height."""
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    pos = [None] * len(sizes)
    x = y = row_h = 0
    for i in order:
        w, h = sizes[i]
        if x + w + PADDING > width and x > 0:
            y += row_h + PADDING
            x = row_h = 0
        pos[i] = (x + PADDING, y + PADDING)
        x += w + PADDING
        row_h = max(row_h, h + PADDING)
    return pos, y + row_h + PADDING


def _pow2(n):
    p = 64
    while p < n:
        p *= 2
    return p


def pack(frames, extrude=False):
    """frames: list of (name, picture). Returns (atlas picture, {name: (x, y, w, h)}) in a
    power-of-two atlas of about square shape. With extrude, each picture's edge pixels are
    repeated one pixel into the padding, so that a frame drawn scaled with linear filtering
    shows its own edge as a picture of its own would, not the transparent padding."""
    sizes = [img.size for _, img in frames]
    area = sum((w + PADDING) * (h + PADDING) for w, h in sizes)
    widest = max(w for w, _ in sizes) + 2 * PADDING
    width = _pow2(max(widest, int(area ** 0.5)))
    while True:
        pos, used_h = _shelf_pack(sizes, width)
        height = _pow2(used_h)
        if height <= width * 2:
            break
        width *= 2
    rects = {name: (x, y, img.size[0], img.size[1]) for (name, img), (x, y) in zip(frames, pos)}
    return draw(frames, rects, (width, height), 1, extrude), rects


def draw(frames, rects, size, scale, extrude=False):
    """The atlas of `size` (in 1x pixels) drawn at `scale` times its pixels: each picture (already
    drawn at that scale) at `scale` times its 1x rectangle, so that the 1x sheet's plist serves
    both. With extrude, edge pixels are repeated `scale` pixels into the padding."""
    atlas = Image.new("RGBA", (size[0] * scale, size[1] * scale), (0, 0, 0, 0))
    for name, img in frames:
        x, y = rects[name][0] * scale, rects[name][1] * scale
        if extrude:
            for dx in range(-scale, scale + 1):
                for dy in range(-scale, scale + 1):
                    if dx or dy:
                        atlas.paste(img, (x + dx, y + dy))
        atlas.paste(img, (x, y))
    return atlas


def sheet_plist(rects, texture_rel, atlas_size, order):
    frames = {}
    for name in order:
        x, y, w, h = rects[name]
        frames[name] = {
            "frame": f"{{{{{x},{y}}},{{{w},{h}}}}}",
            "offset": "{0,0}",
            "rotated": False,
            "sourceColorRect": f"{{{{0,0}},{{{w},{h}}}}}",
            "sourceSize": f"{{{w},{h}}}",
        }
    return {
        "frames": frames,
        "metadata": {
            "format": 2,
            "realTextureFileName": texture_rel,
            "size": f"{{{atlas_size[0]},{atlas_size[1]}}}",
            "textureFileName": texture_rel,
        },
    }


def write_sheet(frames, png_rel, plist_rel, extrude=False):
    """Packs frames (list of (name, picture)) and writes png_rel and plist_rel under Resources/.
    The plist names its texture by its path from the Resources root. Returns the rectangles."""
    atlas, rects = pack(frames, extrude)
    save_png(atlas, png_rel)
    save_plist(sheet_plist(rects, png_rel, atlas.size, [n for n, _ in frames]), plist_rel)
    return rects


def write_sharper_sheet(frames, rects, png_rel, scale, extrude=False):
    """Writes the picture of the sheet png_rel (written at 1x already, with `rects`) of the art
    set `scale`: frames (list of (name, picture drawn at that scale)) at the 1x places."""
    size = Image.open(os.path.join(RESOURCES, png_rel)).size
    with art_set(scale):
        save_png(draw(frames, rects, size, scale, extrude), png_rel)
