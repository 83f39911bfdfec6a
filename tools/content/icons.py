"""The app's icons, from the splash screen's art: its plum sky and the magnifying glass of the
menus with a gold sparkle.

- Android: the adaptive launcher icon's two layers (108 dp, the glass inside the 66 dp that every
  launcher mask keeps) and the legacy icon (48 dp) for Android before 8, in each density;
- the desktop: the same icon on transparent corners in the hicolor sizes.
Written outside Resources/: android/app/src/main/res/mipmap-*/ and desktop/data/icons/hicolor/.
"""
import os

from PIL import Image

import noto
from common import ROOT, render_svg, svg_doc
from ui import _backdrop_defs, _sky_sparkles, _star_path

ANDROID_RES = os.path.join(ROOT, "android", "app", "src", "main", "res")
DESKTOP_ICONS = os.path.join(ROOT, "desktop", "data", "icons", "hicolor")
DESKTOP_NAME = "org.glimmerfind.Glimmerfind.png"
# Pixels per dp of Android's densities.
DENSITIES = {"mdpi": 1, "hdpi": 1.5, "xhdpi": 2, "xxhdpi": 3, "xxxhdpi": 4}
DESKTOP_SIZES = (32, 48, 64, 128, 256, 512)
SKY = ("#3b1466", "#b56ad8")  # the splash screen's
GLASS = "magnifying-glass-tilted-left"


def _save(img, path):
    """Writes the picture without metadata, so equal pixels give equal bytes."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG", optimize=True)


def background(size):
    """The sky with its glow and sparkles, filling the square."""
    body = (_backdrop_defs(*SKY) + f'<rect width="{size}" height="{size}" fill="url(#sky)"/>'
            f'<rect width="{size}" height="{size}" fill="url(#glow)"/>'
            + _sky_sparkles(size, size, "icon", 24, max_r=size / 110))
    return render_svg(svg_doc(size, size, body), size, size)


def foreground(size, glass_frac):
    """The glass, glass_frac of the side, centred, with a sparkle at its lens; clear elsewhere."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    glass = noto.icon_image(GLASS, round(size * glass_frac))
    img.alpha_composite(glass, ((size - glass.width) // 2, (size - glass.height) // 2))
    r = size * glass_frac * 0.2
    star = (f'<path d="{_star_path(size * (0.5 + glass_frac * 0.3), size * (0.5 - glass_frac * 0.32), r)}" '
            f'fill="#fff6c0" stroke="#f2c14e" stroke-width="{max(1.0, r / 12):.1f}"/>')
    img.alpha_composite(render_svg(svg_doc(size, size, star), size, size))
    return img


def badge(size):
    """The whole icon on a rounded square with transparent corners (legacy launcher, desktop)."""
    img = background(size)
    img.alpha_composite(foreground(size, 0.66))
    mask = render_svg(svg_doc(size, size, f'<rect width="{size}" height="{size}" rx="{size * 0.22:.2f}" fill="#fff"/>'),
                      size, size).getchannel("A")
    out = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    out.paste(img, (0, 0), mask)
    return out


def build():
    for density, scale in DENSITIES.items():
        folder = os.path.join(ANDROID_RES, f"mipmap-{density}")
        layer = round(108 * scale)
        _save(background(layer), os.path.join(folder, "ic_launcher_background.png"))
        # 66 of 108 dp survive every mask; the glass keeps well inside (40 dp).
        _save(foreground(layer, 40 / 108), os.path.join(folder, "ic_launcher_foreground.png"))
        _save(badge(round(48 * scale)), os.path.join(folder, "ic_launcher.png"))
    for size in DESKTOP_SIZES:
        _save(badge(size), os.path.join(DESKTOP_ICONS, f"{size}x{size}", "apps", DESKTOP_NAME))
