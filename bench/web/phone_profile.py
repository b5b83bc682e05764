#!/usr/bin/env python3
"""Where the game's frame time goes on a throttled phone-sized page: the run of bench/web/phone_speed.py
under DevTools' sampling profiler, on the build with function names (bash scripts/web.sh --profile).
The samples are cut into the game's frames (the runs of samples inside the timed frame call), and the
functions are ranked by self and total time over all frames and over the slow ones only (over --slow ms),
so a spike shows what it is made of; each slow frame is listed with its heaviest calls below the frame's
own loop. --save keeps the profile for DevTools' Performance panel.
Usage: phone_profile.py build/web-profile [--seconds 10] [--throttle 4] [--slow 8] [--top 25] [--save F]"""
import argparse
import collections
import json
import os
import sys
import time

import phone_speed  # beside this script

FRAME_FUNCTION = "velkaroTimedFrame"


def name_of(node):
    frame = node["callFrame"]
    return frame["functionName"] or f"(anonymous {os.path.basename(frame['url'])}:{frame['lineNumber']})"


def frames_of(profile):
    """[(ms, {function: self ms}, {function: total ms}, longest sample ms)] for each frame call."""
    nodes = {node["id"]: node for node in profile["nodes"]}
    parent = {child: node["id"] for node in profile["nodes"] for child in node.get("children", [])}

    def stack(node_id):
        names = []
        while node_id is not None:
            names.append(name_of(nodes[node_id]))
            node_id = parent.get(node_id)
        return names

    stacks = {}
    frames, current = [], None
    samples, deltas = profile["samples"], profile["timeDeltas"]
    for i, sample in enumerate(samples):
        # A sample stands for the time until the next one.
        ms = (deltas[i + 1] if i + 1 < len(deltas) else 0) / 1000
        names = stacks.setdefault(sample, stack(sample))
        if FRAME_FUNCTION not in names:
            current = None
            continue
        if current is None:
            current = [0.0, collections.Counter(), collections.Counter(), 0.0]
            frames.append(current)
        current[0] += ms
        current[3] = max(current[3], ms)
        current[1][names[0]] += ms
        for name in set(names[:names.index(FRAME_FUNCTION)]):
            current[2][name] += ms
    return frames


def report(label, frames, top):
    own, total = collections.Counter(), collections.Counter()
    for _, self_ms, total_ms, _ in frames:
        own.update(self_ms)
        total.update(total_ms)
    count = max(len(frames), 1)
    print(f"{label}_frames: {len(frames)}")
    print(f"{label}_ms_per_frame: {sum(f[0] for f in frames) / count:.2f}")
    for title, counter in (("self", own), ("total", total)):
        print(f"{label} by {title} time (ms per frame, share of the frames' time):")
        spent = sum(f[0] for f in frames) or 1
        for name, ms in counter.most_common(top):
            print(f"  {ms / count:7.3f}  {100 * ms / spent:5.1f}%  {name}")


def list_slow(frames):
    for ms, _, total_ms, longest in frames:
        # The loop's own frames hold nearly all of the time: what lies below them is the cause.
        causes = [(t, name) for name, t in total_ms.most_common() if t < 0.9 * ms][:4]
        print(f"  {ms:6.2f} ms (longest sample {longest:.1f}): " + ", ".join(f"{name[:60]} {t:.1f}" for t, name in causes))
    # One sample holding most of a frame is the thread held up (the throttle's pauses, a busy machine),
    # not work of the game's: its function is only what happened to be running.
    stalled = sum(1 for ms, _, _, longest in frames if longest > 0.5 * ms)
    print(f"slow_frames_held_up_in_one_sample: {stalled} of {len(frames)}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--throttle", type=float, default=4)
    parser.add_argument("--slow", type=float, default=8)
    parser.add_argument("--top", type=int, default=25)
    parser.add_argument("--save")
    args = parser.parse_args()
    page = phone_speed.phone_in_a_run(args.site)
    if page is None:
        return 1
    try:
        page.evaluate(phone_speed.TIME_FRAMES)
        page.call("Profiler.enable")
        page.call("Profiler.setSamplingInterval", interval=100)
        page.call("Emulation.setCPUThrottlingRate", rate=args.throttle)
        page.call("Profiler.start")
        time.sleep(args.seconds)
        profile = page.call("Profiler.stop")["profile"]
        page.call("Emulation.setCPUThrottlingRate", rate=1)
        timed = page.evaluate("window.velkaroFrameMs")
        print(f"timed_frames: {len(timed)}  median_ms: {phone_speed.percentile(timed, 0.5):.2f}"
              f"  p95_ms: {phone_speed.percentile(timed, 0.95):.2f}")
        print(f"still_in_the_run: {int('player' in page.screen())}")
    finally:
        page.close()
    if args.save:
        with open(args.save, "w") as out:
            json.dump(profile, out)
    frames = frames_of(profile)
    slow = [f for f in frames if f[0] > args.slow]
    report("all", frames, args.top)
    report(f"over_{args.slow:g}ms", slow, args.top)
    print(f"each frame over {args.slow:g} ms, with its heaviest calls (ms):")
    list_slow(slow)
    return 0


if __name__ == "__main__":
    sys.exit(main())
