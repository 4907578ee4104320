#!/usr/bin/python3
"""Presses F2 in the game's dice list, round after round, with Orca 48 running, for a benchmark
that times what reaches the speech server after each press: Orca's echo of the key and the game's
status text. ROUTE "orca": the game's text goes through Orca as an announcement; "direct": the
desktop's accessibility switch is turned off after Orca has started, so the game speaks to the
server itself while Orca, which goes on running, still echoes the key.

Usage: orca_key_rounds.py ROUTE ROUNDS. Writes to standard output, one line each:
  log PATH                       the speech server's log, once the game is ready
  round PRESSED FROM TO          a press: its time (system clock, seconds), and the range of the
                                 log's queued messages (from the first after the press to the
                                 last before the next) it answered with
  end                            all rounds done
  skip REASON / error REASON     nothing measured (exit 77 / 1)
Everything it starts is stopped again, also when it is sent SIGTERM."""
import os
import shutil
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_orca48 import HINTS, reason_to_skip  # noqa: E402
from checklist import BIN, SANDBOX, register_dice_control  # noqa: E402
from desktop import Desktop  # noqa: E402
from speechserver import Orca, SpeechServer  # noqa: E402

SKIP = 77


def say(*words):
    print(*words, flush=True)


def stop_on_term(*_):
    raise SystemExit(1)


def rounds(route, count, folder):
    os.environ["PAV_REGISTRY"] = os.path.join(folder, "registry")  # a first start
    with Desktop(os.path.join(folder, "desktop")) as desk:
        register_dice_control(desk.env)
        speech = SpeechServer(os.path.join(folder, "speechd"))
        speech.start(desk.env)
        orca = Orca(desk, speech, os.path.join(folder, "orca-prefs"))
        quiet = lambda act: speech.said_after(act, quiet=1.0, limit=10)  # noqa: E731
        try:
            desk.start_program([os.path.join(BIN, "quintor")], "quintor.log", speech.client_env({}))
            desk.wait_for_window("Screen Reader")
            started = quiet(lambda: desk.key("Return"))
            if not all(any(h in s for s in started) for h in HINTS):
                say("error", "the game did not start speaking: %r" % started)
                return 1
            if route == "direct":
                desk.accessibility(False)
                time.sleep(1)  # the game follows the switch's change signal
            say("log", speech.log)
            for _ in range(count):
                before = len(speech.messages())
                pressed = time.time()
                quiet(lambda: desk.key("F2"))
                say("round", "%.6f" % pressed, before, len(speech.messages()))
            say("end")
        finally:
            orca.stop()
            speech.stop()
    return 0


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("orca", "direct") or not sys.argv[2].isdigit():
        say("error", "usage: orca_key_rounds.py orca|direct ROUNDS")
        return 2
    reason = reason_to_skip()
    if reason:
        say("skip", reason)
        return SKIP
    signal.signal(signal.SIGTERM, stop_on_term)
    # The benchmark reads standard output only: what goes to standard error would fill its pipe.
    folder = os.path.join(SANDBOX, "orca-key-rounds-" + sys.argv[1])
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    sys.stderr = open(os.path.join(folder, "stderr.txt"), "w")
    try:
        return rounds(sys.argv[1], int(sys.argv[2]), folder)
    except Exception as error:  # noqa: BLE001
        say("error", repr(error).replace("\n", " "))
        return 1


if __name__ == "__main__":
    sys.exit(main())
