"""The rules of fair hiding, with nothing but the Python standard library: the content pipeline
hides items by them and the content check enforces them.

- No look-alikes: how alike two pictures look to a player at a glance, from small thumbnails.
- Covered, not buried: the share of each item that pictures in front of it may cover.
- Few repeats: how many levels may hide the same icon.

A look is a LOOK_SIZE x LOOK_SIZE RGBA thumbnail of a picture whose longer side is LOOK_FILL
pixels, centred (so that any turn still fits): at that size only what a glance takes in is left.
Two looks are compared at each turn in two ways and the highest score counts, from 0 (nothing
alike) to 1 (the same picture):
- layout: where their colours lie, pixel by pixel in OKLab, with the second picture turned;
- overall: their colour mix (a soft OKLab histogram) times the square of their outlines' overlap.
"""
import base64
import math

# The share of each item's picture that clutter in front of it covers: enough that it does not
# pop out, little enough that it stays plain to see and to tap (the game takes a tap anywhere in
# the item's box, covered or not). Its middle always stays in view.
COVER_MIN, COVER_MAX = 0.10, 0.35
# No icon is an item in more levels than this.
MOST_LEVELS_PER_ICON = 2
# An outdoor level hides at least this many items in the upper half of its picture.
MIN_HIGH_ITEMS = 3
# No picture is compared at more than this turn either way.
MOST_TURN = 45

LOOK_SIZE = 16
LOOK_FILL = 12
# Two pictures scoring above this are look-alikes. Set between the pairs that players mistook for
# each other (an inbox and an outbox tray 0.97, gold and bronze medals 0.87 and 0.72, a tomato and
# a red apple 0.60, a sheep and a ram 0.48, an envelope and an envelope with an arrow 0.40, two
# mushrooms 0.40, a peach and a tangerine 0.38) and pairs told apart at a glance (a lemon and a
# tangerine 0.34, a peach and a mango 0.31, a snowman and a penguin 0.30, a cow and an ox 0.20).
LOOK_ALIKE_LIMIT = 0.36
COLOUR_SPREAD = 0.25      # OKLab distance at which two pixels no longer agree at all
_BINS_L, _BINS_AB = 3, 5  # the colour mix: lightness bins, and bins for each of a and b


def _linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def _oklab(r, g, b):
    r, g, b = _linear(r), _linear(g), _linear(b)
    l = (0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b) ** (1 / 3)
    m = (0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b) ** (1 / 3)
    s = (0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b) ** (1 / 3)
    return (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827808062 * m - 0.8086757660 * s)


def _soft_bin(v, lo, hi, n):
    """The two bins a value falls between and the weight of the upper one."""
    x = min(max((v - lo) / (hi - lo) * (n - 1), 0.0), n - 1.0)
    i = min(int(x), n - 2)
    return i, x - i


class Look:
    """A thumbnail's pixels in OKLab with their coverage, and its colour mix."""

    def __init__(self, rgba):
        if len(rgba) != LOOK_SIZE * LOOK_SIZE * 4:
            raise ValueError(f"a look is {LOOK_SIZE}x{LOOK_SIZE} RGBA, not {len(rgba)} bytes")
        self.pixels = []   # (L, a, b, coverage) row by row
        for i in range(0, len(rgba), 4):
            r, g, b, a = rgba[i:i + 4]
            self.pixels.append(_oklab(r / 255, g / 255, b / 255) + (a / 255,))
        self.mix = self._colour_mix()
        self._turned = {}

    @classmethod
    def from_text(cls, text):
        return cls(base64.b64decode(text))

    def _colour_mix(self):
        mix = [0.0] * (_BINS_L * _BINS_AB * _BINS_AB)
        total = 0.0
        for l, a, b, w in self.pixels:
            if w <= 0:
                continue
            total += w
            il, fl = _soft_bin(l, 0.25, 0.95, _BINS_L)
            ia, fa = _soft_bin(a, -0.2, 0.2, _BINS_AB)
            ib, fb = _soft_bin(b, -0.2, 0.2, _BINS_AB)
            for dl, wl in ((0, 1 - fl), (1, fl)):
                for da, wa in ((0, 1 - fa), (1, fa)):
                    for db, wb in ((0, 1 - fb), (1, fb)):
                        mix[((il + dl) * _BINS_AB + ia + da) * _BINS_AB + ib + db] += w * wl * wa * wb
        return [m / total for m in mix] if total else mix

    def turned(self, degrees):
        """The pixels turned clockwise about the centre (bilinear, coverage-weighted colour)."""
        if degrees in self._turned:
            return self._turned[degrees]
        if degrees == 0:
            self._turned[0] = self.pixels
            return self.pixels
        out = []
        pixels = self.pixels
        for taps in _turn_taps(degrees):
            l = a = b = w = 0.0
            for i, k in taps:
                pl, pa, pb, pw = pixels[i]
                k *= pw
                l, a, b, w = l + k * pl, a + k * pa, b + k * pb, w + k
            out.append((l / w, a / w, b / w, w) if w > 1e-6 else (0.0, 0.0, 0.0, 0.0))
        self._turned[degrees] = out
        return out

    def planes(self, degrees):
        """The turned pixels as lists of L, a, b and coverage, the set of covered pixels and the
        total coverage."""
        key = ("planes", degrees)
        if key not in self._turned:
            pixels = self.turned(degrees)
            self._turned[key] = tuple([p[k] for p in pixels] for k in range(4)) + (
                frozenset(i for i, p in enumerate(pixels) if p[3] > 0), sum(p[3] for p in pixels))
        return self._turned[key]


_TAPS = {}


def _turn_taps(degrees):
    """For each pixel of a look turned clockwise about its centre, the pixels it is sampled from
    (bilinear) with their weights."""
    if degrees not in _TAPS:
        c = (LOOK_SIZE - 1) / 2
        cos, sin = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        table = []
        for y in range(LOOK_SIZE):
            for x in range(LOOK_SIZE):
                sx = c + (x - c) * cos + (y - c) * sin
                sy = c - (x - c) * sin + (y - c) * cos
                x0, y0 = math.floor(sx), math.floor(sy)
                taps = []
                for yy, wy in ((y0, 1 - (sy - y0)), (y0 + 1, sy - y0)):
                    for xx, wx in ((x0, 1 - (sx - x0)), (x0 + 1, sx - x0)):
                        if 0 <= xx < LOOK_SIZE and 0 <= yy < LOOK_SIZE and wx * wy > 0:
                            taps.append((yy * LOOK_SIZE + xx, wx * wy))
                table.append(tuple(taps))
        _TAPS[degrees] = table
    return _TAPS[degrees]


def scores(item, other, degrees, colour=None):
    """(layout, overall) with `other` turned: the share of the two pictures' coverage where both
    lie and their colours agree, and their colour-mix overlap times the square of their outlines'
    overlap."""
    l1, a1, b1, w1, covered1, total1 = item.planes(0)
    l2, a2, b2, w2, covered2, total2 = other.planes(degrees)
    agree = both = 0.0
    spread = COLOUR_SPREAD * COLOUR_SPREAD
    sqrt = math.sqrt
    for i in covered1 & covered2:
        x, y = w1[i], w2[i]
        w = x if x < y else y
        both += w
        dl, da, db = l1[i] - l2[i], a1[i] - a2[i], b1[i] - b2[i]
        d = dl * dl + da * da + db * db
        if d < spread:
            agree += w * (1 - sqrt(d / spread))
    union = total1 + total2 - both
    if union <= 0:
        return 0.0, 0.0
    if colour is None:
        colour = sum(map(min, item.mix, other.mix))
    return agree / union, colour * (both / union) ** 2


def turns_up_to(most):
    """The turns compared for a picture drawn turned by at most `most` degrees either way."""
    steps = [0, 15, -15, 30, -30, 45, -45]
    return [t for t in steps if abs(t) <= most + 1e-9] or [0]


def similarity(item, other, most_turn):
    """How alike `other`, drawn turned by up to `most_turn` degrees, looks to `item` (0 to 1)."""
    colour = sum(map(min, item.mix, other.mix))
    return max(max(scores(item, other, t, colour)) for t in turns_up_to(most_turn))
