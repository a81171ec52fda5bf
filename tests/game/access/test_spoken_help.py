#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A page of the manual as the screen reader Orca speaks it, on a private desktop.

The page on the payoff window, opened with F1 there, read by a player who Tabs into the page and moves down it
with the arrow, into its payout table and along a row. What Orca says is printed, and checked: the headings are
heard as headings, the table as a table of its rows and columns, each row read with the cell that heads it,
and a cell reached along its row with the head of its column.

Usage: test_spoken_help.py PROGRAM. Exit status 0 when every check holds, 1 on a failed check, 77 when a tool of
the stack (Orca included) is missing.
"""

import subprocess
import sys

import orcaspeech
from orcaspeech import check


def press(orca, name):
    """What Orca says for one key."""
    mark = len(orca.said())
    subprocess.run(["xdotool", "key", name], timeout=60)
    orca.settle(quiet=0.7)
    said = orca.said()[mark:]
    print(f"# {name}:", said, flush=True)
    return said


def main(orca, work):
    game, main_window = orcaspeech.open_game(sys.argv[1], orca, "[Settings]\nSound=0\nLeft=0\nTop=0\n")
    try:
        if not check(main_window is not None, "the game's window is shown"):
            return 1
        subprocess.run(["xdotool", "key", "alt+v"], timeout=60)
        orca.wait_said("Keno Payoffs")
        orca.settle()
        subprocess.run(["xdotool", "key", "F1"], timeout=60)
        orca.wait_said("The payoff window")
        orca.settle()
        mark = len(orca.said())
        subprocess.run(["xdotool", "key", "Tab", "Tab", "Tab"], timeout=60)
        orca.settle()
        print("# Tab into the page:", orca.said()[mark:])
        check(any("document frame" in s for s in orca.said()[mark:]), "the page is heard as a document")

        # Down, line by line, until the table's row of spot counts.
        heard = []
        for _ in range(40):
            said = press(orca, "Down")
            heard += said
            if said[:1] == ["Hits"]:
                break
        for heading in ("The payoff window", "Reading the table", "The payouts"):
            check(f"{heading} heading." in heard, f"the heading {heading!r} is heard as a heading")
        check("table with 12 rows 11 columns" in heard, "the payout table is heard as a table of 12 rows, 11 columns")
        check(heard[-11:] == ["Hits"] + [str(n) for n in range(1, 11)],
              "the row of spot counts is read cell by cell")
        row = press(orca, "Down")
        check(row == ["1", "1"] + ["--"] * 9, "the row of one hit is read with the cell that heads it")
        cell = press(orca, "Right")
        check(cell == ["Spots picked 1 column header 1"], "a cell reached along its row is heard with its column's head")
        return 0
    finally:
        orcaspeech.stop(game)


if __name__ == "__main__":
    orcaspeech.script(main, __doc__, 1)
