"""Regenerates everything under Resources/. Run through tools/make_content.sh."""
import sys

import audio
import fonts
import particles
import ui


def main(parts):
    steps = {"ui": ui.build, "fonts": fonts.build, "particles": particles.build, "audio": audio.build}
    for name, step in steps.items():
        if not parts or name in parts:
            print(f"[content] {name}", flush=True)
            step()


if __name__ == "__main__":
    main(sys.argv[1:])
