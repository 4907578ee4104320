#!/usr/bin/python3
"""The real screen reader on the real game: what Orca and the game say, as it reaches a private
speech server that both speak through (the reader "JAWS For Windows"), shows Orca reading the
current row wherever the player arrives in a list, saying checked and not checked when Space
toggles a dice row, and the game's Speak Dice and Speak Score texts. (Orca's own debug record is
block-buffered, so it cannot be read while Orca runs.)"""
import os
import re
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checklist import BIN, SANDBOX, Checklist, register_dice_control  # noqa: E402
from speechserver import heard_desktop  # noqa: E402

checks = Checklist()
check = checks.check

EMPTY_CARD = ("Open: Ones, Twos, Threes, Fours, Fives, Sixes, 3 of a kind, 4 of a kind, Full house, "
              "Small straight, Large straight, Quintor, Chance. "
              "Quintor Bonus: 0, Lower Total: 0, Upper Bonus: 0, Upper Total: 0, Grand total: 0")
DICE = re.compile(r"[1-6]( selected)?(, [1-6]( selected)?){4}")
DICE_ROW = re.compile(r"^[1-6]( Selected)?\b")  # a dice row as Orca reads it
# The help document as Orca reads it when it opens: its role, then its first heading; Orca 48 goes
# on with the view's description after a line break.
HELP_DOCUMENT = re.compile(r"document\b.*\bAccessible Quintor Help[. ]*(\n\s*Use the arrow keys .*)?$", re.S)


def play(speech, desk):
    said = lambda *keys: speech.said_after(lambda: desk.key(*keys))  # noqa: E731

    opening = speech.said_after(
        lambda: desk.start_program([os.path.join(BIN, "quintor")], "quintor.log", speech.client_env({})),
        quiet=3, limit=30)
    check(any("JAWS For Windows" in s for s in opening),
          "the reader window opens with Orca on its current row: %s" % opening)
    check(sum(s.count("Screen Reader") for s in opening) == 1,
          "the reader window's title is said once: %s" % opening)
    start = speech.said_after(lambda: desk.key("Return"), quiet=3, limit=20)
    check("Roll number  1" in start, "with JAWS For Windows the game speaks through the same server: %s" % start)

    arrival = said("Down")
    check(any(DICE_ROW.search(s) for s in arrival), "Orca reads the dice row the player arrives on: %s" % arrival)
    on = said("space")
    check(any(re.search(r"(?<!not )checked", s) for s in on), "Space: Orca says checked: %s" % on)
    off = said("space")
    check(any("not checked" in s for s in off), "Space again: Orca says not checked: %s" % off)

    def about():
        desk.alt("h")
        desk.key("a")
    opened = speech.said_after(about, quiet=3, limit=20)
    check(any("Version 1.0.0" in s for s in opened), "the About window's version line is read: %s" % opened)
    said("Return")

    dice = said("F3")
    check(any(DICE.fullmatch(s) for s in dice), "F3 speaks the five dice: %s" % dice)
    card = said("F4")
    check(EMPTY_CARD in card, "F4 speaks the empty card, its open categories and then its totals: %s" % card)
    # A key during the card: the game's speech stops before Orca reads where the key led.
    desk.key("F4")
    time.sleep(0.5)
    moved = said("Down")
    cards = speech.heard_whole(EMPTY_CARD)
    check(len(cards) >= 2 and cards[0] and not cards[-1] and any(DICE_ROW.search(s) for s in moved),
          "a key pressed during F4's card cuts it short, then Orca reads the row: %s %s" % (cards, moved))

    status = said("Tab", "Tab", "Tab", "Tab")
    check(any(re.search(r"Roll number +1\b", s) for s in status[-3:]),
          "Tab to the status line: Orca reads all of it: %s" % status)
    said("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")

    score = said("Tab", "Tab")
    check(any(s.startswith("Ones:") for s in score), "Tab into the score list: Orca reads its current row: %s" % score)
    scored = said("Return")
    check(any(DICE_ROW.search(s) for s in scored), "after a scoring Orca reads dice row 0: %s" % scored)

    # The other twelve categories, each the next open row, and the final sheet.
    for turn in range(1, 12):
        desk.key("Tab", "Tab", *(["Down"] * turn), "Return")
        time.sleep(0.5)
    sheet = said("Tab", "Tab", *(["Down"] * 12), "Return")
    check(any(re.match(r"Grand total: \d+", s) for s in sheet),
          "the final sheet opens with Orca on its Grand total row: %s" % sheet)


def read_help(speech, desk):
    opened = speech.said_after(
        lambda: desk.start_program([os.path.join(BIN, "helpview"), os.path.join(BIN, "quinhelp.hlp")],
                                   "helpview.log", speech.client_env({})), quiet=3, limit=20)
    check(any("Accessible Quintor Help frame" in s for s in opened) and
          any(HELP_DOCUMENT.search(s) for s in opened),
          "the help opens with its title, then the document on its first heading: %s" % opened)
    line = speech.said_after(lambda: desk.key("Down"))
    check(any(s.startswith("Accessible Quintor is a dice game") and "your own best game" in s for s in line),
          "Down reads the whole first paragraph: %s" % line)
    desk.key("Escape")


def main():
    shutil.rmtree(os.environ["PAV_REGISTRY"], ignore_errors=True)  # a first start
    with heard_desktop(SANDBOX) as (desk, speech):
        register_dice_control(desk.env)
        play(speech, desk)
        read_help(speech, desk)


if __name__ == "__main__":
    checks.run(main)
