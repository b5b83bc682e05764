#!/usr/bin/env python3
"""A run recorded by the browser build (under node) is accepted by the score server with its true score,
as one recorded natively is: the server replays it with the native program, to the same digest.
  python3 tests/server/browser_run.py build/ci/src/velkaro-server build/web/velkaro.js"""
import json
import re
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request


def post(port, path, body):
    request = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=json.dumps(body).encode(),
                                     headers={"Content-Type": "application/json"})
    try:
        with urllib.request.urlopen(request, timeout=60) as answer:
            return answer.status, json.load(answer)
    except urllib.error.HTTPError as error:
        return error.code, json.load(error)


def main(server_program, web_program):
    with tempfile.TemporaryDirectory() as work:
        server = subprocess.Popen([server_program, "--data-dir", f"{work}/server", "--listen", "127.0.0.1:0"],
                                  stdout=subprocess.PIPE, text=True)
        try:
            port = int(re.search(r"127\.0\.0\.1:(\d+)", server.stdout.readline()).group(1))
            _, start = post(port, "/runs/start", {})
            recorded = subprocess.run(["node", web_program, "--headless", "--autoplay", "--seconds", "15", "--seed",
                                       str(start["seed"]), "--data-dir", f"{work}/web", "--record", f"{work}/web/run.txt"],
                                      capture_output=True, text=True, check=True).stdout
            score = int(re.search(r"^run: score=(\d+)", recorded, re.M).group(1))
            with open(f"{work}/web/run.txt") as replay:
                status, answer = post(port, "/runs", {"token": start["token"], "name": "Browser Run",
                                                      "replay": replay.read(), "score": score})
        finally:
            server.terminate()
            server.wait()
    if status == 200 and answer.get("accepted") and answer.get("score") == score:
        print(f"ok a run recorded in the browser build is accepted with its true score ({score})")
        return 0
    print(f"FAIL a run recorded in the browser build: {status} {answer}")
    return 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
