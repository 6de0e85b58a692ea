#!/usr/bin/python3
"""The web page in a real browser (headless Chromium): the first launch played by touch and by
mouse at a phone's and a desktop's size, the save kept across a reload and across a browser
killed in the middle of a save, a second tab that plays without saving, the bot's record equal
to the desktop's, a storage quota.

usage: web_test.py CASE --page BUILD-WEB --kagura DESKTOP-BINARY [--shots DIR]
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, PageServer  # noqa: E402

SAVE = "/data/kagura/savedata.json"
FAILED = []


def check(ok, what):
    if not ok:
        FAILED.append(what)
        print("FAILED: " + what, file=sys.stderr, flush=True)
    return ok


def gold(p):
    r, g, b = p
    return r > 180 and g > 140 and b < 150 and r - b > 70


class Interface:
    """Where the 540 × 960 interface lies on a screenshot: scaled to fit whole, centred."""

    def __init__(self, picture):
        self.picture = picture
        self.scale = min(picture.width / 540, picture.height / 960)
        self.x0 = (picture.width - 540 * self.scale) / 2
        self.y0 = (picture.height - 960 * self.scale) / 2

    def gold_pixels(self, x0, y0, x1, y1):
        """Gold pixels inside a rectangle of interface coordinates (y down)."""
        s, n = self.scale, 0
        for y in range(int(self.y0 + y0 * s), int(self.y0 + y1 * s)):
            for x in range(int(self.x0 + x0 * s), int(self.x0 + x1 * s)):
                n += gold(self.picture.pixel(x, y))
        return n

    def area(self, pixels):
        return pixels * self.scale * self.scale

    def tap_point(self, x, y):
        return self.x0 + x * self.scale, self.y0 + y * self.scale

    # What the first launch shows, told by its gold: the tutorial's title 神楽 and panel frame,
    # the settings panel's title and buttons, the dialogue panel at the bottom.
    def tutorial(self):
        return (self.gold_pixels(150, 40, 390, 140) >= self.area(1500) and
                self.gold_pixels(18, 300, 36, 700) >= 300 * self.scale and
                self.gold_pixels(504, 300, 522, 700) >= 300 * self.scale and
                self.gold_pixels(60, 560, 480, 740) == 0)

    def settings(self):
        return (self.gold_pixels(230, 165, 310, 205) >= self.area(200) and
                self.gold_pixels(60, 560, 480, 740) >= self.area(1000))

    def dialogue(self):
        return (self.gold_pixels(0, 745, 540, 960) >= self.area(1500) and
                self.gold_pixels(18, 300, 36, 700) == 0 and self.gold_pixels(230, 165, 310, 205) == 0)


class Session:
    def __init__(self, args, profile=None):
        self.args = args
        self.profile = profile or tempfile.mkdtemp(prefix="kagura-profile-")
        self.browser = None

    def start(self, width, height, touch):
        self.browser = Browser(self.profile)
        self.browser.open(width, height, touch)
        return self.browser

    def load(self, url, timeout=90):
        b = self.browser
        b.go(url)
        b.wait_for('typeof Module !== "undefined" && Module.kaguraFirstFrame > 0', timeout=timeout)
        return b

    def shot(self, name):
        path = os.path.join(self.args.shots, name) if self.args.shots else None
        return Interface(self.browser.screenshot(path))

    def wait_shot(self, name, want, timeout=20):
        deadline = time.time() + timeout
        while True:
            shot = self.shot(name)
            if want(shot) or time.time() > deadline:
                return shot
            time.sleep(0.25)

    def record(self):
        text = self.browser.eval("FS.analyzePath(%r).exists ? FS.readFile(%r, {encoding: 'utf8'}) : null"
                                 % (SAVE, SAVE))
        return text

    def flushed(self):
        self.browser.wait_for("!Module.kaguraStorage.busy()", timeout=60)

    def close(self):
        if self.browser:
            self.browser.close()
            self.browser = None


def first_launch(args, server, width, height, touch):
    """The first-launch tutorial drawn, a tap to the settings, their close to the opening; a reload
    keeps the save: the tutorial does not show again."""
    s = Session(args)
    tag = "%dx%d" % (width, height)
    try:
        b = s.start(width, height, touch)
        # Links the game opens are noted instead of loaded; every request the page makes is seen.
        # Headless Chromium lets sound start unasked; here it waits for a gesture, as a phone's does.
        b.send("Page.addScriptToEvaluateOnNewDocument", {"source": "window.kaguraOpened = []; "
               "window.open = (url, target) => { window.kaguraOpened.push([url, target]); return null; };"
               "window.AudioContext = class extends window.AudioContext {"
               " constructor(...a) { super(...a); this.suspend(); } };"})
        b.send("Network.enable")
        if touch:  # a notched phone: its insets become the game's safe area, in canvas pixels
            b.send("Emulation.setSafeAreaInsetsOverride", {"insets": {"top": 47, "bottom": 34, "left": 0, "right": 0}})
        s.load(server.url)
        if touch:
            check(b.eval("Module.arguments.join(' ')").endswith("--safe-area 0,34,0,47"),
                  "the notch's insets reach the game: %s" % b.eval("Module.arguments.join(' ')"))
        shot = s.wait_shot("first-launch-%s-1-tutorial.png" % tag, Interface.tutorial)
        check(shot.tutorial(), "the first-launch tutorial is drawn (title gold, panel frame) at " + tag)
        check(b.eval("Module.SDL2.audioContext.state") == "suspended", "no sound before the first tap")
        b.tap(*shot.tap_point(270, 600))
        shot = s.wait_shot("first-launch-%s-2-settings.png" % tag, Interface.settings)
        check(shot.settings(), "a tap on the tutorial opens the settings at " + tag)
        check(b.eval("Module.SDL2.audioContext.state") == "running", "the first tap starts the sound")
        time.sleep(0.5)
        b.tap(*shot.tap_point(396, 714))  # プライバシーポリシー
        opened = b.wait_for("window.kaguraOpened.length > 0 && window.kaguraOpened", timeout=10)
        check(opened[0][0].startswith("https://") and opened[0][1] == "_blank",
              "the privacy policy opens in a new tab: %s" % opened)
        b.tap(*shot.tap_point(278, 790))  # 閉じる
        shot = s.wait_shot("first-launch-%s-3-opening.png" % tag, Interface.dialogue, timeout=30)
        check(shot.dialogue(), "closing the settings starts the opening (its dialogue shows) at " + tag)
        s.flushed()
        record = json.loads(s.record() or "{}")
        check(sum(record.get("Tutorial", [])) >= 1, "the save holds the tutorial as seen")
        # Until the opening is through, a start shows the first-launch page again: the bot plays
        # the opening and the first day in this tab, then the page is loaded afresh.
        s.load(server.url + "?autoplay=1&frames=3000&seed=1")
        b.wait_for("Module.kaguraFrames.count >= 3000", timeout=120)
        s.flushed()
        before = s.record()
        check(json.loads(before or "{}").get("Event", [0])[0] == 1, "the bot saw the opening through")
        s.load(server.url)
        time.sleep(3)
        shot = s.shot("first-launch-%s-4-reloaded.png" % tag)
        check(not shot.tutorial(), "after a reload the first-launch tutorial does not show again at " + tag)
        check(s.record() == before, "a reload reads back the same save")
        check(b.eval("Module.kaguraStorage.state()") == 0, "the only tab saves")
        own = server.url.rstrip("/")
        asked = [e["request"]["url"] for e in b.events.get("Network.requestWillBeSent", [])]
        strangers = [u for u in asked if not (u.startswith(own + "/") or u == own or u.startswith(("data:", "blob:")))]
        check(asked and not strangers, "the page asks no host but its own: %s" % strangers)
        if touch:  # the phone turns, its notch now covers the top 250 pixels: the game moves below
            b.send("Emulation.setSafeAreaInsetsOverride", {"insets": {"top": 250, "bottom": 0, "left": 0, "right": 0}})
            b.eval("dispatchEvent(new Event('resize')); 1")
            time.sleep(1)
            picture = s.shot("first-launch-%s-5-notch-moved.png" % tag).picture
            def gold_rows(y0, y1):
                return sum(gold(picture.pixel(x, y)) for y in range(y0, y1) for x in range(0, picture.width, 2))
            check(gold_rows(0, 250) == 0 and gold_rows(250, picture.height) > 500,
                  "a new safe area moves the game inside it (%d gold above, %d below)" %
                  (gold_rows(0, 250), gold_rows(250, picture.height)))
    finally:
        s.close()


def desktop_run(args, frames, seed):
    folder = tempfile.mkdtemp(prefix="kagura-desktop-")
    try:
        out = subprocess.run([args.kagura, "--headless", "--autoplay", "--frames", str(frames), "--seed", str(seed),
                              "--data-dir", folder], capture_output=True, text=True, timeout=300, check=True).stdout
        with open(os.path.join(folder, "savedata.json")) as f:
            return out, f.read()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def bot(args, server):
    """?autoplay=1&frames=N&seed=S: the per-day log in the console, the record as the desktop's."""
    frames, seed = 9000, 11
    desktop_log, desktop_record = desktop_run(args, frames, seed)
    s = Session(args)
    try:
        b = s.start(540, 960, True)
        s.load(server.url + "?autoplay=1&frames=%d&seed=%d" % (frames, seed))
        deadline = time.time() + 300
        while time.time() < deadline and not any(t.startswith("run: ") for _, t in b.console):
            time.sleep(0.2)
        s.flushed()
        s.shot("bot-end.png")
        days = [t for _, t in b.console if t.startswith("day ")]
        want = [line for line in desktop_log.splitlines() if line.startswith("day ")]
        check(len(want) >= 2, "the desktop run finishes days (%d)" % len(want))
        check(days == want, "the page logs the same days as the desktop:\n%s\n---\n%s" % ("\n".join(days),
                                                                                      "\n".join(want)))
        check(s.record() == desktop_record, "the page's record equals the desktop's byte for byte")
    finally:
        s.close()


def killed_mid_save(args, server):
    """The browser killed right after a save began leaves the old record or the new one."""
    s = Session(args)
    seen = set()
    try:
        b = s.start(540, 960, True)
        s.load(server.url + "?autoplay=1&frames=200000&seed=5")
        # Past the first-run record, into the days the bot saves at.
        deadline, saves = time.time() + 120, 0
        while time.time() < deadline:
            busy = b.eval("Module.kaguraStorage.busy() ? 1 : 0")
            text = s.record()
            if text:
                seen.add(text)
            if busy and b.eval("Module.kaguraStorage.stats.written") >= 2:
                break
            time.sleep(0.005)
        else:
            check(False, "the bot saved within two minutes")
            return
        b.kill()
        s.browser = None
        b = s.start(540, 960, True)
        s.load(server.url)
        time.sleep(1)
        files = b.eval("FS.readdir('/data/kagura')")
        text = s.record()
        check(text in seen, "after the kill the save is a record the game had written (%d seen)" % len(seen))
        check(not any(".broken-" in f or ".original-" in f for f in files),
              "nothing was found damaged: %s" % files)
        try:
            json.loads(text or "")
        except ValueError:
            check(False, "the save is whole JSON")
    finally:
        s.close()


def quota(args, server):
    """A browser that refuses to store says so on screen; the game plays on."""
    s = Session(args)
    try:
        b = s.start(540, 960, True)
        b.go(server.url + "missing")  # the origin, before the page's storage is made
        b.send("Storage.overrideQuotaForOrigin", {"origin": server.url.rstrip("/"), "quotaSize": 1})
        s.load(server.url)
        b.wait_for("Module.kaguraStorage.stats.failed > 0", timeout=30)
        check("uota" in b.eval("Module.kaguraStorage.stats.lastError"), "the refusal is the quota's")
        shot = s.wait_shot("quota.png", lambda i: i.gold_pixels(100, 300, 440, 660) >= i.area(800))
        # The game's message panel over the tutorial: its gold frame and OK button in the middle.
        check(shot.gold_pixels(100, 300, 440, 660) >= shot.area(800), "the refusal is said on screen")
        frames = b.eval("Module.kaguraFrames.count")
        time.sleep(1)
        check(b.eval("Module.kaguraFrames.count") > frames + 10, "the game plays on")
    finally:
        s.close()


def second_tab(args, server):
    """A second tab of the game says the game is open elsewhere and plays without saving; the
    first keeps saving."""
    s = Session(args)
    try:
        b = s.start(540, 960, True)
        s.load(server.url)
        first = b.session
        s.flushed()
        b.open(540, 960, True)
        s.load(server.url)
        check(b.eval("Module.kaguraStorage.state()") == 1, "the second tab knows another holds the save")
        shot = s.wait_shot("second-tab-1-told.png", lambda i: i.gold_pixels(100, 300, 440, 660) >= i.area(800))
        check(shot.gold_pixels(100, 300, 440, 660) >= shot.area(800), "the second tab says so on screen")
        # It plays on: the message closes, the tutorial leads to the settings, whose close saves.
        b.tap(*shot.tap_point(270, 590))  # OK
        time.sleep(0.8)
        b.tap(*shot.tap_point(270, 600))
        shot = s.wait_shot("second-tab-2-settings.png", Interface.settings)
        check(shot.settings(), "the second tab plays")
        b.tap(*shot.tap_point(278, 790))
        time.sleep(2)
        check(b.eval("Module.kaguraStorage.stats.flushes") == 0, "the second tab writes nothing")
        b.session = first
        check(b.eval("Module.kaguraStorage.state()") == 0 and b.eval("Module.kaguraStorage.stats.written") >= 1,
              "the first tab keeps the save")
    finally:
        s.close()


CASES = {
    "second-tab": second_tab,
    "first-launch-phone": lambda a, srv: first_launch(a, srv, 390, 844, True),
    "first-launch-desktop": lambda a, srv: first_launch(a, srv, 540, 960, False),
    "bot": bot,
    "killed-mid-save": killed_mid_save,
    "quota": quota,
}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--page", required=True, help="the web build's folder")
    parser.add_argument("--kagura", required=True, help="the desktop game, for the bot's reference run")
    parser.add_argument("--shots", help="a folder for the screenshots")
    args = parser.parse_args()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    server = PageServer(args.page)
    try:
        CASES[args.case](args, server)
    except Exception as e:  # a timeout or a browser gone: the case failed, say why
        check(False, "%s: %s" % (type(e).__name__, e))
    finally:
        server.close()
    if FAILED:
        sys.exit(1)
    print("ok: " + args.case)


if __name__ == "__main__":
    main()
