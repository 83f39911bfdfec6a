#!/usr/bin/env bash
# Every picture the README shows is one that tools/make_screenshots.sh makes,
# and every picture in docs/screens/ is one it makes: none is drawn by hand or
# left over from an older set. Each is a PNG of 480 x 320.
set -euo pipefail
source_dir=$1
cd "$source_dir"
python3 - <<'PY'
import os, re, struct
readme = open("README.md").read()
shown = set(re.findall(r"docs/screens/([\w.-]+\.png)", readme))
script = open("tools/make_screenshots.sh").read()
made = {name + ".png" for name in re.findall(r"screenshot (\d\d-[\w-]+)", script)}
present = {f for f in os.listdir("docs/screens") if f.endswith(".png")}
assert shown, "the README shows no picture"
assert shown <= made, f"pictures the script does not make: {sorted(shown - made)}"
assert present == made, f"docs/screens differs from what the script makes: " \
    f"extra {sorted(present - made)}, missing {sorted(made - present)}"
for name in sorted(present):
    with open(f"docs/screens/{name}", "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", f"{name} is not a PNG"
    size = struct.unpack(">II", head[16:24])
    assert size == (480, 320), f"{name} is {size[0]} x {size[1]}"
print(f"README pictures: ok ({len(shown)} shown, {len(made)} made)")
PY
