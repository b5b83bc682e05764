#!/usr/bin/env python3
"""The browser build in headless Chromium, driven over its DevTools protocol (a pipe, no port): the page
loads, the game draws its launch screen (the screenshot is not one flat colour), a finger's tap on
YES, I AGREE takes the consent dialog away, and the console shows no error.
Usage: browser_session.py build/web [--shot FILE] [--size WxH]."""
import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib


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
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(Quiet, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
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


def pixel(data, x, y):
    width, height, channels, rows = png_pixels(data)
    return tuple(rows[y][x * channels:x * channels + 3])


def is_consent_green(rgb):
    r, g, b = rgb
    return g > 150 and r < 90 and b < 110


def tap(tools, session, x, y):
    point = [{"x": x, "y": y, "id": 1}]
    tools.call("Input.dispatchTouchEvent", session, type="touchStart", touchPoints=point)
    tools.call("Input.dispatchTouchEvent", session, type="touchEnd", touchPoints=[])


def distinct_colours(data):
    width, height, channels, rows = png_pixels(data)
    seen = set()
    for row in rows[::4]:
        for x in range(0, width * channels, channels * 4):
            seen.add(row[x:x + 3])
    return len(seen)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--shot", default=None)
    parser.add_argument("--size", default="1280x720")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    profile = tempfile.mkdtemp(prefix="velkaro-chromium-")
    to_browser_r, to_browser_w = os.pipe()
    from_browser_r, from_browser_w = os.pipe()
    flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--remote-debugging-pipe",
             f"--user-data-dir={profile}", f"--window-size={width},{height}", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync", "--mute-audio"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium refuses to start as root otherwise

    # The browser's ends, moved above 4 first so that placing them at 3 and 4 in the child never clobbers one.
    to_browser_r, from_browser_w = os.dup(to_browser_r) if to_browser_r < 5 else to_browser_r, os.dup(
        from_browser_w) if from_browser_w < 5 else from_browser_w

    def pipe_fds():  # in the child: the pipe ends where the browser expects them
        os.dup2(to_browser_r, 3)
        os.dup2(from_browser_w, 4)

    browser = subprocess.Popen([chromium_binary(), *flags, "about:blank"], preexec_fn=pipe_fds, close_fds=False,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(to_browser_r)
    os.close(from_browser_w)
    server = serve(args.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    failures = []
    try:
        tools = DevTools(to_browser_w, from_browser_r)
        target = tools.call("Target.createTarget", url="about:blank")["targetId"]
        session = tools.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Runtime", "Log", "Page"):
            tools.call(f"{domain}.enable", session)
        tools.call("Emulation.setDeviceMetricsOverride", session, width=width, height=height, deviceScaleFactor=1,
                   mobile=False)
        tools.call("Page.navigate", session, url=url)
        deadline = time.time() + 60
        frames = 0
        while time.time() < deadline:
            value = tools.call("Runtime.evaluate", session, expression="typeof Browser === 'object' && Browser.mainLoop"
                               " ? Browser.mainLoop.currentFrameNumber : -1", returnByValue=True)
            frames = value.get("result", {}).get("value", -1)
            if isinstance(frames, int) and frames > 90:
                break
            time.sleep(0.25)
        if not isinstance(frames, int) or frames <= 90:
            failures.append(f"the game's frame loop did not run (frame {frames})")
        shot = base64.b64decode(tools.call("Page.captureScreenshot", session, format="png")["data"])
        if args.size == "1280x720":  # the consent dialog's layout at this size: YES, I AGREE at (440, 460)
            if not is_consent_green(pixel(shot, 440, 460)):
                failures.append(f"no consent dialog on the launch screen (pixel {pixel(shot, 440, 460)})")
            tap(tools, session, 440, 460)
            time.sleep(1.5)
            after = base64.b64decode(tools.call("Page.captureScreenshot", session, format="png")["data"])
            if is_consent_green(pixel(after, 440, 460)):
                failures.append("a tap on YES, I AGREE did not answer the consent dialog")
        if args.shot:
            with open(args.shot, "wb") as out:
                out.write(shot)
        colours = distinct_colours(shot)
        if colours < 50:
            failures.append(f"the screenshot is nearly flat ({colours} colours): nothing drawn")
        errors = []
        for event in tools.events:
            if event.get("method") == "Runtime.exceptionThrown":
                errors.append(event["params"]["exceptionDetails"].get("exception", {}).get("description", "exception"))
            elif event.get("method") == "Runtime.consoleAPICalled" and event["params"]["type"] == "error":
                errors.append(" ".join(str(a.get("value", a.get("description", ""))) for a in event["params"]["args"]))
            elif event.get("method") == "Log.entryAdded" and event["params"]["entry"]["level"] == "error":
                errors.append(event["params"]["entry"]["text"])
        failures += [f"console error: {text}" for text in errors]
        if failures and os.environ.get("VELKARO_BROWSER_DEBUG"):
            probe = os.environ["VELKARO_BROWSER_DEBUG"]
            print("probe:", tools.call("Runtime.evaluate", session, expression=probe, returnByValue=True))
        if failures:  # what the page said, to tell why
            for event in tools.events:
                if event.get("method") == "Runtime.consoleAPICalled":
                    print("console:", " ".join(str(a.get("value", "")) for a in event["params"]["args"])[:300])
    finally:
        browser.kill()
        browser.wait()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    for failure in failures:
        print("FAIL " + failure)
    if not failures:
        print(f"ok the page runs the game and draws it ({args.size}), a tap answers the consent dialog, no console errors")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
