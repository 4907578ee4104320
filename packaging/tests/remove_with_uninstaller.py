#!/usr/bin/python3
"""Removes an installation with its installed uninstaller, as the person who installed it would:
starts it in a private desktop, answers Yes (Alt+Y) and confirms the message that it was removed.

    remove_with_uninstaller.py UNINSTALLER SANDBOX
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop  # noqa: E402


def press(desk, window, keys):
    subprocess.check_call(["xdotool", "windowfocus", window], env=desk.env)
    time.sleep(0.3)
    subprocess.check_call(["xdotool", "key", keys], env=desk.env)


def main(uninstaller, sandbox):
    with Desktop(os.path.join(sandbox, "uninstall-desktop")) as desk:
        desk.start_program([uninstaller], "uninstall.log")
        window = desk.find_window("Uninstall")
        if window is None:
            print("FAIL the uninstall window did not appear")
            return 1
        press(desk, window, "alt+y")
        removed = desk.find_window("Program Removed", 60)
        if removed is None:
            print("FAIL no message says that the program was removed")
            desk.screenshot(os.path.join(sandbox, "uninstall.png"))
            return 1
        press(desk, removed, "Return")
        deadline = time.time() + 20
        while desk.find_window("Program Removed", 0.5) and time.time() < deadline:
            time.sleep(0.3)
        print("ok   the installed uninstaller said that it removed the program")
        return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
