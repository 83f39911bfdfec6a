"""Regenerates everything under Resources/. Run through tools/make_content.sh."""
import os
import sys

import audio
import fonts
import hud
import icons
import particles
import levels
import themes
import ui
from common import OUT


def build_levels(only=None):
    contact = levels.build(themes.categories(), only)
    levels.contact_sheet(contact, os.path.join(OUT, "contact_sheet.png"))
    levels.marked_sheet(contact, os.path.join(OUT, "contact_sheet_marked.png"))


def main(parts):
    """parts: names of steps to run (all when empty); "level:CODE" rebuilds one level only."""
    only = {p.split(":", 1)[1] for p in parts if p.startswith("level:")}
    steps = {"ui": ui.build, "hud": hud.build, "fonts": fonts.build, "particles": particles.build, "audio": audio.build,
             "levels": lambda: build_levels(only or None), "icons": icons.build}
    for name, step in steps.items():
        if not parts or name in parts or (name == "levels" and only):
            print(f"[content] {name}", flush=True)
            step()


if __name__ == "__main__":
    main(sys.argv[1:])
