#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The game's notices as the screen reader Orca speaks them, on a private desktop.

Enter (Start) with no spot picked opens the notice that asks for a pick: Orca must say its text as it opens,
and Enter must close it. What Orca says is printed.

Usage: test_spoken_notices.py PROGRAM. Exit status 0 when every check holds, 1 on a failed check, 77 when a tool
of the stack (Orca included) is missing.
"""

import subprocess
import sys

import orcaspeech
from orcaspeech import check

NO_SPOT = "You must pick at least one spot before starting!"


def main(orca, work):
    game, main_window = orcaspeech.open_game(sys.argv[1], orca, "[Settings]\nSound=0\nLeft=0\nTop=0\n")
    try:
        if not check(main_window is not None, "the game's window is shown"):
            return 1
        mark = len(orca.said())
        subprocess.run(["xdotool", "key", "Return"], timeout=60)
        orca.wait_said(NO_SPOT)
        orca.settle()
        notice = orca.said()[mark:]
        print("# Enter with no spot picked:", notice)
        check(any(NO_SPOT in s for s in notice), "the notice's text is heard as it opens")
        check(any("Information" in s for s in notice), "the notice's caption is heard")
        mark = len(orca.said())
        subprocess.run(["xdotool", "key", "Return"], timeout=60)
        orca.wait_said("Keno board")
        orca.settle()
        print("# Enter on the notice:", orca.said()[mark:])
        check(orcaspeech.window("Information", 2) is None, "Enter closes the notice")
        return 0
    finally:
        orcaspeech.stop(game)


if __name__ == "__main__":
    orcaspeech.script(main, __doc__, 1)
