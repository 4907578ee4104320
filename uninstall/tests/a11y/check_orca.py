#!/usr/bin/python3
"""The uninstaller as a screen reader meets it: a described program removed under a real Orca,
heard through a private speech server, and the window's controls read over AT-SPI: the question
with the program name, the Yes and No buttons with their access keys, the progress text and the
outcome box."""
import os
import shutil
import subprocess
import sys

import pyatspi

sys.path.insert(0, os.environ["PAV_A11Y_HARNESS"])
from accessibles import descendants, key_binding, wait_for  # noqa: E402
from checklist import BIN, SANDBOX, Checklist  # noqa: E402
from speechserver import heard_desktop  # noqa: E402

checks = Checklist()
check = checks.check

PROGRAM = "Quintor Check Program"
QUESTION = "Are you sure you want to remove the following software:"


def described_program(folder):
    """A program folder of two files, and an uninstaller described to remove them."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    files = [os.path.join(folder, name) for name in ("quintor-check", "quintor-check.txt")]
    for path in files:
        with open(path, "w") as f:
            f.write("installed\n")
    # Named and listed as an installed uninstaller must be: it relocates, and goes last.
    uninstaller = os.path.join(folder, "quintor-check-uninstall")
    subprocess.check_call([os.path.join(BIN, "uninstdesc"), os.path.join(BIN, "pavauninstall"), uninstaller,
                           PROGRAM, folder, folder] + files + [uninstaller])
    return uninstaller, files + [uninstaller]


def find(node, accept, limit=2000):
    found = descendants(node, accept, limit)
    return found[0] if found else None


def window_of(title):
    desktop = pyatspi.Registry.getDesktop(0)
    return find(desktop, lambda n: n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_ALERT)
                and n.name == title, limit=400)


def read_window(window):
    """What the window offers a screen reader: its name box, buttons and question line, and the
    name the accessibility bus gives the buttons' role, which Orca speaks after a button's name."""
    name_box = find(window, lambda n: n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY))
    text = ""
    if name_box is not None and "Text" in pyatspi.listInterfaces(name_box):
        t = name_box.queryText()
        text = t.getText(0, t.characterCount)
    check(name_box is not None and name_box.name == QUESTION and text == PROGRAM
          and name_box.getState().contains(pyatspi.STATE_READ_ONLY),
          "the name box is read-only, named by the question and holds the program name: %r %r"
          % (name_box and name_box.name, text))
    buttons = {}
    role_name = None
    for label in ("Yes", "No"):
        button = find(window, lambda n, label=label: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == label)
        buttons[label] = key_binding(button) if button is not None else None
        role_name = role_name or (button.getLocalizedRoleName() if button is not None else None)
    check(buttons == {"Yes": "Alt+Y", "No": "Alt+N"}, "Yes and No are push buttons with their access keys: %s" % buttons)
    question = find(window, lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name == QUESTION)
    check(question is not None, "the question is a label of its own")
    return question, role_name


def remove_under_orca(desk, speech, uninstaller, files):
    # The described copy lies outside the program folder, whose libraries it needs.
    opening = speech.said_after(
        lambda: desk.start_program([uninstaller], "uninstall.log", {"TMPDIR": SANDBOX}),
        quiet=3, limit=30)
    heard = " ".join(opening)
    check("Uninstall" in heard and QUESTION in heard and PROGRAM in heard,
          "Orca says the window, the question and the program name: %s" % opening)
    window = wait_for(lambda: window_of("Uninstall"))
    if not check(window is not None, 'the window "Uninstall" is on the accessibility bus'):
        return
    question, role_name = read_window(window)
    # "push button" from older Orca and the bus, "button" from newer: whichever this bus says.
    check(role_name in ("push button", "button"), "the buttons' role is named as a button: %r" % role_name)
    role_name = role_name or "push button"

    yes = speech.said_after(lambda: desk.key("Tab"))
    check(any(s.startswith("Yes") and role_name in s for s in yes),
          "Tab: Orca says the Yes button as a %s: %s" % (role_name, yes))
    no = speech.said_after(lambda: desk.key("Tab"))
    check(any(s.startswith("No") and role_name in s for s in no),
          "Tab: Orca says the No button as a %s: %s" % (role_name, no))

    removed = speech.said_after(lambda: desk.alt("y"), quiet=3, limit=30)
    check(any(PROGRAM + " was removed!" in s for s in removed),
          "Alt+Y: Orca reads the outcome box: %s" % removed)
    box = wait_for(lambda: window_of("Program Removed"))
    check(box is not None and box.getRole() == pyatspi.ROLE_ALERT, "the outcome box is an alert")
    if question is not None:
        try:
            progress = question.name
        except Exception:  # noqa: BLE001
            progress = None
        check(progress == "Removing software. Please wait...",
              "the question line became the progress text: %r" % progress)
    check(not any(os.path.exists(f) for f in files), "the described files were removed")
    speech.said_after(lambda: desk.key("Return"))


def main():
    folder = os.path.join(SANDBOX, "program")
    uninstaller, files = described_program(folder)
    with heard_desktop(SANDBOX) as (desk, speech):
        remove_under_orca(desk, speech, uninstaller, files)


if __name__ == "__main__":
    checks.run(main)
