"""Levels: places clutter and hidden items on each scene, writes the level picture, icon, find
sheet, list sheet and layout, then the catalogue and each category's item list."""
import math
import os
import random
from dataclasses import dataclass, field

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import fonts
import hiding
import noto
from atlas import write_sharper_sheet, write_sheet
from common import (ART_SCALE, ART_SETS, DESIGN_H, art_scale, art_set, art_set_name, px, render_svg, res_path, save_jpg,
                    save_plist, save_png, svg_doc, xml_escape)
from scenes import W, Scene

# Item pictures are drawn at picture resolution and shown at 1 / ART_SCALE.
ITEM_SCALE = round(1 / ART_SCALE, 4)
ITEM_MIN, ITEM_MAX = 64, 96           # longer side in picture pixels, inside the clutter's sizes
# Where a hidden item may lie, in picture pixels: clear of the heads-up bar at the bottom and of
# the top strip, and of the zoom button's corner.
SAFE = (30, 110, W - 30, (DESIGN_H - 100) * ART_SCALE)
ZOOM_CORNER = (1310, 660)
SHADOW_MARGIN = 8
# A name must fit a word label's column of the heads-up bar at the label's scale, in design
# units (HudLayer lays the columns out; tools/check_content.py checks the shipped names).
WORD_SLOT, WORD_SCALE = 175.9, 0.85
LIST_CANVAS = (188, 94)
ITEM_TILT = 22                         # degrees: hidden items lean at most this much
COVER_TRIES = 160                      # places tried for a cover over an item that nothing covers
# The sharper sets' level pictures have `scale` squared times the pixels: a lower quality keeps
# their files within about twice the 1x ones' and looks the same at 100 %.
JPEG_QUALITY = {1: 85, 2: 60}


@dataclass
class LevelSpec:
    code: str
    name: str
    paint: object                       # function(Scene) that paints the backdrop
    items: list                         # [(noto icon, display name)]
    decoys: list                        # noto icons used as clutter
    locked: bool = False
    light: tuple = (255, 246, 230)
    density: float = 1.0
    item_min_gap: float = 170.0
    outdoor: bool = False               # outdoor scenes hide items all over the picture, sky included


@dataclass
class CategorySpec:
    key: str
    code: str
    name: str
    levels: list = field(default_factory=list)


@dataclass
class Slot:
    kind: str
    x: float          # centre x
    y: float          # base y for standing objects, centre y otherwise
    size: float
    tilt: float
    things: list = None  # the clutter this spot takes, when not the level's own
    hides: list = None   # the only items that may hide in this spot, when not any


# --- object pictures ---

def tinted(icon, size, light):
    """The icon in the scene's light: a slight wash of its colour, the same for items and clutter;
    `size` in 1x picture pixels, drawn in the pixels of the art set being drawn."""
    img = noto.icon_image(icon, int(round(size)))
    arr = np.asarray(img, dtype=np.float32)
    k = 0.7 + 0.3 * np.asarray(light, dtype=np.float32) / 255.0
    arr[..., :3] *= k
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGBA")


def with_shadow(img):
    """Pads a picture by SHADOW_MARGIN on every side and lays a soft drop shadow under it (in the
    pixels of the art set being drawn)."""
    m = px(SHADOW_MARGIN)
    w, h = img.size
    out = Image.new("RGBA", (w + 2 * m, h + 2 * m), (0, 0, 0, 0))
    alpha = img.getchannel("A").point(lambda v: v * 80 // 255)
    shadow = Image.new("RGBA", out.size, (20, 10, 0, 0))
    mask = Image.new("L", out.size, 0)
    mask.paste(alpha, (m + px(3), m + px(4)))
    mask = mask.filter(ImageFilter.GaussianBlur(px(3)))
    shadow.putalpha(mask)
    out.alpha_composite(shadow)
    out.alpha_composite(img, (m, m))
    return out


def rotated(img, degrees_clockwise):
    if abs(degrees_clockwise) < 0.01:
        return img
    return img.rotate(-degrees_clockwise, resample=Image.BICUBIC, expand=True)


def paste_centered(canvas, img, cx, cy):
    canvas.alpha_composite(img, (int(round(cx - img.size[0] / 2)), int(round(cy - img.size[1] / 2))))


def rotated_box(w, h, cx, cy, degrees):
    a = math.radians(degrees)
    bw = abs(w * math.cos(a)) + abs(h * math.sin(a))
    bh = abs(w * math.sin(a)) + abs(h * math.cos(a))
    return (cx - bw / 2, cy - bh / 2, cx + bw / 2, cy + bh / 2)


def boxes_overlap(a, b, margin=0):
    return not (a[2] + margin <= b[0] or b[2] + margin <= a[0] or a[3] + margin <= b[1] or b[3] + margin <= a[1])


# --- slots ---

def make_slots(scene, rng, density):
    slots = []
    for x0, x1, y, smin, smax in scene.surfaces:
        # A back row, a little smaller and higher, then the front row over it.
        for row, (lift, shrink, step) in enumerate(((10, 0.8, (0.5, 0.8)), (0, 1.0, (0.55, 0.9)))):
            if row == 0 and rng.random() > density * 0.8:
                continue
            x = x0 + rng.uniform(0, 30)
            while True:
                s = rng.uniform(smin, smax) * shrink
                if x + s * 0.75 > x1:
                    break
                slots.append(Slot("surface", x + s / 2, y - lift, s, rng.uniform(-7, 7)))
                x += s * rng.uniform(*step)
    for (x0, y0, x1, y1, smin, smax, tilt), (things, hides, crowd) in zip(scene.areas, scene.area_things):
        avg = (smin + smax) / 2
        n = int((x1 - x0) * (y1 - y0) / (avg * avg) * 1.3 * density * crowd)
        for _ in range(n):
            s = rng.uniform(smin, smax)
            slots.append(Slot("area", rng.uniform(x0 + s / 2, max(x0 + s / 2 + 1, x1 - s / 2)),
                              rng.uniform(y0 + s / 2, max(y0 + s / 2 + 1, y1 - s / 2)), s, rng.uniform(-tilt, tilt),
                              things, hides))
    for x0, y0, x1, y1, smin, smax in scene.walls:
        avg = (smin + smax) / 2
        n = max(1, int((x1 - x0) * (y1 - y0) / (avg * avg) * 0.6 * density))
        for _ in range(n):
            s = rng.uniform(smin, smax)
            slots.append(Slot("wall", rng.uniform(x0 + s / 2, x1 - s / 2), rng.uniform(y0 + s / 2, y1 - s / 2), s, rng.uniform(-6, 6)))
    return slots


def placed_centre(slot, img):
    """Centre of an object picture (without shadow margin) put in a slot."""
    if slot.kind == "surface":
        return slot.x, slot.y - img.size[1] / 2
    return slot.x, slot.y


def extra_slots(scene, rng, n):
    """Further spots on the scene's surfaces and areas, for items that found no room."""
    out = []
    spots = ([("surface", s, (None, None, 1.0)) for s in scene.surfaces]
             + [("area", a, t) for a, t in zip(scene.areas, scene.area_things)])
    for _ in range(n):
        kind, sp, (things, hides, _) = spots[rng.randrange(len(spots))]
        if kind == "surface":
            x0, x1, y, smin, smax = sp
            out.append(Slot("surface", rng.uniform(x0 + 40, x1 - 40), y, rng.uniform(smin, smax), rng.uniform(-7, 7)))
        else:
            x0, y0, x1, y1, smin, smax, tilt = sp
            out.append(Slot("area", rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(smin, smax),
                            rng.uniform(-tilt, tilt), things, hides))
    return out


def choose_item_slots(spec, scene, slots, rng):
    """Gives every item a slot: inside the safe zone, clear of the other items, spread out.
    When the items do not all fit, tries again with more spots and a smaller spread; spots made
    up for items are appended to `slots`."""
    gap = spec.item_min_gap
    for attempt in range(12):
        chosen = _try_place(spec, slots, rng, gap)
        if chosen is not None:
            chosen.sort(key=lambda c: c[0])
            return chosen
        slots.extend(extra_slots(scene, rng, 80))
        gap *= 0.88
    raise RuntimeError(f"level {spec.code}: the scene has no room for {len(spec.items)} items")


def _try_place(spec, slots, rng, gap):
    chosen = []   # (item index, slot as used, picture, centre, box, slot taken)
    taken = set()
    items = list(enumerate(spec.items))
    rng.shuffle(items)
    order = list(range(len(slots)))
    for idx, (icon, name) in items:
        rng.shuffle(order)
        # Spots kept for a few items (up high outdoors) take those items first.
        order.sort(key=lambda si: 0 if slots[si].hides and icon in slots[si].hides else 1)
        for si in order:
            if si in taken:
                continue
            slot = slots[si]
            if slot.hides is not None and icon not in slot.hides:
                continue
            size = min(ITEM_MAX, max(ITEM_MIN, slot.size))
            pic = _item_picture(icon, size, spec.light)
            m = SHADOW_MARGIN
            inner = pic.crop((m, m, pic.size[0] - m, pic.size[1] - m))
            cx, cy = placed_centre(slot, inner)
            tilt = max(-ITEM_TILT, min(ITEM_TILT, slot.tilt))
            box = rotated_box(pic.size[0], pic.size[1], cx, cy, tilt)
            if box[0] < SAFE[0] or box[1] < SAFE[1] or box[2] > SAFE[2] or box[3] > SAFE[3]:
                continue
            if box[2] > ZOOM_CORNER[0] and box[3] > ZOOM_CORNER[1]:
                continue
            if any(boxes_overlap(box, c[4], 10) for c in chosen):
                continue
            if any(math.hypot(cx - c[3][0], cy - c[3][1]) < gap for c in chosen):
                continue
            chosen.append((idx, Slot(slot.kind, slot.x, slot.y, size, tilt), pic, (cx, cy), box, slot))
            taken.add(si)
            break
        else:
            return None
    return chosen


_PICTURES = {}


def _item_picture(icon, size, light):
    key = (icon, round(size), light, art_scale())
    if key not in _PICTURES:
        _PICTURES[key] = with_shadow(tinted(icon, size, light))
    return _PICTURES[key]


# --- one level ---

def build_level(spec):
    rng = random.Random("level-" + spec.code)
    scene = Scene("scene-" + spec.code)
    scene.light = spec.light
    spec.paint(scene)
    for icon, name in spec.items:
        if not noto.exists(icon):
            raise KeyError(f"level {spec.code}: item icon '{icon}' does not exist")
        if fonts.text_width(name) * WORD_SCALE > WORD_SLOT:
            raise ValueError(f"level {spec.code}: item name '{name}' is too long for the word list")
    item_icons = [i for i, _ in spec.items]
    scenery = scene.props + scene.front_props
    clutter_icons = spec.decoys + [d for things, _, _ in scene.area_things if things for d in things]
    for d in clutter_icons + [p[0] for p in scenery]:
        if not noto.exists(d):
            raise KeyError(f"level {spec.code}: clutter icon '{d}' does not exist")
        if d in item_icons:
            raise ValueError(f"level {spec.code}: '{d}' is both an item and clutter")
    # Nothing that looks like an item is drawn beside it, at any turn clutter is drawn with.
    clutter_turn = max([7, 6] + [a[6] for a in scene.areas]) + ITEM_TILT
    decoys, _ = hiding.fair_pictures(spec.code, item_icons, spec.decoys, clutter_turn)
    if len(decoys) < 8:
        raise ValueError(f"level {spec.code}: only {len(decoys)} clutter icons look like none of the items")
    fair = set(decoys)
    fair.update(hiding.fair_pictures(spec.code, item_icons, sorted({d for things, _, _ in scene.area_things if things for d in things}),
                                     clutter_turn)[0])
    props_kept = set(hiding.fair_pictures(spec.code, item_icons, sorted({p[0] for p in scenery}), ITEM_TILT)[0])
    drawn = {}   # (icon, kind): [(size px, turn, centre y px)]

    base = Canvas(scene.render_base())
    _draw_props(base, [p for p in scene.props if p[0] in props_kept], spec.light, drawn)
    slots = make_slots(scene, rng, spec.density)
    chosen = choose_item_slots(spec, scene, slots, rng)
    plan = hiding.CoverPlan()
    by_slot = {id(c[5]): c for c in chosen}
    by_idx = {c[0]: c for c in chosen}
    kind_rank = {"wall": 0, "surface": 1, "area": 2}
    slots.sort(key=lambda s: (kind_rank[s.kind], s.y if s.kind == "area" else 0))
    hidden = {}
    for slot in slots:
        if id(slot) in by_slot:
            idx, used, pic, (cx, cy), box, _ = by_slot[id(slot)]
            hidden[idx] = hiding.Hidden(idx, pic, _body(pic), used.size, cx, cy, used.tilt)
            plan.add_item(hidden[idx])
            base.hide(idx, spec.items[idx][0], used.size, spec.light, cx, cy, used.tilt, pic.size)
            continue
        things = [d for d in (slot.things or []) if d in fair] or decoys
        icon = things[rng.randrange(len(things))]
        _put_clutter(base, plan, icon, slot, spec.light, drawn)
    for idx in sorted(hidden):
        if hidden[idx].share() < hiding.COVER_MIN:
            own = [d for d in (by_idx[idx][5].things or []) if d in fair] or decoys
            _add_cover(base, plan, hidden[idx], own, slots, spec, rng, drawn)
    for p in scene.front_props:
        if p[0] in props_kept:
            _draw_props(base, [p], spec.light, drawn, plan)

    folder = f"levels/{spec.code}"
    save_jpg(base.image, f"{folder}/background.jpg", JPEG_QUALITY[1])

    layout = {}
    find_frames, list_frames = [], []
    placed, recorded = [], []
    for n, (idx, slot, pic, (cx, cy), box, _) in enumerate(chosen):
        icon, name = spec.items[idx]
        x = int(round(cx / ART_SCALE))
        y = int(round(DESIGN_H - cy / ART_SCALE))
        angle = round(math.radians(slot.tilt), 4)
        layout[f"F-{name}"] = {"ItemName": name, "X": x, "Y": y, "Scale": ITEM_SCALE,
                               "Angle": angle, "Item Code": n + 1}
        sprite = hidden[idx].sprite()
        find_frames.append((f"F-{name}", sprite))
        list_frames.append((f"O-{name}", list_picture(icon)))
        placed.append((sprite, x, y, math.degrees(angle)))
        recorded.append((hidden[idx], x, y))
    high = sum(1 for _, _, y in recorded if y > DESIGN_H / 2)
    if spec.outdoor and high < hiding.fair_hiding.MIN_HIGH_ITEMS:
        raise RuntimeError(f"level {spec.code}: only {high} items hide in the upper half of the picture "
                           f"(give more of them spots up high)")
    find_rects = write_sheet(find_frames, f"{folder}/find.png", f"{folder}/find.plist")
    list_rects = write_sheet(list_frames, f"{folder}/list.png", f"{folder}/list.plist")
    save_plist({"objects": layout}, f"{folder}/layout.plist")
    hiding.record(spec, spec.outdoor, recorded, drawn)
    result = {"scene": _preview(folder, placed, 1), "list_frames": list_frames, "placed": placed}
    save_png(level_icon(result["scene"], spec.name), f"{folder}/icon.png")

    # The sharper sets: the same picture, drawn again at their scale, and sheets at the 1x places.
    result["sets"] = {}
    for scale in ART_SETS[1:]:
        with art_set(scale):
            image, sharper = base.at(scale, scene)
            save_jpg(image, f"{folder}/background.jpg", JPEG_QUALITY[scale])
            order = [c[0] for c in chosen]
            finds = [(f"F-{spec.items[idx][1]}", sharper[idx].sprite()) for idx in order]
            lists = [(f"O-{spec.items[idx][1]}", list_picture(spec.items[idx][0])) for idx in order]
            write_sharper_sheet(finds, find_rects, f"{folder}/find.png", scale)
            write_sharper_sheet(lists, list_rects, f"{folder}/list.png", scale)
            shown = [(pic, x, y, tilt) for (_, pic), (_, x, y, tilt) in zip(finds, placed)]
            preview = _preview(folder, shown, scale)
            save_png(level_icon(preview, spec.name), f"{folder}/icon.png")
            result["sets"][scale] = {"scene": preview, "list_frames": lists}
    return result


def _preview(folder, placed, scale):
    """The level picture of the set `scale` with its items in place. Previews start from the
    picture as shipped (decoded JPEG), so that a rebuild of one level and a rebuild of everything
    give the same icons and category pictures."""
    scene_img = Image.open(res_path(art_set_name(f"{folder}/background.jpg", scale))).convert("RGBA")
    k = ART_SCALE * scale
    for pic, x, y, tilt in placed:
        paste_centered(scene_img, rotated(pic, tilt), x * k, (DESIGN_H - y) * k)
    return scene_img


class Canvas:
    """The level picture as it is painted at 1x, and what was laid on it, in order, so that the
    same picture can be painted again at a larger scale: each object at its place, the hidden
    items covered by what lies in front of them."""

    def __init__(self, image):
        self.image = image
        self.steps = []   # ("object", icon, size, tilt, light, centre, covers) or ("item", ...)

    def lay(self, pic, left, top, icon, size, tilt, light, covers):
        """Draws an object's picture (made by _clutter_picture, 1x) with its top left corner at
        (left, top); `covers` when it lies in front of the items hidden so far."""
        self.image.alpha_composite(pic, (left, top))
        centre = (left + pic.size[0] / 2, top + pic.size[1] / 2)
        self.steps.append(("object", icon, size, tilt, light, centre, covers))

    def hide(self, idx, icon, size, light, cx, cy, tilt, pic_size):
        """Notes that item `idx` (its 1x picture of pic_size) is hidden here, under what comes next."""
        self.steps.append(("item", idx, icon, size, light, (cx, cy), tilt, pic_size))

    def at(self, scale, scene):
        """(the picture at `scale` times the pixels, {item index: hiding.Hidden at that scale});
        within art_set(scale)."""
        image = scene.render_base(scale)
        hidden = {}
        for step in self.steps:
            if step[0] == "item":
                _, idx, icon, size, light, (cx, cy), tilt, (w, h) = step
                pic = _item_picture(icon, size, light)
                if pic.size != (w * scale, h * scale):
                    pic = pic.resize((w * scale, h * scale), Image.LANCZOS)
                hidden[idx] = hiding.Hidden(idx, pic, _body(pic), size * scale, cx * scale, cy * scale, tilt)
                continue
            _, icon, size, tilt, light, (cx, cy), covers = step
            pic, alpha = _clutter_picture(icon, size, tilt, light)
            left, top = int(round(cx * scale - pic.size[0] / 2)), int(round(cy * scale - pic.size[1] / 2))
            if covers:
                for item in hidden.values():
                    item.cover = item.covered_with(alpha, left, top)
            image.alpha_composite(pic, (left, top))
        return image, hidden


def _body(pic):
    """The opacity of a picture made by with_shadow, without its shadow."""
    m = px(SHADOW_MARGIN)
    inner = pic.crop((m, m, pic.size[0] - m, pic.size[1] - m))
    body = Image.new("L", pic.size, 0)
    body.paste(inner.getchannel("A"), (m, m))
    return body


def _clutter_picture(icon, size, tilt, light):
    """(picture with shadow, its own opacity as an array), both turned by tilt."""
    pic = with_shadow(tinted(icon, size, light))
    body = _body(pic)
    turned = rotated(pic, tilt)
    turned_body = body.rotate(-tilt, resample=Image.BICUBIC, expand=True) if abs(tilt) >= 0.01 else body
    return turned, np.asarray(turned_body, dtype=np.float32) / 255.0


def _put_clutter(base, plan, icon, slot, light, drawn):
    """Draws clutter in a slot unless it would cover an item too much; True when drawn."""
    cx, cy = placed_centre(slot, tinted(icon, slot.size, light))
    pic, alpha = _clutter_picture(icon, slot.size, slot.tilt, light)
    left, top = int(round(cx - pic.size[0] / 2)), int(round(cy - pic.size[1] / 2))
    if not plan.fits(alpha, left, top):
        return False
    plan.put(alpha, left, top)
    base.lay(pic, left, top, icon, slot.size, slot.tilt, light, True)
    drawn.setdefault((icon, "clutter"), []).append((slot.size, slot.tilt, cy))
    return True


def _add_cover(base, plan, item, decoys, slots, spec, rng, drawn):
    """Lays one more piece of clutter over the edge of an item that too little covers."""
    sizes = sorted(s.size for s in slots)
    for _ in range(COVER_TRIES):
        icon = decoys[rng.randrange(len(decoys))]
        size = rng.uniform(max(sizes[0], ITEM_MIN * 0.8), min(sizes[-1], item.size * 1.1))
        tilt = rng.uniform(-20, 20)
        pic, alpha = _clutter_picture(icon, size, tilt, spec.light)
        a = rng.uniform(0, 2 * math.pi)
        reach = (item.size + size) / 2 * rng.uniform(0.55, 0.95)
        cx, cy = item.cx + reach * math.cos(a), item.cy + reach * math.sin(a)
        left, top = int(round(cx - pic.size[0] / 2)), int(round(cy - pic.size[1] / 2))
        share = plan.shares_after(item, alpha, left, top)
        if not hiding.COVER_AIM[0] <= share <= hiding.COVER_AIM[1] or not plan.fits(alpha, left, top):
            continue
        plan.put(alpha, left, top)
        base.lay(pic, left, top, icon, size, tilt, spec.light, True)
        drawn.setdefault((icon, "clutter"), []).append((size, tilt, cy))
        return
    raise RuntimeError(f"level {spec.code}: found no cover for item '{spec.items[item.index][1]}'")


def _draw_props(base, props, light, drawn, plan=None):
    """Draws scenery; in front of the items (plan given) it covers them as clutter does."""
    for icon, cx, bottom, size in props:
        pic = with_shadow(tinted(icon, size, light))
        left, top = int(cx - pic.size[0] / 2), int(bottom - pic.size[1] + SHADOW_MARGIN)
        if plan is not None:
            plan.put(np.asarray(_body(pic), dtype=np.float32) / 255.0, left, top)
        base.lay(pic, left, top, icon, size, 0.0, light, plan is not None)
        drawn.setdefault((icon, "scenery"), []).append((size, 0.0, top + pic.size[1] / 2))


def list_picture(icon):
    """The plain picture of the item for the picture list, laid out on a canvas the size of
    "item-box.png" so that, shown at half size from the cell's corner, it sits on the card."""
    cw, ch = px(LIST_CANVAS[0]), px(LIST_CANVAS[1])
    img = noto.icon_image(icon, LIST_CANVAS[1] - 6)
    canvas = Image.new("RGBA", (cw, ch), (0, 0, 0, 0))
    x = int(round(cw * 0.6 - img.size[0] / 2))
    y = int(round((ch - img.size[1]) / 2))
    canvas.alpha_composite(img, (x, max(0, y)))
    return canvas


def level_icon(scene_img, name):
    """A framed thumbnail of the scene with the level's name under it (300 x 240, in the pixels of
    the art set being drawn)."""
    w, h = 300, 240
    thumb = scene_img.convert("RGB").resize((px(276), px(184)), Image.LANCZOS)
    frame = render_svg(svg_doc(w, h,
        '<defs><linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff0a8"/>'
        '<stop offset="0.45" stop-color="#f2c14e"/><stop offset="1" stop-color="#b07716"/></linearGradient>'
        '<linearGradient id="body" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8e4fc6"/>'
        '<stop offset="1" stop-color="#4b1f7d"/></linearGradient>'
        '<filter id="soft"><feGaussianBlur stdDeviation="1"/></filter></defs>'
        f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="18" fill="url(#rim)"/>'
        f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="13" fill="url(#body)"/>'), w, h)
    frame.paste(thumb, (px(12), px(12)))
    size = 26
    while size > 12 and fonts.ImageFont.truetype(fonts.CINZEL_BOLD, size).getlength(name) > w - 30:
        size -= 1
    text = render_svg(svg_doc(w, h,
        '<defs><filter id="soft"><feGaussianBlur stdDeviation="1"/></filter></defs>'
        f'<text x="{w / 2}" y="{h - 14}" font-family="Cinzel" font-weight="bold" font-size="{size}" text-anchor="middle" '
        f'fill="#2a0f45" filter="url(#soft)">{xml_escape(name)}</text>'
        f'<text x="{w / 2}" y="{h - 16}" font-family="Cinzel" font-weight="bold" font-size="{size}" text-anchor="middle" '
        f'fill="#fff6dc">{xml_escape(name)}</text>'), w, h)
    frame.alpha_composite(text)
    return frame


def category_picture(level_scenes, name):
    """The category's picture: four of its scenes in a gold frame (480 x 320, in the pixels of the
    art set being drawn)."""
    w, h = 480, 320
    out = render_svg(svg_doc(w, h,
        '<defs><linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff0a8"/>'
        '<stop offset="0.45" stop-color="#f2c14e"/><stop offset="1" stop-color="#b07716"/></linearGradient></defs>'
        f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="22" fill="url(#rim)"/>'
        f'<rect x="10" y="10" width="{w - 20}" height="{h - 20}" rx="16" fill="#4b1f7d"/>'), w, h)
    tw, th = (w - 20 - 3 * 6) // 2, (h - 20 - 3 * 6) // 2
    for i, img in enumerate(level_scenes[:4]):
        t = img.convert("RGB").resize((px(tw), px(th)), Image.LANCZOS)
        out.paste(t, (px(16 + (i % 2) * (tw + 6)), px(16 + (i // 2) * (th + 6))))
    return out


# --- the whole catalogue ---

def build(categories, only=None):
    catalogue = {}
    contact = []
    for cat in categories:
        levels = {}
        results = []
        for n, spec in enumerate(cat.levels, start=1):
            folder = f"levels/{spec.code}"
            if only is None or spec.code in only:
                print(f"[content]   level {spec.code}", flush=True)
                result = build_level(spec)
            else:
                result = _reload_level(spec)
            results.append(result)
            contact.append((spec, result))
            levels[f"Level_{n:02d}"] = {
                "LevelName": spec.name,
                "LevelBackgroundName": f"{folder}/background.jpg",
                "LevelCode": spec.code,
                "Locked": spec.locked,
                "LevelIcon": f"{folder}/icon.png",
                "FindLevelItemsplistfile": f"{folder}/find.plist",
                "OriginalLevelItemsplistfile": f"{folder}/list.plist",
                "LevelCoridantesFileName": f"{folder}/layout.plist",
            }
        rects = _write_category(cat, results, None)
        for scale in ART_SETS[1:]:
            with art_set(scale):
                _write_category(cat, [r["sets"][scale] for r in results], rects)
        catalogue[cat.key] = {
            "CategoryName": cat.name,
            "BackgroundImage": f"categories/{cat.code}.png",
            "CatItemsList": f"categories/{cat.code}_items.plist",
            "Levels": levels,
        }
    save_plist({"Category": catalogue}, "LevelListFile.plist")
    return contact


def _write_category(cat, results, rects):
    """Writes the category's picture and item sheet in the art set being drawn from its levels'
    results of that set; the 1x set's (rects None) packs the sheet and returns its rectangles."""
    save_png(category_picture([r["scene"] for r in results], cat.name), f"categories/{cat.code}.png")
    frames = {}
    for result in results:
        for fname, pic in result["list_frames"]:
            frames.setdefault(fname, pic)
    small = [(name, pic.resize((pic.size[0] // 2, pic.size[1] // 2), Image.LANCZOS)) for name, pic in sorted(frames.items())]
    if rects is None:
        return write_sheet(small, f"categories/{cat.code}_items.png", f"categories/{cat.code}_items.plist")
    write_sharper_sheet(small, rects, f"categories/{cat.code}_items.png", art_scale())
    return rects


def _reload_level(spec):
    """Rebuilds the preview data of a level already written, for a partial run."""
    import plistlib
    with open(res_path(f"levels/{spec.code}/layout.plist"), "rb") as f:
        layout = plistlib.load(f)["objects"]
    result = None
    for scale in ART_SETS:
        folder = f"levels/{spec.code}"
        find = _load_sheet(f"{folder}/find.plist", f"{folder}/find.png", scale)
        lst = _load_sheet(f"{folder}/list.plist", f"{folder}/list.png", scale)
        placed = [(find[key], e["X"], e["Y"], math.degrees(e["Angle"])) for key, e in layout.items()]
        one = {"scene": _preview(folder, placed, scale), "list_frames": [(k, lst[k]) for k in lst]}
        if result is None:
            result = dict(one, placed=placed, sets={})
        else:
            result["sets"][scale] = one
    return result


def _load_sheet(plist_rel, png_rel, scale=1):
    """The frames of a sheet, cut from its picture of the art set `scale`."""
    import plistlib
    import re
    with open(res_path(plist_rel), "rb") as f:
        frames = plistlib.load(f)["frames"]
    atlas = Image.open(res_path(art_set_name(png_rel, scale))).convert("RGBA")
    out = {}
    for name, fr in frames.items():
        x, y, w, h = (scale * int(v) for v in re.findall(r"-?\d+", fr["frame"]))
        out[name] = atlas.crop((x, y, x + w, y + h))
    return out


def contact_sheet(contact, path):
    """Every level's scene with its items in place, each item outlined, in one picture."""
    cols = 3
    tw, th = 720, 480
    rows = (len(contact) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * tw, rows * (th + 30)), (30, 20, 40))
    d = ImageDraw.Draw(sheet)
    for i, (spec, result) in enumerate(contact):
        img = result["scene"].convert("RGB").resize((tw, th), Image.LANCZOS)
        x0, y0 = (i % cols) * tw, (i // cols) * (th + 30)
        sheet.paste(img, (x0, y0 + 30))
        d.text((x0 + 6, y0 + 8), f"{spec.code}: {spec.name} ({len(spec.items)} items){' LOCKED' if spec.locked else ''}",
               fill=(255, 240, 200))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sheet.save(path)


def marked_sheet(contact, path):
    """Like the contact sheet, with a box round every hidden item (the answer key)."""
    cols = 3
    tw, th = 720, 480
    k = tw / W
    rows = (len(contact) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * tw, rows * (th + 30)), (30, 20, 40))
    d = ImageDraw.Draw(sheet)
    for i, (spec, result) in enumerate(contact):
        img = result["scene"].convert("RGB").resize((tw, th), Image.LANCZOS)
        x0, y0 = (i % cols) * tw, (i // cols) * (th + 30)
        sheet.paste(img, (x0, y0 + 30))
        d.text((x0 + 6, y0 + 8), f"{spec.code}", fill=(255, 240, 200))
        for pic, x, y, tilt in result["placed"]:
            box = rotated_box(pic.size[0] * ITEM_SCALE * ART_SCALE, pic.size[1] * ITEM_SCALE * ART_SCALE,
                              x * ART_SCALE, (DESIGN_H - y) * ART_SCALE, tilt)
            d.rectangle([x0 + box[0] * k, y0 + 30 + box[1] * k, x0 + box[2] * k, y0 + 30 + box[3] * k], outline=(255, 0, 80), width=2)
        # heads-up bar and top strip
        d.line([x0, y0 + 30 + SAFE[3] * k, x0 + tw, y0 + 30 + SAFE[3] * k], fill=(0, 255, 255), width=1)
        d.line([x0, y0 + 30 + SAFE[1] * k, x0 + tw, y0 + 30 + SAFE[1] * k], fill=(0, 255, 255), width=1)
    sheet.save(path)
