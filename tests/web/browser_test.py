#!/usr/bin/python3
"""Plays the browser game (build/web) in headless Chromium and holds it to the desktop game.

    tests/web/browser_test.py SOURCE_DIR DESKTOP_GAME OUT_DIR

Serves the page, loads it with software WebGL, plays from the splash through the menus into a
play by clicks on the canvas, finds an item by a click on it, and fails on any error on the
browser's console. The play is compared with the desktop game's headless screenshot of the
same taps (its find list and countdown may differ: the comparison has a tolerance). Writes
OUT_DIR/web-play.png, OUT_DIR/desktop-play.png and OUT_DIR/console.txt, the console's lines. Exits 77 (skipped) when the page or the
browser is missing."""

import json
import pathlib
import subprocess
import sys
import time

DESIGN_WIDTH, DESIGN_HEIGHT = 960, 640
# The root mean square difference (0 to 1) allowed between the browser's and the desktop's
# pictures of the play: the pictures are the same but for the find list and the countdown.
SCREENSHOT_TOLERANCE = 0.08
# The taps from the main menu into a play, in design units (origin bottom-left), each with the
# scene it leads to: Play, the "Kitchen" level, Easy, then the picture mode.
TAPS = [((480, 268), "LevelSelectionScene"), ((198, 430), "ChooseDifficulty"),
        ((323, 299), "ModeSelection"), ((323, 299), "GameScene")]


def skip(reason):
    print(f"browser test skipped: {reason}")
    sys.exit(77)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
except ImportError:
    skip("python3-selenium is not installed")


def wait_for(what, check, seconds=60):
    """Polls check() until it gives a true value, which it returns; fails after `seconds`."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    raise AssertionError(f"gave up waiting for {what}")


class Page:
    def __init__(self, driver):
        self.driver = driver
        self.canvas = driver.find_element(By.ID, "canvas")

    def state(self):
        text = self.driver.execute_script(
            "return Module._glimmerState ? UTF8ToString(Module._glimmerState()) : null")
        return json.loads(text) if text else None

    def scene(self):
        state = self.state()
        return state["scene"] if state else None

    def tap(self, x, y):
        """Presses the canvas at design point (x, y) and lets go a tenth of a second later."""
        width, height = self.canvas.size["width"], self.canvas.size["height"]
        scale = min(width / DESIGN_WIDTH, height / DESIGN_HEIGHT)
        left = (width - DESIGN_WIDTH * scale) / 2 + x * scale
        top = (height - DESIGN_HEIGHT * scale) / 2 + (DESIGN_HEIGHT - y) * scale
        (ActionChains(self.driver)
         .move_to_element_with_offset(self.canvas, int(left - width / 2), int(top - height / 2))
         .click_and_hold().pause(0.1).release().perform())

    def spot_entry(self, index):
        if not self.driver.execute_script(f"return Module._glimmerSpotEntry({index})"):
            return None
        return self.driver.execute_script("return Module.glimmerTapPoint")


def desktop_play(game, source, out):
    """The desktop game's headless picture of the play the same taps reach."""
    script = ["wait 2.5"]
    for (x, y), _ in TAPS:
        script += [f"tap {x} {y}", "wait 1.5"]
    script += ["wait 5", "screenshot desktop-play", "quit"]
    (out / "desktop.txt").write_text("\n".join(script) + "\n")
    subprocess.run([game, "--headless", "--script", str(out / "desktop.txt"), "--out", str(out),
                    "--resources", str(source / "Resources"), "--data-dir", str(out / "desktop-data")],
                   check=True, stdout=subprocess.DEVNULL)
    return out / "desktop-play.png"


def difference(first, second):
    """The root mean square difference of two pictures, from 0 to 1 (ImageMagick's compare)."""
    result = subprocess.run(["compare", "-metric", "RMSE", str(first), str(second), "null:"],
                            capture_output=True, text=True)
    # "1234.5 (0.0188)" on stderr; exit code 1 only says the pictures differ.
    if result.returncode > 1:
        raise AssertionError(f"compare failed: {result.stderr}")
    return float(result.stderr.split("(")[1].split(")")[0])


def main():
    source, game, out = pathlib.Path(sys.argv[1]), sys.argv[2], pathlib.Path(sys.argv[3])
    page_dir = source / "build" / "web"
    if not (page_dir / "index.html").is_file():
        skip(f"{page_dir}/index.html is missing (./dev web builds it)")
    for tool in ("/usr/bin/chromium", "/usr/bin/chromedriver"):
        if not pathlib.Path(tool).exists():
            skip(f"{tool} is missing (./dev web installs it)")
    out.mkdir(parents=True, exist_ok=True)

    server = subprocess.Popen([sys.executable, str(source / "tools/web/serve.py"), "--port", "0",
                               "--root", str(page_dir)], stdout=subprocess.PIPE, text=True)
    try:
        url = server.stdout.readline().split()[-1]
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                         "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
                         "--autoplay-policy=no-user-gesture-required",
                         f"--window-size={DESIGN_WIDTH},{DESIGN_HEIGHT}"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        try:
            try:
                play(driver, url, out)
            finally:
                console = driver.get_log("browser")
                (out / "console.txt").write_text(
                    "".join(f"{entry['level']} {entry['message']}\n" for entry in console))
            errors = [entry for entry in console if entry["level"] == "SEVERE"]
            assert not errors, "errors on the browser console:\n" + "\n".join(
                entry["message"] for entry in errors)
        finally:
            driver.quit()
    finally:
        server.terminate()
        server.wait()

    reference = desktop_play(game, source, out)
    gap = difference(out / "web-play.png", reference)
    print(f"browser play against the desktop's: RMSE {gap:.4f} (at most {SCREENSHOT_TOLERANCE})")
    assert gap <= SCREENSHOT_TOLERANCE, (
        f"the browser's play differs from the desktop's by {gap:.4f} (RMSE), more than "
        f"{SCREENSHOT_TOLERANCE}: see {out}/web-play.png and {reference}")
    print("browser test passed")


def play(driver, url, out):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": DESIGN_WIDTH, "height": DESIGN_HEIGHT, "deviceScaleFactor": 1, "mobile": False})
    loading_started = time.monotonic()
    driver.get(url)
    page = Page(driver)
    wait_for("the splash screen", page.scene)
    print(f"first screen after {time.monotonic() - loading_started:.2f} s")
    wait_for("the main menu", lambda: page.scene() == "MainMenuScene")
    for (x, y), scene in TAPS:
        time.sleep(1.5)  # the screen's buttons come in with the transition
        page.tap(x, y)
        wait_for(f"the {scene}", lambda: page.scene() == scene)
    point = wait_for("the first entry of the find list in view", lambda: page.spot_entry(0))
    time.sleep(5)  # as the desktop's picture: the play's opening is over
    driver.save_screenshot(str(out / "web-play.png"))
    before = page.state()
    page.tap(*page.spot_entry(0) or point)
    wait_for("the item to leave the find list", lambda: page.state() != before, seconds=10)
    print(f"found {before['findList'][0]}: {page.state()}")


if __name__ == "__main__":
    main()
