#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The board as the screen reader Orca speaks it, on a private desktop, with the events on the bus counted.

The game's draws are seeded at a fixed time of day, 12:34:56.789 UTC, so its first round is known: spots 2,
22, 29 and 40 with a bet of 1 hit all four and draw the bonus ball, a win of 50 counted up credit by credit at the
real pace. Orca listens to every event meanwhile; a flood of them makes it drop events, the outcome's among
them. Checked: B is heard with the credits it leaves, the round's hits and its outcome are heard, the game
sends few events while the win is counted up, and C and a borrow from the menu are heard. What Orca
says is printed.

Usage: test_spoken_board.py PROGRAM (the game built with the fixed time of day). Exit status 0 when every
check holds, 1 on a failed check, 77 when a tool of the stack (Orca included) is missing.
"""

import subprocess
import sys
import time

import orcaspeech
from orcaspeech import check

PICKS = [2, 22, 29, 40]
OUTCOME = "4 hits, bonus ball, you win 50 credits, credits 1049"


def main(orca, work):
    import pyatspi
    from gi.repository import GLib

    def wait_said(text, seconds=orcaspeech.PATIENCE):
        """Waits for an utterance that holds text, handling the bus's events meanwhile."""
        context = GLib.MainContext.default()
        end = time.time() + seconds
        while time.time() < end:
            while context.pending():
                context.iteration(False)
            if any(text in s for s in orca.said()):
                return True
            time.sleep(0.05)
        return any(text in s for s in orca.said())

    def shown_windows():
        """How many windows of the game are shown on the X server: a menu that opens is one more."""
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(game.pid)], capture_output=True,
                           text=True, timeout=60)
        return len(r.stdout.split())

    def wait_for(condition, seconds):
        end = time.time() + seconds
        while time.time() < end:
            if condition():
                return True
            time.sleep(0.05)
        return condition()

    def heard(keys, text):
        """What Orca says after the keys, each announcement without the role and the full stop Orca adds."""
        mark = len(orca.said())
        subprocess.run(["xdotool", "key"] + keys, timeout=60)
        wait_said(text)
        orca.settle()
        said = orca.said()[mark:]
        print(f"# {' '.join(keys)}:", said)
        return [s[len("notification "):].rstrip(".") if s.startswith("notification ") else s for s in said]

    settings = "[Settings]\nSound=0\nLeft=0\nTop=0\n[CurrentGame]\nCredits=1000\nBorrowed=1000\n" + "".join(
        f"Spot_#{k + 1}={PICKS[k] if k < len(PICKS) else 0}\n" for k in range(10))
    game, main_window = orcaspeech.open_game(sys.argv[1], orca, settings)
    try:
        if not check(main_window is not None, "the game's window is shown"):
            return 1

        said = heard(["b"], "bet 1")
        check("bet 1, credits 999" in said, "B is heard with the credits it leaves")

        # The round, with every event of the game counted as it comes.
        events = []

        def count(event):
            try:
                name = event.source_name
            except Exception:
                name = ""
            events.append((time.time(), event.type, name))

        pyatspi.Registry.registerEventListener(count, "object")
        said = heard(["Return"], OUTCOME)
        pyatspi.Registry.deregisterEventListener(count, "object")
        hits = [s for s in said if s.startswith("hit ")]
        check(hits == ["hit 40", "hit 22", "hit 29", "hit 2"], f"each hit is heard as its ball lands: {hits}")
        check("bonus ball" in said, "the bonus ball is heard")
        check(OUTCOME in said, f"the outcome is heard: {OUTCOME}")
        counters = [e for e in events if e[1].startswith("object:text-changed")]
        # The win is counted up after the last ball has landed in the strip (and the bonus ball's spin).
        landed = [i for i, e in enumerate(events) if e[1] == "object:property-change:accessible-name"
                  and (e[2].startswith("ball ") or e[2] == "bonus ball")]
        count_up = events[landed[-1] + 1:] if landed else events
        print(f"# events on the bus during the round: {len(events)}, of them the counters' text changes: "
              f"{len(counters)}; after the last ball landed: {len(count_up)}: {[e[1:] for e in count_up]}")
        # Unheld, the count-up alone changes two counters' texts once per credit, each change two events.
        check(len(counters) <= 24, f"the counters send few events during the round: {len(counters)}")
        check(landed and len(count_up) <= 20, f"few events on the bus while the win is counted up: {len(count_up)}")

        said = heard(["c"], "picks cleared")
        check("picks cleared" in said, "C is heard")
        # Borrow Credits, its second item: 100. The arrow and Enter go only once the menu is open: sent at once,
        # on a busy machine they may reach the board before it opens.
        before = shown_windows()
        subprocess.run(["xdotool", "key", "alt+b"], timeout=60)
        if not wait_for(lambda: shown_windows() > before, 30):
            # With every core busy and the sanitizers on, the chord has once been seen to open nothing, the
            # keys passing through the accessibility bus on their way: typed once more, as a player would.
            print("# the menu did not open within 30 s: alt+b once more")
            subprocess.run(["xdotool", "key", "alt+b"], timeout=60)
        check(wait_for(lambda: shown_windows() > before, orcaspeech.PATIENCE), "Borrow Credits opens")
        said = heard(["Down", "Return"], "borrowed")
        check("borrowed 100, credits 1149" in said, "a borrow is heard with the credits it leaves")
        orcaspeech.print_said(orca)
        return 0
    finally:
        orcaspeech.stop(game)


if __name__ == "__main__":
    orcaspeech.script(main, __doc__, 1)
