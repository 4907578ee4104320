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


def wait_for_window(desk, title, timeout=30):
    deadline = time.time() + timeout
    while time.time() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                               env=desk.env, capture_output=True, text=True).stdout.split()
        if found:
            return found[0]
        time.sleep(0.3)
    return None


def press(desk, window, keys):
    subprocess.check_call(["xdotool", "windowfocus", window], env=desk.env)
    time.sleep(0.3)
    subprocess.check_call(["xdotool", "key", keys], env=desk.env)


def main(uninstaller, sandbox):
    with Desktop(os.path.join(sandbox, "uninstall-desktop")) as desk:
        desk.start_program([uninstaller], "uninstall.log")
        window = wait_for_window(desk, "Uninstall")
        if window is None:
            print("FAIL the uninstall window did not appear")
            return 1
        press(desk, window, "alt+y")
        removed = wait_for_window(desk, "Program Removed", 60)
        if removed is None:
            print("FAIL no message says that the program was removed")
            desk.screenshot(os.path.join(sandbox, "uninstall.png"))
            return 1
        press(desk, removed, "Return")
        deadline = time.time() + 20
        while wait_for_window(desk, "Program Removed", 0.5) and time.time() < deadline:
            time.sleep(0.3)
        print("ok   the installed uninstaller said that it removed the program")
        return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
