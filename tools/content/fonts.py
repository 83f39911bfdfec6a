"""Fonts: the TrueType files the game names, their licences, and the "Futura.txt" bitmap font."""
import os
import shutil

from PIL import Image, ImageDraw, ImageFont

from common import ART_SETS, CINZEL_BOLD, LIBERATION_DIR, OPEN_SANS_DIR, art_set_name, res_path, save_png

BITMAP_SOURCE = os.path.join(OPEN_SANS_DIR, "OpenSans-Bold.ttf")
BITMAP_SIZE = 28
BITMAP_STROKE = 3
BITMAP_FILL = (255, 250, 232, 255)
BITMAP_EDGE = (42, 15, 69, 255)
# Printable ASCII and the Latin-1 letters that item names could use.
BITMAP_CHARS = [chr(c) for c in range(32, 127)] + list("ÀÁÂÄÇÈÉÊËÍÎÏÑÓÔÖÚÛÜàáâäçèéêëíîïñóôöúûü")
TAB_SPACES = 3

APACHE_LICENSE = "/usr/share/common-licenses/Apache-2.0"


def _copy(src, rel):
    shutil.copyfile(src, res_path(rel))


def _write(rel, text):
    with open(res_path(rel), "w") as f:
        f.write(text)


def bitmap_font_metrics():
    """The font the word list is drawn with, for measuring names before they are shipped."""
    return ImageFont.truetype(BITMAP_SOURCE, BITMAP_SIZE)


def text_width(text):
    """Width in pixels of a line of the bitmap font, as its glyph advances add up (the game's label width)."""
    font = bitmap_font_metrics()
    return sum(round(font.getlength(ch)) + BITMAP_STROKE for ch in text)


def _glyph(ch, scale):
    """The outlined glyph drawn at `scale` times the font's size, in a box `scale` times its 1x
    box, with the 1x glyph's pen origin at `scale` times its place; and that 1x box."""
    font = bitmap_font_metrics()
    s = BITMAP_STROKE
    x0, y0, x1, y1 = font.getbbox(ch, anchor="ls", stroke_width=s)
    w, h = x1 - x0, y1 - y0
    img = Image.new("RGBA", (w * scale, h * scale), (0, 0, 0, 0))
    big = font if scale == 1 else ImageFont.truetype(BITMAP_SOURCE, BITMAP_SIZE * scale)
    ImageDraw.Draw(img).text((-x0 * scale, -y0 * scale), ch, font=big, anchor="ls", fill=BITMAP_FILL,
                             stroke_width=s * scale, stroke_fill=BITMAP_EDGE)
    return img, (x0, y0, w, h)


def build_bitmap_font(scale=1):
    """Rasterises the outlined glyphs into Futura.png and describes them in AngelCode text format.
    At a `scale` above 1 only the page is drawn, `scale` times as large with every glyph where
    the 1x page has it, into the art set "<scale>x/"; the 1x description serves every set."""
    font = bitmap_font_metrics()
    ascent, descent = font.getmetrics()
    s = BITMAP_STROKE
    base = ascent + s
    line_height = ascent + descent + 2 * s
    glyphs = []
    for ch in BITMAP_CHARS:
        advance = round(font.getlength(ch)) + s
        if ch == " ":
            glyphs.append((ch, None, 0, 0, advance))
            continue
        img, (x0, y0, w, h) = _glyph(ch, 1)
        glyphs.append((ch, img, x0, base + y0, advance))
    page_w = 512
    x = y = row_h = 0
    placed = []
    for ch, img, xoff, yoff, adv in glyphs:
        if img is None:
            placed.append((ch, 0, 0, 0, 0, 0, 0, adv))
            continue
        w, h = img.size
        if x + w + 2 > page_w:
            x, y, row_h = 0, y + row_h + 2, 0
        placed.append((ch, x + 1, y + 1, w, h, xoff, yoff, adv))
        x += w + 2
        row_h = max(row_h, h)
    page_h = 64
    while page_h < y + row_h + 2:
        page_h *= 2
    page = Image.new("RGBA", (page_w * scale, page_h * scale), (0, 0, 0, 0))
    for (ch, img, *_), (_, px, py, *_rest) in zip(glyphs, placed):
        if img is not None:
            page.paste(img if scale == 1 else _glyph(ch, scale)[0], (px * scale, py * scale))
    if scale != 1:
        save_png(page, art_set_name("Futura.png", scale))
        return
    save_png(page, "Futura.png")
    space_adv = next(p[7] for p in placed if p[0] == " ")
    lines = [
        f'info face="Futura" size={BITMAP_SIZE} bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        f'padding=0,0,0,0 spacing=2,2 outline={s}',
        f"common lineHeight={line_height} base={base} scaleW={page_w} scaleH={page_h} pages=1 packed=0 "
        f"alphaChnl=0 redChnl=4 greenChnl=4 blueChnl=4",
        'page id=0 file="Futura.png"',
        f"chars count={len(placed) + 1}",
        f"char id=9    x=0   y=0   width=0   height=0   xoffset=0   yoffset=0   xadvance={space_adv * TAB_SPACES}  page=0 chnl=15",
    ]
    for ch, px, py, w, h, xoff, yoff, adv in placed:
        lines.append(f"char id={ord(ch):<4} x={px:<3} y={py:<3} width={w:<3} height={h:<3} xoffset={xoff:<3} "
                     f"yoffset={yoff:<3} xadvance={adv:<3} page=0 chnl=15")
    lines.append("kernings count=0")
    _write("Futura.txt", "\n".join(lines) + "\n")


def build():
    cinzel = os.path.dirname(os.path.dirname(CINZEL_BOLD))
    _copy(CINZEL_BOLD, "CharlemagneStd-Bold.ttf")
    _copy(os.path.join(cinzel, "LICENSE_FONT"), "CharlemagneStd-Bold.LICENSE.txt")
    _copy(os.path.join(LIBERATION_DIR, "LiberationSans-Regular.ttf"), "fonts/LiberationSans-Regular.ttf")
    _copy(os.path.join(LIBERATION_DIR, "LiberationSans-Bold.ttf"), "fonts/LiberationSans-Bold.ttf")
    _write("fonts/LiberationSans.LICENSE.txt", _liberation_licence())
    _copy(CINZEL_BOLD, "fonts/Cinzel-Bold.ttf")
    _copy(os.path.join(cinzel, "LICENSE_FONT"), "fonts/Cinzel.LICENSE.txt")
    for scale in ART_SETS:
        build_bitmap_font(scale)
    _write("Futura.LICENSE.txt",
           "Futura.txt and Futura.png are a bitmap font rasterised by the Glimmerfind content pipeline from\n"
           "Open Sans Bold, Copyright 2010-2011 Google Corporation, licensed under the Apache License,\n"
           "Version 2.0, whose text follows.\n\n" + open(APACHE_LICENSE).read())


def _liberation_licence():
    """Liberation 2's copyright lines followed by the SIL Open Font License 1.1 it is released under."""
    cinzel = os.path.dirname(os.path.dirname(CINZEL_BOLD))
    ofl = open(os.path.join(cinzel, "LICENSE_FONT")).read()
    ofl = ofl[ofl.find("This Font Software is licensed"):]
    return ("Liberation Sans 2 (LiberationSans-Regular.ttf, LiberationSans-Bold.ttf)\n"
            "Digitized data copyright (c) 2010 Google Corporation with Reserved Font Arimo, Tinos and Cousine.\n"
            "Copyright (c) 2012 Red Hat, Inc. with Reserved Font Name Liberation.\n\n" + ofl)
