#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An installation that fails as the screen reader Orca speaks it.

The installer starts from a diskette folder (the program, INSTALL.INI and the game's files) on a private
desktop with Orca running; the player types a folder that cannot be made (below a file) and presses Enter.
Orca must say the error box's text as it opens, and Enter must close the box.

Usage: test_installer_error_speech.py INSTALL_PROGRAM GAME_ICON. Exit status 0 when every check holds, 1 on a failed
check, 77 when a tool of the stack (Orca included) is missing.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "access"))
import orcaspeech  # noqa: E402
from orcaspeech import check  # noqa: E402

from test_installer_speech import diskette  # noqa: E402


def main(orca, work):
    disk = diskette(work, sys.argv[1], sys.argv[2])
    blocker = os.path.join(work, "a-file")
    with open(blocker, "w") as f:
        f.write("not a folder\n")
    installer = subprocess.Popen([os.path.join(disk, "install")], cwd="/", env=orcaspeech.accessible_env())
    try:
        win = orcaspeech.window("Orvanta Setup")
        if not check(win is not None, "the installer's window is shown"):
            return 1
        orcaspeech.key(win)
        orca.wait_said(os.path.join(work, "Orvanta"))
        orca.settle()
        orcaspeech.key(win, "ctrl+a")
        subprocess.run(["xdotool", "type", "--delay", "20", os.path.join(blocker, "Orvanta")], timeout=120)
        orca.settle()
        mark = len(orca.said())
        orcaspeech.key(win, "Return")
        orca.wait_said("Create Directory has failed !!")
        orca.settle()
        box = orca.said()[mark:]
        print("# Enter on a folder below a file:", box)
        check(any("Create Directory has failed !!" in s for s in box), "the error box's text is heard as it opens")
        subprocess.run(["xdotool", "key", "Return"], timeout=60)
        orca.settle()
        check(orcaspeech.window("install", 2) is None, "Enter closes the error box")
        return 0
    finally:
        orcaspeech.stop(installer)


if __name__ == "__main__":
    if len(sys.argv) != 3 and not os.environ.get(orcaspeech.INNER):
        print(__doc__)
        sys.exit(2)
    sys.exit(orcaspeech.run(main))
