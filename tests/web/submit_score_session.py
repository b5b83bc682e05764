#!/usr/bin/env python3
"""An online run on an emulated phone, against the score server that serves the page: the page fetches a
run ticket while it loads, the player plays a run to its end, SUBMIT SCORE focuses the page's text input
(what brings up a phone's keyboard) and keeps the focus there after the tap, the keyboard's typing reaches
the name field (a character the boards refuse is left out and said), SEND stands the run on the board
with the score the server's replay gives it.
  python3 tests/web/submit_score_session.py build/ci/src/velkaro-server build/web [--shot FILE]"""
import argparse
import base64
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_session as bs  # noqa: E402

SUBMIT = "CanvasGameOver/Base/Submit"
FIELD = "CanvasGameOver/NamePanel/Field/Text"
PROBLEM = "CanvasGameOver/NamePanel/Problem"
SEND = "CanvasGameOver/NamePanel/Send"
STATUS = "CanvasGameOver/Base/BoardsStatus"


class BoardsSite:
    """Stands in for browser_session's own file server: the page comes from the score server instead."""
    def __init__(self, port):
        self.server_address = ("127.0.0.1", port)

    def shutdown(self):
        pass


def play(page, shot):
    page.open_page()
    page.tap_path(bs.CONSENT_YES)
    page.wait_for("the menu", lambda s: bs.widget(s, bs.MENU_PLAY) and not bs.widget(s, bs.CONSENT_YES))
    page.tap_path(bs.MENU_PLAY)
    page.wait_for("the shop", lambda s: bs.text_of(s, bs.SHOP_PRICE) == "PLAY!")
    page.tap_path(bs.SHOP_SELECT)
    if not page.wait_for("SUBMIT SCORE after the run", lambda s: bs.widget(s, SUBMIT), 180):
        return None
    time.sleep(1.5)  # the panel slides in
    page.tap_path(SUBMIT)
    time.sleep(0.5)
    page.check(page.evaluate("document.activeElement && document.activeElement.id") == "vk-text-input",
               "the tap on SUBMIT SCORE left the page's text input without the focus: no phone keyboard")
    for text in ("Phone", "<", " Pat"):
        page.call("Input.insertText", text=text)
        time.sleep(0.3)
    screen = page.screen()
    page.check(bs.text_of(screen, FIELD) == "Phone Pat|", f"the field shows {bs.text_of(screen, FIELD)!r}")
    page.check(bs.text_of(screen, PROBLEM) == "Use letters, digits, spaces and - _ . only.",
               f"the refused character is told as {bs.text_of(screen, PROBLEM)!r}")
    page.tap_path(SEND)
    done = page.wait_for("the verdict", lambda s: bs.text_of(s, STATUS).startswith("Rank"), 60)
    if shot:
        with open(shot, "wb") as out:
            out.write(base64.b64decode(page.call("Page.captureScreenshot", format="png")["data"]))
    return done and re.search(r"with (\d+)!", bs.text_of(done, STATUS)).group(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server_program")
    parser.add_argument("site")
    parser.add_argument("--shot")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        server = subprocess.Popen([args.server_program, "--data-dir", work, "--listen", "127.0.0.1:0", "--web", args.site],
                                  stdout=subprocess.PIPE, text=True)
        page = None
        try:
            port = int(re.search(r"127\.0\.0\.1:(\d+)", server.stdout.readline()).group(1))
            bs.serve = lambda folder: BoardsSite(port)
            page = bs.Session(args.site, 390, 844, 3)
            shown = play(page, args.shot)
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/boards/all?limit=5", timeout=10) as answer:
                entries = json.load(answer)["entries"]
            page.check(len(entries) == 1 and entries[0]["name"] == "Phone Pat" and str(entries[0]["score"]) == shown,
                       f"the board holds {entries}, the game showed the score {shown}")
            page.check(not page.console_errors(), f"console errors: {page.console_errors()}")
            failures = page.failures
        finally:
            if page:
                page.close()
            server.terminate()
            server.wait()
    for failure in failures:
        print("FAIL:", failure)
    print("submit score session:", "ok" if not failures else f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
