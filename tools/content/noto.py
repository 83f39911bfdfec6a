"""Noto emoji art (Apache-2.0) from the @iconify-json/noto package, rasterised on demand."""
import json
import os

from PIL import Image

from common import NODE_MODULES, px, render_svg

_SET = None


def _icon_set():
    global _SET
    if _SET is None:
        path = os.path.join(NODE_MODULES, "@iconify-json", "noto", "icons.json")
        with open(path) as f:
            _SET = json.load(f)
    return _SET


def icon_body(name):
    """SVG body of a Noto icon (128 x 128 view box); aliases are followed."""
    data = _icon_set()
    icons, aliases = data["icons"], data.get("aliases", {})
    seen = name
    while seen not in icons:
        if seen not in aliases:
            raise KeyError(f"noto icon '{name}' does not exist in @iconify-json/noto")
        seen = aliases[seen]["parent"]
    return icons[seen]["body"], icons[seen].get("width", data.get("width", 128)), icons[seen].get("height", data.get("height", 128))


def exists(name):
    try:
        icon_body(name)
        return True
    except KeyError:
        return False


_RASTER = {}


def icon_image(name, size, trim=True):
    """The icon as an RGBA picture whose longer side is `size` design units (in pixels of the art
    set being drawn), trimmed to its visible pixels."""
    size = px(size)
    key = (name, size, trim)
    if key in _RASTER:
        return _RASTER[key].copy()
    body, w, h = icon_body(name)
    big = 512
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{big}" height="{big}" viewBox="0 0 {w} {h}">{body}</svg>')
    img = render_svg(svg, big, big, scale=1)
    if trim:
        box = img.getchannel("A").point(lambda a: 255 if a > 8 else 0).getbbox()
        if box:
            img = img.crop(box)
    iw, ih = img.size
    k = size / max(iw, ih)
    out = img.resize((max(1, round(iw * k)), max(1, round(ih * k))), Image.LANCZOS)
    _RASTER[key] = out
    return out.copy()
