#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A whole installation as the screen reader Orca speaks it.

The installer starts from a diskette folder (the program, INSTALL.INI and the game's files) on a private
desktop with Orca running; the player hears the window, Tabs through both fields and presses Enter. Orca must
name the fields by their labels, read the proposed folder in full, and say the result.

Usage: test_installer_speech.py INSTALL_PROGRAM GAME_ICON. Exit status 0 when every check holds, 1 on a failed
check, 77 when a tool of the stack (Orca included) is missing.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "game", "access"))
import orcaspeech  # noqa: E402
from orcaspeech import check  # noqa: E402

INI = """[Install]
InstallTitle=Orvanta
Dir=~/Orvanta
GroupTitle=Orvanta
ExeName=talvix
Exetitle=Orvanta
IconName=talvix.png
IconNumber=0
NumberOfFloppys=1
"""


def diskette(work, program, icon):
    """A diskette folder in `work` with the installer `program`, INSTALL.INI, the game's icon and a game; its path."""
    disk = os.path.join(work, "disk1")
    os.makedirs(disk)
    shutil.copy(program, os.path.join(disk, "install"))
    shutil.copy(icon, os.path.join(disk, "talvix.png"))
    with open(os.path.join(disk, "talvix"), "w") as f:
        f.write("#!/bin/sh\n")
    os.chmod(os.path.join(disk, "talvix"), 0o755)
    with open(os.path.join(disk, "INSTALL.INI"), "w", newline="\r\n") as f:
        f.write(INI)
    return disk


def main(orca, work):
    disk = diskette(work, sys.argv[1], sys.argv[2])
    installer = subprocess.Popen([os.path.join(disk, "install")], cwd="/", env=orcaspeech.accessible_env())
    try:
        win = orcaspeech.window("Orvanta Setup")
        if not check(win is not None, "the installer's window is shown"):
            return 1
        folder = os.path.join(work, "Orvanta")
        # With no window manager the window is active once it is given the keyboard.
        orcaspeech.key(win)
        orca.wait_said(folder)
        orca.settle()
        opened = list(orca.said())
        check(any("Directory" in s for s in opened) and any(folder in s for s in opened),
              f"the folder field is named Directory and read in full: {opened}")
        orcaspeech.key(win, "Tab")
        orca.wait_said("Windows Group")
        orca.settle()
        check(any("Windows Group" in s for s in orca.said()[len(opened):]),
              f"Tab names the second field Windows Group: {orca.said()[len(opened):]}")
        mark = len(orca.said())
        orcaspeech.key(win, "Return")
        orca.wait_said("Installation successful !!")
        orca.settle()
        result = orca.said()[mark:]
        check(any("Installation successful !!" in s for s in result), f"the result is spoken: {result}")
        check(os.path.isfile(os.path.join(folder, "talvix")), "the game's file is installed")
        orcaspeech.print_said(orca)
        return 0
    finally:
        orcaspeech.stop(installer)


if __name__ == "__main__":
    orcaspeech.script(main, __doc__, 2)
