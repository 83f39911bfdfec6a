"""Hiding items fairly: which clutter a level may use beside its items (no look-alikes), how
much of each item the clutter in front of it covers, and the hiding record of each level that
tools/check_content.py enforces.

Records live in tools/content/hiding/: looks.json holds the look (a small thumbnail, see
tools/fair_hiding.py) of every icon the levels use; CODE.json describes one level: its items
(name, icon, place, size, covered share) and its clutter and scenery (icon, kind, how many,
their sizes and their largest turn).
"""
import base64
import json
import os
import sys

import numpy as np
from PIL import Image

import noto
from common import ART_SCALE, DESIGN_H, TOOLS

sys.path.insert(0, TOOLS)
import fair_hiding  # noqa: E402  (tools/fair_hiding.py, shared with the content check)

RECORDS = os.path.join(TOOLS, "content", "hiding")
COVER_MIN, COVER_MAX = fair_hiding.COVER_MIN, fair_hiding.COVER_MAX
COVER_AIM = (0.14, 0.30)   # what an added cover aims at, inside the bounds


def look_picture(icon):
    """The icon's look: LOOK_FILL pixels on its longer side, centred on a LOOK_SIZE square."""
    img = noto.icon_image(icon, fair_hiding.LOOK_FILL * 4)
    w, h = img.size
    k = fair_hiding.LOOK_FILL / max(w, h)
    img = img.resize((max(1, round(w * k)), max(1, round(h * k))), Image.LANCZOS)
    out = Image.new("RGBA", (fair_hiding.LOOK_SIZE, fair_hiding.LOOK_SIZE), (0, 0, 0, 0))
    out.alpha_composite(img, ((fair_hiding.LOOK_SIZE - img.size[0]) // 2, (fair_hiding.LOOK_SIZE - img.size[1]) // 2))
    return out


_LOOKS = {}


def look_text(icon):
    if icon not in _LOOKS:
        _LOOKS[icon] = base64.b64encode(look_picture(icon).tobytes()).decode()
    return _LOOKS[icon]


def look(icon):
    return fair_hiding.Look.from_text(look_text(icon))


def closest_item(items, icon, most_turn):
    """(score, item icon) of the item that `icon`, turned by up to most_turn, looks most like."""
    other = look(icon)
    return max((fair_hiding.similarity(look(i), other, min(fair_hiding.MOST_TURN, most_turn)), i) for i in items)


def fair_pictures(code, item_icons, icons, most_turn):
    """The icons that look like none of the items (at every turn up to most_turn), and those left out."""
    kept, dropped = [], []
    for icon in icons:
        score, item = closest_item(item_icons, icon, most_turn)
        (kept if score <= fair_hiding.LOOK_ALIKE_LIMIT else dropped).append(icon)
        if score > fair_hiding.LOOK_ALIKE_LIMIT:
            print(f"[content]     {code}: no '{icon}' beside '{item}' (looks {score:.2f} alike)", flush=True)
    return kept, dropped


class Hidden:
    """An item placed on the picture: its picture, where it lies and what covers it so far.

    Coverage is kept in picture pixels over the item's turned box: `body` is the item's own
    opacity there (without its shadow), `cover` the opacity of what lies in front of it."""

    def __init__(self, index, pic, body, size, cx, cy, tilt):
        self.index, self.pic, self.size, self.tilt = index, pic, size, tilt
        self.cx, self.cy = cx, cy
        screen = body.rotate(-tilt, resample=Image.BICUBIC, expand=True) if abs(tilt) >= 0.01 else body
        self.left = int(round(cx - screen.size[0] / 2))
        self.top = int(round(cy - screen.size[1] / 2))
        self.body = np.asarray(screen, dtype=np.float32) / 255.0
        self.cover = np.zeros_like(self.body)
        self.total = float(self.body.sum())

    def box(self):
        h, w = self.body.shape
        return self.left, self.top, self.left + w, self.top + h

    def _overlap(self, alpha, left, top):
        """The part of a picture's opacity (array at left, top) over this item, as slices."""
        h, w = self.body.shape
        x0, y0 = max(left, self.left), max(top, self.top)
        x1, y1 = min(left + alpha.shape[1], self.left + w), min(top + alpha.shape[0], self.top + h)
        if x0 >= x1 or y0 >= y1:
            return None
        return ((slice(y0 - self.top, y1 - self.top), slice(x0 - self.left, x1 - self.left)),
                (slice(y0 - top, y1 - top), slice(x0 - left, x1 - left)))

    def covered_with(self, alpha, left, top):
        """The cover this item would have with a picture of that opacity in front of it."""
        cover = self.cover
        part = self._overlap(alpha, left, top)
        if part is not None:
            cover = cover.copy()
            mine, theirs = part
            cover[mine] = 1 - (1 - cover[mine]) * (1 - alpha[theirs])
        return cover

    def share(self, cover=None):
        cover = self.cover if cover is None else cover
        return float((self.body * cover).sum()) / self.total if self.total else 0.0

    def middle_hidden(self, cover=None):
        cover = self.cover if cover is None else cover
        h, w = cover.shape
        return float(cover[h // 2, w // 2]) >= 0.5

    def sprite(self):
        """The item's picture with what lies in front of it cut away (turned back to the picture's frame)."""
        cover = Image.fromarray(np.clip(self.cover * 255, 0, 255).astype(np.uint8), "L")
        if abs(self.tilt) >= 0.01:
            cover = cover.rotate(self.tilt, resample=Image.BICUBIC, expand=True)
        w, h = self.pic.size
        x, y = (cover.size[0] - w) // 2, (cover.size[1] - h) // 2
        cover = np.asarray(cover.crop((x, y, x + w, y + h)), dtype=np.float32) / 255.0
        arr = np.asarray(self.pic, dtype=np.float32).copy()
        arr[..., 3] *= 1 - cover
        return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGBA")


class CoverPlan:
    """Lets pictures in front of the items cover them within the bounds: a picture that would
    cover an item too much, or its middle, is refused."""

    def __init__(self):
        self.items = []

    def add_item(self, hidden):
        self.items.append(hidden)

    def fits(self, alpha, left, top):
        """True when a picture of that opacity at (left, top) leaves every item within bounds."""
        for item in self.items:
            cover = item.covered_with(alpha, left, top)
            if cover is not item.cover and (item.share(cover) > COVER_MAX or item.middle_hidden(cover)):
                return False
        return True

    def put(self, alpha, left, top):
        for item in self.items:
            item.cover = item.covered_with(alpha, left, top)

    def shares_after(self, item, alpha, left, top):
        return item.share(item.covered_with(alpha, left, top))


def record(spec, outdoor, hidden, clutter):
    """Writes the level's hiding record and adds its icons' looks to looks.json.

    hidden: [(Hidden, x, y)] in layout order; clutter: {(icon, kind): [(size px, turn degrees, cy px)]}."""
    os.makedirs(RECORDS, exist_ok=True)
    items = []
    for h, x, y in hidden:
        icon, name = spec.items[h.index]
        items.append({"name": name, "icon": icon, "x": x, "y": y, "angle": round(h.tilt, 2),
                      "size": round(h.size / ART_SCALE, 1), "covered": round(h.share(), 3),
                      "middle_covered": h.middle_hidden()})
    pictures = []
    for (icon, kind), drawn in sorted(clutter.items()):
        sizes = [s for s, _, _ in drawn]
        pictures.append({"icon": icon, "kind": kind, "count": len(drawn),
                         "sizes": [round(min(sizes) / ART_SCALE, 1), round(max(sizes) / ART_SCALE, 1)],
                         "turn": round(max(abs(t) for _, t, _ in drawn), 1),
                         "high": sum(1 for _, _, cy in drawn if cy < DESIGN_H * ART_SCALE / 2)})
    data = {"level": spec.code, "layout": f"levels/{spec.code}/layout.plist", "outdoor": outdoor,
            "items": items, "clutter": pictures}
    with open(os.path.join(RECORDS, f"{spec.code}.json"), "w") as f:
        json.dump(data, f, indent=1, sort_keys=False)
        f.write("\n")
    # looks.json holds the looks of the icons of every record there, whichever levels were made.
    looks_path = os.path.join(RECORDS, "looks.json")
    known = {}
    if os.path.exists(looks_path):
        with open(looks_path) as f:
            known = json.load(f)["looks"]
    looks = {}
    for name in sorted(os.listdir(RECORDS)):
        if name.endswith(".json") and name != "looks.json":
            with open(os.path.join(RECORDS, name)) as f:
                level = json.load(f)
            for icon in [i["icon"] for i in level["items"]] + [p["icon"] for p in level["clutter"]]:
                looks[icon] = known.get(icon) or look_text(icon)
    with open(looks_path, "w") as f:
        json.dump({"size": fair_hiding.LOOK_SIZE, "looks": dict(sorted(looks.items()))}, f, indent=0)
        f.write("\n")
