#!/usr/bin/env python3
"""CPU time (user + system) of the same seeded headless autoplay natively and under node, runs interleaved
in one session, best of each. "with start-up" is the whole process; "without" subtracts each program's own
cost of a run of a tenth of a second (node's start-up and wasm compile, the scene loads), so it is the run.
"node_boot" is node's own start with nothing to run (`node -e 0`), which no change to the game can remove.
Where NODE_EXTRA_CA_CERTS is set, node reads that certificate bundle as it starts, before any script (tens
of milliseconds for a system bundle; the headless game opens no connection), so node's run is also timed
without it, beside the figures of the environment as it is.
The run and digest lines must be the same on both, or the figures mean nothing (exit 1).
Usage: node_vs_native.py NATIVE_PROGRAM build/web/velkaro.js [--seconds 60] [--seed 7] [--rounds 3]"""
import argparse
import os
import re
import resource
import subprocess
import sys
import tempfile


def cpu_of(command, data_dir=True, env=None):
    """(user + system seconds of the child, its run/digest lines)."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with tempfile.TemporaryDirectory() as data:
        done = subprocess.run(command + (["--data-dir", data] if data_dir else []), stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, check=True, env=env)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    seconds = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return seconds, [line for line in done.stdout.splitlines() if re.match(r"^(run|digest):", line)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("native")
    parser.add_argument("web")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    programs = {"native": [args.native], "node": ["node", args.web]}

    def autoplay(seconds):
        return ["--headless", "--autoplay", "--seconds", str(seconds), "--seed", str(args.seed)]

    without_certs = None
    if "NODE_EXTRA_CA_CERTS" in os.environ:
        without_certs = {name: value for name, value in os.environ.items() if name != "NODE_EXTRA_CA_CERTS"}

    best = {}
    lines = {}

    def keep(key, cpu):
        best[key] = min(cpu, best.get(key, cpu))

    for _ in range(args.rounds):
        for name, program in programs.items():
            for kind, seconds in (("run", args.seconds), ("start", 0.1)):
                cpu, summary = cpu_of(program + autoplay(seconds))
                keep((name, kind), cpu)
                if kind == "run":
                    lines.setdefault(name, summary)
        keep(("node", "boot"), cpu_of(["node", "-e", "0"], data_dir=False)[0])
        if without_certs is not None:
            keep(("node", "run without certs"), cpu_of(programs["node"] + autoplay(args.seconds), env=without_certs)[0])
            keep(("node", "boot without certs"), cpu_of(["node", "-e", "0"], data_dir=False, env=without_certs)[0])
    same = bool(lines["native"]) and lines["native"] == lines["node"]
    with_startup = best["node", "run"] / best["native", "run"]
    run_native = best["native", "run"] - best["native", "start"]
    run_node = best["node", "run"] - best["node", "start"]
    print(f"native_cpu_s: {best['native', 'run']:.3f}")
    print(f"node_cpu_s: {best['node', 'run']:.3f}")
    print(f"native_startup_cpu_s: {best['native', 'start']:.3f}")
    print(f"node_startup_cpu_s: {best['node', 'start']:.3f}")
    print(f"ratio_with_startup: {with_startup:.3f}")
    print(f"ratio_without_startup: {run_node / run_native:.3f}")
    print(f"node_boot_cpu_s: {best['node', 'boot']:.3f}")
    print(f"ratio_without_node_boot: {(best['node', 'run'] - best['node', 'boot']) / best['native', 'run']:.3f}")
    if without_certs is not None:
        print(f"node_cpu_s_without_extra_ca_certs: {best['node', 'run without certs']:.3f}")
        print(f"node_boot_cpu_s_without_extra_ca_certs: {best['node', 'boot without certs']:.3f}")
        print(f"ratio_with_startup_without_extra_ca_certs: "
              f"{best['node', 'run without certs'] / best['native', 'run']:.3f}")
    print(f"same_run: {int(same)}")
    if not same:
        print(f"the runs differ:\nnative {lines['native']}\nnode   {lines['node']}", file=sys.stderr)
    return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
