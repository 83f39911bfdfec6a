"""Shared helpers of the content pipeline: paths, deterministic file output, SVG rasterising."""
import contextlib
import hashlib
import os
import plistlib
import subprocess
import tempfile

from PIL import Image

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.dirname(TOOLS)
RESOURCES = os.path.join(ROOT, "Resources")
CACHE = os.path.join(TOOLS, ".cache")
OUT = os.path.join(TOOLS, "out")
NODE_MODULES = os.path.join(TOOLS, "node_modules")
CINZEL_BOLD_DIR = os.path.join(NODE_MODULES, "@expo-google-fonts", "cinzel", "700Bold")
CINZEL_BOLD = os.path.join(CINZEL_BOLD_DIR, "Cinzel_700Bold.ttf")
OPEN_SANS_DIR = "/usr/share/fonts/truetype/open-sans"
LIBERATION_DIR = "/usr/share/fonts/truetype/liberation2"

DESIGN_W, DESIGN_H = 960, 640
# Level pictures are drawn at 1.5 times the design resolution so that the zoomed play stays sharp.
ART_SCALE = 1.5
# The art sets made, by pixels per design unit: the engine draws a picture of the set "2x/" at
# half its pixel size, and picks the set that fits the screen. A step makes its sharper sets by
# drawing the same placement at a larger scale.
ART_SETS = (1, 2)


def art_set_name(rel, scale):
    """The name under Resources/ of a picture of the art set `scale` (1: the name itself)."""
    return rel if scale == 1 else f"{scale}x/{rel}"


_SCALE = 1


@contextlib.contextmanager
def art_set(scale):
    """Within it, render_svg draws `scale` times the pixels of the size it is given (in design
    units) and save_png and save_jpg write into the art set of `scale`."""
    global _SCALE
    before, _SCALE = _SCALE, scale
    try:
        yield
    finally:
        _SCALE = before


def art_scale():
    """Pixels per design unit of the art set being drawn."""
    return _SCALE


def px(units):
    """Design units in pixels of the art set being drawn."""
    return round(units * _SCALE)


def res_path(rel):
    """Absolute path of a file under Resources/, creating its folder."""
    path = os.path.join(RESOURCES, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def save_png(img, rel):
    """Writes an RGBA/RGB picture under Resources/ (in the art set being drawn) without metadata,
    so equal pixels give equal bytes."""
    img.save(res_path(art_set_name(rel, _SCALE)), "PNG", optimize=True)


def save_jpg(img, rel, quality=85):
    img.convert("RGB").save(res_path(art_set_name(rel, _SCALE)), "JPEG", quality=quality, optimize=True,
                            progressive=False)


def save_plist(data, rel):
    """Writes an Apple XML property list keeping the dictionaries' insertion order."""
    with open(res_path(rel), "wb") as f:
        plistlib.dump(data, f, fmt=plistlib.FMT_XML, sort_keys=False)


def fontconfig_env():
    """Environment in which librsvg finds the pipeline's fonts by family name."""
    conf = os.path.join(CACHE, "fonts.conf")
    os.makedirs(CACHE, exist_ok=True)
    dirs = [CINZEL_BOLD_DIR, "/usr/share/fonts/truetype"]
    text = ("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
            + "".join(f"<dir>{d}</dir>" for d in dirs)
            + f"<cachedir>{os.path.join(CACHE, 'fontconfig')}</cachedir></fontconfig>")
    if not os.path.exists(conf) or open(conf).read() != text:
        with open(conf, "w") as f:
            f.write(text)
    env = dict(os.environ)
    env["FONTCONFIG_FILE"] = conf
    return env


_ENV = None


def render_svg(svg_text, width, height, scale=None):
    """Rasterises an SVG document to an RGBA picture of exactly width x height times `scale`
    (the art set's scale by default), cached by content."""
    global _ENV
    if _ENV is None:
        _ENV = fontconfig_env()
    scale = _SCALE if scale is None else scale
    width, height = round(width * scale), round(height * scale)
    key = hashlib.sha1(f"{width}x{height}\n{svg_text}".encode()).hexdigest()
    cache_dir = os.path.join(CACHE, "svg")
    os.makedirs(cache_dir, exist_ok=True)
    cached = os.path.join(cache_dir, key + ".png")
    if not os.path.exists(cached):
        with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, dir=cache_dir) as f:
            f.write(svg_text)
            src = f.name
        try:
            tmp = cached + ".tmp"
            subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", tmp, src],
                           check=True, env=_ENV)
            os.replace(tmp, cached)
        finally:
            os.unlink(src)
    img = Image.open(cached).convert("RGBA")
    img.load()
    return img


def svg_doc(width, height, body, view=None):
    vb = view or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{width}" height="{height}" viewBox="{vb}">{body}</svg>')


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")
