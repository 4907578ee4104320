#!/usr/bin/python3
"""The game as a screen reader sees it: drives the real program by keys under Xvfb and checks,
through the AT-SPI client that Orca itself uses, what it exposes."""
import os
import shutil
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from accessibles import by_role, descendants, key_binding, text_of, wait_for  # noqa: E402
from checklist import BIN, SANDBOX, Checklist, register_dice_control  # noqa: E402
from desktop import Desktop  # noqa: E402

checks = Checklist()
check = checks.check


def app_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def window(app, title):
    """A top-level window of the application, by its title."""
    def find():
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.name == title:
                return child
        return None
    return wait_for(find)


def top_level(app, accept):
    def find():
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and accept(child):
                return child
        return None
    return wait_for(find, 15)


def states(node):
    return node.getState()


def rows(listbox):
    return [listbox.getChildAtIndex(i) for i in range(listbox.childCount)]


def is_current(listbox, row):
    """Row `row` is the list's one selected row, and focused: what a screen reader reads on arrival."""
    try:
        found = [states(r) for r in rows(listbox)]
        return (row < len(found) and found[row].contains(pyatspi.STATE_FOCUSED)
                and [i for i, st in enumerate(found) if st.contains(pyatspi.STATE_SELECTED)] == [row])
    except Exception:  # noqa: BLE001 - rows vanish while a list is rebuilt
        return False


def shows_current(listbox, row):
    return wait_for(lambda: is_current(listbox, row), 5) is not None


def focused(app):
    found = descendants(app, lambda n: states(n).contains(pyatspi.STATE_FOCUSED)
                        and n.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_PUSH_BUTTON,
                                            pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
                                            pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL,
                                            pyatspi.ROLE_UNKNOWN))
    return found[0] if found else None


class Events:
    def __init__(self):
        self.seen = []
        pyatspi.Registry.registerEventListener(self._on, "object:state-changed:checked",
                                               "object:state-changed:focused", "focus:")

    def _on(self, event):
        try:
            self.seen.append((event.type, event.source.getRole(), event.source.name, event.detail1))
        except Exception:  # noqa: BLE001
            pass

    def pump(self, seconds=0.6):
        # Events arrive through the client library's main loop.
        context = GLib.MainContext.default()
        end = time.time() + seconds
        while time.time() < end:
            while context.iteration(False):
                pass
            time.sleep(0.05)

    def take(self):
        self.pump()
        seen, self.seen = self.seen, []
        return seen


def main():
    shutil.rmtree(os.environ["PAV_REGISTRY"], ignore_errors=True)  # a first start
    with Desktop(os.path.join(SANDBOX, "desktop")) as desk:
        env = dict(desk.env)
        register_dice_control(env)
        extra = {"SPEECHD_CMD": "/bin/false",
                 "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(SANDBOX, "no-speech-server")}
        game = desk.start_program([os.path.join(BIN, "quintor")], "quintor.log", extra)
        events = Events()
        app = wait_for(lambda: app_named("quintor"), 20)
        if not check(app is not None, "the game is on the accessibility bus"):
            return

        # First start: the reader window comes up by itself.
        reader = window(app, "Screen Reader")
        if check(reader is not None, 'the reader window "Screen Reader" is exposed'):
            lists = by_role(reader, pyatspi.ROLE_LIST)
            check(lists and [r.name for r in rows(lists[0])] == ["JAWS For Windows", "Window-Eyes"],
                  "the reader list shows its two rows")
            check(lists and shows_current(lists[0], 0),
                  "the reader list's current row 0 is selected and focused")
            ok = by_role(reader, pyatspi.ROLE_PUSH_BUTTON, "OK")
            check(bool(ok) and states(ok[0]).contains(pyatspi.STATE_IS_DEFAULT),
                  "the reader window's OK is its default button")
            desk.key("Return")

        main_window = window(app, "Accessible Quintor")
        if not check(main_window is not None, 'the main window is found by its title "Accessible Quintor"'):
            return
        time.sleep(1)
        lists = by_role(main_window, pyatspi.ROLE_LIST)
        dice = next((l for l in lists if l.childCount == 5), None)
        score = next((l for l in lists if l.childCount == 18), None)
        check(dice is not None, "the dice list shows five rows")
        check(score is not None, "the score list shows eighteen rows")
        if not (dice and score):
            return
        # The game says "Your dice" and "Score" as focus arrives; a name would be heard again.
        check(dice.name == "" and score.name == "", "neither list has a name of its own (%r, %r)"
              % (dice.name, score.name))
        check(all(r.name.isdigit() and 1 <= int(r.name) <= 6 for r in rows(dice)),
              "each dice row is the die's face: %s" % [r.name for r in rows(dice)])
        check([r.name for r in rows(score)][0] == "Ones: " and rows(score)[17].name == "Grand total: ",
              "the score rows carry their labels")
        # The bridge of this toolkit version reports checkability through the role: a check box.
        check(all(r.getRole() == pyatspi.ROLE_CHECK_BOX or states(r).contains(pyatspi.STATE_CHECKABLE)
                  for r in rows(dice)), "every dice row reports that it is checkable")

        # Space toggles the current dice row both ways.
        tab_to(desk, app, dice)
        desk.key("Home")  # the first row becomes current (a list may have none yet)
        check(shows_current(dice, 0), "Home: dice row 0 is selected and focused")
        events.take()
        desk.key("space")
        first = rows(dice)[0]
        check(states(first).contains(pyatspi.STATE_CHECKED), "Space checks the current dice row")
        check(first.name.endswith(" Selected"), "a checked row reads ' Selected' (%r)" % first.name)
        seen = events.take()
        check(any(t == "object:state-changed:checked" and d == 1 for t, _, _, d in seen),
              "checking sends the checked state change")
        desk.key("space")
        first = rows(dice)[0]
        check(not states(first).contains(pyatspi.STATE_CHECKED), "Space again unchecks it")
        check(shows_current(dice, 0), "toggling keeps dice row 0 selected and focused")
        desk.key("Down")
        check(shows_current(dice, 1), "Down: dice row 1 is the one selected and focused row")
        seen = events.take()
        check(any(t == "object:state-changed:checked" and d == 0 for t, _, _, d in seen),
              "unchecking sends the checked state change")

        status = [n for n in by_role(main_window, pyatspi.ROLE_TEXT) + by_role(main_window, pyatspi.ROLE_ENTRY)
                  if text_of(n).startswith("Roll number")]
        check(bool(status) and text_of(status[0]) == "Roll number  1", "the status text is readable")

        buttons = {b.name for b in by_role(main_window, pyatspi.ROLE_PUSH_BUTTON)}
        check({"Role selected dice", "Score these dice"} <= buttons, "the buttons carry their captions")

        dice_controls = [n.name for n in descendants(main_window, lambda n: n.name.startswith("Die "))]
        check(len(dice_controls) == 5, "the five dice controls say which die and face: %s" % dice_controls)

        # Tab moves through the tab order; each list reports focus when it gets it.
        order = []
        for _ in range(8):
            desk.key("Tab")
            now = focused(app)
            order.append((now.getRole(), now.name, now.childCount) if now else None)
        lists_reached = {c for r, _, c in filter(None, order) if r == pyatspi.ROLE_LIST}
        check({5, 18} <= lists_reached, "Tab reaches both lists, which report focus: %s" % order)

        # Menus carry captions and access keys.
        desk.alt("g")
        items = {i.name: i for i in by_role(app, pyatspi.ROLE_MENU_ITEM)}
        check({"New Game ", "Screen Reader...", "Exit Program"} <= set(items),
              "the Game menu's items carry their captions: %s" % sorted(items))
        keys = {name: key_binding(item) for name, item in items.items()}
        expected = {"Game": "Alt+G", "Exit Program": "Alt+x", "New Game ": "Ctrl+N", "Select All Dice": "Ctrl+A",
                    "Speak Dice F3": "Alt+d", "Speak Score F4": "Alt+c"}
        check(all(keys.get(name, "").lower() == key.lower() for name, key in expected.items()),
              "the menus carry their access keys and shortcuts: %s" % {n: keys.get(n) for n in expected})
        desk.key("Escape")

        # A question box is an alert whose text and buttons are readable.
        desk.key("ctrl+n")
        alert = wait_for(lambda: next(iter(by_role(app, pyatspi.ROLE_ALERT)), None))
        if check(alert is not None, "New Game asks in an alert"):
            labels = [l.name for l in by_role(alert, pyatspi.ROLE_LABEL)]
            check(any("new game" in l.lower() for l in labels), "the alert's text is readable: %s" % labels)
            answers = {b.name for b in by_role(alert, pyatspi.ROLE_PUSH_BUTTON)}
            check({"&Yes", "&No"} <= answers or {"Yes", "No"} <= answers,
                  "the alert's buttons are readable: %s" % answers)
            desk.key("n")
            time.sleep(0.5)

        # The About window.
        desk.alt("h")
        desk.key("a")
        about = top_level(app, lambda n: n.name.startswith("About"))
        if check(about is not None, "the About window is exposed"):
            labels = [l.name for l in by_role(about, pyatspi.ROLE_LABEL) if l.name]
            check(len(labels) >= 2, "the About window's texts are readable: %s" % labels)
            check("Accessible Quintor Version 1.0.0" in labels,
                  "the About window's version line has words enough for a reader: %s" % labels)
            desk.key("Return")
            time.sleep(0.5)

        # Play to the end through the score list: each turn scores the next open category.
        for turn in range(13):
            tab_to(desk, app, score)
            if turn == 0:
                check(shows_current(score, 0), "Tab into the score list: row 0 is selected and focused")
            for _ in range(turn):
                desk.key("Down")
            desk.key("Return")
            if turn == 0:
                check(shows_current(dice, 0), "after a scoring dice row 0 is selected and focused")
        sheet = top_level(app, lambda n: n.name != "Accessible Quintor" and by_role(n, pyatspi.ROLE_LIST))
        if check(sheet is not None, "the final score sheet is exposed"):
            sheet_list = by_role(sheet, pyatspi.ROLE_LIST)[0]
            check(sheet_list.childCount == 18 and rows(sheet_list)[17].name.startswith("Grand total: "),
                  "the score sheet lists the card with its totals: %s" % [r.name for r in rows(sheet_list)][-4:])
            check(shows_current(sheet_list, 17), "the score sheet's Grand total row is selected and focused")
            desk.screenshot(os.path.join(SANDBOX, "score-sheet.png"))
        game.terminate()
        check_help_viewer(desk)


def check_help_viewer(desk):
    """The help opens as a document: its title, its first heading where the caret is, whole lines
    of the help (not the window's wrapped lines) and its headings as headings."""
    viewer = desk.start_program([os.path.join(BIN, "helpview"), os.path.join(BIN, "quinhelp.hlp")], "helpview.log")
    app = wait_for(lambda: app_named("helpview"), 20)
    if not check(app is not None, "the help viewer is on the accessibility bus"):
        return
    frame = window(app, "Accessible Quintor Help")
    if check(frame is not None and frame.getRole() == pyatspi.ROLE_FRAME,
             'the help opens as the window "Accessible Quintor Help"'):
        documents = by_role(frame, pyatspi.ROLE_DOCUMENT_FRAME, "Accessible Quintor Help")
        if check(len(documents) == 1, "the help window holds one document named after the help"):
            text = documents[0].queryText()
            first = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)[0]
            check(first.strip() == "Accessible Quintor Help", "the caret is on the first heading: %r" % first)
            desk.key("Down")
            line = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)[0].strip()
            check(line.startswith("Accessible Quintor is a dice game") and line.endswith("your own best game."),
                  "Down reads the whole first paragraph: %r" % line)
            headings = [h.name for h in by_role(documents[0], pyatspi.ROLE_HEADING)]
            check({"Keys", "Menus", "Scoring rules"} <= set(headings), "the headings are headings: %s" % headings)
    viewer.terminate()


def tab_to(desk, app, target):
    """Tabs until `target` has the focus, as a player would."""
    for _ in range(10):
        now = focused(app)
        if now is not None and now.getRole() == target.getRole() and now.name == target.name \
                and now.childCount == target.childCount:
            return True
        desk.key("Tab")
    return False


if __name__ == "__main__":
    checks.run(main)
