#!/usr/bin/env python3
"""The page around the game as a returning phone player meets it, in headless Chromium over DevTools
(browser_session.py's driver), each case in a browser and a copy of the site of its own:

1. a new build reaches a returning player after one restart: the old one installed (its files a day
   old, so the browser's HTTP cache holds them as fresh), the site changes, the next visit offers "New
   version — tap to restart"; one tap, and the page runs the new velkaro.js and velkaro.wasm from a
   cache that holds only the new build;
2. the failure page: no WebGL 2 anywhere, no WebGL 2 on the game's canvas (the program finds out), and
   velkaro.wasm missing each show what went wrong and what to do, never a blank or "Loading…" page;
3. the loading bar fills, and the first tappable screen's time on emulated 4G (DevTools throttling) is
   printed for the served (compressed) files and for the plain ones;
4. the browser's offer to install: a button outside the run that covers none of the game's widgets and
   brings up the browser's prompt; during a run it stays hidden.
Usage: phone_page.py build/web [--only NAME]."""
import argparse
import gzip
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_session import Session, wait_at_rest, widget, inside, CONSENT_YES, MENU_PLAY, SHOP_SELECT, PAD  # noqa: E402

DAY = 24 * 3600
# DevTools' "Fast 4G": 9 Mbit/s down, 1.5 Mbit/s up, 60 ms of latency (throughputs in bytes per second).
FAST_4G = {"latency": 60, "downloadThroughput": 9_000_000 / 8, "uploadThroughput": 1_500_000 / 8}


def site_copy(site, work, name, leave_out=lambda name: False):
    """A copy of the site without the files `leave_out` picks."""
    folder = os.path.join(work, name)
    shutil.copytree(site, folder, ignore=lambda _, names: [n for n in names if leave_out(n)])
    return folder


def age(folder, seconds):
    """Backdates every file, as if the build had been on the server that long."""
    then = time.time() - seconds
    for name in os.listdir(folder):
        os.utime(os.path.join(folder, name), (then, then))


def rewrite(folder, name, data):
    """A changed file with its precompressed copies made again (gzip only: enough for the server)."""
    path = os.path.join(folder, name)
    with open(path, "wb") as out:
        out.write(data)
    for suffix in (".br", ".gz"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    with gzip.open(path + ".gz", "wb") as out:
        out.write(data)


def wasm_with_mark(wasm, mark):
    """The same module with a custom section appended: a different build that runs the same."""
    name = b"velkaro-test"
    body = bytes([len(name)]) + name + mark
    size, leb = len(body), b""
    while True:
        byte, size = size & 0x7F, size >> 7
        leb += bytes([byte | (0x80 if size else 0)])
        if not size:
            return wasm + b"\x00" + leb + body


def element(page, selector):
    """The element's visibility and its rectangle in CSS pixels."""
    return page.evaluate(f"""(() => {{ const e = document.querySelector({selector!r});
      if (!e) return null; const r = e.getBoundingClientRect();
      return {{shown: e.getClientRects().length > 0, rect: [r.x, r.y, r.width, r.height], text: e.textContent}};
    }})()""")


def wait_for_element(page, what, selector, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        found = element(page, selector)
        if found and found["shown"]:
            return found
        time.sleep(0.1)
    page.failures.append(f"timed out waiting for {what}")
    return None


def tap_css(page, rect):
    x, y = rect[0] + rect[2] / 2, rect[1] + rect[3] / 2
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y, "id": 1}])
    time.sleep(0.05)
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def cached_build(page):
    """The page's caches: their names, and the velkaro.js mark and velkaro.wasm size its worker serves."""
    return page.evaluate("""(async () => {
      const names = await caches.keys();
      const wasm = await (await fetch("velkaro.wasm")).arrayBuffer();
      return {names, wasmBytes: wasm.byteLength, mark: Module.velkaroBuildMark || null};
    })()""", wait=True)


def update_reaches_player(site, work):
    old = site_copy(site, work, "update")
    age(old, DAY)
    page = Session(old, 390, 844, 3)
    try:
        page.open_page()
        controlled = page.evaluate("navigator.serviceWorker.ready.then(() => new Promise((done) => {"
                                   " const check = () => navigator.serviceWorker.controller ? done(true) :"
                                   " setTimeout(check, 100); check(); }))", wait=True)
        if not page.check(controlled, "no service worker controls the first visit"):
            return page.failures
        first = cached_build(page)
        page.check(len(first["names"]) == 1, f"the first visit holds caches {first['names']}")

        # The new build: a marked script, a module with one more section, a worker with a new stamp.
        with open(os.path.join(old, "velkaro.js"), "rb") as script:
            rewrite(old, "velkaro.js", script.read() + b'\nModule["velkaroBuildMark"] = "second";\n')
        with open(os.path.join(old, "velkaro.wasm"), "rb") as module:
            new_wasm = wasm_with_mark(module.read(), b"second build")
        rewrite(old, "velkaro.wasm", new_wasm)
        stamp = first["names"][0].split("-", 1)[1]
        with open(os.path.join(old, "service-worker.js"), "rb") as worker:
            rewrite(old, "service-worker.js", worker.read().replace(stamp.encode(), b"second0build"))

        page.open_page(reload=True)
        banner = wait_for_element(page, "the new-version offer", "#update", 30)
        if not banner:
            return page.failures
        page.check(banner["text"] == "New version — tap to restart", f"the offer reads {banner['text']!r}")
        page.check(cached_build(page)["mark"] is None, "the new build ran before the player tapped")
        tap_css(page, banner["rect"])
        page.wait_for("the restarted game's frames", lambda s: s["frame"] > 30 and page.evaluate(
            "Module.velkaroBuildMark || null") == "second", 30)
        now = cached_build(page)
        page.check(now["mark"] == "second" and now["wasmBytes"] == len(new_wasm),
                   f"after the restart the page runs script {now['mark']} with a {now['wasmBytes']}-byte module "
                   f"(new: {len(new_wasm)})")
        page.check(now["names"] == ["velkaro-second0build"], f"after the restart the caches are {now['names']}")
        page.check(element(page, "#update")["shown"] is False, "the offer stays after the restart")
    finally:
        page.close()
    return page.failures


NO_WEBGL2 = """
const getContext = HTMLCanvasElement.prototype.getContext;
HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
  if (kind === "webgl2" && (WHICH)) return null;
  return getContext.call(this, kind, ...rest);
};
"""

# name, what to change, the failure page's title and the detail that says who found it: the page's own
# probe, the program (its window found no context), the download.
FAILURES = [
    ("no WebGL 2 in the browser", {"script": NO_WEBGL2.replace("WHICH", "true")},
     "This browser cannot show the game", "no WebGL 2 context"),
    ("no WebGL 2 on the game's canvas", {"script": NO_WEBGL2.replace("WHICH", "this.id === 'canvas'")},
     "This browser cannot show the game", "the canvas gave no WebGL 2 context"),
    ("velkaro.wasm missing", {"leave_out": lambda name: name.startswith("velkaro.wasm")},
     "The game could not be downloaded", "velkaro.wasm: HTTP 404"),
]


def failure_pages(site, work):
    failures = []
    for number, (name, change, title, detail) in enumerate(FAILURES):
        folder = site_copy(site, work, f"failure-{number}", change.get("leave_out", lambda name: False))
        page = Session(folder, 390, 844, 3)
        try:
            if "script" in change:
                page.call("Page.addScriptToEvaluateOnNewDocument", source=change["script"])
            page.call("Page.navigate", url=page.url)
            shown = wait_for_element(page, f"the failure page ({name})", "#failure")
            page.check(shown and title in shown["text"] and detail in shown["text"] and "Try again" in shown["text"],
                       f"{name}: the failure page reads {shown and shown['text']!r}")
            time.sleep(1)
            frames = page.evaluate("Module.velkaroScreen ? Module.velkaroScreen().frame : 0")
            page.check(not frames, f"{name}: the game ran {frames} frames behind the failure page")
            page.check(element(page, "#canvas")["shown"] is False, f"{name}: the blank canvas is still shown")
        finally:
            page.close()
        failures += page.failures
    return failures


def first_tappable_seconds(page):
    """Seconds from navigation to the consent dialog's YES on screen, under the page's network conditions."""
    started = time.time()
    page.call("Page.navigate", url=page.url)
    screen = page.wait_for("the first tappable screen", lambda s: widget(s, CONSENT_YES) is not None, 60)
    return screen and time.time() - started


def loading(site, work):
    failures = []
    for label, leave_out in (("compressed", lambda name: False), ("plain", lambda name: name.endswith((".br", ".gz")))):
        folder = site_copy(site, work, "loading-" + label, leave_out)
        page = Session(folder, 390, 844, 3)
        try:
            page.call("Page.addScriptToEvaluateOnNewDocument", source="""
              window.velkaroBar = [];
              new MutationObserver(() => window.velkaroBar.push(document.querySelector('#progress > div').style.width))
                .observe(document, {subtree: true, attributes: true, attributeFilter: ['style']});""")
            page.call("Network.emulateNetworkConditions", offline=False, **FAST_4G)
            seconds = first_tappable_seconds(page)
            bar = page.evaluate("window.velkaroBar") or []
            page.check(len(set(bar)) >= 4 and bar[-1] == "100%", f"{label}: the loading bar went {bar}")
            if seconds:
                print(f"first tappable screen on emulated 4G, {label} files: {seconds:.2f} s")
        finally:
            page.close()
        failures += page.failures
    return failures


# The browser's install offer as Chromium sends it to an installable site; `prompt` says it was called.
OFFER_INSTALL = """(() => { const offer = new Event("beforeinstallprompt", {cancelable: true});
  offer.prompt = () => { window.velkaroPrompted = (window.velkaroPrompted || 0) + 1; };
  offer.userChoice = Promise.resolve({outcome: "dismissed"});
  window.dispatchEvent(offer); })()"""


def install_button_clear(page, where):
    """The install button on screen, inside the safe area and over none of the game's texts and buttons."""
    button = wait_for_element(page, f"the install button ({where})", "#install", 5)
    if not button:
        return None
    wait_at_rest(page, f"the screen ({where})")
    time.sleep(0.5)  # placed four times a second, from what the screen shows then
    button = element(page, "#install")
    ratio, screen = page.pixel_ratio(), page.screen()
    rect = [v * ratio for v in button["rect"]]
    covered = [w["path"] for c in screen["canvases"] for w in c["widgets"]
               if (w.get("button") or "text" in w) and overlaps(rect, w["rect"])]
    page.check(not covered, f"{where}: the install button covers {covered}")
    page.check(inside(rect, screen["safeArea"]["rect"]), f"{where}: the install button lies outside the safe area")
    return button


def install_offer(site, work):
    page = Session(site, 390, 844, 3)
    try:
        if not page.open_page():
            return page.failures
        page.evaluate(OFFER_INSTALL)
        install_button_clear(page, "consent")
        page.tap_path(CONSENT_YES)
        page.wait_for("the menu", lambda s: widget(s, MENU_PLAY) and not widget(s, CONSENT_YES))
        button = install_button_clear(page, "menu")
        if button:
            tap_css(page, button["rect"])
            time.sleep(0.3)
            page.check(page.evaluate("window.velkaroPrompted") == 1, "a tap on the install button brought no prompt")
            page.check(element(page, "#install")["shown"] is False, "the install button stays after its prompt")
        page.tap_path(MENU_PLAY)
        page.tap_path(SHOP_SELECT)
        if page.wait_for("a run", lambda s: "player" in s and widget(s, PAD)):
            page.evaluate(OFFER_INSTALL)
            time.sleep(2.5)
            page.check(element(page, "#install")["shown"] is False, "the install button shows during a run")
    finally:
        page.close()
    return page.failures


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


CASES = {"update": update_reaches_player, "failure": failure_pages, "loading": loading, "install": install_offer}
DEFAULT_CASES = ("update", "failure", "loading", "install")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--only", choices=sorted(CASES), default=None)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="velkaro-page-")
    failures = []
    try:
        for name, case in CASES.items():
            if args.only == name or (args.only is None and name in DEFAULT_CASES):
                found = case(args.site, work)
                failures += found
                print(("FAIL " if found else "ok ") + f"the page: {name}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
