"""The interface sheet: the pictures a play draws frame after frame (the heads-up bar, plate and
buttons, the list boxes), packed into one atlas so that they are drawn in one batch. Frames are
named after the picture files; the game draws a picture from the sheet once it is loaded. The
files stay too, for the screens that load them on their own."""
import os

from PIL import Image

import atlas
from common import RESOURCES

PICTURES = ["itemslist.png", "itemsleft.png", "item-box.png", "Hint.png", "Hint1.png", "HintD.png",
            "PauseMenu.png", "PauseMenu1.png", "ZoomIn.png", "ZoomOut.png"]


def build(folder=""):
    """Packs the pictures of Resources/<folder> (made by the ui step) into hud.png and hud.plist
    of the same folder."""
    frames = []
    for name in PICTURES:
        with Image.open(os.path.join(RESOURCES, folder, name)) as picture:
            frames.append((name, picture.convert("RGBA")))
    atlas.write_sheet(frames, os.path.join(folder, "hud.png"), os.path.join(folder, "hud.plist"),
                      extrude=True)
