#!/usr/bin/env python3
"""Frames a second of a run of the shipped game in headless Chromium (WebGL2 on its software rasteriser):
taps through consent, menu and shop like tests/web/browser_session.py, then counts the game's own frames
and the page's animation frames over a stretch of the run. Where the game multisamples (under two device
pixels per CSS pixel) it gives that up after a run of slow frames: the last line says whether it did.
Usage: browser_fps.py build/web [--seconds 10] [--size 1280x720] [--scale 1]"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser_session  # noqa: E402

# Animation-frame intervals, measured by the page beside the game's own loop.
FRAME_TIMES = """new Promise((done) => {
  const times = [];
  const tick = (now) => { times.push(now); if (now - times[0] < SECONDS * 1000) requestAnimationFrame(tick); else done(times); };
  requestAnimationFrame(tick);
})"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--size", default="1280x720", help="the page's size in CSS pixels")
    parser.add_argument("--scale", type=float, default=1, help="device pixels per CSS pixel (phones: 2 to 3)")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    page = browser_session.Session(args.site, width, height, args.scale)
    try:
        if not browser_session.first_visit(page):
            print("\n".join(page.failures), file=sys.stderr)
            return 1
        start = page.screen()["frame"]
        began = time.time()
        times = page.evaluate(FRAME_TIMES.replace("SECONDS", str(args.seconds)), wait=True)
        elapsed = time.time() - began
        frames = page.screen()["frame"] - start
        intervals = sorted(b - a for a, b in zip(times, times[1:]))
        print(f"game_frames_per_second: {frames / elapsed:.1f}")
        print(f"animation_frames_per_second: {(len(times) - 1) / ((times[-1] - times[0]) / 1000):.1f}")
        print(f"frame_ms_median: {intervals[len(intervals) // 2]:.2f}")
        print(f"frame_ms_p95: {intervals[int(len(intervals) * 0.95)]:.2f}")
        print(f"frames_over_20ms: {sum(1 for i in intervals if i > 20)}")
        print(f"pixels_per_css_pixel: {page.pixel_ratio():.2f}")
        dropped = any("multisampling is off" in line for line in page.console_lines())
        print(f"multisampling_dropped: {int(dropped)}")
    finally:
        page.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
