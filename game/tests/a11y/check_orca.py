#!/usr/bin/python3
"""The real screen reader on the real game: Orca's own record of what it said shows it reading a
dice row on arrival and saying checked and not checked when Space toggles the row."""
import os
import shutil
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop  # noqa: E402

BIN = os.environ["PAV_BIN_DIR"]
SANDBOX = os.environ.get("PAV_TEST_SANDBOX", "/tmp/pav-orca")
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def spoken(debug_file):
    try:
        with open(debug_file, encoding="utf-8", errors="replace") as f:
            return re.findall(r"SPEECH OUTPUT: '(.*)'", f.read())
    except FileNotFoundError:
        return []


def said_since(debug_file, mark):
    return spoken(debug_file)[mark:]


def main():
    shutil.rmtree(os.environ["PAV_REGISTRY"], ignore_errors=True)  # a first start
    debug_file = os.path.join(SANDBOX, "orca-debug.txt")
    with Desktop(os.path.join(SANDBOX, "desktop")) as desk:
        env = dict(desk.env)
        env.update({"SPEECHD_CMD": "/bin/false",
                    "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(SANDBOX, "no-speech-server"),
                    "PYTHONUNBUFFERED": "1"})
        subprocess.check_call([os.path.join(BIN, "regsvr"), "/s", os.path.join(BIN, "pavdice.so")], env=env)
        prefs = os.path.join(SANDBOX, "orca-prefs")
        os.makedirs(prefs, exist_ok=True)
        orca = subprocess.Popen(["orca", "--debug-file=" + debug_file, "-u", prefs], env=env,
                                stdout=open(os.path.join(SANDBOX, "orca.log"), "wb"),
                                stderr=subprocess.STDOUT, start_new_session=True)
        try:
            time.sleep(6)
            desk.start_program([os.path.join(BIN, "quintor")], "quintor.log",
                               {k: env[k] for k in ("SPEECHD_CMD", "SPEECHD_ADDRESS")})
            time.sleep(6)
            desk.key("Return")  # the reader window at first start: JAWS For Windows
            time.sleep(4)

            mark = len(spoken(debug_file))
            desk.key("Down")
            time.sleep(2)
            arrival = said_since(debug_file, mark)
            check(any(re.search(r"\b[1-6]\b", s) for s in arrival),
                  "Orca reads the dice row the player arrives on: %s" % arrival)

            mark = len(spoken(debug_file))
            desk.key("space")
            time.sleep(2)
            on = said_since(debug_file, mark)
            check(any(re.search(r"(?<!not )checked", s) for s in on), "Space: Orca says checked: %s" % on)

            mark = len(spoken(debug_file))
            desk.key("space")
            time.sleep(2)
            off = said_since(debug_file, mark)
            check(any("not checked" in s for s in off), "Space again: Orca says not checked: %s" % off)
        finally:
            os.killpg(orca.pid, signal.SIGTERM)
            try:
                orca.wait(3)
            except subprocess.TimeoutExpired:
                os.killpg(orca.pid, signal.SIGKILL)
                orca.wait()
    if failures:
        print("%d check(s) failed:\n  %s" % (len(failures), "\n  ".join(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
