#!/usr/bin/python3
"""Starts the uninstaller as shipped, without a description, in a private desktop: it must say
that it cannot extract its information, and its temporary copy must end once that is confirmed.

    run_shipped_uninstaller.py UNINSTALLER SANDBOX
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop  # noqa: E402
from remove_with_uninstaller import press  # noqa: E402


def main(uninstaller, sandbox):
    with Desktop(os.path.join(sandbox, "shipped-desktop")) as desk:
        desk.start_program([uninstaller], "shipped.log")
        error = desk.find_window("Error")
        if error is None:
            print("FAIL the shipped uninstaller showed no error message")
            return 1
        press(desk, error, "Return")
        deadline = time.time() + 20
        while time.time() < deadline:
            running = subprocess.run(["pgrep", "-f", "~qz"], capture_output=True).returncode == 0
            if not running:
                print("ok   the shipped uninstaller said it has no description, and its copy ended")
                return 0
            time.sleep(0.3)
        print("FAIL the shipped uninstaller's copy did not end")
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
