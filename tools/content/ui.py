"""Menu and play-screen pictures: buttons, dialogs, heads-up pieces, front-screen backgrounds.

One look throughout: plum bodies with a gold rim and cream lettering (Cinzel Bold), parchment
panels with a plum frame. Every pressed picture sits 3 px lower, darker and with a flatter shadow.
"""
import math
import random

from PIL import Image, ImageEnhance, ImageFont

import noto
from common import ART_SETS, CINZEL_BOLD, art_scale, art_set, px, render_svg, save_jpg, save_png, svg_doc, xml_escape

PLUM = ("#a463dc", "#4b1f7d")
PLUM_PRESSED = ("#6e3a9e", "#2c0f4c")
GOLD = ("#fff0a8", "#f2c14e", "#b07716")
CREAM = "#fff6dc"
INK = "#2a0f45"
PARCHMENT = ("#fffaf0", "#f6e6bf")
FRAME = "#5a2a82"

SHADOW_PAD = 8


def _text_width(text, size):
    font = ImageFont.truetype(CINZEL_BOLD, size)
    return font.getlength(text)


def fit_font_size(text, max_w, max_size):
    size = max_size
    while size > 8 and _text_width(text, size) > max_w:
        size -= 1
    return size


def _defs(pressed):
    body = PLUM_PRESSED if pressed else PLUM
    return (
        '<defs>'
        f'<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{GOLD[0]}"/>'
        f'<stop offset="0.45" stop-color="{GOLD[1]}"/><stop offset="1" stop-color="{GOLD[2]}"/></linearGradient>'
        f'<linearGradient id="body" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{body[0]}"/>'
        f'<stop offset="1" stop-color="{body[1]}"/></linearGradient>'
        '<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0.05"/></linearGradient>'
        '<filter id="blur" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="3"/></filter>'
        '<filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="1.2"/></filter>'
        '</defs>')


def _text(x, y, size, text, fill=CREAM, shadow=INK, anchor="middle", family="Cinzel"):
    t = xml_escape(text)
    common = f'font-family="{family}" font-weight="bold" font-size="{size}" text-anchor="{anchor}"'
    return (f'<text x="{x}" y="{y + 2}" {common} fill="{shadow}" fill-opacity="0.75" filter="url(#soft)">{t}</text>'
            f'<text x="{x}" y="{y}" {common} fill="{fill}">{t}</text>')


def pill_button(label, w, h, pressed=False):
    """A text button of w x h pixels (the pill itself; the picture adds a margin for its shadow)."""
    pad = SHADOW_PAD
    W, H = w + 2 * pad, h + 2 * pad
    dy = 3 if pressed else 0
    r = h / 2
    x0, y0 = pad, pad - 2 + dy
    shadow_dy = 1 if pressed else 4
    size = fit_font_size(label, w - h * 0.7, int(h * 0.46))
    body = (
        f'<rect x="{x0}" y="{y0 + shadow_dy}" width="{w}" height="{h}" rx="{r}" fill="#000" fill-opacity="0.45" filter="url(#blur)"/>'
        f'<rect x="{x0}" y="{y0}" width="{w}" height="{h}" rx="{r}" fill="url(#rim)"/>'
        f'<rect x="{x0 + 4}" y="{y0 + 4}" width="{w - 8}" height="{h - 8}" rx="{r - 4}" fill="url(#body)"/>'
    )
    if not pressed:
        body += (f'<rect x="{x0 + 10}" y="{y0 + 7}" width="{w - 20}" height="{(h - 8) * 0.42}" '
                 f'rx="{(h - 8) * 0.21}" fill="url(#gloss)"/>')
    else:
        body += (f'<rect x="{x0 + 4}" y="{y0 + 4}" width="{w - 8}" height="{h - 8}" rx="{r - 4}" fill="none" '
                 f'stroke="#000" stroke-opacity="0.35" stroke-width="4" filter="url(#soft)"/>')
    body += _text(W / 2, y0 + h / 2 + size * 0.36, size, label)
    return render_svg(svg_doc(W, H, _defs(pressed) + body), W, H)


def round_button(glyph, size, pressed=False, body_colors=None):
    """A round button of diameter `size` (plus shadow margin) with a glyph drawn in a 100 x 100 box."""
    pad = SHADOW_PAD
    W = size + 2 * pad
    dy = 3 if pressed else 0
    c = W / 2
    r = size / 2
    cy = pad - 2 + dy + r
    defs = _defs(pressed)
    if body_colors:
        top, bottom = body_colors
        if pressed:
            top, bottom = _darken(top), _darken(bottom)
        defs = defs.replace('</defs>', f'<linearGradient id="brand" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
                                        f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>')
    fill = "url(#brand)" if body_colors else "url(#body)"
    k = (size - 16) / 100
    body = (
        f'<circle cx="{c}" cy="{cy + (1 if pressed else 4)}" r="{r}" fill="#000" fill-opacity="0.45" filter="url(#blur)"/>'
        f'<circle cx="{c}" cy="{cy}" r="{r}" fill="url(#rim)"/>'
        f'<circle cx="{c}" cy="{cy}" r="{r - 4}" fill="{fill}"/>'
    )
    if not pressed:
        body += f'<ellipse cx="{c}" cy="{cy - r * 0.45}" rx="{r * 0.62}" ry="{r * 0.34}" fill="url(#gloss)"/>'
    else:
        body += f'<circle cx="{c}" cy="{cy}" r="{r - 4}" fill="none" stroke="#000" stroke-opacity="0.35" stroke-width="4" filter="url(#soft)"/>'
    body += f'<g transform="translate({c - 50 * k},{cy - 50 * k}) scale({k})">{glyph}</g>'
    return render_svg(svg_doc(W, W, defs + body), W, W)


def _darken(hex_color, f=0.7):
    v = int(hex_color[1:], 16)
    r, g, b = (v >> 16) & 255, (v >> 8) & 255, v & 255
    return "#%02x%02x%02x" % (int(r * f), int(g * f), int(b * f))


def with_icon(img_button, icon_name, frac, dy=0):
    """Puts a Noto icon in the middle of a round button picture."""
    out = img_button.copy()
    s = int(img_button.size[0] / art_scale() * frac)
    icon = noto.icon_image(icon_name, s)
    x = (out.size[0] - icon.size[0]) // 2
    y = (out.size[1] - icon.size[1]) // 2 + px(-2 + dy)
    out.alpha_composite(icon, (x, y))
    return out


def disabled(img):
    """Grey, faded version of a picture."""
    grey = ImageEnhance.Color(img).enhance(0.0)
    grey = ImageEnhance.Brightness(grey).enhance(0.85)
    r, g, b, a = grey.split()
    a = a.point(lambda v: int(v * 0.6))
    return Image.merge("RGBA", (r, g, b, a))


# Glyphs in a 100 x 100 box, cream with a dark edge.
G_STROKE = f'stroke="{INK}" stroke-opacity="0.55" stroke-width="3"'
GLYPHS = {
    "pause": f'<rect x="26" y="20" width="17" height="60" rx="5" fill="{CREAM}" {G_STROKE}/>'
             f'<rect x="57" y="20" width="17" height="60" rx="5" fill="{CREAM}" {G_STROKE}/>',
    "zoom_in": f'<circle cx="42" cy="42" r="24" fill="none" stroke="{CREAM}" stroke-width="10"/>'
               f'<line x1="60" y1="60" x2="82" y2="82" stroke="{CREAM}" stroke-width="14" stroke-linecap="round"/>'
               f'<line x1="30" y1="42" x2="54" y2="42" stroke="{CREAM}" stroke-width="8" stroke-linecap="round"/>'
               f'<line x1="42" y1="30" x2="42" y2="54" stroke="{CREAM}" stroke-width="8" stroke-linecap="round"/>',
    "zoom_out": f'<circle cx="42" cy="42" r="24" fill="none" stroke="{CREAM}" stroke-width="10"/>'
                f'<line x1="60" y1="60" x2="82" y2="82" stroke="{CREAM}" stroke-width="14" stroke-linecap="round"/>'
                f'<line x1="30" y1="42" x2="54" y2="42" stroke="{CREAM}" stroke-width="8" stroke-linecap="round"/>',
    "next": f'<path d="M34 18 L72 50 L34 82 Z" fill="{CREAM}" stroke="{INK}" stroke-opacity="0.5" stroke-width="3" stroke-linejoin="round"/>',
    "prev": f'<path d="M66 18 L28 50 L66 82 Z" fill="{CREAM}" stroke="{INK}" stroke-opacity="0.5" stroke-width="3" stroke-linejoin="round"/>',
    "rotate_left": f'<path d="M72 66 A26 26 0 1 0 30 40" fill="none" stroke="{CREAM}" stroke-width="11" stroke-linecap="round"/>'
                   f'<path d="M14 34 L32 56 L44 30 Z" fill="{CREAM}"/>',
    "rotate_right": f'<path d="M28 66 A26 26 0 1 1 70 40" fill="none" stroke="{CREAM}" stroke-width="11" stroke-linecap="round"/>'
                    f'<path d="M86 34 L68 56 L56 30 Z" fill="{CREAM}"/>',
    "share": f'<line x1="30" y1="50" x2="70" y2="26" stroke="{CREAM}" stroke-width="8"/>'
             f'<line x1="30" y1="50" x2="70" y2="74" stroke="{CREAM}" stroke-width="8"/>'
             f'<circle cx="28" cy="50" r="13" fill="{CREAM}"/><circle cx="70" cy="26" r="13" fill="{CREAM}"/>'
             f'<circle cx="70" cy="74" r="13" fill="{CREAM}"/>',
    "facebook": '<text x="54" y="86" font-family="Liberation Sans" font-weight="bold" font-size="92" '
                'text-anchor="middle" fill="#ffffff">f</text>',
    "twitter": '<path d="M14 70 C30 74 44 70 52 60 C40 60 34 52 33 46 C37 47 40 47 43 46 C32 42 27 34 28 26 '
               'C36 35 47 40 58 40 C56 28 64 18 76 18 C82 18 86 21 89 24 C94 23 97 21 100 19 C98 24 95 28 91 30 '
               'C95 30 98 29 100 27 C97 31 94 34 90 37 C90 62 72 86 44 86 C32 86 22 80 14 70 Z" fill="#ffffff" '
               'transform="translate(-4,-2)"/>',
    "whatsapp": '<path d="M50 12 A38 38 0 1 1 22 76 L12 90 L18 70 A38 38 0 0 1 50 12 Z" fill="none" '
                'stroke="#ffffff" stroke-width="8" stroke-linejoin="round"/>'
                '<path d="M36 32 C33 36 33 44 40 54 C48 66 58 70 64 70 C68 70 71 67 72 64 L64 58 L58 62 '
                'C52 59 45 52 42 46 L46 40 L40 30 C38 30 37 31 36 32 Z" fill="#ffffff"/>',
}


def padlock(w, h):
    body = (
        '<defs><linearGradient id="lk" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe58a"/>'
        '<stop offset="1" stop-color="#c4881b"/></linearGradient>'
        '<filter id="blur"><feGaussianBlur stdDeviation="3"/></filter></defs>'
        f'<path d="M{w*0.28} {h*0.46} V{h*0.3} A{w*0.22} {w*0.22} 0 0 1 {w*0.72} {h*0.3} V{h*0.46}" fill="none" '
        f'stroke="#8a8f99" stroke-width="{w*0.12}"/>'
        f'<path d="M{w*0.28} {h*0.46} V{h*0.3} A{w*0.22} {w*0.22} 0 0 1 {w*0.72} {h*0.3} V{h*0.46}" fill="none" '
        f'stroke="#e6e9ef" stroke-width="{w*0.05}"/>'
        f'<rect x="{w*0.1}" y="{h*0.46}" width="{w*0.8}" height="{h*0.5}" rx="{w*0.1}" fill="#000" fill-opacity="0.35" filter="url(#blur)" transform="translate(0,3)"/>'
        f'<rect x="{w*0.1}" y="{h*0.44}" width="{w*0.8}" height="{h*0.5}" rx="{w*0.1}" fill="url(#lk)" stroke="{FRAME}" stroke-width="4"/>'
        f'<circle cx="{w*0.5}" cy="{h*0.63}" r="{w*0.09}" fill="{FRAME}"/>'
        f'<rect x="{w*0.46}" y="{h*0.64}" width="{w*0.08}" height="{h*0.18}" rx="{w*0.03}" fill="{FRAME}"/>'
    )
    return render_svg(svg_doc(w, h, body), w, h)


def rating_star(s, lit):
    """A five-pointed star of s x s pixels for a level's best result: gold when earned, a dim
    plum slot when not."""
    c, r = s / 2, s * 0.46
    pts = []
    for i in range(10):
        a = math.pi / 5 * i - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{c + rr * math.cos(a):.1f},{c + 2 + rr * math.sin(a):.1f}")
    star = "M" + " L".join(pts) + " Z"
    if lit:
        fill, edge = "url(#st)", FRAME
    else:
        fill, edge = "#3a1a5c", CREAM
    body = (
        f'<defs><linearGradient id="st" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{GOLD[0]}"/>'
        f'<stop offset="0.5" stop-color="{GOLD[1]}"/><stop offset="1" stop-color="{GOLD[2]}"/></linearGradient>'
        '<filter id="blur"><feGaussianBlur stdDeviation="1.5"/></filter></defs>'
        f'<path d="{star}" fill="#000" fill-opacity="0.45" filter="url(#blur)" transform="translate(0,2)"/>'
        f'<path d="{star}" fill="{fill}" fill-opacity="{1 if lit else 0.55}" stroke="{edge}" '
        f'stroke-width="{s * 0.06:.1f}" stroke-linejoin="round"/>'
    )
    return render_svg(svg_doc(s, s, body), s, s)


def page_dot(s, current):
    """A dot of the page indicator, s x s pixels: cream with a gold rim for the page shown, a
    faded plum dot for the others."""
    c = s / 2
    if current:
        body = (f'<circle cx="{c}" cy="{c}" r="{c - 1}" fill="{GOLD[1]}" stroke="{FRAME}" stroke-width="2"/>'
                f'<circle cx="{c}" cy="{c}" r="{c * 0.55:.1f}" fill="{CREAM}"/>')
    else:
        body = (f'<circle cx="{c}" cy="{c}" r="{c * 0.7:.1f}" fill="{FRAME}" fill-opacity="0.55" '
                f'stroke="{CREAM}" stroke-opacity="0.8" stroke-width="1.5"/>')
    return render_svg(svg_doc(s, s, body), s, s)


def parchment_panel(w, h, title=None, title_y=None, title_size=None, extra=""):
    """A parchment panel with a plum frame and a gold inner line; an optional title."""
    m = 10
    body = (
        '<defs>'
        f'<linearGradient id="pp" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{PARCHMENT[0]}"/>'
        f'<stop offset="1" stop-color="{PARCHMENT[1]}"/></linearGradient>'
        f'<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{GOLD[0]}"/>'
        f'<stop offset="0.45" stop-color="{GOLD[1]}"/><stop offset="1" stop-color="{GOLD[2]}"/></linearGradient>'
        '<filter id="blur" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="4"/></filter>'
        '<filter id="soft"><feGaussianBlur stdDeviation="1.2"/></filter>'
        '</defs>'
        f'<rect x="{m}" y="{m + 4}" width="{w - 2 * m}" height="{h - 2 * m}" rx="34" fill="#000" fill-opacity="0.4" filter="url(#blur)"/>'
        f'<rect x="{m}" y="{m}" width="{w - 2 * m}" height="{h - 2 * m}" rx="34" fill="{FRAME}"/>'
        f'<rect x="{m + 7}" y="{m + 7}" width="{w - 2 * m - 14}" height="{h - 2 * m - 14}" rx="28" fill="url(#rim)"/>'
        f'<rect x="{m + 12}" y="{m + 12}" width="{w - 2 * m - 24}" height="{h - 2 * m - 24}" rx="24" fill="url(#pp)"/>'
    )
    body += _corner_sparkles(w, h, m + 34)
    body += extra
    if title:
        size = fit_font_size(title, w - 120, title_size or 56)
        body += _text(w / 2, title_y or (m + 30 + size), size, title, fill=FRAME, shadow="#c9a45a")
    return render_svg(svg_doc(w, h, body), w, h)


def _star_path(cx, cy, r, inner=0.38):
    pts = []
    for i in range(8):
        a = math.pi / 4 * i - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def _corner_sparkles(w, h, inset):
    out = ""
    for cx, cy in ((inset, inset), (w - inset, inset), (inset, h - inset), (w - inset, h - inset)):
        out += f'<path d="{_star_path(cx, cy, 12)}" fill="{GOLD[1]}" stroke="{GOLD[2]}" stroke-width="1.5"/>'
    return out


def check_box(kind):
    s = 52
    if kind in ("normal", "press", "normal_disable"):
        fill = {"normal": (PARCHMENT[0], PARCHMENT[1]), "press": ("#e9d6a6", "#d4b977"),
                "normal_disable": ("#e4e4e4", "#c9c9c9")}[kind]
        edge = "#8d8d8d" if kind == "normal_disable" else FRAME
        body = (f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{fill[0]}"/>'
                f'<stop offset="1" stop-color="{fill[1]}"/></linearGradient></defs>'
                f'<rect x="3" y="3" width="{s - 6}" height="{s - 6}" rx="10" fill="url(#g)" stroke="{edge}" stroke-width="5"/>')
    else:
        color = "#9a9a9a" if kind == "active_disable" else "#3f9b2f"
        body = (f'<path d="M11 27 L22 39 L42 12" fill="none" stroke="#ffffff" stroke-width="12" stroke-linecap="round" stroke-linejoin="round"/>'
                f'<path d="M11 27 L22 39 L42 12" fill="none" stroke="{color}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>')
    return render_svg(svg_doc(s, s, body), s, s)


def title_word(text, w, h):
    size = fit_font_size(text, w - 8, int(h * 0.7))
    body = ('<defs><filter id="soft"><feGaussianBlur stdDeviation="1.2"/></filter></defs>'
            + _text(w / 2, h / 2 + size * 0.36, size, text, fill=FRAME, shadow="#c9a45a"))
    return render_svg(svg_doc(w, h, body), w, h)


def hud_bar():
    """The bottom bar of the play screen: 960 x 170, its body in the lower 132 px, a tab for the timer."""
    w, h = 960, 170
    top = 38
    tab_w = 210
    body = (
        '<defs>'
        f'<linearGradient id="bar" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#6a2f9c"/>'
        f'<stop offset="1" stop-color="#2e0f52"/></linearGradient>'
        f'<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{GOLD[0]}"/>'
        f'<stop offset="1" stop-color="{GOLD[2]}"/></linearGradient>'
        '<filter id="blur"><feGaussianBlur stdDeviation="4"/></filter>'
        '</defs>'
        f'<path d="M0 {top} H{w / 2 - tab_w / 2 - 20} Q{w / 2 - tab_w / 2} {top} {w / 2 - tab_w / 2} {top - 18} '
        f'Q{w / 2 - tab_w / 2} 4 {w / 2 - tab_w / 2 + 22} 4 H{w / 2 + tab_w / 2 - 22} Q{w / 2 + tab_w / 2} 4 {w / 2 + tab_w / 2} {top - 18} '
        f'Q{w / 2 + tab_w / 2} {top} {w / 2 + tab_w / 2 + 20} {top} H{w} V{h} H0 Z" fill="url(#rim)"/>'
        f'<path d="M0 {top + 5} H{w / 2 - tab_w / 2 - 18} Q{w / 2 - tab_w / 2 + 5} {top + 5} {w / 2 - tab_w / 2 + 5} {top - 16} '
        f'Q{w / 2 - tab_w / 2 + 5} 9 {w / 2 - tab_w / 2 + 24} 9 H{w / 2 + tab_w / 2 - 24} Q{w / 2 + tab_w / 2 - 5} 9 {w / 2 + tab_w / 2 - 5} {top - 16} '
        f'Q{w / 2 + tab_w / 2 - 5} {top + 5} {w / 2 + tab_w / 2 + 18} {top + 5} H{w} V{h} H0 Z" fill="url(#bar)"/>'
        f'<rect x="0" y="{top + 12}" width="{w}" height="3" fill="#ffffff" fill-opacity="0.12"/>'
    )
    rng = random.Random("hud-bar")
    for _ in range(40):
        x, y = rng.uniform(10, w - 10), rng.uniform(top + 20, h - 8)
        body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{rng.uniform(0.8, 2.0):.2f}" fill="#ffffff" fill-opacity="{rng.uniform(0.15, 0.45):.2f}"/>'
    return render_svg(svg_doc(w, h, body), w, h)


def items_left_plate():
    w, h = 108, 84
    body = (
        '<defs>'
        f'<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{GOLD[0]}"/>'
        f'<stop offset="1" stop-color="{GOLD[2]}"/></linearGradient>'
        '<linearGradient id="in" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4b1f7d"/>'
        '<stop offset="1" stop-color="#24093f"/></linearGradient>'
        '</defs>'
        f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="18" fill="url(#rim)"/>'
        f'<rect x="7" y="7" width="{w - 14}" height="{h - 14}" rx="14" fill="url(#in)"/>'
        f'<text x="{w / 2}" y="23" font-family="Cinzel" font-weight="bold" font-size="13" text-anchor="middle" fill="{GOLD[1]}">ITEMS LEFT</text>'
    )
    return render_svg(svg_doc(w, h, body), w, h)


def item_box():
    """The card behind each picture of the picture list (188 x 94; shown at 0.85 of that)."""
    w, h = 188, 94
    body = (
        '<defs>'
        f'<linearGradient id="pp" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{PARCHMENT[0]}"/>'
        f'<stop offset="1" stop-color="{PARCHMENT[1]}"/></linearGradient>'
        f'<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{GOLD[0]}"/>'
        f'<stop offset="1" stop-color="{GOLD[2]}"/></linearGradient>'
        '</defs>'
        f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="16" fill="url(#rim)"/>'
        f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="12" fill="url(#pp)"/>'
    )
    return render_svg(svg_doc(w, h, body), w, h)


def wrong_mark():
    s = 80
    body = ('<path d="M18 18 L62 62 M62 18 L18 62" stroke="#ffffff" stroke-width="20" stroke-linecap="round"/>'
            '<path d="M18 18 L62 62 M62 18 L18 62" stroke="#e0282e" stroke-width="12" stroke-linecap="round"/>')
    return render_svg(svg_doc(s, s, body), s, s)


def sparkle_texture():
    s = 64
    body = ('<defs><radialGradient id="g"><stop offset="0" stop-color="#ffffff"/><stop offset="0.25" stop-color="#ffffff" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>'
            '<circle cx="32" cy="32" r="30" fill="url(#g)"/>'
            f'<path d="{_star_path(32, 32, 30, 0.12)}" fill="#ffffff"/>')
    return render_svg(svg_doc(s, s, body), s, s)


def _sky_sparkles(w, h, seed, count, color="#ffffff", max_r=3.0, region=None):
    rng = random.Random(seed)
    x0, y0, x1, y1 = region or (0, 0, w, h)
    out = ""
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.uniform(0.8, max_r)
        if rng.random() < 0.12:
            out += f'<path d="{_star_path(x, y, r * 4)}" fill="{color}" fill-opacity="{rng.uniform(0.5, 0.9):.2f}"/>'
        else:
            out += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.2f}" fill="{color}" fill-opacity="{rng.uniform(0.25, 0.8):.2f}"/>'
    return out


def logo_svg(cx, cy, size):
    """The game's title lettering with a sparkle, centred at (cx, cy)."""
    t = "Glimmerfind"
    return (
        f'<text x="{cx}" y="{cy + 6}" font-family="Cinzel" font-weight="bold" font-size="{size}" text-anchor="middle" '
        f'fill="#1c0733" fill-opacity="0.6" filter="url(#blur)">{t}</text>'
        f'<text x="{cx}" y="{cy}" font-family="Cinzel" font-weight="bold" font-size="{size}" text-anchor="middle" '
        f'fill="url(#goldtext)" stroke="#5a2a82" stroke-width="{size / 28:.1f}">{t}</text>'
        f'<path d="{_star_path(cx + size * 2.9, cy - size * 0.72, size * 0.28)}" fill="#fff6c0"/>'
        f'<path d="{_star_path(cx - size * 2.95, cy - size * 0.1, size * 0.16)}" fill="#fff6c0"/>'
    )


def _backdrop_defs(top, bottom):
    return (
        '<defs>'
        f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
        f'<stop offset="1" stop-color="{bottom}"/></linearGradient>'
        '<radialGradient id="glow" cx="0.5" cy="0.45" r="0.6"><stop offset="0" stop-color="#ffffff" stop-opacity="0.35"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>'
        f'<linearGradient id="goldtext" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff7c2"/>'
        f'<stop offset="0.5" stop-color="#f5c64f"/><stop offset="1" stop-color="#c2801a"/></linearGradient>'
        '<filter id="blur" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="6"/></filter>'
        '<filter id="soft"><feGaussianBlur stdDeviation="1.5"/></filter>'
        '</defs>')


def _scatter_icons(img, names, seed, count, size_range, alpha, avoid=()):
    """Scatters faded Noto icons over a backdrop, keeping clear of the given boxes."""
    rng = random.Random(seed)
    w, h = (round(side / art_scale()) for side in img.size)
    placed = 0
    tries = 0
    while placed < count and tries < count * 40:
        tries += 1
        s = rng.randint(*size_range)
        x, y = rng.randint(-s // 4, w - s * 3 // 4), rng.randint(-s // 4, h - s * 3 // 4)
        box = (x, y, x + s, y + s)
        if any(not (box[2] < a[0] or box[0] > a[2] or box[3] < a[1] or box[1] > a[3]) for a in avoid):
            continue
        icon = noto.icon_image(names[rng.randrange(len(names))], s).rotate(rng.uniform(-25, 25), expand=True, resample=Image.BICUBIC)
        r, g, b, a = icon.split()
        icon = Image.merge("RGBA", (r, g, b, a.point(lambda v: int(v * alpha))))
        img.alpha_composite(icon, (px(x), px(y)))
        placed += 1


MENU_ICONS = ["magnifying-glass-tilted-left", "key", "teapot", "old-key", "crown", "gem-stone", "compass",
              "pocket-watch" if noto.exists("pocket-watch") else "watch", "books", "lantern" if noto.exists("lantern") else "candle",
              "teddy-bear", "scroll", "treasure-chest", "crystal-ball", "feather", "magic-wand", "balloon",
              "alarm-clock", "trumpet", "violin", "red-apple", "umbrella", "ring", "sunflower"]


def backdrop(w, h, top, bottom, seed, icon_alpha, avoid, extra="", icons=40):
    img = render_svg(svg_doc(w, h, _backdrop_defs(top, bottom)
                             + f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
                             + f'<rect width="{w}" height="{h}" fill="url(#glow)"/>'
                             + _sky_sparkles(w, h, seed, 160)), w, h)
    _scatter_icons(img, MENU_ICONS, seed, icons, (70, 150), icon_alpha, avoid)
    if extra:
        img.alpha_composite(render_svg(svg_doc(w, h, _backdrop_defs(top, bottom) + extra), w, h))
    return img


def dialog_jpg(title, captions, w=640, h=420):
    """Dialog picture of the difficulty and mode screens (opaque: it is a JPEG)."""
    panel = parchment_panel(w, h, title, title_y=92, title_size=46)
    bg = Image.new("RGBA", (px(w), px(h)), (62, 28, 98, 255))
    bg.alpha_composite(panel)
    extra = '<defs><filter id="soft"><feGaussianBlur stdDeviation="1"/></filter></defs>'
    for x, text in captions:
        extra += (f'<text x="{x}" y="{h - 105}" font-family="Open Sans" font-weight="bold" font-size="19" '
                  f'text-anchor="middle" fill="{FRAME}">{xml_escape(text)}</text>')
    bg.alpha_composite(render_svg(svg_doc(w, h, extra), w, h))
    return bg


def result_panel(title, icon, w=760, h=540):
    panel = parchment_panel(w, h, title, title_y=112, title_size=60)
    for x in (70, w - 70 - 96):
        panel.alpha_composite(noto.icon_image(icon, 96), (px(x), px(40)))
    return panel


def build():
    """Every picture of every art set."""
    for scale in ART_SETS:
        with art_set(scale):
            build_set()


def build_set():
    buttons = {
        "PlayButton": ("PLAY", 280, 92), "Exit": ("EXIT", 280, 92),
        "easy": ("EASY", 220, 84), "hard": ("HARD", 220, 84),
        "picture": ("PICTURE", 220, 84), "word": ("WORD", 220, 84),
        "ResumeBtn": ("RESUME", 200, 54), "SettingsBtn": ("SETTINGS", 200, 54),
        "LevelCompleteMenuBtn": ("MENU", 180, 54), "RestartBtn": ("RESTART", 180, 54),
        "NextLevelBtn": ("NEXT", 180, 54), "SelectButton": ("SELECT", 200, 64),
    }
    for name, (label, w, h) in buttons.items():
        save_png(pill_button(label, w, h), f"{name}.png")
        save_png(pill_button(label, w, h, pressed=True), f"{name}1.png")
    save_png(pill_button("BACK", 126, 50), "BackButton.png")
    save_png(pill_button("BACK", 126, 50, pressed=True), "BackButton1.png")
    save_png(pill_button("BACK", 126, 50, pressed=True), "BackButtong.png")
    save_png(pill_button("CATEGORIES", 200, 50), "CategoriesButton.png")
    save_png(pill_button("CATEGORIES", 200, 50, pressed=True), "CategoriesButton1.png")

    hint = with_icon(round_button("", 84), "light-bulb", 0.5)
    save_png(hint, "Hint.png")
    save_png(with_icon(round_button("", 84, pressed=True), "light-bulb", 0.5, dy=3), "Hint1.png")
    save_png(disabled(hint), "HintD.png")
    save_png(round_button(GLYPHS["pause"], 84), "PauseMenu.png")
    save_png(round_button(GLYPHS["pause"], 84, pressed=True), "PauseMenu1.png")
    save_png(round_button(GLYPHS["zoom_in"], 64), "ZoomIn.png")
    save_png(round_button(GLYPHS["zoom_out"], 64), "ZoomOut.png")
    save_png(round_button(GLYPHS["next"], 120), "level_next.png")
    save_png(round_button(GLYPHS["prev"], 120), "level_prev.png")
    save_png(round_button(GLYPHS["rotate_left"], 64), "RotateLeft.png")
    save_png(round_button(GLYPHS["rotate_right"], 64), "RotateRight.png")
    save_png(with_icon(round_button("", 64), "floppy-disk", 0.5), "save.png")
    save_png(with_icon(round_button("", 64), "wastebasket", 0.5), "del.png")
    brands = {"facebook": ("#4c7fe0", "#203f8f"), "twitter": ("#5cc3ff", "#1478c0"),
              "whatsapp": ("#5fe07d", "#1b8a3a"), "ishare": None}
    for name, colors in brands.items():
        glyph = GLYPHS["share" if name == "ishare" else name]
        save_png(round_button(glyph, 72, body_colors=colors), f"{name}.png")
        save_png(round_button(glyph, 72, pressed=True, body_colors=colors), f"{name}1.png")

    save_png(padlock(96, 112), "lock.png")
    save_png(rating_star(56, True), "star.png")
    save_png(rating_star(56, False), "star_empty.png")
    save_png(page_dot(22, True), "page_dot_on.png")
    save_png(page_dot(22, False), "page_dot_off.png")
    for kind, name in (("normal", "check_box_normal"), ("press", "check_box_normal_press"),
                       ("active", "check_box_active"), ("normal_disable", "check_box_normal_disable"),
                       ("active_disable", "check_box_active_disable")):
        save_png(check_box(kind), f"{name}.png")
    save_png(title_word("SOUND", 130, 44), "Sound.png")
    save_png(title_word("MUSIC", 130, 44), "Music.png")

    save_png(parchment_panel(600, 640, "PAUSED", title_y=118, title_size=58), "pausedialog.png")
    save_png(parchment_panel(600, 640, "SETTINGS", title_y=118, title_size=58), "settings.png")
    save_png(hud_bar(), "itemslist.png")
    save_png(items_left_plate(), "itemsleft.png")
    save_png(item_box(), "item-box.png")
    save_png(wrong_mark(), "wrong.png")
    save_png(result_panel("TIME'S UP!", "hourglass-done"), "time-up.png")
    save_png(result_panel("WELL DONE!", "trophy"), "level_complete.png")
    save_jpg(dialog_jpg("CHOOSE DIFFICULTY", [(173, "240 seconds, find them all"), (467, "20 seconds, find half")]),
             "ChooseDifficulty.jpg")
    save_jpg(dialog_jpg("CHOOSE A MODE", [(173, "see what to find"), (467, "read what to find")]), "ChooseMode.jpg")

    W, H = 1440, 960
    splash = backdrop(W, H, "#3b1466", "#b56ad8", "splash", 0.35, [(300, 260, 1140, 620)],
                      extra=logo_svg(W / 2, 470, 150)
                      + f'<text x="{W / 2}" y="600" font-family="Cinzel" font-weight="bold" font-size="44" '
                        f'text-anchor="middle" fill="#fff6dc">a seek-and-find adventure</text>', icons=55)
    save_jpg(splash, "SplashScreen.jpg")
    main_bg = backdrop(W, H, "#4a1a7e", "#d9a3e8", "main", 0.3,
                       [(260, 80, 1180, 380), (440, 520, 1000, 940), (1220, 380, 1440, 960)],
                       extra=logo_svg(W / 2, 270, 140))
    save_jpg(main_bg, "MainBackground.jpg")
    sel = backdrop(W, H, "#f4e8ff", "#fff6df", "levels", 0.22, [(300, 20, 1140, 150)],
                   extra=f'<text x="{W / 2}" y="118" font-family="Cinzel" font-weight="bold" font-size="76" '
                         f'text-anchor="middle" fill="#5a2a82" stroke="#f2c14e" stroke-width="2">Choose a Level</text>')
    save_jpg(sel, "LevelSelection.jpg")
    cat = backdrop(960, 640, "#fff6df", "#f0e0ff", "categories", 0.22, [(180, 20, 780, 150)])
    save_png(cat.convert("RGB"), "LevelSelection.png")
    save_png(sparkle_texture(), "starteffect.png")
