#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's windows besides the board as the screen reader Orca speaks them, on a private desktop.

The payoff window, opened by its menu's mnemonic, and the manual's page on it, opened with F1 there, read by a
player who Tabs into the page and moves down it with the arrow. What Orca says is printed, and checked: the
page is heard a line at a time, each heading as its own line, heard as a heading.

Usage: test_spoken_windows.py PROGRAM. Exit status 0 when every check holds, 1 on a failed check, 77 when a tool
of the stack (Orca included) is missing.
"""

import subprocess
import sys

import orcaspeech
from orcaspeech import check


def main(orca, work):
    game, main_window = orcaspeech.open_game(sys.argv[1], orca, "[Settings]\nSound=0\nLeft=0\nTop=0\n")
    try:
        if not check(main_window is not None, "the game's window is shown"):
            return 1

        # The payoff window, by the menu's mnemonic.
        mark = len(orca.said())
        subprocess.run(["xdotool", "key", "alt+v"], timeout=60)
        orca.wait_said("Keno Payoffs")
        orca.settle()
        payoffs = orca.said()[mark:]
        print("# The payoff window:", payoffs)
        mark = len(orca.said())
        subprocess.run(["xdotool", "key", "Tab", "Tab"], timeout=60)
        orca.wait_said("1 spot, 1 hit: 1")
        orca.settle()
        grid = orca.said()[mark:]
        print("# Tab, Tab:", grid)
        check("Payoffs." in grid and "1 spot, 1 hit: 1." in grid, "the second Tab reaches the table's first cell")
        # Orca reads a table's whole row when the cursor changes rows, and the one cell when it stays in its row;
        # a cell where hits exceed spots shows nothing and says nothing.
        for name, heard in (("Down", "2 spots, 2 hits: 3."), ("Right", "2 spots, 2 hits: 3."),
                            ("Up", "2 spots, 1 hit: --"), ("Left", "1 spot, 1 hit: 1.")):
            mark = len(orca.said())
            subprocess.run(["xdotool", "key", name], timeout=60)
            orca.wait_said(heard, 30)
            orca.settle()
            said = orca.said()[mark:]
            print(f"# {name}:", said)
            check(heard in said and (name in ("Down", "Up") or said == [heard]), f"{name} moves the cursor: {heard}")

        # Its Help: the manual's page on the payoff window.
        mark = len(orca.said())
        subprocess.run(["xdotool", "key", "F1"], timeout=60)
        orca.wait_said("The payoff window")
        orca.settle()
        print("# F1:", orca.said()[mark:])
        mark = len(orca.said())
        subprocess.run(["xdotool", "key", "Tab", "Tab", "Tab"], timeout=60)
        orca.settle()
        for _ in range(30):
            subprocess.run(["xdotool", "key", "Down"], timeout=60)
            orca.settle(quiet=0.7)
        page = orca.said()[mark:]
        print("# Tab into the page, then Down thirty times:", page)
        lines = page[page.index("tab", 2) + 1:] if page.count("tab") > 2 else []
        # A heading is heard on its own, and as a heading.
        check(all(f"{h} heading." in lines for h in ("The payoff window", "Reading the table", "The payouts",
                                                      "Bonus doubles")),
              "Down reads the page's headings each as its own line")
        check(lines and not any(len(s) > 200 for s in lines), "Down reads the page a line at a time")
        return 0
    finally:
        orcaspeech.stop(game)


if __name__ == "__main__":
    orcaspeech.script(main, __doc__, 1)
