#!/usr/bin/python3
"""The real screen reader on one whole turn with Speak Results on, and on the boxes that ask or
tell: each step's texts are heard once and in the game's order, nothing is heard twice, a question
box is heard each time it opens (also after one was left with Escape), and F1 without a program
for the help says why. Orca 43 and Orca 48 put their own words for where the focus lands (roles,
the list, the window) differently among the game's texts; the game's texts are the same on both."""
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_orca48 import version_of  # noqa: E402
from checklist import BIN, Checklist, SANDBOX, register_dice_control  # noqa: E402
from speechserver import heard_desktop  # noqa: E402

checks = Checklist()
check = checks.check

SCORED = r"Ones, \d+ points?\. Total \d+\."
DICE = r"[1-6]( selected)?(, [1-6]( selected)?){4}"
MARKED = r"1: [1-6] selected"
NEW_GAME = re.escape("There is already a game in progress.\nAre you sure you want to start a new game?")
ROW = r"[1-6] check box (not )?checked\."
WINDOW = r"Accessible Quintor( frame)?"  # Orca 48 names the window back from a box with or without its role
ORCA_48 = (version_of(["orca", "--version"], r"Orca version (\d+)\.(\d+)") or (0, 0)) >= (48, 0)
KEY_ECHO = {"1", "return", "tab", "escape", "n", "f1", "left control", "left alt", "left shift"}


def orca_says(orca43, orca48):
    """The texts a step is heard as under the Orca that runs."""
    return orca48 if ORCA_48 else orca43


def said_once_in_order(heard, expected):
    """Whether each pattern of `expected` matches exactly one of the texts heard, in that order,
    and no text other than a key's echo is heard twice."""
    spoken = [s for s in heard if s.lower() not in KEY_ECHO]
    places = []
    for pattern in expected:
        hits = [i for i, s in enumerate(spoken) if re.fullmatch(pattern, s)]
        if len(hits) != 1:
            return False
        places.append(hits[0])
    plain = [s.rstrip(". ").lower() for s in spoken]
    return places == sorted(places) and len(set(plain)) == len(plain)


def whole_turn(speech, desk):
    said = lambda *keys: speech.said_after(lambda: desk.key(*keys), quiet=2.5)  # noqa: E731

    def speak_results_on():
        desk.alt("o")
        desk.key("r")
    switched = speech.said_after(speak_results_on)
    check(switched.count("Speak results on") == 1, "Options, Speak Results: heard once: %s" % switched)

    steps = [
        (("1",), [MARKED], "1 marks die 1"),
        (("Return",), ["Roll number  2", DICE], "Enter rolls: the roll number, then the dice"),
        (("1",), [MARKED], "1 marks die 1 again"),
        (("Return",), ["Roll number  3", DICE], "Enter rolls the last time"),
        (("Tab",), orca_says(["Role selected dice push button."], ["Role selected dice button."]),
         "Tab to the roll button"),
        (("Tab",), orca_says(["Score", "List with 18 items.", "Ones:"], [r"List with \d+ items", "Ones:", "Score"]),
         "Tab into the score list: Score once, and its row"),
        (("Return",), orca_says([SCORED, "Roll number  1", DICE, "Your dice", ROW],
                                [ROW, SCORED, "Roll number  1", DICE, "Your dice"]),
         "Enter scores: the points and total, the next turn's roll and dice, Your dice once, and the die"),
    ]
    for keys, expected, what in steps:
        heard = said(*keys)
        check(said_once_in_order(heard, expected), "%s: %s" % (what, heard))
    scored = heard  # the last step's
    check(not any(re.fullmatch(WINDOW + r"\.?", s) for s in scored),
          "the scoring rewrites the card without the window's name heard: %s" % scored)


def questions(speech, desk):
    said = lambda *keys: speech.said_after(lambda: desk.key(*keys), quiet=2.5)  # noqa: E731

    question = ["alert Accessible Quintor.", NEW_GAME, orca_says("Yes push button.", "Yes button.")]
    asked = said("ctrl+n")
    check(said_once_in_order(asked, question), "New Game: the question is heard: %s" % asked)
    left = said("Escape")
    check(said_once_in_order(left, orca_says([r"your dice [1-6]", "Accessible Quintor frame."],
                                             [WINDOW, ROW, r"your dice [1-6]"])),
          "Escape answers No, whose words send the player to the dice: %s" % left)
    marked = said("1")
    check(any(re.fullmatch(MARKED, s) for s in marked),
          "the focus is on the dice, where the words said: 1 marks die 1: %s" % marked)
    said("1")
    again = said("ctrl+n")
    check(said_once_in_order(again, question),
          "New Game after Escape: the question is heard again: %s" % again)
    said("n")


def help_missing(speech, desk):
    reason = speech.said_after(lambda: desk.key("F1"), quiet=3)
    check(any(s.startswith("Help cannot be opened. No program is registered to open ") for s in reason),
          "F1 with no program for the help: the box says why: %s" % reason)
    back = speech.said_after(lambda: desk.key("Return"), quiet=2.5)
    check(said_once_in_order(back, orca_says(["Accessible Quintor frame."], [WINDOW, ROW])),
          "OK returns to the game: %s" % back)


def main():
    shutil.rmtree(os.environ["PAV_REGISTRY"], ignore_errors=True)  # a first start: no help association
    with heard_desktop(SANDBOX) as (desk, speech):
        register_dice_control(desk.env)
        speech.said_after(
            lambda: desk.start_program([os.path.join(BIN, "quintor")], "quintor.log", speech.client_env({})),
            quiet=3, limit=30)
        start = speech.said_after(lambda: desk.key("Return"), quiet=3, limit=20)
        if not check("Roll number  1" in start, "the first game starts: %s" % start):
            return
        whole_turn(speech, desk)
        questions(speech, desk)
        help_missing(speech, desk)


if __name__ == "__main__":
    checks.run(main)
