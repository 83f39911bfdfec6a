#!/usr/bin/env python3
"""Checks the shipped content under Resources/ with nothing but the Python standard library.

    check_content.py RESOURCES_DIR          check the content; exit 1 listing every problem
    check_content.py --report RESOURCES_DIR also list, for each item of each level, its size,
                                            its covered share and its closest look-alike
    check_content.py --self-test RESOURCES_DIR
                                            break copies of the content one fault at a time and
                                            check that each fault is reported against its file

Every problem is reported as "<file>: <problem>", the file given relative to the resource root
(a level's hiding record, made by the content pipeline next to the resources' folder, as
tools/content/hiding/CODE.json).
"""
import json
import os
import plistlib
import re
import shutil
import struct
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fair_hiding  # noqa: E402  (tools/fair_hiding.py, the rules the pipeline hides items by)

DESIGN_W, DESIGN_H = 960, 640
MIN_BACKGROUND = (1440, 960)
MIN_ITEMS, MAX_ITEMS = 12, 20
MIN_ITEM_SIZE = 40           # design units across, the longer side of the picture as shown
SAFE_Y = (100, DESIGN_H - 70)  # item centres stay clear of the heads-up bar and the top strip
# The music plays once per play: it lasts an easy play's countdown (240 s) and the intro pan.
MUSIC_MIN_SECONDS = 250
RECORDS = "tools/content/hiding"   # the hiding records, beside the resources' folder

# Files the game opens by these exact names.
NAMED_FILES = """
BackButton.png BackButton1.png BackButtong.png CategoriesButton.png CategoriesButton1.png CharlemagneStd-Bold.ttf ChooseDifficulty.jpg ChooseMode.jpg
Click.mp3 Exit.png Exit1.png Futura.txt Hint.png Hint1.png HintD.png LevelCompleteMenuBtn.png
LevelCompleteMenuBtn1.png LevelListFile.plist LevelSelection.jpg LevelSelection.png MainBackground.jpg
Music.png NextLevelBtn.png NextLevelBtn1.png PauseMenu.png PauseMenu1.png PlayButton.png PlayButton1.png
RestartBtn.png RestartBtn1.png ResumeBtn.png ResumeBtn1.png RotateLeft.png RotateRight.png SelectButton.png
SelectButton1.png SettingsBtn.png SettingsBtn1.png Sound.png SplashScreen.jpg star.png star_empty.png ZoomIn.png ZoomOut.png
check_box_active.png check_box_active_disable.png check_box_normal.png check_box_normal_disable.png
check_box_normal_press.png correct.mp3 del.png easy.png easy1.png facebook.png facebook1.png hard.png
hard1.png ishare.png ishare1.png item-box.png itemsleft.png itemslist.png level_complete.png level_next.png
level_prev.png lock.png music.mp3 page_dot_off.png page_dot_on.png pausedialog.png picture.png picture1.png save.png settings.png
starteffect.plist time-up.png twitter.png twitter1.png whatsapp.png whatsapp1.png word.png word1.png
wrong.mp3 wrong.png hud.plist
""".split()

LEVEL_KEYS = {
    "LevelName": str, "LevelBackgroundName": str, "LevelCode": str, "Locked": bool, "LevelIcon": str,
    "FindLevelItemsplistfile": str, "OriginalLevelItemsplistfile": str, "LevelCoridantesFileName": str,
}
CATEGORY_KEYS = {"CategoryName": str, "BackgroundImage": str, "CatItemsList": str, "Levels": dict}
FRAME_RE = re.compile(r"^\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}$")
SIZE_RE = re.compile(r"^\{(\d+),(\d+)\}$")


# The word list of the heads-up bar: three labels of the bitmap font at this scale, in equal
# columns between the pause button (at x = w/1.5) and the items-left plate (centred at W/1.3),
# WORD_GAP apart and from both; a name must fit its column at the normal scale.
WORD_SCALE, WORD_GAP, WORD_LABELS = 0.85, 10, 3


class WordList:
    """Measures names as the game lays out a word label."""

    def __init__(self, advances, kernings, column):
        self.advances, self.kernings, self.column = advances, kernings, column

    def width(self, name):
        """Width of the name on a word label, in design units (characters the font lacks are skipped)."""
        shown = [c for c in name if c in self.advances]
        pixels = sum(self.advances[c] for c in shown)
        pixels += sum(self.kernings.get(pair, 0) for pair in zip(shown, shown[1:]))
        return pixels * WORD_SCALE


def word_list(rep):
    """The word list's measure from Futura.txt, PauseMenu.png and itemsleft.png; None when one is unreadable."""
    try:
        lines = open(rep.path("Futura.txt"), encoding="utf-8").read().splitlines()
    except (FileNotFoundError, UnicodeDecodeError):
        return None
    advances, kernings = {}, {}
    for line in lines:
        fields = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', line))
        tag = line.split(" ", 1)[0]
        try:
            if tag == "char":
                advances[chr(int(fields["id"]))] = int(fields["xadvance"])
            elif tag == "kerning":
                kernings[(chr(int(fields["first"])), chr(int(fields["second"])))] = int(fields["amount"])
        except (KeyError, ValueError):
            continue
    sizes = [picture_size(rep.path(f)) if os.path.isfile(rep.path(f)) else None for f in ("PauseMenu.png", "itemsleft.png")]
    if None in sizes:
        return None
    (pause_w, _), (plate_w, _) = sizes
    left = pause_w / 1.5 + pause_w / 2 + WORD_GAP
    right = DESIGN_W / 1.3 - plate_w / 2
    return WordList(advances, kernings, (right - left) / WORD_LABELS - WORD_GAP)


class Report:
    def __init__(self, root):
        self.root = root
        self.problems = []
        self.words = None
        self.looks = None         # {icon: Look} from the records' looks.json
        self.item_levels = {}     # item icon: [(record, item name)]
        self.closest = []         # per level: (record, score, item name, clutter icon)
        self.item_lines = []      # per item: a line of the --report listing

    def fail(self, rel, text):
        self.problems.append(f"{rel}: {text}")

    def path(self, rel):
        return os.path.join(self.root, rel)


def picture_size(path):
    """(width, height) of a PNG or JPEG file, or None when it is neither."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR":
        return struct.unpack(">II", data[16:24])
    if data[:2] == b"\xff\xd8":
        i = 2
        while i + 9 < len(data):
            if data[i] != 0xFF:
                i += 1
                continue
            marker = data[i + 1]
            if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7:
                i += 2
                continue
            length = struct.unpack(">H", data[i + 2:i + 4])[0]
            if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
                h, w = struct.unpack(">HH", data[i + 5:i + 9])
                return w, h
            i += 2 + length
    return None


_PLISTS = {}


def parsed_plist(path):
    """The property list in the file at `path`, parsed once for each content the checks meet
    (the self-test checks many copies of the same files); the checks only read it. Raises what
    reading or parsing it raises."""
    with open(path, "rb") as f:
        text = f.read()
    if text not in _PLISTS:
        try:
            _PLISTS[text] = (plistlib.loads(text), None)
        except Exception as e:  # plistlib raises several kinds of errors for bad files
            _PLISTS[text] = (None, e)
    data, error = _PLISTS[text]
    if error is not None:
        raise error
    return data


def read_plist(rep, rel):
    try:
        data = parsed_plist(rep.path(rel))
    except FileNotFoundError:
        rep.fail(rel, "missing")
        return None
    except Exception as e:  # plistlib raises several kinds of errors for bad files
        rep.fail(rel, f"not a readable property list ({e})")
        return None
    if not isinstance(data, dict):
        rep.fail(rel, "top level is not a dictionary")
        return None
    return data


def need_file(rep, owner, rel, what):
    if not isinstance(rel, str) or not rel:
        rep.fail(owner, f"{what} is not a file name")
        return False
    if not os.path.isfile(rep.path(rel)):
        rep.fail(owner, f"{what} '{rel}' is missing")
        return False
    return True


def check_sheet(rep, rel):
    """Reads a sprite sheet; returns {frame name: (w, h)} or None. Every frame must lie in its atlas."""
    data = read_plist(rep, rel)
    if data is None:
        return None
    frames, meta = data.get("frames"), data.get("metadata")
    if not isinstance(frames, dict) or not isinstance(meta, dict):
        rep.fail(rel, "needs a 'frames' and a 'metadata' dictionary")
        return None
    texture = meta.get("textureFileName")
    atlas = None
    if need_file(rep, rel, texture, "texture"):
        atlas = picture_size(rep.path(texture))
        if atlas is None:
            rep.fail(rel, f"texture '{texture}' is not a PNG or JPEG picture")
    m = SIZE_RE.match(str(meta.get("size", "")))
    if not m:
        rep.fail(rel, "metadata 'size' is not of the form {w,h}")
    elif atlas and (int(m.group(1)), int(m.group(2))) != tuple(atlas):
        rep.fail(rel, f"metadata size {meta['size']} differs from the texture's {atlas[0]}x{atlas[1]}")
    sizes = {}
    for name, fr in frames.items():
        if not isinstance(fr, dict):
            rep.fail(rel, f"frame '{name}' is not a dictionary")
            continue
        m = FRAME_RE.match(str(fr.get("frame", "")))
        if not m:
            rep.fail(rel, f"frame '{name}' has no rectangle of the form {{{{x,y}},{{w,h}}}}")
            continue
        x, y, w, h = map(int, m.groups())
        if fr.get("rotated", False) is not False:
            rep.fail(rel, f"frame '{name}' is rotated, which the game's sheets never are")
        if atlas and (x < 0 or y < 0 or x + w > atlas[0] or y + h > atlas[1] or w == 0 or h == 0):
            rep.fail(rel, f"frame '{name}' ({x},{y} {w}x{h}) lies outside its {atlas[0]}x{atlas[1]} atlas")
        sizes[name] = (w, h)
    return sizes


def check_interface_sheet(rep, rel):
    """The interface sheet holds pictures the game also ships as files: each frame is named after
    its file and has its size, or the buttons drawn from the sheet would change their boxes."""
    if not os.path.isfile(rep.path(rel)):
        return
    for name, size in (check_sheet(rep, rel) or {}).items():
        if not os.path.isfile(rep.path(name)):
            rep.fail(rel, f"frame '{name}' is named after no file")
            continue
        own = picture_size(rep.path(name))
        if own is not None and tuple(own) != size:
            rep.fail(rel, f"frame '{name}' is {size[0]}x{size[1]}, which differs from its file's "
                          f"{own[0]}x{own[1]} (tools/make_content.sh hud makes the sheet again)")


def check_layout(rep, rel, find, listed):
    data = read_plist(rep, rel)
    if data is None:
        return 0
    objects = data.get("objects")
    if not isinstance(objects, dict):
        rep.fail(rel, "has no 'objects' dictionary")
        return 0
    if not MIN_ITEMS <= len(objects) <= MAX_ITEMS:
        rep.fail(rel, f"holds {len(objects)} items, not {MIN_ITEMS} to {MAX_ITEMS}")
    for key, entry in objects.items():
        if not isinstance(entry, dict):
            rep.fail(rel, f"item '{key}' is not a dictionary")
            continue
        kinds = {"ItemName": str, "X": (int, float), "Y": (int, float), "Scale": (int, float), "Angle": (int, float)}
        bad = [k for k, t in kinds.items() if not isinstance(entry.get(k), t) or isinstance(entry.get(k), bool)]
        if bad:
            rep.fail(rel, f"item '{key}' lacks or mistypes {', '.join(bad)}")
            continue
        if find is not None and key not in find:
            rep.fail(rel, f"item '{key}' has no frame in the find sheet")
        if listed is not None and "O-" + key[2:] not in listed:
            rep.fail(rel, f"item '{key}' has no frame 'O-{key[2:]}' in the list sheet")
        x, y = int(entry["X"]), int(entry["Y"])
        if not (0 <= x < DESIGN_W and 0 <= y < DESIGN_H):
            rep.fail(rel, f"item '{key}' at ({x},{y}) lies outside the {DESIGN_W}x{DESIGN_H} picture")
        elif not SAFE_Y[0] <= y <= SAFE_Y[1]:
            rep.fail(rel, f"item '{key}' at ({x},{y}) sits where the heads-up bar or the top strip covers it")
        if rep.words and rep.words.width(key[2:]) > rep.words.column:
            rep.fail(rel, f"item '{key}': its name is {rep.words.width(key[2:]):.2f} design units wide in the word "
                          f"list, wider than a word label's {rep.words.column:.2f}")
        if find is not None and key in find:
            shown = max(find[key]) * entry["Scale"]
            if shown < MIN_ITEM_SIZE:
                rep.fail(rel, f"item '{key}' is only {shown:.0f} design units across")
    return len(objects)


def check_bitmap_font(rep, rel):
    try:
        lines = open(rep.path(rel), encoding="utf-8").read().splitlines()
    except FileNotFoundError:
        return
    pages, scale, chars = {}, None, 0
    for line in lines:
        fields = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', line))
        tag = line.split(" ", 1)[0]
        if tag == "common":
            scale = (int(fields.get("scaleW", 0)), int(fields.get("scaleH", 0)))
        elif tag == "page":
            pages[fields.get("id")] = fields.get("file", "").strip('"')
        elif tag == "char":
            chars += 1
            x, y, w, h = (int(fields.get(k, -1)) for k in ("x", "y", "width", "height"))
            if scale and (x < 0 or y < 0 or x + w > scale[0] or y + h > scale[1]):
                rep.fail(rel, f"glyph {fields.get('id')} lies outside its page")
    if not pages or not chars:
        rep.fail(rel, "is not an AngelCode text font (no page or no char lines)")
    folder = os.path.dirname(rel)
    for page in pages.values():
        need_file(rep, rel, os.path.join(folder, page) if folder else page, "page picture")


def check(root):
    rep = Report(root)
    for name in NAMED_FILES:
        if not os.path.isfile(rep.path(name)):
            rep.fail(name, "missing (the game opens it by this name)")
    check_bitmap_font(rep, "Futura.txt")
    check_interface_sheet(rep, "hud.plist")
    rep.words = word_list(rep)
    effect = read_plist(rep, "starteffect.plist") if os.path.isfile(rep.path("starteffect.plist")) else None
    if effect is not None:
        need_file(rep, "starteffect.plist", effect.get("textureFileName"), "texture")
    check_art_sets(rep)
    check_music(rep)
    catalogue = read_plist(rep, "LevelListFile.plist")
    levels = items = 0
    if catalogue is not None:
        levels, items = check_catalogue(rep, catalogue)
        check_item_names(rep)
    return rep, levels, items


ART_SET_FOLDERS = {"2x": 2}
PICTURE_SUFFIXES = (".png", ".jpg")


def check_art_sets(rep):
    """Every picture of a sharper art set has a 1x picture of the same name and exactly `scale`
    times its pixels a side: the engine draws it from the 1x picture's frames and glyph boxes.
    And every 1x picture has its picture in each sharper set, or a sharp screen shows it soft."""
    for where, _, names in sorted(os.walk(rep.root)):
        for name in sorted(n for n in names if os.path.splitext(n)[1] in PICTURE_SUFFIXES):
            rel = os.path.relpath(os.path.join(where, name), rep.root)
            if rel.split(os.sep)[0] in ART_SET_FOLDERS:
                continue
            for folder in ART_SET_FOLDERS:
                if not os.path.isfile(rep.path(os.path.join(folder, rel))):
                    rep.fail(os.path.join(folder, rel), f"missing: the {folder} set has no picture for {rel}")
    for folder, scale in ART_SET_FOLDERS.items():
        top = rep.path(folder)
        for where, _, names in sorted(os.walk(top)):
            for name in sorted(names):
                rel = os.path.relpath(os.path.join(where, name), rep.root)
                base = os.path.relpath(os.path.join(where, name), top)
                size = picture_size(rep.path(rel))
                if size is None:
                    rep.fail(rel, "not a PNG or JPEG picture")
                    continue
                if not os.path.isfile(rep.path(base)):
                    rep.fail(rel, f"has no 1x picture {base}")
                    continue
                single = picture_size(rep.path(base))
                if single is None or size != (single[0] * scale, single[1] * scale):
                    rep.fail(rel, f"is {size[0]}x{size[1]}, not {scale} times the {base} picture {single}")


def check_catalogue(rep, catalogue):
    rel = "LevelListFile.plist"
    cats = catalogue.get("Category")
    if not isinstance(cats, dict):
        rep.fail(rel, "has no 'Category' dictionary")
        return 0, 0
    if len(cats) < 3:
        rep.fail(rel, f"holds {len(cats)} categories, fewer than 3")
    total_levels = total_items = 0
    for ci, (cat_key, cat) in enumerate(cats.items()):
        where = f"category '{cat_key}'"
        if not isinstance(cat, dict):
            rep.fail(rel, f"{where} is not a dictionary")
            continue
        bad = [k for k, t in CATEGORY_KEYS.items() if not isinstance(cat.get(k), t)]
        if bad:
            rep.fail(rel, f"{where} lacks or mistypes {', '.join(bad)}")
            continue
        need_file(rep, rel, cat["BackgroundImage"], f"{where} picture")
        if need_file(rep, rel, cat["CatItemsList"], f"{where} item list"):
            check_sheet(rep, cat["CatItemsList"])
        lv = cat["Levels"]
        wanted = [f"Level_{i:02d}" for i in range(1, len(lv) + 1)]
        if sorted(lv) != sorted(wanted):
            rep.fail(rel, f"{where}: level keys are not Level_01 to Level_{len(lv):02d} without gaps")
        minimum = 9 if ci == 0 else 6
        if len(lv) < minimum:
            rep.fail(rel, f"{where} holds {len(lv)} levels, fewer than {minimum}")
        if ci == 0 and not any(isinstance(l, dict) and l.get("Locked") is True for l in lv.values()):
            rep.fail(rel, f"{where} (the one the menu plays) has no locked level")
        for key in wanted:
            level = lv.get(key)
            if not isinstance(level, dict):
                continue
            total_levels += 1
            total_items += check_level(rep, f"{where} {key}", level)
    return total_levels, total_items


def check_level(rep, where, level):
    rel = "LevelListFile.plist"
    bad = [k for k, t in LEVEL_KEYS.items() if not isinstance(level.get(k), t)]
    if bad:
        rep.fail(rel, f"{where} lacks or mistypes {', '.join(bad)}")
        return 0
    if need_file(rep, rel, level["LevelBackgroundName"], f"{where} background"):
        size = picture_size(rep.path(level["LevelBackgroundName"]))
        if size is None or size[0] < MIN_BACKGROUND[0] or size[1] < MIN_BACKGROUND[1]:
            rep.fail(level["LevelBackgroundName"], f"is {size}, smaller than {MIN_BACKGROUND[0]}x{MIN_BACKGROUND[1]}")
    need_file(rep, rel, level["LevelIcon"], f"{where} icon")
    find = listed = None
    if need_file(rep, rel, level["FindLevelItemsplistfile"], f"{where} find sheet"):
        find = check_sheet(rep, level["FindLevelItemsplistfile"])
    if need_file(rep, rel, level["OriginalLevelItemsplistfile"], f"{where} list sheet"):
        listed = check_sheet(rep, level["OriginalLevelItemsplistfile"])
    if need_file(rep, rel, level["LevelCoridantesFileName"], f"{where} layout"):
        count = check_layout(rep, level["LevelCoridantesFileName"], find, listed)
        check_hiding(rep, level["LevelCoridantesFileName"])
        return count
    return 0


# --- fair hiding -------------------------------------------------------------------------------

def records_dir(rep):
    return os.path.join(os.path.dirname(os.path.abspath(rep.root)), RECORDS)


def read_looks(rep):
    """The looks of the records' icons, or {} after reporting why they cannot be read."""
    rel = f"{RECORDS}/looks.json"
    try:
        with open(os.path.join(records_dir(rep), "looks.json")) as f:
            return {icon: _look(text) for icon, text in json.load(f)["looks"].items()}
    except FileNotFoundError:
        rep.fail(rel, "missing (the content pipeline writes it with the levels)")
    except (ValueError, KeyError, TypeError, AttributeError) as e:
        rep.fail(rel, f"is not a readable list of looks ({e})")
    return {}


_LOOKS, _SIMILAR = {}, {}


def _look(text):
    if text not in _LOOKS:
        _LOOKS[text] = fair_hiding.Look.from_text(text)
    return _LOOKS[text]


def _similarity(item, other, most_turn):
    key = (id(item), id(other), most_turn)
    if key not in _SIMILAR:
        _SIMILAR[key] = fair_hiding.similarity(item, other, most_turn)
    return _SIMILAR[key]


def read_record(rep, layout_rel):
    """(record's name, its data) for a level's layout, or None after reporting the problem."""
    code = os.path.basename(os.path.dirname(layout_rel))
    rel = f"{RECORDS}/{code}.json"
    try:
        with open(os.path.join(records_dir(rep), f"{code}.json")) as f:
            data = json.load(f)
        if not isinstance(data.get("items"), list) or not isinstance(data.get("clutter"), list):
            raise ValueError("no 'items' and 'clutter' lists")
        for entry in data["items"]:
            for key, kind in (("name", str), ("icon", str), ("x", int), ("y", int), ("angle", (int, float)),
                              ("size", (int, float)), ("covered", (int, float)), ("middle_covered", bool)):
                if not isinstance(entry.get(key), kind):
                    raise ValueError(f"an item lacks or mistypes '{key}'")
        for entry in data["clutter"]:
            for key, kind in (("icon", str), ("kind", str), ("sizes", list), ("turn", (int, float)), ("high", int)):
                if not isinstance(entry.get(key), kind):
                    raise ValueError(f"a clutter entry lacks or mistypes '{key}'")
    except FileNotFoundError:
        rep.fail(layout_rel, f"has no hiding record {rel} (rebuild the level with tools/make_content.sh)")
        return None
    except (ValueError, AttributeError, TypeError) as e:
        rep.fail(rel, f"is not a readable hiding record ({e})")
        return None
    return rel, data


def check_hiding(rep, layout_rel):
    """The level hides its items fairly: no look-alike beside them, each covered within bounds and
    drawn within the clutter's sizes, and outdoors some of them up high."""
    if rep.looks is None:
        rep.looks = read_looks(rep)
    found = read_record(rep, layout_rel)
    if found is None:
        return
    rel, data = found
    try:
        objects = parsed_plist(rep.path(layout_rel)).get("objects", {})
    except Exception:  # the layout's own check reports it
        return
    shipped = {k[2:]: (int(v.get("X", -1)), int(v.get("Y", -1))) for k, v in objects.items() if isinstance(v, dict)}
    recorded = {i["name"]: (i["x"], i["y"]) for i in data["items"]}
    if shipped != recorded:
        rep.fail(rel, f"does not match {layout_rel} (its items or their places differ): rebuild the level")
        return
    clutter = [c for c in data["clutter"] if c["kind"] == "clutter" and len(c["sizes"]) == 2]
    low = min((c["sizes"][0] for c in clutter), default=0)
    high = max((c["sizes"][1] for c in clutter), default=0)
    lo, hi = fair_hiding.COVER_MIN, fair_hiding.COVER_MAX
    closest = (0.0, "", "")
    for item in data["items"]:
        name, icon = item["name"], item["icon"]
        rep.item_levels.setdefault(icon, []).append((rel, name))
        if not lo <= item["covered"] <= hi:
            rep.fail(rel, f"item '{name}' is {item['covered']:.0%} covered, outside {lo:.0%} to {hi:.0%}")
        if item["middle_covered"]:
            rep.fail(rel, f"item '{name}' has its middle covered")
        if not low <= item["size"] <= high:
            rep.fail(rel, f"item '{name}' is {item['size']} design units across, outside the clutter's size "
                          f"{low} to {high}")
        mine = rep.looks.get(icon)
        if mine is None:
            rep.fail(rel, f"item '{name}': no look for icon '{icon}' in {RECORDS}/looks.json")
            continue
        best = (0.0, "")
        for other in data["clutter"]:
            look = rep.looks.get(other["icon"])
            if look is None:
                rep.fail(rel, f"no look for {other['kind']} icon '{other['icon']}' in {RECORDS}/looks.json")
                continue
            turn = min(fair_hiding.MOST_TURN, other["turn"] + abs(item["angle"]))
            score = _similarity(mine, look, turn)
            best = max(best, (score, other["icon"]))
            if score > fair_hiding.LOOK_ALIKE_LIMIT:
                rep.fail(rel, f"{other['kind']} '{other['icon']}' looks {score:.2f} alike to item '{name}', above "
                              f"{fair_hiding.LOOK_ALIKE_LIMIT}")
        closest = max(closest, (best[0], name, best[1]))
        rep.item_lines.append(f"{data.get('level', rel)}: {name} ({icon}): {item['size']:.0f} units across, "
                              f"{item['covered']:.0%} covered, closest look-alike {best[1] or '-'} {best[0]:.2f}")
    rep.closest.append((rel,) + closest)
    if data.get("outdoor") is True:
        up = sum(1 for i in data["items"] if i["y"] > DESIGN_H / 2)
        if up < fair_hiding.MIN_HIGH_ITEMS:
            rep.fail(rel, f"outdoors, but only {up} items are hidden in the upper half of the picture, fewer than "
                          f"{fair_hiding.MIN_HIGH_ITEMS}")


def check_item_names(rep):
    """One name per item icon across the game, and no icon hidden in too many levels."""
    for icon, uses in sorted(rep.item_levels.items()):
        names = sorted({name for _, name in uses})
        if len(names) > 1:
            rep.fail(uses[-1][0], f"item icon '{icon}' is named {' and '.join(repr(n) for n in names)} in "
                                  f"different levels; an icon has one name")
        if len(uses) > fair_hiding.MOST_LEVELS_PER_ICON:
            rep.fail(uses[-1][0], f"item icon '{icon}' is hidden in {len(uses)} levels, more than "
                                  f"{fair_hiding.MOST_LEVELS_PER_ICON}")


def mp3_seconds(path):
    """Length of an MPEG-1 layer III file from its frame headers, or None when it has no frames."""
    with open(path, "rb") as f:
        data = f.read()
    i = 0
    if data[:3] == b"ID3" and len(data) >= 10:
        i = 10 + ((data[6] & 0x7F) << 21 | (data[7] & 0x7F) << 14 | (data[8] & 0x7F) << 7 | (data[9] & 0x7F))
    rates = (44100, 48000, 32000)
    kbps = (0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320)
    frames = 0
    rate = None
    while i + 4 <= len(data):
        h = data[i:i + 4]
        bitrate, sample = h[2] >> 4, (h[2] >> 2) & 3
        if h[0] != 0xFF or (h[1] & 0xFE) != 0xFA or not 0 < bitrate < 15 or sample == 3:
            break
        rate = rates[sample]
        i += 144000 * kbps[bitrate] // rate + ((h[2] >> 1) & 1)
        frames += 1
    return frames * 1152 / rate if frames else None


def check_music(rep):
    rel = "music.mp3"
    if not os.path.isfile(rep.path(rel)):
        return
    seconds = mp3_seconds(rep.path(rel))
    if seconds is None:
        rep.fail(rel, "is not an MPEG-1 layer III file")
    elif seconds < MUSIC_MIN_SECONDS:
        rep.fail(rel, f"lasts {seconds:.0f} s, shorter than an easy play and its intro ({MUSIC_MIN_SECONDS} s)")


# --- self-test ---------------------------------------------------------------------------------

def _edit_plist(root, rel, change):
    path = os.path.join(root, rel)
    with open(path, "rb") as f:
        data = plistlib.load(f)
    change(data)
    with open(path, "wb") as f:
        plistlib.dump(data, f, sort_keys=False)


def _first_level(data):
    return next(iter(data["Category"].values()))["Levels"]["Level_01"]


def _layout_rel(root):
    with open(os.path.join(root, "LevelListFile.plist"), "rb") as f:
        return _first_level(plistlib.load(f))["LevelCoridantesFileName"]


def _sheet_rel(root, key):
    with open(os.path.join(root, "LevelListFile.plist"), "rb") as f:
        return _first_level(plistlib.load(f))[key]


def _first_item(data):
    return next(iter(data["objects"].values()))


def _drop_frame(root, sheet_key, prefix):
    """Removes from a sheet of the first level the frame of that level's first item."""
    with open(os.path.join(root, _layout_rel(root)), "rb") as f:
        key = next(iter(plistlib.load(f)["objects"]))
    _edit_plist(root, _sheet_rel(root, sheet_key), lambda d: d["frames"].pop(prefix + key[2:]))


def _fault_missing_background(root):
    with open(os.path.join(root, "LevelListFile.plist"), "rb") as f:
        rel = _first_level(plistlib.load(f))["LevelBackgroundName"]
    os.remove(os.path.join(root, rel))
    return "LevelListFile.plist", rel


def _fault_layout_frame(root):
    _drop_frame(root, "FindLevelItemsplistfile", "F-")
    return _layout_rel(root), "no frame in the find sheet"


def _fault_list_frame(root):
    _drop_frame(root, "OriginalLevelItemsplistfile", "O-")
    return _layout_rel(root), "in the list sheet"


def _fault_outside_atlas(root):
    rel = _sheet_rel(root, "FindLevelItemsplistfile")
    _edit_plist(root, rel, lambda d: next(iter(d["frames"].values())).update(frame="{{4000,4000},{64,64}}"))
    return rel, "outside its"


def _fault_outside_picture(root):
    rel = _layout_rel(root)
    _edit_plist(root, rel, lambda d: _first_item(d).update(X=1200))
    return rel, "outside the 960x640 picture"


def _fault_under_bar(root):
    rel = _layout_rel(root)
    _edit_plist(root, rel, lambda d: _first_item(d).update(Y=30))
    return rel, "heads-up bar"


def _fault_long_name(root):
    rel = _layout_rel(root)
    _edit_plist(root, rel, lambda d: d["objects"].update({"F-Grandfather Clock": _first_item(d)}))
    return rel, "wider than a word label's"


def _edit_record(root, code, change):
    path = os.path.join(root, "..", RECORDS, f"{code}.json")
    with open(path) as f:
        data = json.load(f)
    change(data)
    with open(path, "w") as f:
        json.dump(data, f)
    return f"{RECORDS}/{code}.json"


def _codes(root):
    """The level codes in catalogue order."""
    with open(os.path.join(root, "LevelListFile.plist"), "rb") as f:
        cats = plistlib.load(f)["Category"].values()
    return [lv["LevelCode"] for cat in cats for lv in cat["Levels"].values()]


def _record(root, code):
    with open(os.path.join(root, "..", RECORDS, f"{code}.json")) as f:
        return json.load(f)


def _fault_look_alike(root):
    code = _codes(root)[0]
    record = _record(root, code)
    path = os.path.join(root, "..", RECORDS, "looks.json")
    with open(path) as f:
        looks = json.load(f)
    looks["looks"][record["clutter"][0]["icon"]] = looks["looks"][record["items"][0]["icon"]]
    with open(path, "w") as f:
        json.dump(looks, f)
    return f"{RECORDS}/{code}.json", "alike to item"


def _fault_buried_item(root):
    return _edit_record(root, _codes(root)[0], lambda d: d["items"][0].update(covered=0.6)), "covered, outside"


def _fault_middle_covered(root):
    return _edit_record(root, _codes(root)[0], lambda d: d["items"][0].update(middle_covered=True)), "middle covered"


def _fault_tiny_item(root):
    return _edit_record(root, _codes(root)[0], lambda d: d["items"][0].update(size=5)), "outside the clutter's size"


def _fault_stale_record(root):
    return _edit_record(root, _codes(root)[0], lambda d: d["items"][0].update(x=d["items"][0]["x"] + 7)), "rebuild"


def _icon_of_one_level(root):
    """An item icon of the first level that no other level hides."""
    codes = _codes(root)
    elsewhere = {i["icon"] for c in codes[1:] for i in _record(root, c)["items"]}
    return next(i["icon"] for i in _record(root, codes[0])["items"] if i["icon"] not in elsewhere)


def _fault_two_names(root):
    icon = _icon_of_one_level(root)
    return _edit_record(root, _codes(root)[1], lambda d: d["items"][0].update(icon=icon)), "an icon has one name"


def _fault_three_levels(root):
    codes = _codes(root)
    icon = _icon_of_one_level(root)
    _edit_record(root, codes[1], lambda d: d["items"][0].update(icon=icon))
    return _edit_record(root, codes[2], lambda d: d["items"][0].update(icon=icon)), "levels, more than"


def _fault_nothing_up_high(root):
    code = next(c for c in _codes(root) if _record(root, c).get("outdoor"))
    layout = f"levels/{code}/layout.plist"
    _edit_plist(root, layout, lambda d: [e.update(Y=150) for e in d["objects"].values()])
    return _edit_record(root, code, lambda d: [i.update(y=150) for i in d["items"]]), "upper half"


def _fault_short_music(root):
    path = os.path.join(root, "music.mp3")
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[:len(data) // 10])
    return "music.mp3", "shorter than an easy play"


def _fault_level_gap(root):
    def change(d):
        levels = next(iter(d["Category"].values()))["Levels"]
        levels["Level_99"] = levels.pop("Level_02")
    _edit_plist(root, "LevelListFile.plist", change)
    return "LevelListFile.plist", "without gaps"


def _fault_named_file(root):
    os.remove(os.path.join(root, "HintD.png"))
    return "HintD.png", "missing"


def _fault_art_set_size(root):
    rel = os.path.join("2x", "Hint.png")
    with open(os.path.join(root, rel), "wb") as f:  # the header of a 10 x 10 picture
        f.write(b"\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR" + struct.pack(">II", 10, 10) + b"\x08\x06\0\0\0")
    return rel, "not 2 times"


def _fault_no_sharper_level_picture(root):
    rel = os.path.join("2x", _sheet_rel(root, "LevelBackgroundName"))
    os.remove(os.path.join(root, rel))
    return rel, "missing"


def _fault_stale_interface_frame(root):
    _edit_plist(root, "hud.plist", lambda d: d["frames"]["Hint.png"].update(frame="{{2,176},{90,100}}"))
    return "hud.plist", "differs from its file"


def _fault_bad_plist(root):
    rel = _layout_rel(root)
    with open(os.path.join(root, rel), "w") as f:
        f.write("<plist><dict><key>objects</key>")
    return rel, "not a readable property list"


FAULTS = [
    ("a level's background is missing", _fault_missing_background),
    ("a layout names a frame the find sheet lacks", _fault_layout_frame),
    ("an item has no O- frame in the list sheet", _fault_list_frame),
    ("a frame lies outside its atlas", _fault_outside_atlas),
    ("an item lies outside the picture", _fault_outside_picture),
    ("an item lies under the heads-up bar", _fault_under_bar),
    ("an item's name is too wide for the word list", _fault_long_name),
    ("level keys have a gap", _fault_level_gap),
    ("a file the game names is missing", _fault_named_file),
    ("a layout is not a property list", _fault_bad_plist),
    ("a 2x picture is not twice its 1x picture", _fault_art_set_size),
    ("a level picture has no 2x picture", _fault_no_sharper_level_picture),
    ("clutter looks like an item", _fault_look_alike),
    ("an item is covered too much", _fault_buried_item),
    ("an item's middle is covered", _fault_middle_covered),
    ("an item is smaller than any clutter", _fault_tiny_item),
    ("a hiding record is older than its layout", _fault_stale_record),
    ("one icon has two names", _fault_two_names),
    ("an icon is hidden in three levels", _fault_three_levels),
    ("an outdoor level hides nothing up high", _fault_nothing_up_high),
    ("the music ends before an easy play", _fault_short_music),
    ("an interface frame differs from its file", _fault_stale_interface_frame),
]


def self_test(source_root):
    """Each fault, made in a fresh copy of the content, must be reported against its file."""
    failures = []
    for title, make_fault in FAULTS:
        with tempfile.TemporaryDirectory() as tmp:
            root = os.path.join(tmp, "Resources")
            shutil.copytree(source_root, root, ignore=lambda _, names: [n for n in names if n.endswith(".ttf")
                                                                       or n.endswith(".mp3") and n != "music.mp3"])
            shutil.copytree(os.path.join(os.path.dirname(os.path.abspath(source_root)), RECORDS),
                            os.path.join(tmp, RECORDS))
            for name in NAMED_FILES:
                if not os.path.exists(os.path.join(root, name)):
                    open(os.path.join(root, name), "w").close()
            before, _, _ = check(root)
            if before.problems:
                failures.append(f"{title}: the unbroken copy already fails: {before.problems[:3]}")
                continue
            rel, words = make_fault(root)
            rep, _, _ = check(root)
            if not any(p.startswith(rel + ":") and words in p for p in rep.problems):
                failures.append(f"{title}: expected a problem on '{rel}' mentioning '{words}', got {rep.problems[:5]}")
    for f in failures:
        print("SELF-TEST FAILED:", f)
    print(f"{len(FAULTS) - len(failures)} passed, {len(failures)} failed")
    return not failures


def main(argv):
    if len(argv) == 3 and argv[1] == "--self-test":
        return 0 if self_test(argv[2]) else 1
    listing = len(argv) == 3 and argv[1] == "--report"
    if len(argv) != 2 and not listing:
        print(__doc__)
        return 2
    rep, levels, items = check(argv[-1])
    for line in rep.item_lines if listing else []:
        print(line)
    for rel, score, name, icon in rep.closest:
        print(f"content check: {rel}: closest pair '{name}' and '{icon}', {score:.2f} alike "
              f"(the limit is {fair_hiding.LOOK_ALIKE_LIMIT})")
    for p in rep.problems:
        print("content error:", p)
    if rep.problems:
        print(f"content check: {len(rep.problems)} problem(s) in {argv[1]}")
        return 1
    print(f"content check: {levels} levels, {items} hidden items, all files present")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
