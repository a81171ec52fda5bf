#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game as a screen reader finds it, read through AT-SPI as Orca reads it.

Brings up a private stack: Xvfb on a free display (-displayfd), a private runtime and config folder, a private
D-Bus session (dbus-run-session), the accessibility bus (at-spi-bus-launcher) and the game with accessibility
always on; everything it starts is stopped by its PID. Then: the spots and counters after a start with
favourite spots, the buttons pressed through their actions, the announcements of a whole round in the order
of the draw, a spot picked with Right then Space, actions that do nothing under a notice, the Winnings item
pressed through its action, and the picks in TALVIX.INI after File > Exit.

Usage: test_screen_reader.py PROGRAM. Exit status 0 when every check holds, 1 on a failed check, 77 when a
tool of the stack is missing.
"""

import configparser
import os
import shutil
import subprocess
import sys
import time

from orcaspeech import PATIENCE, check, failures, private_desktop, stop

INNER = "TALVIX_SCREEN_READER_INNER"
PICKS = [31, 32, 33, 34, 35, 36, 37, 38, 39]  # nine, so that one more can be picked from the keyboard

# ---------------------------------------------------------------- outer: the X server and the session bus

def outer(program):
    for tool in ("Xvfb", "dbus-run-session", "xdotool", "/usr/libexec/at-spi-bus-launcher"):
        if not shutil.which(tool):
            print(f"SKIP: {tool} is missing")
            return 77
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        print("SKIP: python3-pyatspi is missing")
        return 77
    return private_desktop(INNER, [sys.executable, os.path.abspath(__file__), program], 400)


# ---------------------------------------------------------------- inner: the accessibility bus and the game

def pump(seconds):
    ctx = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while ctx.pending():
            ctx.iteration(False)
        time.sleep(0.01)


def wait_for(condition, seconds):
    end = time.time() + seconds
    while time.time() < end:
        got = condition()
        if got:
            return got
        pump(0.1)
    return condition()


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def app_named(name):
    """The program of that name on the accessibility bus, once it shows something; else None."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name and app.childCount > 0:
            return app
    return None


def find(app, role, name):
    for acc in walk(app):
        if acc.getRoleName() == role and acc.name.replace("&", "") == name:
            return acc
    return None


def press(acc, action):
    act = acc.queryAction()
    for i in range(act.nActions):
        if act.getName(i) == action:
            return act.doAction(i)
    raise KeyError(action)


def counter(board, name):
    for i in range(board.childCount):
        c = board.getChildAtIndex(i)
        if c.getRoleName() == "label" and c.name == name:
            return int(c.queryText().getText(0, -1))
    return None


def key(window, name):
    subprocess.run(["xdotool", "windowfocus", "--sync", window], stderr=subprocess.DEVNULL, timeout=30)
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], timeout=30)


def inner(program):
    global pyatspi, GLib
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    try:
        for _ in range(1200):
            r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                                "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
            if r.returncode == 0 and "unix:" in r.stdout:
                break
            time.sleep(0.1)
        import pyatspi
        from gi.repository import GLib

        ini = os.path.join(os.environ["XDG_CONFIG_HOME"], "TALVIX.INI")
        with open(ini, "w", newline="\r\n") as f:
            f.write("[Settings]\nSound=0\nLeft=0\nTop=0\n[CurrentGame]\nCredits=1000\nBorrowed=1000\n")
            f.write("".join(f"Spot_#{k + 1}={PICKS[k] if k < len(PICKS) else 0}\n" for k in range(10)))
        game = subprocess.Popen([program], env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                                    QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb"))

        app = wait_for(lambda: app_named("Orvanta"), PATIENCE)
        if not check(app is not None, "the game is on the accessibility bus"):
            return 1
        board = wait_for(lambda: find(app, "panel", "Keno board"), PATIENCE)
        if not check(board is not None, 'the board is named "Keno board"'):
            return 1

        # The spots after a start with favourite spots.
        spots = {}
        for i in range(board.childCount):
            c = board.getChildAtIndex(i)
            if c.getRoleName() == "check box" and c.name.startswith("Spot "):
                spots[int(c.name[5:])] = c
        check(sorted(spots) == list(range(1, 81)), "80 check boxes named Spot 1 to Spot 80")
        picked = sorted(n for n, c in spots.items() if "checked" in states(c))
        check(picked == PICKS, f"the favourite spots are checked: {picked}")
        odd = {n: sorted(states(c)) for n, c in spots.items() if "focusable" not in states(c)}
        check(not odd, f"every spot is focusable: {odd or 'yes'}")
        e = spots[1].queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        check((e.width, e.height) == (48, 32), f"a spot's rectangle is its cell: {e.width}x{e.height}")

        before = {n: counter(board, n) for n in ("Credits", "Spots", "Bet", "Hits", "Winnings")}
        check(before == {"Credits": 1000, "Spots": 9, "Bet": 0, "Hits": 0, "Winnings": 0},
              f"the counters at start: {before}")
        buttons = {n: find(board, "push button", n) for n in ("Clear All", "Bet 1", "Bet Max", "Start")}
        check(all(buttons.values()), "the four picture buttons are buttons named by their words")
        keys = {n: b.queryAction().getKeyBinding(0) for n, b in buttons.items() if b}
        check(keys == {"Clear All": "C", "Bet 1": "B", "Bet Max": "M", "Start": "Enter"},
              f"their keys are their key bindings: {keys}")

        # Bet 1 through its action.
        press(buttons["Bet 1"], "Press")
        check(wait_for(lambda: counter(board, "Bet") == 1 and counter(board, "Credits") == 999, PATIENCE),
              "Bet 1 pressed through its action stakes one credit")

        # A whole round through Start's action, with every announcement in order.
        said = []

        def heard(event):
            try:
                if event.type.startswith("object:announcement"):
                    said.append(str(event.any_data))
                elif event.source.getRoleName() == "notification" and event.detail1 == 1:
                    said.append(event.source.name)
            except Exception:
                pass

        kinds = ["object:state-changed:showing", "object:announcement"]
        pyatspi.Registry.registerEventListener(heard, *kinds)
        press(buttons["Start"], "Press")
        outcome = wait_for(lambda: [s for s in said if "credits " in s], PATIENCE)
        pump(0.5)
        pyatspi.Registry.deregisterEventListener(heard, *kinds)
        strip = find(board, "list", "Drawn balls")
        balls = [strip.getChildAtIndex(i).name for i in range(strip.childCount)] if strip else []
        check(len(balls) == 20 and all(b.startswith("ball ") or b == "bonus ball" for b in balls),
              f"the strip lists the twenty balls drawn: {balls}")
        expect = []
        hits = 0
        for b in balls:
            if b == "bonus ball":
                expect.append("bonus ball")
            elif int(b[5:]) in PICKS:
                expect.append(f"hit {b[5:]}")
                hits += 1
        bonus = [s for s in said if s.startswith("bonus hit on ")]
        expect += bonus
        after = {n: counter(board, n) for n in ("Credits", "Spots", "Bet", "Hits", "Winnings")}
        win = after["Credits"] - 999
        bonus_part = ""
        if "bonus ball" in balls:
            bonus_part = f"bonus ball on {bonus[0][13:]}, " if bonus else "bonus ball, "
        hits += len(bonus)
        expect.append(f"{hits} hit{'' if hits == 1 else 's'}, {bonus_part}"
                      + (f"you win {win} credits" if win > 0 else "no win") + f", credits {after['Credits']}")
        check(said == expect, f"the round's announcements, in the order of the draw: {said} (expected {expect})")
        check(after["Hits"] == hits and after["Winnings"] == win and after["Bet"] == 1 and after["Spots"] == 9,
              f"the counters after the round: {after}")
        marks = {n: c.description for n, c in spots.items() if c.description}
        drawn = {int(b[5:]) for b in balls if b != "bonus ball"}
        check(all(("hit" in m) == (n in PICKS) and (m == "drawn") == (n not in PICKS) and n in drawn | set(PICKS)
                  for n, m in marks.items()) and {n for n, m in marks.items() if m == "drawn"} == drawn - set(PICKS),
              f"the round's marks in the spots' descriptions: {marks}")

        # Right then Space from the keyboard: the cursor shows on spot 1, the screen reader follows it.
        window = subprocess.run(["xdotool", "search", "--name", "^Orvanta$"], capture_output=True,
                                text=True).stdout.split()
        if not check(bool(window), "the game's window is found on the display"):
            return 1
        focus = []
        pyatspi.Registry.registerEventListener(lambda e: focus.append(e.source.name), "focus:")
        key(window[0], "Right")
        wait_for(lambda: "Spot 1" in focus, PATIENCE)
        check("Spot 1" in focus and "focused" in states(spots[1]), f"Right moves the focus to Spot 1: {focus}")
        key(window[0], "space")
        check(wait_for(lambda: "checked" in states(spots[1]), PATIENCE), "Space checks the spot under the cursor")

        # An eleventh pick through its toggle opens a notice; beneath it the actions do nothing, as clicks would:
        # no second box, no pick, no round.
        def notices():
            return [w for w in app if w is not None and w.name == "Information" and "showing" in states(w)]

        credits = counter(board, "Credits")
        press(spots[50], "Toggle")
        check(wait_for(lambda: len(notices()) == 1, PATIENCE), "an eleventh pick opens a notice")
        for _ in range(5):
            press(buttons["Start"], "Press")
        press(spots[60], "Toggle")
        pump(1.0)
        check(len(notices()) == 1, f"presses of Start under the notice open no box: {len(notices())} open")
        check("checked" not in states(spots[60]) and counter(board, "Credits") == credits,
              "a toggle under the notice picks nothing, and no round is played")
        ok = find(notices()[0], "push button", "OK") if notices() else None
        if ok is not None:
            press(ok, "Press")
        check(wait_for(lambda: not notices(), PATIENCE), "OK closes the notice")

        # The Winnings item's press is answered before its box opens; the box then shows.
        try:
            press(find(app, "menu item", "Winnings"), "Press")
            answered = True
        except Exception as e:
            print(f"# the press of Winnings: {e}")
            answered = False
        check(answered, "the press of Winnings is answered")
        check(wait_for(lambda: len(notices()) == 1, PATIENCE), "the Winnings box shows after the press")
        ok = find(notices()[0], "push button", "OK") if notices() else None
        if ok is not None:
            press(ok, "Press")
        check(wait_for(lambda: not notices(), PATIENCE), "OK closes the Winnings box")

        # File > Exit through its action: the pick is saved.
        press(find(app, "menu item", "Exit"), "Press")
        try:
            game.wait(30)
        except subprocess.TimeoutExpired:
            pass
        check(game.poll() == 0, "File > Exit ends the game")
        p = configparser.ConfigParser(strict=False)
        p.optionxform = str
        p.read(ini)
        saved = sorted(int(p.get("CurrentGame", f"Spot_#{k}", fallback="0")) for k in range(1, 11))
        check(saved == sorted(PICKS + [1]), f"the picks in TALVIX.INI after Exit: {saved}")
    finally:
        stop(game)
        stop(bus)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(inner(sys.argv[1]) if os.environ.get(INNER) else outer(sys.argv[1]))
