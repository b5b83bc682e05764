#!/usr/bin/env python3
"""The browser build in headless Chromium, driven over its DevTools protocol (a pipe, no port), as a player
on a phone would use it: every tap and drag is a real touch event at the place the game's own screen dump
(Module.velkaroScreen) says the widget is.

1. first visit: the consent dialog shows; its privacy-policy link opens a new tab from inside the tap's
   event; a tap on YES answers it and starts the sound; the menu's PLAY, the shop's PLAY! (nothing bought)
   start a run; the sound goes through an audio worklet that never runs dry in the run; the page
   reported hidden suspends the sound and shown again resumes it; the run keeps the screen on (a wake
   lock), let go while hidden and when paused;
2. the run: a finger drags the touch pad (bottom right) to the right and the car turns right, the knob
   follows; a gamepad's stick to the left turns it back; the screenshot shows the car's paint where the
   screen dump puts it, and ground; with a finger resting on the road the pad still steers right, a
   third finger's tap on II pauses while the pad is held, and the browser's back resumes the run and then
   pauses it again; out of full screen, the pause menu's FULL SCREEN brings it back, and so does the next
   tap after leaving it again; (later, in the menu) back closes the settings screen, and back in the menu keeps the
   page but lets the next back leave;
3. the WebGL context is lost and restored: the run pauses (without an ad) and draws again under its
   pause menu;
4. reload: the answer, the coins and the car are still there; with 5,000 coins stored, a car bought in the
   shop is still bought, paid and chosen after a reload; a reload at once after the coins are banked or a
   car is bought, with IndexedDB slowed down, keeps them;
5. a second tab of the site says the game is open in another tab and does not start it;
6. offline: with the network gone and the server stopped, a reload starts the game from the service
   worker's cache;
and no console error anywhere.
Usage: browser_session.py build/web [--shot FILE] [--size WxH] [--scale DEVICE_PIXELS_PER_CSS_PIXEL]."""
import argparse
import base64
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import web_server  # noqa: E402


class DevTools:
    """A DevTools protocol client on Chromium's --remote-debugging-pipe (fds 3 and 4, NUL-separated)."""

    def __init__(self, to_browser, from_browser):
        self.out = os.fdopen(to_browser, "wb", buffering=0)
        self.inp = os.fdopen(from_browser, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def _read_message(self):
        while b"\0" not in self.buffer:
            chunk = self.inp.read(65536)
            if not chunk:
                raise RuntimeError("the browser closed its DevTools pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, session=None, **params):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params}
        if session:
            request["sessionId"] = session
        self.out.write(json.dumps(request).encode() + b"\0")
        while True:
            message = self._read_message()
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self.events.append(message)


def chromium_binary():
    for name in (os.environ.get("VELKARO_CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    sys.exit("browser_session: no chromium on PATH (set VELKARO_CHROMIUM)")


def serve(folder):
    """The build's own server (precompressed files) on a free port, in a thread of this process."""
    server = web_server.serve(folder)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def png_pixels(data):
    """RGB(A) rows of an 8-bit, non-interlaced PNG, as bytes per row (enough for Chromium's screenshots)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            channels = {2: 3, 6: 4}[body[9]]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


class Picture:
    """A screenshot's pixels; `zoom` is its pixels per pixel of the game's window."""

    def __init__(self, data, zoom=1):
        self.data, self.zoom = data, zoom
        self.width, self.height, self.channels, self.rows = png_pixels(data)

    def at(self, x, y):
        x, y = min(max(int(x), 0), self.width - 1), min(max(int(y), 0), self.height - 1)
        return tuple(self.rows[y][x * self.channels:x * self.channels + 3])

    def at_window(self, x, y):
        """The pixel under the game's window pixel (x, y)."""
        return self.at(x * self.zoom, y * self.zoom)

    def band(self, top, bottom, step=8):
        """Pixels of the rows from top to bottom (fractions of the height), every `step` pixels."""
        return [self.at(x, y) for y in range(int(top * self.height), int(bottom * self.height), step)
                for x in range(0, self.width, step)]

    def distinct_colours(self):
        return len(set(self.band(0, 1, 4)))


def is_consent_green(rgb):
    r, g, b = rgb
    return g > 150 and r < 90 and b < 110


def is_car_paint(rgb):
    r, g, b = rgb
    return r > 120 and r > g + 60 and r > b + 60


def is_grass(rgb):
    r, g, b = rgb
    return g > r + 15 and g > b + 15


def share(pixels, test):
    return sum(1 for p in pixels if test(p)) / max(len(pixels), 1)


# A stand-in for the browser's gamepad list: one standard pad whose stick the test sets.
FAKE_GAMEPAD = """
window.velkaroTestPad = {axes: [0, 0, 0, 0], connected: false};
navigator.getGamepads = () => {
  const pad = window.velkaroTestPad;
  if (!pad.connected) return [null, null, null, null];
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  return [{id: "test pad", index: 0, connected: true, mapping: "standard", timestamp: performance.now(),
           axes: pad.axes.slice(), buttons}, null, null, null];
};
"""

# Records the event being dispatched when the page opens a tab.
WATCH_OPENS = """
window.velkaroOpened = [];
const open = window.open;
window.open = function (url, ...rest) {
  window.velkaroOpened.push({url: String(url), during: window.event ? window.event.type : null});
  return open.call(this, url, ...rest);
};
"""


class Session:
    """One browser, one page, the site served on 127.0.0.1, and the failures found so far."""

    def __init__(self, site, width, height, scale=1):
        self.site, self.width, self.height, self.scale = site, width, height, scale
        self.failures = []
        self.profile = tempfile.mkdtemp(prefix="velkaro-chromium-")
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--remote-debugging-pipe",
                 f"--user-data-dir={self.profile}", f"--window-size={width},{height}", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync", "--mute-audio",
                 "--autoplay-policy=document-user-activation-required"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium refuses to start as root otherwise
        # The browser's ends, moved above 4 first so that placing them at 3 and 4 in the child never clobbers one.
        to_browser_r = os.dup(to_browser_r) if to_browser_r < 5 else to_browser_r
        from_browser_w = os.dup(from_browser_w) if from_browser_w < 5 else from_browser_w

        def pipe_fds():  # in the child: the pipe ends where the browser expects them
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        self.browser = subprocess.Popen([chromium_binary(), *flags, "about:blank"], preexec_fn=pipe_fds,
                                        close_fds=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.server = serve(site)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/index.html"
        self.tools = DevTools(to_browser_w, from_browser_r)
        self.tools.call("Target.setDiscoverTargets", discover=True)
        self.target = self.tools.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.tools.call("Target.attachToTarget", targetId=self.target, flatten=True)["sessionId"]
        for domain in ("Runtime", "Log", "Page", "Network"):
            self.call(f"{domain}.enable")
        # The screen as big as the page, so full screen keeps the page's size.
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale, mobile=False,
                  screenWidth=width, screenHeight=height)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        for script in (FAKE_GAMEPAD, WATCH_OPENS):
            self.call("Page.addScriptToEvaluateOnNewDocument", source=script)

    def close(self):
        self.browser.kill()
        self.browser.wait()
        self.server.shutdown()
        shutil.rmtree(self.profile, ignore_errors=True)

    def call(self, method, **params):
        return self.tools.call(method, self.session, **params)

    def check(self, ok, message):
        if not ok:
            self.failures.append(message)
        return ok

    def evaluate(self, expression, wait=False):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=wait)
        return result.get("result", {}).get("value")

    def screen(self):
        """The game's dump of what its screen shows (ScreenDump.h), or None before it runs."""
        return self.evaluate("typeof Module === 'object' && Module.velkaroScreen ? Module.velkaroScreen() : null")

    def picture(self):
        data = base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])
        return Picture(data, self.scale / self.pixel_ratio())

    def pixel_ratio(self):
        """The game's window pixels per CSS pixel: the page's own ratio, or less where the game caps it."""
        return self.evaluate("(() => { const c = document.getElementById('canvas');"
                             " return c.width / c.getBoundingClientRect().width; })()")

    def wait_for(self, what, condition, seconds=15):
        """The first screen dump for which condition holds, or None (a failure) after `seconds`."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            screen = self.screen()
            if screen and condition(screen):
                return screen
            time.sleep(0.1)
        self.failures.append(f"timed out waiting for {what}")
        return None

    def open_page(self, reload=False):
        if reload:
            self.call("Page.reload", ignoreCache=False)
        else:
            self.call("Page.navigate", url=self.url)
        return self.wait_for("the game's frames", lambda s: s["frame"] > 30, 30)

    def touch(self, kind, x=None, y=None):
        """A finger at (x, y) in the game's window pixels (the dump's), sent in CSS pixels."""
        ratio = self.pixel_ratio() if kind != "touchEnd" else 1
        points = [] if kind == "touchEnd" else [{"x": x / ratio, "y": y / ratio, "id": 1}]
        self.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def tap(self, widget):
        x, y, width, height = widget["rect"]
        self.touch("touchStart", x + width / 2, y + height / 2)
        time.sleep(0.05)
        self.touch("touchEnd")

    def tap_path(self, path, seconds=10):
        """Taps the widget at `path` once it is on screen and at rest (it may still be sliding in)."""
        last = {}

        def settled(screen):
            found = widget(screen, path)
            still = found is not None and found["rect"] == last.get("rect")
            last["rect"] = found and found["rect"]
            return still

        screen = self.wait_for(f"{path} on screen", settled, seconds)
        if screen:
            self.tap(widget(screen, path))
        return screen

    def console_errors(self):
        errors = []
        for event in self.tools.events:
            if event.get("sessionId") != self.session:
                continue
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.exceptionThrown":
                errors.append(params["exceptionDetails"].get("exception", {}).get("description", "exception"))
            elif method == "Runtime.consoleAPICalled" and params["type"] == "error":
                errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                errors.append(params["entry"]["text"])
        return errors

    def console_lines(self):
        return [" ".join(str(a.get("value", "")) for a in e["params"]["args"]) for e in self.tools.events
                if e.get("method") == "Runtime.consoleAPICalled" and e.get("sessionId") == self.session]


def widget(screen, path):
    for canvas in screen["canvases"]:
        for item in canvas["widgets"]:
            if item["path"] == path:
                return item
    return None


def text_of(screen, path):
    found = widget(screen, path) if screen else None
    return found.get("text") if found else None


def centre(rect):
    return rect[0] + rect[2] / 2, rect[1] + rect[3] / 2


CONSENT_YES = "Consent/Dialog/Base/Yes"
CONSENT_POLICY = "Consent/Dialog/Base/PrivacyPolicy"
TITLE_START = "CanvasTitle/Start"
MENU_PLAY = "CanvasMenu/Center/Play"
MENU_COINS = "CanvasMenu/Top/CoinPanel/Text"
SHOP_SELECT = "CanvasShop/Base/Select"
SHOP_NEXT = "CanvasShop/Base/Next"
SHOP_NAME = "CanvasShop/Base/Name"
SHOP_PRICE = "CanvasShop/Base/Select/Text"
SHOP_MONEY = "CanvasShop/Base/Money/Text"
PAD = "CanvasGame/LeftRight/TouchPad"
SETTINGS = "CanvasMenu/Settings"
SETTINGS_SCREEN = "SettingsScreen/Base/"
PAUSE = "CanvasGame/PauseButton"
PAUSE_MENU = "CanvasPause/Base/Menu"
PAUSE_RESUME = "CanvasPause/Base/Resume"
FULL_SCREEN = "CanvasPause/Base/FullScreen/Button"
KNOB = "CanvasGame/LeftRight/TouchPad/Knob"


def first_visit(page):
    """Consent (a link, then YES), the menu, the shop without buying, a run."""
    screen = page.open_page()
    if not page.check(screen is not None, "the game's frame loop did not run"):
        return False
    yes = page.tap_path(CONSENT_POLICY) and widget(page.screen(), CONSENT_YES)
    if not page.check(yes is not None, "no consent dialog on the first visit"):
        return False
    time.sleep(0.3)
    opened = page.evaluate("window.velkaroOpened") or []
    page.check(len(opened) == 1 and "privacy" in opened[0]["url"] and opened[0]["during"] == "touchend",
               f"the privacy link did not open inside the tap's own event: {opened}")
    tabs = [e["params"]["targetInfo"] for e in page.tools.events if e.get("method") == "Target.targetCreated"
            and e["params"]["targetInfo"]["type"] == "page" and e["params"]["targetInfo"]["targetId"] != page.target]
    if page.check(len(tabs) == 1, f"the privacy link opened {len(tabs)} tabs, not one"):
        page.tools.call("Target.closeTarget", targetId=tabs[0]["targetId"])
    page.check(is_consent_green(page.picture().at_window(*centre(yes["rect"]))), "the consent dialog's YES is not drawn")
    ratio, most = page.pixel_ratio(), min(page.scale, 2)
    page.check(abs(ratio - most) < 0.01, f"the game draws {ratio:.2f} pixels per CSS pixel, not {most}")

    page.tap_path(CONSENT_YES)
    menu = page.wait_for("the menu after YES", lambda s: widget(s, MENU_PLAY) and not widget(s, CONSENT_YES))
    page.check(page.evaluate("Module.velkaroAudio && Module.velkaroAudio.context.state") == "running",
               "the first tap did not start the sound")
    coins = text_of(menu, MENU_COINS)
    page.tap_path(MENU_PLAY)
    shop = page.wait_for("the shop", lambda s: text_of(s, SHOP_PRICE) == "PLAY!")
    page.check(text_of(shop, SHOP_MONEY) == f"{coins}$", f"the shop shows {text_of(shop, SHOP_MONEY)}, menu {coins}")
    car = text_of(shop, SHOP_NAME)
    page.tap_path(SHOP_SELECT)
    run = page.wait_for("a run", lambda s: "player" in s and widget(s, PAD))
    time.sleep(1)  # the run's first frames load it
    return run is not None and {"coins": coins, "car": car}


def sound_is_playing(page):
    """The mixer's output through the page's Web Audio graph is not silence."""
    level = page.evaluate("""new Promise((done) => {
      const audio = Module.velkaroAudio, probe = audio.context.createAnalyser();
      audio.node.connect(probe);
      setTimeout(() => { const samples = new Float32Array(probe.fftSize); probe.getFloatTimeDomainData(samples);
        audio.node.disconnect(probe); done(Math.max(...samples.map(Math.abs))); }, 400);
    })""", wait=True)
    page.check(isinstance(level, (int, float)) and level > 1e-3, f"the run is silent (peak {level})")
    # Scene loads hold the main thread longer than the worklet's queue lasts; a run under way must not.
    audio = page.evaluate("""new Promise((done) => { const audio = Module.velkaroAudio, before = audio.underruns;
      setTimeout(() => done({path: audio.path, before, during: audio.underruns - before}), 3000); })""", wait=True)
    print(f"sound through the {audio['path']} path; dry blocks: {audio['before']} up to the run, "
          f"{audio['during']} in 3 s of it")
    page.check(audio["path"] == "worklet", f"this Chromium has audio worklets, yet the sound went through {audio['path']}")
    page.check(audio["during"] == 0, f"the worklet ran dry {audio['during']} times in 3 s of the run")


def hidden_page_is_silent(page):
    """The page reported hidden (another tab or app in front) suspends the sound; visible again, it plays."""
    states = page.evaluate("""(async () => {
      const context = Module.velkaroAudio.context, states = [];
      const report = () => new Promise((done) => setTimeout(() => { states.push(context.state); done(); }, 300));
      Object.defineProperty(document, "visibilityState", {configurable: true, get: () => "hidden"});
      document.dispatchEvent(new Event("visibilitychange"));
      await report();
      delete document.visibilityState;
      document.dispatchEvent(new Event("visibilitychange"));
      await report();
      return states;
    })()""", wait=True)
    page.check(states == ["suspended", "running"], f"hidden and shown again, the sound was {states}")


def wake_lock_follows(page, what, expected, seconds=4):
    """Whether the page holds a screen wake lock, once it has had `seconds` to follow the game."""
    deadline = time.time() + seconds
    while time.time() < deadline and page.evaluate("window.velkaroWakeLock()") != expected:
        time.sleep(0.2)
    page.check(page.evaluate("window.velkaroWakeLock()") == expected,
               f"{what}: the wake lock is {'not ' if expected else ''}held")


def screen_stays_on_in_the_run(page):
    """The run holds a wake lock (the permission granted, as a phone grants it); a hidden page lets go of
    it, and shown again the run asks for it again."""
    # The grant denies whatever it leaves out, so the orientation sensor that the tilt check reads stays in.
    page.tools.call("Browser.grantPermissions", permissions=["wakeLockScreen", "sensors"],
                    origin=page.url.rsplit("/", 1)[0])
    wake_lock_follows(page, "in the run", True)
    page.evaluate("""Object.defineProperty(document, "visibilityState", {configurable: true, get: () => "hidden"});
      document.dispatchEvent(new Event("visibilitychange"))""")
    wake_lock_follows(page, "with the page hidden", False)
    page.evaluate('delete document.visibilityState; document.dispatchEvent(new Event("visibilitychange"))')
    wake_lock_follows(page, "back in the run", True)


def steer(page, shot):
    """A finger drags the pad right: the knob follows, the car turns and moves to the screen's right."""
    start = page.screen()
    pad, player = widget(start, PAD)["rect"], start["player"]
    x, y = centre(pad)
    page.touch("touchStart", x, y)
    for step in range(1, 6):
        page.touch("touchMove", x + step * pad[2] * 0.09, y)
        time.sleep(0.03)
    time.sleep(0.5)
    held = page.screen()
    picture = page.picture()
    page.touch("touchEnd")
    knob_x = centre(widget(held, KNOB)["rect"])[0]
    page.check(knob_x > x + pad[2] * 0.3, f"the knob did not follow the finger right ({knob_x:.0f} vs pad {x:.0f})")
    turned = turn(player["yaw"], held["player"]["yaw"])
    moved = held["player"]["position"][0] - player["position"][0]
    page.check(turned > 10 and moved > 0.3, f"dragging right turned the car {turned:.1f} degrees and moved it {moved:.2f}")
    if shot:
        with open(shot, "wb") as out:
            out.write(picture.data)
    shows_run(page, picture, held, "the run")
    released = page.wait_for("the knob back", lambda s: abs(centre(widget(s, KNOB)["rect"])[0] - x) < 2, 3)
    page.check(released is not None, "the knob did not spring back when the finger lifted")

    # A gamepad's stick to the left turns the car back the other way.
    before = page.screen()["player"]["yaw"]
    page.evaluate("velkaroTestPad.connected = true; velkaroTestPad.axes = [-1, 0, 0, 0]; 0")
    time.sleep(0.5)
    after = page.screen()["player"]["yaw"]
    page.evaluate("velkaroTestPad.axes = [0, 0, 0, 0]; 0")
    page.check(turn(before, after) < -10, f"the gamepad's stick to the left turned the car from {before:.1f} to {after:.1f}")


def fingers_and_back(page):
    """A finger resting on the road leaves the pad to another, which steers right; a third finger's tap on II
    pauses while the pad is held; the browser's back resumes and then pauses again, as Escape does."""
    ratio = page.pixel_ratio()

    def fingers(kind, *points):
        """The fingers on the screen after this event: DevTools presses those it has not seen and moves the
        others; touchEnd lifts them all, one touchend each in the order of their ids."""
        page.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x / ratio, "y": y / ratio, "id": i} for i, (x, y) in points])

    start = page.screen()
    pad, player = widget(start, PAD)["rect"], start["player"]
    x, y = centre(pad)
    rest = (start["window"][0] * 0.5, start["window"][1] * 0.3)
    fingers("touchStart", (1, rest))
    fingers("touchStart", (1, rest), (2, (x, y)))
    for step in range(1, 6):
        fingers("touchMove", (1, rest), (2, (x + step * pad[2] * 0.09, y)))
        time.sleep(0.03)
    time.sleep(0.5)
    held = page.screen()
    turned, knob_x = turn(player["yaw"], held["player"]["yaw"]), centre(widget(held, KNOB)["rect"])[0]
    page.check(turned > 10 and knob_x > x + pad[2] * 0.3,
               f"with a finger resting, dragging the pad right turned the car {turned:.1f} degrees, knob at {knob_x:.0f}")
    pause = centre(widget(held, PAUSE)["rect"])
    thumb = (x + 5 * pad[2] * 0.09, y)
    # The finger on II has the lowest id, so it lifts first; the game runs a frame inside each release, so
    # that one sees the other two still down.
    fingers("touchStart", (0, pause), (1, rest), (2, thumb))
    time.sleep(0.05)
    fingers("touchEnd")
    paused = page.wait_for("the run paused by a second finger", lambda s: s.get("timeScale") == 0, 3)
    page.check(paused is not None and widget(paused, PAUSE_MENU) is not None, "a tap on II while the pad was held did not pause")
    time.sleep(1)
    close_full_screen_ad(page)

    page.evaluate("history.back(); 0")
    page.check(page.wait_for("the run resumed by back", lambda s: s.get("timeScale", 0) > 0, 3) is not None,
               "the browser's back did not resume the paused run")
    page.evaluate("history.back(); 0")
    again = page.wait_for("the run paused by back", lambda s: s.get("timeScale") == 0, 3)
    page.check(again is not None and widget(again, PAUSE_MENU) is not None, "the browser's back did not pause the run")
    page.check(page.evaluate("!!(history.state && history.state.velkaroGame)"), "after a back in a run the page may leave")
    time.sleep(1)
    close_full_screen_ad(page)
    full_screen_again(page)


def full_screen_again(page):
    """Out of full screen in the paused run, the pause menu offers it back and its button brings it back; left
    again, the next tap (RESUME) asks for it too."""
    in_full_screen = "!!document.fullscreenElement"
    page.evaluate("document.exitFullscreen && document.fullscreenElement && document.exitFullscreen(); 0")
    offered = page.wait_for("the pause menu's FULL SCREEN", lambda s: widget(s, FULL_SCREEN) is not None, 3)
    if not page.check(offered is not None, "out of full screen, the pause menu offered no way back to it"):
        return
    page.tap(widget(offered, FULL_SCREEN))
    time.sleep(0.5)
    page.check(page.evaluate(in_full_screen), "the pause menu's FULL SCREEN did not bring full screen back")
    page.check(widget(page.screen(), FULL_SCREEN) is None, "the pause menu still offers full screen while in it")
    page.evaluate("document.exitFullscreen(); 0")
    time.sleep(0.5)
    page.tap_path(PAUSE_RESUME)
    time.sleep(0.5)
    page.check(page.evaluate(in_full_screen), "after leaving full screen, the next tap did not ask for it again")
    page.check(page.wait_for("the run resumed", lambda s: s.get("timeScale", 0) > 0, 3) is not None,
               "RESUME did not resume the run")


def back_in_menus(page):
    """Back on the settings screen goes back to the menu; back in the menu keeps the page, but the next one leaves."""
    if not page.tap_path(SETTINGS):
        return
    music = SETTINGS_SCREEN + "MusicBar/Text"
    page.wait_for("the settings screen", lambda s: text_of(s, music) is not None)
    page.evaluate("history.back(); 0")
    menu = page.wait_for("the menu after back", lambda s: text_of(s, music) is None and widget(s, MENU_PLAY))
    page.check(menu is not None, "the browser's back did not close the settings screen")
    page.check(page.evaluate("!!(history.state && history.state.velkaroGame)"), "a back in a screen let the page leave")
    frame = page.screen()["frame"]
    page.evaluate("history.back(); 0")
    time.sleep(1)
    page.check(page.screen() is not None and page.screen()["frame"] > frame, "a back in the menu left the game")
    page.check(page.evaluate("!(history.state && history.state.velkaroGame)"),
               "after a back in the menu, the next back would not leave the page")
    close_full_screen_ad(page)


def turn(before, after):
    """Degrees from one yaw to the next the short way round (positive: to the right)."""
    return (after - before + 180) % 360 - 180


def shows_run(page, picture, state, what):
    """The player's red car is drawn where the screen dump `state` says its body is, over the ground."""
    x, y, w, h = state["player"]["rect"]
    body = [picture.at_window(x + w * i / 8, y + h * j / 8) for i in range(1, 8) for j in range(1, 8)]
    paint, grass = share(body, is_car_paint), share(picture.band(0.55, 0.95), is_grass)
    colours = picture.distinct_colours()
    page.check(paint > 0.2 and grass > 0.3 and colours > 200,
               f"{what} is not drawn: the car's paint {paint:.2f} of its body, ground {grass:.2f} of its band, "
               f"{colours} colours")


def lose_and_restore_context(page):
    """WEBGL_lose_context takes the context away and gives it back: the run paused at the loss, and draws
    again with its pause menu."""
    lose = "document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context')"
    frame = page.screen()["frame"]
    page.evaluate(f"window.velkaroLose = {lose}; velkaroLose.loseContext(); 0")
    time.sleep(0.5)
    lost = page.screen()
    page.check(lost["timeScale"] == 0 and widget(lost, PAUSE_MENU) is not None,
               f"the run went on without its picture (time scale {lost['timeScale']})")
    time.sleep(0.5)
    page.check(full_screen_ad(page.screen()) is None, "losing the picture brought up a full-screen ad")
    page.evaluate("velkaroLose.restoreContext(); 0")
    time.sleep(1.0)
    page.check(page.screen()["frame"] > frame + 20, "the game's frames stopped with the context")
    page.check(any("context was restored" in line for line in page.console_lines()), "no restore was reported")
    picture = page.picture()
    page.check(picture.distinct_colours() > 200 and share(picture.band(0.55, 0.95), is_grass) > 0.3,
               f"the paused run is not drawn after the context was restored ({picture.distinct_colours()} colours)")
    page.check(widget(page.screen(), PAUSE_MENU) is not None, "no pause menu after the context was restored")


def second_tab_waits(page):
    """A second tab of the site while the game runs there: it says so and does not start a second game."""
    target = page.tools.call("Target.createTarget", url=page.url)["targetId"]
    session = page.tools.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]

    def evaluate(expression):
        result = page.tools.call("Runtime.evaluate", session, expression=expression, returnByValue=True)
        return result.get("result", {}).get("value")

    status, deadline = None, time.time() + 15
    while time.time() < deadline and not (status and "another tab" in status):
        time.sleep(0.2)
        status = evaluate("document.getElementById('status') && document.getElementById('status').textContent")
    page.check(status and "open in another tab" in status, f"a second tab shows {status!r}, not that the game is "
               "open in another tab")
    time.sleep(1)
    page.check(not evaluate("typeof Module === 'object' && !!Module.velkaroScreen"), "a second tab started the game")
    page.tools.call("Target.closeTarget", targetId=target)
    frame = page.screen()["frame"]
    page.check(page.wait_for("the first tab's frames after the second closed", lambda s: s["frame"] > frame + 10),
               "the first tab stopped")


def full_screen_ad(screen):
    return screen and next((ad for ad in screen.get("ads", []) if ad["kind"] != "banner"), None)


def close_full_screen_ad(page):
    """A player closes the interstitial that a pause may bring up with its X."""
    ad = full_screen_ad(page.screen())
    if ad:
        page.tap({"rect": ad["closeRect"]})
        page.wait_for("the ad closed", lambda s: full_screen_ad(s) is None)


def menu_with_coins_saved(page, kept):
    """The run may have picked up coins since the menu was last read, up to the moment its pause takes effect:
    paused, it picks up no more, and the menu it goes back to (past the ad the pause may show) shows the stored
    total. IndexedDB is slowed down meanwhile, and the reload that follows does not wait for it: the coins banked
    must be kept from the frame they were committed in."""
    page.evaluate(SLOW_INDEXED_DB)
    if page.screen().get("timeScale") != 0:
        page.tap_path(PAUSE)
    paused = page.wait_for("the run paused", lambda s: s.get("timeScale") == 0)
    menu = None
    for _ in range(3):
        time.sleep(1)  # an interstitial loaded by now is on screen
        close_full_screen_ad(page)
        menu = paused and page.tap_path(PAUSE_MENU) and \
            page.wait_for("the menu after the run", lambda s: text_of(s, MENU_COINS) is not None or full_screen_ad(s))
        if not full_screen_ad(menu):
            break
    coins = text_of(menu, MENU_COINS)
    page.check(coins is not None, f"the run did not go back to the menu with its coins shown ({coins})")
    return dict(kept, coins=coins)


def reload_keeps(page, kept):
    """After a reload: no consent dialog, the same coins in the menu, the same car in the shop."""
    screen = page.open_page(reload=True)
    title = screen and page.tap_path(TITLE_START)
    if not title:
        return
    page.check(widget(title, CONSENT_YES) is None, "the consent dialog asked again after a reload")
    menu = page.wait_for("the menu after a reload", lambda s: widget(s, MENU_PLAY) is not None)
    if not menu:
        return
    page.check(text_of(menu, MENU_COINS) == kept["coins"], f"coins after a reload: {text_of(menu, MENU_COINS)}, "
               f"were {kept['coins']}")
    page.tap_path(MENU_PLAY)
    shop = page.wait_for("the shop after a reload", lambda s: text_of(s, SHOP_NAME) is not None)
    page.check(text_of(shop, SHOP_NAME) == kept["car"], f"car after a reload: {text_of(shop, SHOP_NAME)}, "
               f"was {kept['car']}")


def to_menu_after_reload(page):
    screen = page.open_page(reload=True)
    return screen and page.tap_path(TITLE_START) and \
        page.wait_for("the menu after a reload", lambda s: widget(s, MENU_PLAY) is not None)


def settings_survive_reload(page):
    """Vibration switched off and the music a step down on the settings screen are still so after a reload."""
    if not to_menu_after_reload(page) or not page.tap_path(SETTINGS):
        return
    vibration, music = SETTINGS_SCREEN + "Vibration/Text", SETTINGS_SCREEN + "MusicBar/Text"
    before = page.wait_for("the settings screen", lambda s: text_of(s, music) is not None)
    page.tap_path(SETTINGS_SCREEN + "Vibration")
    page.tap_path(SETTINGS_SCREEN + "MusicDown")
    changed = page.wait_for("the settings changed", lambda s: text_of(s, vibration) == "VIBRATION: OFF" and
                            text_of(s, music) != text_of(before, music))
    page.evaluate("Module.velkaroSaved()", wait=True)
    if not changed or not to_menu_after_reload(page) or not page.tap_path(SETTINGS):
        return
    after = page.wait_for("the settings screen after a reload", lambda s: text_of(s, music) is not None)
    page.check(text_of(after, vibration) == "VIBRATION: OFF" and text_of(after, music) == text_of(changed, music),
               f"after a reload the settings read {text_of(after, vibration)}, {text_of(after, music)}; were "
               f"{text_of(changed, vibration)}, {text_of(changed, music)}")
    page.tap_path(SETTINGS_SCREEN + "Close")


STEERING = SETTINGS_SCREEN + "Steering"


def lean(page, beta, gamma):
    """The phone's orientation as its sensor reports it (DevTools' override), in degrees."""
    page.call("DeviceOrientation.setDeviceOrientationOverride", alpha=0, beta=beta, gamma=gamma)


def rightward(before, after):
    """How far the car went to the right of the heading it had in `before` (forward is +z at yaw 0)."""
    yaw = math.radians(before["yaw"])
    dx = after["position"][0] - before["position"][0]
    dz = after["position"][2] - before["position"][2]
    return dx * math.cos(yaw) - dz * math.sin(yaw)


def turn_to(page, landscape):
    """The emulated phone turned on its side (counter-clockwise, as the screen's angle 90 says) or upright."""
    short, long = sorted((page.width, page.height))
    width, height = (long, short) if landscape else (short, long)
    orientation = {"type": "landscapePrimary", "angle": 90} if landscape else {"type": "portraitPrimary", "angle": 0}
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=page.scale,
              mobile=False, screenWidth=width, screenHeight=height, screenOrientation=orientation)


def steering_label(page, what):
    screen = page.wait_for(what, lambda s: text_of(s, STEERING + "/Text") is not None)
    return text_of(screen, STEERING + "/Text")


def tilt_steers(page, shot):
    """With the phone's sensor (emulated), the settings screen offers tilt; chosen, it is kept over a reload and
    a run steers by it: tilting right turns the car to the screen's right, upright and on its side."""
    lean(page, 0, 0)
    if not to_menu_after_reload(page) or not page.tap_path(SETTINGS):
        return
    if steering_label(page, "the steering switch, offered with the sensor") != "STEERING: TOUCH":
        return
    page.tap_path(STEERING)
    page.wait_for("tilt chosen", lambda s: text_of(s, STEERING + "/Text") == "STEERING: TILT")
    page.evaluate("Module.velkaroSaved()", wait=True)
    if not to_menu_after_reload(page) or not page.tap_path(SETTINGS):
        return
    kept = steering_label(page, "the settings screen after a reload")
    page.check(kept == "STEERING: TILT", f"after a reload the steering reads {kept}")
    page.tap_path(SETTINGS_SCREEN + "Close")
    page.tap_path(MENU_PLAY)
    page.tap_path(SHOP_SELECT)
    run = page.wait_for("a run", lambda s: "player" in s)
    page.check(run is not None and widget(run, PAD) is None, "the pad shows while steering by tilt")
    time.sleep(1.5)  # the start delay: then the flat phone is straight ahead
    for landscape, beta, gamma in ((False, 0, 25), (True, 25, 0)):
        turn_to(page, landscape)
        time.sleep(0.5)
        straight = page.screen()["player"]
        lean(page, beta, gamma)
        time.sleep(0.6)
        held = page.screen()
        if shot and landscape:
            with open(shot, "wb") as out:
                out.write(page.picture().data)
        lean(page, 0, 0)
        turned = turn(straight["yaw"], held["player"]["yaw"])
        moved = rightward(straight, held["player"])
        side = "on its side" if landscape else "upright"
        page.check(turned > 10 and moved > 0.3, f"the phone {side} tilted right turned the car {turned:.1f} degrees and "
                   f"moved it {moved:.2f}")
    page.call("DeviceOrientation.clearDeviceOrientationOverride")
    page.call("Emulation.setDeviceMetricsOverride", width=page.width, height=page.height,
              deviceScaleFactor=page.scale, mobile=False, screenWidth=page.width, screenHeight=page.height)
    menu_with_coins_saved(page, {})
    wait_at_rest(page, "the menu", lambda screen: widget(screen, MENU_PLAY) is not None)


def wait_at_rest(page, what, condition=lambda screen: True):
    """The first screen dump where `condition` holds and no widget moved since the one before (a menu's
    panels slide in), or None (a failure)."""
    last = {}

    def at_rest(screen):
        rects = [w["rect"] for c in screen["canvases"] for w in c["widgets"]]
        still, last["rects"] = rects == last.get("rects"), rects
        return still and condition(screen)
    return page.wait_for(f"{what} at rest", at_rest)


def inside(rect, area):
    x, y, width, height = rect
    ax, ay, aw, ah = area
    return x >= ax - 0.5 and y >= ay - 0.5 and x + width <= ax + aw + 0.5 and y + height <= ay + ah + 0.5


def notch_keeps_widgets_clear(page):
    """A notched phone's insets (47 CSS px along the sides, a gesture bar below), read as the page turns (a
    resize): every widget of the menu lies inside the safe area the game reports."""
    sides = {"left": 47, "right": 47, "bottom": 21}
    for side, width in sides.items():
        page.evaluate(f"document.documentElement.style.setProperty('--velkaro-safe-area-{side}', '{width}px')")
    page.call("Emulation.setDeviceMetricsOverride", width=page.width, height=page.height - 1,
              deviceScaleFactor=page.scale, mobile=False, screenWidth=page.width, screenHeight=page.height)
    ratio = page.pixel_ratio()
    screen = page.wait_for("the notch's insets", lambda s: s.get("safeArea", {}).get("insets", [0])[3] > 0 and
                           widget(s, MENU_PLAY) is not None)
    if screen:
        insets, area = screen["safeArea"]["insets"], screen["safeArea"]["rect"]
        page.check(abs(insets[3] - 47 * ratio) <= 1 and abs(insets[2] - 21 * ratio) <= 1,
                   f"insets {insets} for 47 CSS px sides and a 21 CSS px bar at {ratio} pixels per CSS pixel")
        outside = [w["path"] for c in screen["canvases"] for w in c["widgets"] if not inside(w["rect"], area)]
        page.check(not outside, f"widgets in the notch's strips: {outside[:5]}")
    for side in sides:
        page.evaluate(f"document.documentElement.style.removeProperty('--velkaro-safe-area-{side}')")
    page.call("Emulation.setDeviceMetricsOverride", width=page.width, height=page.height,
              deviceScaleFactor=page.scale, mobile=False, screenWidth=page.width, screenHeight=page.height)
    page.wait_for("the insets gone", lambda s: s.get("safeArea", {}).get("insets", [1])[3] == 0)


def stored_fixture(site, work):
    """A data folder with 5,000 coins and the consent answered, written by the build's own prefs command."""
    folder = os.path.join(work, "velkaro")
    for key, value in (("Money", "5000"), ("ConsentValue", "2"), ("ConsentAccepted", "1")):
        subprocess.run(["node", os.path.join(site, "velkaro.js"), "prefs", "--data-dir", folder, "set", key, value],
                       check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(folder, "prefs.sqlite"), "rb") as store:
        return base64.b64encode(store.read()).decode()


def purchase_survives_reload(page, fixture):
    """With 5,000 coins stored, the second car is bought; after a reload it is bought, paid and chosen."""
    page.evaluate(f"""new Promise((done) => {{
      Browser.mainLoop.pause();
      const file = "/storage/velkaro/prefs.sqlite";
      for (const extra of ["-wal", "-shm"]) try {{ FS.unlink(file + extra); }} catch (e) {{}}
      FS.writeFile(file, Uint8Array.from(atob("{fixture}"), (c) => c.charCodeAt(0)));
      localStorage.removeItem("velkaro-commit");  // the last commit's copy would be read back over it
      FS.syncfs(false, done);
    }})""", wait=True)
    page.open_page(reload=True)
    page.tap_path(TITLE_START)
    menu = page.wait_for("the menu with stored coins", lambda s: text_of(s, MENU_COINS) == "5000")
    if not menu:
        return
    page.tap_path(MENU_PLAY)
    page.wait_for("the shop", lambda s: text_of(s, SHOP_NAME) is not None)
    page.tap_path(SHOP_NEXT)
    shop = page.wait_for("the second car's price", lambda s: text_of(s, SHOP_PRICE) not in (None, "PLAY!"))
    car, price = text_of(shop, SHOP_NAME), text_of(shop, SHOP_PRICE)
    page.tap_path(SHOP_SELECT)
    bought = page.wait_for("the purchase", lambda s: text_of(s, SHOP_PRICE) == "PLAY!")
    money = text_of(bought, SHOP_MONEY)
    page.check(price and money == f"{5000 - int(price.rstrip('$'))}$", f"paid {price}, {money} left")
    page.evaluate("Module.velkaroSaved()", wait=True)
    reload_keeps(page, {"coins": money.rstrip("$") if money else None, "car": car})
    shop = page.screen()
    page.check(text_of(shop, SHOP_PRICE) == "PLAY!" and text_of(shop, SHOP_MONEY) == money,
               f"after a reload the bought car shows {text_of(shop, SHOP_PRICE)} with {text_of(shop, SHOP_MONEY)}")
    reload_during_purchase(page, int(money.rstrip("$")) if money else 0)


# IndexedDB as slow as on a busy phone: each copy of the data folder there starts 3 s late.
SLOW_INDEXED_DB = """(() => { const copy = FS.syncfs;
  FS.syncfs = (populate, done) => populate ? copy(populate, done) : setTimeout(() => copy(populate, done), 3000); })()"""


def reload_during_purchase(page, coins):
    """A reload at once after a purchase, while IndexedDB has not caught up, finds it paid and chosen: a
    commit is kept from the frame it is made in."""
    page.tap_path(SHOP_NEXT)
    shop = page.wait_for("the third car's price", lambda s: text_of(s, SHOP_PRICE) not in (None, "PLAY!"))
    car, price = text_of(shop, SHOP_NAME), int(text_of(shop, SHOP_PRICE).rstrip("$"))
    page.evaluate(SLOW_INDEXED_DB)
    page.tap_path(SHOP_SELECT)
    page.wait_for("the purchase", lambda s: text_of(s, SHOP_PRICE) == "PLAY!")
    page.open_page(reload=True)
    page.tap_path(TITLE_START)
    menu = page.wait_for("the menu", lambda s: text_of(s, MENU_COINS) is not None)
    left = text_of(menu, MENU_COINS)
    page.tap_path(MENU_PLAY)
    shop = page.wait_for("the shop", lambda s: text_of(s, SHOP_NAME) is not None)
    bought = left == str(coins - price) and text_of(shop, SHOP_NAME) == car
    page.check(bought, f"a reload at once after a purchase of {car} for {price} left {left} of {coins} coins with "
               f"{text_of(shop, SHOP_NAME)} chosen")


def starts_offline(page):
    """The service worker's copy starts the game with no network and no server."""
    controlled = page.evaluate("navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)",
                               wait=True)
    if not page.check(controlled, "no service worker controls the page"):
        return
    page.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
              uploadThroughput=-1)
    page.server.shutdown()
    page.check(page.open_page(reload=True) is not None, "the game did not start offline")
    page.check(page.picture().distinct_colours() > 50, "the offline start drew nothing")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--shot", default=None, help="save the run's screenshot here")
    parser.add_argument("--tilt-shot", default=None, help="save a screenshot of the run steered by tilt here")
    parser.add_argument("--size", default="1280x720", help="the page's size in CSS pixels")
    parser.add_argument("--scale", type=float, default=1, help="device pixels per CSS pixel (phones: 2 to 3)")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    work = tempfile.mkdtemp(prefix="velkaro-browser-")
    page = Session(args.site, width, height, args.scale)
    started = time.time()
    try:
        fixture = stored_fixture(args.site, work)
        kept = first_visit(page)
        if kept:
            sound_is_playing(page)
            hidden_page_is_silent(page)
            screen_stays_on_in_the_run(page)
            steer(page, args.shot)
            fingers_and_back(page)
            lose_and_restore_context(page)
            wake_lock_follows(page, "paused", False)
            reload_keeps(page, menu_with_coins_saved(page, kept))
            settings_survive_reload(page)
            back_in_menus(page)
            tilt_steers(page, args.tilt_shot)
            notch_keeps_widgets_clear(page)
            purchase_survives_reload(page, fixture)
            second_tab_waits(page)
            starts_offline(page)
        page.failures += [f"console error: {text}" for text in page.console_errors()]
        if page.failures:  # what the page said, to tell why
            for line in page.console_lines():
                print("console:", line[:300])
    finally:
        page.close()
        shutil.rmtree(work, ignore_errors=True)
    for failure in page.failures:
        print("FAIL " + failure)
    if not page.failures:
        print(f"ok the browser session ({args.size}, {time.time() - started:.0f} s): consent, link, menu, shop, "
              "a run steered by finger, gamepad and tilt with sound (silent while hidden), a resting finger, two fingers "
              "pausing, back resuming and pausing, back in the menus, full screen again, context paused and restored, "
              "the screen kept on in the run, a second "
              "tab refused, store and settings kept over reloads, notch insets kept clear, offline start, no console errors")
    return 1 if page.failures else 0


if __name__ == "__main__":
    sys.exit(main())
