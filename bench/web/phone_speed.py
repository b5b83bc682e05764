#!/usr/bin/env python3
"""The game's own frame time in a run on a phone-sized page (390 x 844 CSS pixels at 3 device pixels each)
in headless Chromium, first as the machine runs it and then with DevTools' CPU throttling (4x slower, the
usual stand-in for a mid-range phone): taps into a run like tests/web/browser_session.py, then times each
call of the game's frame on the main thread (its wasm and the GL calls it makes there) and, beside it, the
main thread's whole busy time per game frame (DevTools' TaskDuration: the game, the page's own scripts,
style, layout, garbage collection). Median and p95 in milliseconds.
The CPU of the same run natively and in wasm without a page is bench/web/node_vs_native.py.
Usage: phone_speed.py build/web [--seconds 10] [--throttle 4]"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser_session  # noqa: E402

# Times every call of the main loop's runner: the scheduler looks the runner up again for each frame.
TIME_FRAMES = """(() => {
  const loop = Browser.mainLoop, runner = loop.runner;
  window.velkaroFrameMs = [];
  loop.runner = function velkaroTimedFrame() {
    const started = performance.now();
    runner.apply(this, arguments);
    window.velkaroFrameMs.push(performance.now() - started);
  };
})()"""


def main_thread_seconds(page):
    metrics = page.call("Performance.getMetrics")["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * fraction))]


def measure(page, label, seconds):
    page.evaluate("window.velkaroFrameMs = []")
    busy, frame = main_thread_seconds(page), page.screen()["frame"]
    time.sleep(seconds)
    busy, frames = main_thread_seconds(page) - busy, page.screen()["frame"] - frame
    times = page.evaluate("window.velkaroFrameMs")
    print(f"{label}_frames_per_second: {frames / seconds:.1f}")
    print(f"{label}_game_frame_ms_median: {percentile(times, 0.5):.2f}")
    print(f"{label}_game_frame_ms_p95: {percentile(times, 0.95):.2f}")
    print(f"{label}_main_thread_ms_per_frame: {1000 * busy / max(frames, 1):.2f}")


def phone_in_a_run(site):
    """A phone-sized page tapped into a run, or None (the failures told) where it cannot get there."""
    page = browser_session.Session(site, 390, 844, 3)
    page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
    if browser_session.first_visit(page):
        return page
    print("\n".join(page.failures), file=sys.stderr)
    page.close()
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--throttle", type=float, default=4)
    args = parser.parse_args()
    page = phone_in_a_run(args.site)
    if page is None:
        return 1
    try:
        page.call("Performance.enable")
        page.evaluate(TIME_FRAMES)
        measure(page, "unthrottled", args.seconds)
        page.call("Emulation.setCPUThrottlingRate", rate=args.throttle)
        measure(page, f"throttled_{args.throttle:g}x", args.seconds)
        page.call("Emulation.setCPUThrottlingRate", rate=1)
        print(f"pixels_per_css_pixel: {page.pixel_ratio():.2f}")
        print(f"still_in_the_run: {int('player' in page.screen())}")
    finally:
        page.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
