"""Scene painting: the procedural backdrop of a level (walls, floors, furniture, sky, ground) as
SVG, plus the places where objects stand or lie, from which clutter and hidden items are placed.

Coordinates are pixels of the 1440 x 960 level picture, origin top-left, y down.
"""
import math
import random

import numpy as np
from PIL import Image

from common import render_svg, svg_doc

W, H = 1440, 960


class Scene:
    """Collects the SVG of a backdrop and the spots where objects go.

    surfaces: objects stand on a line: (x0, x1, y, size_min, size_max)
    areas: objects lie anywhere in a box: (x0, y0, x1, y1, size_min, size_max, max_tilt)
    area_things: for each area, (clutter icons it takes, item icons that may hide there, how
        crowded it is); None for either: the level's own clutter, any item
    props: large scenery icons drawn before the clutter: (icon, cx, bottom_y, size)
    """

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.defs = []
        self.body = []
        self.surfaces = []
        self.areas = []
        self.area_things = []
        self.walls = []
        self.props = []
        self.front_props = []
        self._ids = 0
        self.light = (255, 246, 230)
        self.grain = 7.0
        self._grain_seed = None

    # --- SVG plumbing ---
    def uid(self, prefix):
        self._ids += 1
        return f"{prefix}{self._ids}"

    def lin(self, stops, x2=0, y2=1):
        gid = self.uid("g")
        st = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">{st}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops):
        gid = self.uid("r")
        st = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
        self.defs.append(f'<radialGradient id="{gid}">{st}</radialGradient>')
        return f"url(#{gid})"

    def pattern(self, w, h, content):
        pid = self.uid("p")
        self.defs.append(f'<pattern id="{pid}" width="{w}" height="{h}" patternUnits="userSpaceOnUse">{content}</pattern>')
        return f"url(#{pid})"

    def add(self, svg):
        self.body.append(svg)

    def rect(self, x, y, w, h, fill, rx=0, extra=""):
        self.add(f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{rx}" fill="{fill}" {extra}/>')

    def shadow_filter(self):
        if not hasattr(self, "_blur"):
            self._blur = self.uid("f")
            self.defs.append(f'<filter id="{self._blur}" x="-20%" y="-20%" width="140%" height="140%">'
                             f'<feGaussianBlur stdDeviation="6"/></filter>')
        return f"url(#{self._blur})"

    def drop(self, x, y, w, h, rx=0, dy=8, alpha=0.3):
        self.rect(x + 4, y + dy, w, h, "#000", rx, f'fill-opacity="{alpha}" filter="{self.shadow_filter()}"')

    # --- rooms ---
    def wall(self, kind, c1, c2, y1, accent=None):
        accent = accent or c2
        if kind == "stripes":
            fill = self.pattern(64, 64, f'<rect width="64" height="64" fill="{c1}"/><rect width="22" height="64" fill="{c2}"/>'
                                        f'<rect x="30" width="4" height="64" fill="{accent}" fill-opacity="0.5"/>')
        elif kind == "dots":
            fill = self.pattern(70, 70, f'<rect width="70" height="70" fill="{c1}"/><circle cx="17" cy="17" r="7" fill="{c2}"/>'
                                        f'<circle cx="52" cy="52" r="7" fill="{c2}"/>')
        elif kind == "tiles":
            fill = self.pattern(72, 72, f'<rect width="72" height="72" fill="{c2}"/><rect x="3" y="3" width="66" height="66" rx="4" fill="{c1}"/>'
                                        f'<rect x="8" y="8" width="30" height="6" rx="3" fill="#ffffff" fill-opacity="0.45"/>')
        elif kind == "planks":
            fill = self.pattern(90, 400, f'<rect width="90" height="400" fill="{c1}"/><rect width="4" height="400" fill="{c2}"/>'
                                         f'<path d="M30 0 Q36 120 28 240 T34 400" stroke="{c2}" stroke-opacity="0.35" stroke-width="2" fill="none"/>'
                                         f'<path d="M62 0 Q56 150 64 260 T58 400" stroke="{c2}" stroke-opacity="0.25" stroke-width="2" fill="none"/>'
                                         f'<circle cx="45" cy="{180}" r="5" fill="{c2}" fill-opacity="0.4"/>')
        elif kind == "brick":
            fill = self.pattern(120, 60, f'<rect width="120" height="60" fill="{c2}"/>'
                                         f'<rect x="2" y="2" width="56" height="26" rx="3" fill="{c1}"/><rect x="62" y="2" width="56" height="26" rx="3" fill="{c1}"/>'
                                         f'<rect x="-28" y="32" width="56" height="26" rx="3" fill="{c1}"/><rect x="32" y="32" width="56" height="26" rx="3" fill="{c1}"/>'
                                         f'<rect x="92" y="32" width="56" height="26" rx="3" fill="{c1}"/>')
        elif kind == "damask":
            fill = self.pattern(80, 80, f'<rect width="80" height="80" fill="{c1}"/><path d="M40 8 L58 40 L40 72 L22 40 Z" fill="{c2}" fill-opacity="0.7"/>'
                                        f'<circle cx="0" cy="0" r="8" fill="{c2}"/><circle cx="80" cy="0" r="8" fill="{c2}"/>'
                                        f'<circle cx="0" cy="80" r="8" fill="{c2}"/><circle cx="80" cy="80" r="8" fill="{c2}"/>')
        else:
            fill = self.lin([(0, c1), (1, c2)])
        self.rect(0, 0, W, y1, fill)
        # Soft light from above.
        self.rect(0, 0, W, y1, self.lin([(0, "#ffffff"), (0.6, "#ffffff"), (1, "#000000")]), extra='fill-opacity="0.10"')

    def floor(self, kind, c1, c2, y0):
        h = H - y0
        if kind == "wood":
            self.rect(0, y0, W, h, c1)
            rng = self.rng
            y = y0
            row = 0
            while y < H:
                bh = 34 + row * 6
                x = -rng.randint(0, 200)
                while x < W:
                    bw = rng.randint(160, 320)
                    self.rect(x + 2, y + 2, bw - 4, bh - 4, c1 if (row + x // 7) % 2 else c2, 3)
                    x += bw
                y += bh
                row += 1
        elif kind == "checker":
            fill = self.pattern(120, 80, f'<rect width="120" height="80" fill="{c1}"/><rect width="60" height="40" fill="{c2}"/>'
                                         f'<rect x="60" y="40" width="60" height="40" fill="{c2}"/>')
            self.rect(0, y0, W, h, fill)
        elif kind == "carpet":
            fill = self.pattern(48, 48, f'<rect width="48" height="48" fill="{c1}"/><circle cx="24" cy="24" r="3" fill="{c2}"/>'
                                        f'<circle cx="0" cy="0" r="2" fill="{c2}"/><circle cx="48" cy="48" r="2" fill="{c2}"/>')
            self.rect(0, y0, W, h, fill)
        elif kind == "stone":
            fill = self.pattern(160, 90, f'<rect width="160" height="90" fill="{c2}"/><rect x="3" y="3" width="94" height="40" rx="8" fill="{c1}"/>'
                                         f'<rect x="101" y="3" width="56" height="40" rx="8" fill="{c1}"/><rect x="3" y="47" width="50" height="40" rx="8" fill="{c1}"/>'
                                         f'<rect x="57" y="47" width="100" height="40" rx="8" fill="{c1}"/>')
            self.rect(0, y0, W, h, fill)
        else:
            self.rect(0, y0, W, h, self.lin([(0, c1), (1, c2)]))
        self.rect(0, y0, W, h, self.lin([(0, "#000000"), (1, "#000000")]), extra='fill-opacity="0.08"')
        self.rect(0, y0 - 6, W, 22, "#3b2414", extra='fill-opacity="0.55"')
        self.rect(0, y0 - 10, W, 10, "#f3e3c8", extra='fill-opacity="0.7"')

    def window(self, x, y, w, h, sky=("#8fd3ff", "#dff4ff"), frame="#ffffff", curtains=None, night=False):
        self.drop(x - 12, y - 12, w + 24, h + 24, 6)
        self.rect(x - 12, y - 12, w + 24, h + 24, frame, 6)
        self.rect(x, y, w, h, self.lin([(0, sky[0]), (1, sky[1])]))
        rng = self.rng
        if night:
            for _ in range(25):
                self.add(f'<circle cx="{x + rng.uniform(5, w - 5):.1f}" cy="{y + rng.uniform(5, h - 5):.1f}" '
                         f'r="{rng.uniform(1, 2.5):.1f}" fill="#fffbe0"/>')
            self.add(f'<circle cx="{x + w * 0.7}" cy="{y + h * 0.3}" r="{min(w, h) * 0.12}" fill="#fff6c8"/>')
        else:
            for _ in range(2):
                cx, cy = x + rng.uniform(0.2, 0.8) * w, y + rng.uniform(0.2, 0.5) * h
                self.cloud(cx, cy, min(w, h) * 0.12, clip=(x, y, w, h))
        self.rect(x + w / 2 - 6, y, 12, h, frame)
        self.rect(x, y + h / 2 - 6, w, 12, frame)
        self.rect(x - 20, y + h + 8, w + 40, 16, frame, 4)
        if curtains:
            for side in (0, 1):
                cx = x - 40 if side == 0 else x + w - 50
                fill = self.lin([(0, curtains), (0.5, _shade(curtains, 1.25)), (1, curtains)], x2=1, y2=0)
                self.add(f'<path d="M{cx} {y - 40} h90 q-30 {h * 0.6} 10 {h + 60} h-90 q-30 -{h * 0.5} -10 -{h + 60} z" fill="{fill}"/>')
            self.rect(x - 60, y - 52, w + 120, 18, "#8a5a2b", 9)

    def cloud(self, cx, cy, r, clip=None):
        clip_attr = ""
        if clip:
            cid = self.uid("c")
            x, y, w, h = clip
            self.defs.append(f'<clipPath id="{cid}"><rect x="{x}" y="{y}" width="{w}" height="{h}"/></clipPath>')
            clip_attr = f'clip-path="url(#{cid})"'
        self.add(f'<g {clip_attr} fill="#ffffff" fill-opacity="0.92">'
                 f'<ellipse cx="{cx}" cy="{cy}" rx="{r * 1.6}" ry="{r * 0.8}"/>'
                 f'<circle cx="{cx - r * 0.6}" cy="{cy - r * 0.3}" r="{r * 0.7}"/>'
                 f'<circle cx="{cx + r * 0.4}" cy="{cy - r * 0.55}" r="{r * 0.9}"/></g>')

    def shelf(self, x, y, w, color="#9b6a3c", sizes=(58, 96), thick=18):
        self.drop(x, y, w, thick, 3, dy=10)
        self.rect(x, y, w, thick, self.lin([(0, _shade(color, 1.2)), (1, _shade(color, 0.8))]), 3)
        for bx in (x + 30, x + w - 48):
            self.add(f'<path d="M{bx} {y + thick} h18 l-18 34 z" fill="{_shade(color, 0.7)}"/>')
        self.surfaces.append((x + 8, x + w - 8, y + 2, sizes[0], sizes[1]))

    def cabinet(self, x, y, w, h, color, doors=2, top=None, sizes=(60, 104)):
        self.drop(x, y, w, h, 6)
        self.rect(x, y, w, h, self.lin([(0, _shade(color, 1.1)), (1, _shade(color, 0.85))]), 6)
        dw = (w - 24) / doors
        for i in range(doors):
            dx = x + 12 + i * dw
            self.rect(dx + 4, y + 22, dw - 8, h - 36, _shade(color, 0.92), 6, f'stroke="{_shade(color, 0.7)}" stroke-width="3"')
            kx = dx + (dw - 22 if i % 2 == 0 else 14)
            self.add(f'<circle cx="{kx}" cy="{y + h / 2}" r="7" fill="#e8c15a" stroke="#8a6a1f" stroke-width="2"/>')
        self.rect(x - 10, y - 6, w + 20, 20, top or _shade(color, 0.75), 5)
        self.surfaces.append((x, x + w, y - 4, sizes[0], sizes[1]))

    def table(self, x, y, w, legs, color, cloth=None, sizes=(60, 104)):
        self.drop(x, y, w, 22, 4)
        for lx in (x + 24, x + w - 48):
            self.rect(lx, y + 10, 24, legs, _shade(color, 0.75), 4)
        if cloth:
            fill = self.pattern(40, 40, f'<rect width="40" height="40" fill="#ffffff"/><rect width="20" height="20" fill="{cloth}"/>'
                                        f'<rect x="20" y="20" width="20" height="20" fill="{cloth}"/>')
            self.add(f'<path d="M{x - 16} {y} h{w + 32} l14 60 h-{w + 60} z" fill="{fill}"/>')
        else:
            self.rect(x - 10, y, w + 20, 24, self.lin([(0, _shade(color, 1.2)), (1, _shade(color, 0.85))]), 6)
        self.surfaces.append((x, x + w, y + 2, sizes[0], sizes[1]))

    def bookcase(self, x, y, w, h, color, shelves=3, books=True):
        self.drop(x, y, w, h, 6)
        self.rect(x, y, w, h, _shade(color, 0.8), 6)
        self.rect(x + 14, y + 14, w - 28, h - 28, _shade(color, 0.45), 3)
        step = (h - 28) / shelves
        for i in range(1, shelves + 1):
            sy = y + 14 + i * step
            self.rect(x + 8, sy - 12, w - 16, 16, _shade(color, 1.05), 3)
            gap = step - 16
            self.surfaces.append((x + 22, x + w - 22, sy - 10, int(gap * 0.55), int(min(104, gap * 0.9))))
            if books:
                self._book_row(x + 18, sy - 12, w - 36, gap * 0.5)

    def _book_row(self, x, base, w, max_h):
        """A few flat-coloured book spines leaning at the ends of a shelf."""
        rng = self.rng
        colors = ["#c0392b", "#2e86c1", "#27ae60", "#8e44ad", "#d68910", "#16a085", "#7b241c", "#1f618d"]
        bx = x + rng.randint(0, 20)
        n = rng.randint(3, 6)
        for _ in range(n):
            bw, bh = rng.randint(12, 20), rng.uniform(0.6, 1.0) * max_h
            c = colors[rng.randrange(len(colors))]
            self.rect(bx, base - bh, bw, bh, c, 2)
            self.rect(bx + 3, base - bh + 8, bw - 6, 4, "#f5e6b8", 1)
            bx += bw + 2
            if bx > x + w - 20:
                break

    def counter(self, x, y, w, h, top, body, doors=4):
        self.cabinet(x, y, w, h, body, doors=doors, top=top)

    def rug(self, cx, cy, rx, ry, c1, c2, sizes=(60, 104), tilt=30):
        self.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{c2}"/>')
        self.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx - 16}" ry="{ry - 12}" fill="{c1}"/>')
        self.add(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx - 40}" ry="{ry - 30}" fill="none" stroke="{c2}" stroke-width="6" stroke-dasharray="18 10"/>')
        self.area(cx - rx * 0.7, cy - ry * 0.6, cx + rx * 0.7, cy + ry * 0.6, sizes, tilt)

    def frame(self, x, y, w, h, color="#c9912e", inner="#f7efd8", icon=None):
        self.drop(x, y, w, h, 4)
        self.rect(x, y, w, h, color, 4)
        self.rect(x + 10, y + 10, w - 20, h - 20, inner, 2)
        if icon:
            self.props.append((icon, x + w / 2, y + h - 16, min(w, h) - 40))

    # --- outdoors ---
    def sky(self, top, bottom, y1, sun=None, clouds=3, night=False):
        self.rect(0, 0, W, y1, self.lin([(0, top), (1, bottom)]))
        if night:
            for _ in range(90):
                self.add(f'<circle cx="{self.rng.uniform(0, W):.1f}" cy="{self.rng.uniform(0, y1):.1f}" r="{self.rng.uniform(0.8, 2.6):.1f}" fill="#fffbe0"/>')
        if sun:
            sx, sy, r, c = sun
            self.add(f'<circle cx="{sx}" cy="{sy}" r="{r * 2.2}" fill="{self.radial([(0, c, 0.6), (1, c, 0)])}"/>')
            self.add(f'<circle cx="{sx}" cy="{sy}" r="{r}" fill="{c}"/>')
        for _ in range(clouds):
            self.cloud(self.rng.uniform(80, W - 80), self.rng.uniform(40, y1 * 0.6), self.rng.uniform(30, 55))

    def hills(self, y, amp, color, waves=3, phase=0.0):
        pts = [f"M0 {H}", f"L0 {y}"]
        for i in range(0, W + 1, 20):
            yy = y - amp * (0.5 + 0.5 * math.sin(i / W * math.pi * waves + phase)) - amp * 0.25 * math.sin(i / 90 + phase * 3)
            pts.append(f"L{i} {yy:.1f}")
        pts.append(f"L{W} {H} Z")
        self.add(f'<path d="{" ".join(pts)}" fill="{color}"/>')

    def ground(self, y0, c1, c2, tufts=None):
        self.rect(0, y0, W, H - y0, self.lin([(0, c1), (1, c2)]))
        if tufts:
            for _ in range(160):
                tx, ty = self.rng.uniform(0, W), self.rng.uniform(y0 + 10, H)
                s = 6 + (ty - y0) / (H - y0) * 10
                self.add(f'<path d="M{tx:.1f} {ty:.1f} l{-s * 0.4:.1f} {-s:.1f} M{tx:.1f} {ty:.1f} l0 {-s * 1.2:.1f} '
                         f'M{tx:.1f} {ty:.1f} l{s * 0.4:.1f} {-s:.1f}" stroke="{tufts}" stroke-width="2.4" stroke-linecap="round"/>')

    def water(self, y0, y1, c1, c2, waves="#ffffff"):
        self.rect(0, y0, W, y1 - y0, self.lin([(0, c1), (1, c2)]))
        for _ in range(40):
            wx, wy = self.rng.uniform(0, W), self.rng.uniform(y0 + 10, y1 - 6)
            self.add(f'<path d="M{wx:.1f} {wy:.1f} q12 -8 24 0 t24 0" stroke="{waves}" stroke-opacity="0.55" stroke-width="3" fill="none"/>')

    def fence(self, x0, x1, y, h=110, color="#f4ead6"):
        self.rect(x0, y - h * 0.7, x1 - x0, 14, _shade(color, 0.85), 3)
        self.rect(x0, y - h * 0.3, x1 - x0, 14, _shade(color, 0.85), 3)
        x = x0
        while x < x1:
            self.add(f'<path d="M{x} {y} v-{h - 14} l12 -14 l12 14 v{h - 14} z" fill="{color}" stroke="{_shade(color, 0.7)}" stroke-width="2"/>')
            x += 40

    def blanket(self, cx, cy, w, h, color, sizes=(64, 100), tilt=30):
        fill = self.pattern(60, 60, f'<rect width="60" height="60" fill="#ffffff"/><rect width="30" height="60" fill="{color}" fill-opacity="0.6"/>'
                                    f'<rect width="60" height="30" fill="{color}" fill-opacity="0.6"/>')
        self.add(f'<path d="M{cx - w / 2 + 40} {cy - h / 2} h{w - 80} l40 {h} h-{w} z" fill="{fill}" stroke="{_shade(color, 0.8)}" stroke-width="4"/>')
        self.area(cx - w * 0.38, cy - h * 0.35, cx + w * 0.38, cy + h * 0.4, sizes, tilt)

    def stall(self, x, y, w, h, stripe, wood="#a0703f", sizes=(62, 100)):
        """A market stall: awning, posts and a counter whose top carries goods."""
        fill = self.pattern(80, 10, f'<rect width="80" height="10" fill="#ffffff"/><rect width="40" height="10" fill="{stripe}"/>')
        for px in (x + 10, x + w - 30):
            self.rect(px, y - h, 20, h, _shade(wood, 0.8), 3)
        self.add(f'<path d="M{x - 30} {y - h} h{w + 60} l-20 70 h-{w + 20} z" fill="{fill}"/>')
        scallop = "".join(f'<circle cx="{x - 10 + i * 40 + 20}" cy="{y - h + 70}" r="20" fill="{stripe if i % 2 == 0 else "#ffffff"}"/>'
                          for i in range(int((w + 20) / 40)))
        self.add(scallop)
        self.cabinet(x, y, w, 150, wood, doors=3, sizes=sizes)

    def crate(self, x, y, w, h, color="#c8914f", sizes=(56, 92)):
        self.drop(x, y, w, h, 4)
        self.rect(x, y, w, h, color, 4, f'stroke="{_shade(color, 0.65)}" stroke-width="4"')
        for i in range(1, 3):
            self.rect(x + 4, y + i * h / 3 - 3, w - 8, 6, _shade(color, 0.75))
        self.surfaces.append((x + 4, x + w - 4, y - 2, sizes[0], sizes[1]))

    def area(self, x0, y0, x1, y1, sizes=(60, 104), tilt=30, things=None, hides=None, crowd=1.0):
        """A box where objects lie; `things` gives its own clutter and `hides` the only items that
        may hide there (birds in the sky, leaves in a tree); `crowd` thins it out (below 1)."""
        self.areas.append((x0, y0, x1, y1, sizes[0], sizes[1], tilt))
        self.area_things.append((things, hides, crowd))

    def wall_area(self, x0, y0, x1, y1, sizes=(60, 100)):
        self.walls.append((x0, y0, x1, y1, sizes[0], sizes[1]))

    def prop(self, icon, cx, bottom, size, front=False):
        (self.front_props if front else self.props).append((icon, cx, bottom, size))

    def render_base(self, scale=1):
        """The backdrop with its grain at `scale` times the picture's pixels: the same picture,
        grain included, at every scale (the grain's seed is drawn on the first call)."""
        if self._grain_seed is None:
            self._grain_seed = self.rng.randrange(1 << 30)
        svg = svg_doc(W, H, "<defs>" + "".join(self.defs) + "</defs>" + "".join(self.body))
        img = render_svg(svg, W, H, scale=scale)
        return add_grain(img, self.grain, self._grain_seed, scale)


def _shade(hex_color, f):
    v = int(hex_color[1:], 16)
    r, g, b = (v >> 16) & 255, (v >> 8) & 255, v & 255
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(c * f))) for c in (r, g, b))


def add_grain(img, strength, seed, scale=1):
    """Fine noise so that flat areas look painted rather than empty; a picture `scale` times the
    pixels gets the same grain, each grain `scale` times as large."""
    rng = np.random.default_rng(seed)
    arr = np.asarray(img.convert("RGB"), dtype=np.float32)
    rows, cols = arr.shape[0] // scale, arr.shape[1] // scale
    noise = rng.normal(0, strength, (rows // 2 + 1, cols // 2 + 1)).astype(np.float32)
    block = np.ones((2 * scale, 2 * scale), dtype=np.float32)
    noise = np.kron(noise, block)[: arr.shape[0], : arr.shape[1]]
    arr += noise[..., None]
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8)).convert("RGBA")
