#!/usr/bin/python3
"""The game heard through Orca 48 (the reader "JAWS For Windows"): one whole turn, and every text
the game says reaches the player through Orca, exactly and in order, in Orca's speech and on its
braille line, none cut off by the game's own focus moves; a key pressed during a long text cuts
it short. Then the same turn with no screen reader listening: every text reaches the speech
server straight from the game; and a game that sees Orca start and stop while it runs speaks
through Orca only while Orca runs. Skips (77) where Orca is older than 48 or Qt older than 6.8."""
import contextlib
import os
import re
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checklist import BIN, SANDBOX, Checklist, register_dice_control  # noqa: E402
from desktop import Desktop  # noqa: E402
from speechserver import Orca, SpeechServer  # noqa: E402

SKIP = 77
checks = Checklist()
check = checks.check

HINTS = ["Press F1 for help", "Press F2 for status", "Press control A to select all dice"]
EMPTY_CARD = ("Open: Ones, Twos, Threes, Fours, Fives, Sixes, 3 of a kind, 4 of a kind, Full house, "
              "Small straight, Large straight, Quintor, Chance. "
              "Quintor Bonus: 0, Lower Total: 0, Upper Bonus: 0, Upper Total: 0, Grand total: 0")
REFUSAL = "You must select one or more dice to roll.  Press the space bar to select a dice."
DICE = re.compile(r"[1-6]( selected)?(, [1-6]( selected)?){4}")
DICE_ROW = re.compile(r"[1-6]( Selected)?")


def version_of(argv, pattern):
    try:
        out = subprocess.check_output(argv, text=True, stderr=subprocess.STDOUT)
    except (OSError, subprocess.CalledProcessError):
        return None
    found = re.search(pattern, out)
    return tuple(int(n) for n in found.groups()) if found else None


def reason_to_skip():
    orca = version_of(["orca", "--version"], r"Orca version (\d+)\.(\d+)")
    if not orca or orca < (48, 0):
        return "Orca 48 or later is needed, found %s" % (orca,)
    qt = version_of(["pkg-config", "--modversion", "Qt6Gui"], r"(\d+)\.(\d+)")
    if not qt or qt < (6, 8):
        return "Qt 6.8 or later is needed, found %s" % (qt,)
    return None


def same(a, b):
    return " ".join(a.split()) == " ".join(b.split())


def in_order(heard, expected):
    """The expected texts (strings, or patterns for texts that depend on the dice) each heard
    whole, in order; the first missing one, else None."""
    at = 0
    for want in expected:
        match = (lambda h: want.fullmatch(h.strip())) if hasattr(want, "fullmatch") else (lambda h: same(h, want))
        while at < len(heard) and not match(heard[at]):
            at += 1
        if at == len(heard):
            return want if isinstance(want, str) else want.pattern
        at += 1
    return None


class Turn:
    """One whole turn driven by keys; `texts` is what the game says, in order."""

    def __init__(self, desk, quiet):
        self.desk, self.quiet, self.texts = desk, quiet, []

    def step(self, keys, says=()):
        for k in keys:
            self.desk.key(k)
        self.texts.extend(says)
        self.quiet()

    def play(self, start):
        start()
        self.desk.wait_for_window("Screen Reader")
        self.step(["Return"], HINTS + ["Roll number  1"])                      # the reader chosen
        self.step(["Down", "space"])                                           # a die marked
        self.step(["Return"], ["Roll number  2"])                              # a roll
        self.step(["Down", "space"])                                           # a die marked
        self.step(["F2"], ["Roll number  2"])
        self.step(["F3"], [DICE])
        self.step(["F4"], [EMPTY_CARD])
        self.step(["space", "Return"], [REFUSAL, DICE_ROW])                    # a refusal
        self.step(["Tab", "Tab"], ["Score"])
        self.step(["Return"], ["Roll number  1", "Your dice"])                 # a scoring
        self.desk.key("ctrl+n")
        self.step(["Return"], HINTS + ["Roll number  1"])                      # New Game, Yes


def orca_lines(debug_file, kind):
    with open(debug_file, encoding="utf-8", errors="replace") as f:
        # "06:30:22.316445 - BRAILLE LINE:  'text'", speech lines with Orca's voice after the text.
        return [m.group(1) for m in re.finditer(r"^(?:[\d:.]+ - )?%s:\s+'(.*)'(?:\s+\{.*\})?\s*$" % kind,
                                                f.read(), re.M)]


@contextlib.contextmanager
def first_start(folder, suffix="", paced=False):
    """A private desktop for a first start of the game (no stored choices), with the dice control
    registered and a speech server of its own, as (desktop, speech); the folders are named with
    `suffix`."""
    shutil.rmtree(os.environ["PAV_REGISTRY"], ignore_errors=True)
    with Desktop(os.path.join(folder, "desktop" + suffix)) as desk:
        register_dice_control(desk.env)
        speech = SpeechServer(os.path.join(folder, "speechd" + suffix), paced=paced)
        speech.start(desk.env)
        try:
            yield desk, speech
        finally:
            speech.stop()


def through_orca(folder):
    debug = os.path.join(folder, "orca-debug.txt")
    with first_start(folder, paced=True) as (desk, speech):
        orca = Orca(desk, speech, os.path.join(folder, "orca-prefs"), debug_file=debug)
        try:
            turn = Turn(desk, lambda: speech.said_after(lambda: None, quiet=2.5, limit=20))
            turn.play(lambda: desk.start_program([os.path.join(BIN, "quintor")], "quintor.log",
                                                 speech.client_env({})))
            played = speech.voiced()
            desk.key("F4")
            time.sleep(0.5)
            speech.said_after(lambda: desk.key("Down"), quiet=2.5)
        finally:
            orca.stop()
    spoken, braille = orca_lines(debug, "SPEECH OUTPUT"), orca_lines(debug, "BRAILLE LINE")
    missing = in_order(spoken, turn.texts)
    check(missing is None, "Orca speaks every text of the turn, in order (first missing: %r)" % missing)
    missing = in_order(braille, turn.texts)
    check(missing is None, "Orca shows every text of the turn on braille, in order (first missing: %r)" % missing)
    cut = [t for t in turn.texts if isinstance(t, str) and not all(speech.heard_whole(t, played))]
    check(not cut, "no text of the game is cut off before the player's own key: %s" % cut)
    cards = speech.heard_whole(EMPTY_CARD)
    check(len(cards) >= 2 and cards[0] and not cards[-1], "a key pressed during F4's card cuts it short: %s" % cards)


def without_reader(folder):
    with first_start(folder, "-alone") as (desk, speech):
        turn = Turn(desk, lambda: speech.said_after(lambda: None, quiet=1.5, limit=20))
        turn.play(lambda: desk.start_program([os.path.join(BIN, "quintor")], "quintor-alone.log",
                                             speech.client_env({})))
    missing = in_order(speech.queued(), turn.texts)
    check(missing is None, "with no reader listening every text reaches the speech server (first missing: %r)"
          % missing)


def follows_reader(folder):
    debug = os.path.join(folder, "orca-follow-debug.txt")
    with first_start(folder, "-follow") as (desk, speech):
        status = lambda: speech.said_after(lambda: desk.key("F2"), quiet=2.0)  # noqa: E731
        desk.start_program([os.path.join(BIN, "quintor")], "quintor-follow.log", speech.client_env({}))
        desk.wait_for_window("Screen Reader")
        speech.said_after(lambda: desk.key("Return"), quiet=2.0)
        mark = len(speech.messages())
        status()
        before = speech.messages()[mark:]
        orca = Orca(desk, speech, os.path.join(folder, "orca-follow-prefs"), debug_file=debug)
        try:
            mark = len(speech.messages())
            status()
            during = speech.messages()[mark:]
        finally:
            orca.stop()
        time.sleep(1)
        mark = len(speech.messages())
        status()
        after = speech.messages()[mark:]
    # The game's own messages are plain text; Orca's come in markup.
    plain = lambda said: [m for m in said if same(m, "Roll number  1")]  # noqa: E731
    orcas = [m for m in during if "<speak>" in m and same(re.sub(r"<[^>]*>", "", m), "Roll number  1")]
    check(plain(before), "before Orca starts the game speaks straight to the server: %s" % before)
    check(not plain(during) and orcas,
          "once Orca runs the game speaks through it: %s" % during)
    check(plain(after), "once Orca has stopped the game speaks straight to the server again: %s" % after)


def main():
    # The logs are appended to: a run starts from none.
    shutil.rmtree(os.path.join(SANDBOX, "orca48"), ignore_errors=True)
    through_orca(os.path.join(SANDBOX, "orca48"))
    without_reader(os.path.join(SANDBOX, "orca48"))
    follows_reader(os.path.join(SANDBOX, "orca48"))


if __name__ == "__main__":
    reason = reason_to_skip()
    if reason:
        print("skipped: " + reason)
        sys.exit(SKIP)
    checks.run(main)
