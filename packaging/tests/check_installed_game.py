#!/usr/bin/python3
"""An installed game as a new player meets it: started from the installation (no PAV_REGISTRY,
a fresh home folder) under a private Xvfb desktop, read over AT-SPI. The window must show the
five dice and both lists, and no box may say that something is not registered.

    check_installed_game.py GAME SANDBOX

Runs as the unprivileged player; the screen-reader checks' helpers are imported from the folder
of this file (the caller copies them there)."""
import os
import sys

GAME, SANDBOX = sys.argv[1], sys.argv[2]
os.environ["PAV_BIN_DIR"] = os.path.dirname(os.path.realpath(GAME))
os.environ["PAV_TEST_SANDBOX"] = SANDBOX
os.environ.pop("PAV_REGISTRY", None)
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pyatspi  # noqa: E402
from accessibles import by_role, descendants, wait_for  # noqa: E402
from check_atspi import app_named, rows, window  # noqa: E402
from checklist import Checklist  # noqa: E402
from desktop import Desktop  # noqa: E402

checks = Checklist()
check = checks.check


def texts_of(node):
    return [n.name for n in descendants(node, lambda n: bool(n.name))]


def dice_controls(main_window):
    return [n.name for n in descendants(main_window, lambda n: n.name.startswith("Die "))]


def not_registered_boxes(app):
    boxes = by_role(app, pyatspi.ROLE_ALERT) + by_role(app, pyatspi.ROLE_DIALOG)
    return [t for box in boxes for t in texts_of(box) if "not registered" in t.lower()]


def main():
    with Desktop(os.path.join(SANDBOX, "desktop")) as desk:
        extra = {"SPEECHD_CMD": "/bin/false",
                 "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(SANDBOX, "no-speech-server")}
        game = desk.start_program([GAME], "quintor.log", extra)
        app = wait_for(lambda: app_named("quintor"), 20)
        if not check(app is not None, "the installed game is on the accessibility bus"):
            return
        reader = window(app, "Screen Reader")
        check(reader is not None, "a fresh home gets the first start's reader window")
        check(not not_registered_boxes(app), "no box says that something is not registered: %s"
              % not_registered_boxes(app))
        if reader is not None:
            desk.key("Return")
        main_window = window(app, "Accessible Quintor")
        if not check(main_window is not None, 'the main window "Accessible Quintor" is shown'):
            return
        lists = wait_for(lambda: [l for l in by_role(main_window, pyatspi.ROLE_LIST)
                                  if l.childCount in (5, 18)] or None)
        counts = sorted(l.childCount for l in lists or [])
        check(counts == [5, 18], "the dice list and the score list are shown (rows: %s)" % counts)
        dice = wait_for(lambda: dice_controls(main_window) if len(dice_controls(main_window)) == 5 else None)
        check(dice is not None, "the five dice controls are shown: %s" % dice_controls(main_window))
        dice_list = next((l for l in lists or [] if l.childCount == 5), None)
        check(dice_list is not None and all(r.name.isdigit() for r in rows(dice_list)),
              "each dice row shows a face")
        check(not not_registered_boxes(app), "still no box says that something is not registered")
        home = desk.env["HOME"]
        check(os.path.exists(os.path.join(home, ".local/share/pav/registry/HKCU.db")),
              "the player's own choices went to the registry in the player's home")
        desk.screenshot(os.path.join(SANDBOX, "installed-game.png"))
        game.terminate()


if __name__ == "__main__":
    try:
        main()
    except Exception as error:  # noqa: BLE001
        check(False, "the check itself ran to its end: %r" % error)
    checks.finish()
