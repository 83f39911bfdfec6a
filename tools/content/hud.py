"""The interface sheet: the pictures a play draws frame after frame (the heads-up bar, plate and
buttons, the list boxes), packed into one atlas so that they are drawn in one batch. Frames are
named after the picture files; the game draws a picture from the sheet once it is loaded. The
files stay too, for the screens that load them on their own."""
import os

from PIL import Image

import atlas
from common import ART_SETS, RESOURCES, art_set_name

PICTURES = ["itemslist.png", "itemsleft.png", "item-box.png", "Hint.png", "Hint1.png", "HintD.png",
            "PauseMenu.png", "PauseMenu1.png", "ZoomIn.png", "ZoomOut.png"]


def _pictures(folder):
    frames = []
    for name in PICTURES:
        with Image.open(os.path.join(RESOURCES, folder, name)) as picture:
            frames.append((name, picture.convert("RGBA")))
    return frames


def build(folder=""):
    """Packs the pictures of Resources/<folder> (made by the ui step) into hud.png and hud.plist
    of the same folder, and the 2x set's pictures into the 2x set's hud.png at the same places."""
    rects = atlas.write_sheet(_pictures(folder), os.path.join(folder, "hud.png"),
                              os.path.join(folder, "hud.plist"), extrude=True)
    for scale in ART_SETS[1:]:
        frames = _pictures(os.path.join(folder, art_set_name("", scale)))
        atlas.write_sharper_sheet(frames, rects, os.path.join(folder, "hud.png"), scale, extrude=True)
