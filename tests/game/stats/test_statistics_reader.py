#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The statistics window as a screen reader finds it: its figures are tables with headers and cells.

Runs inside with_a11y_bus.sh (a private X server, session bus and accessibility bus, Qt's xcb platform with
accessibility on), starts the window's fixture and reads it through AT-SPI.

Usage: with_a11y_bus.sh test_statistics_reader.py FIXTURE. Exit status 0 when every check holds, 1 on a
failed check, 77 when pyatspi is missing.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "access"))
import test_screen_reader as reader  # noqa: E402

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("SKIP: python3-pyatspi is missing")
    sys.exit(77)
reader.pyatspi, reader.GLib = pyatspi, GLib
check, find, wait_for, PATIENCE = reader.check, reader.find, reader.wait_for, reader.PATIENCE


def cells(table):
    t = table.queryTable()
    return [[t.getAccessibleAt(r, c).name for c in range(t.nColumns)] for r in range(t.nRows)]


def headers(table):
    t = table.queryTable()
    return [t.getColumnHeader(c).name for c in range(t.nColumns)]


def main(fixture):
    window = subprocess.Popen([fixture, "4"])
    try:
        app = wait_for(lambda: reader.app_named("Orvanta statistics"), PATIENCE)
        if not check(app is not None, "the statistics window is on the accessibility bus"):
            return 1
        last = wait_for(lambda: find(app, "table", "Last rounds"), PATIENCE)
        if not check(last is not None, 'the last rounds are a table named "Last rounds"'):
            return 1
        check(headers(last)[:2] == ["Round", "Receipt"], f"its columns: {headers(last)}")
        rows = cells(last)
        receipts = {r[0]: r[1] for r in rows}
        check(len(rows) == 10 and receipts.get("297") == "does not match" and
              all(v == "verified" for k, v in receipts.items() if k != "297"),
              f"ten rounds, the altered one does not match: {receipts}")

        summary = find(app, "page tab", "Summary")
        if check(summary is not None, 'the summary is a page tab named "Summary"'):
            reader.press(summary, "Press")
        totals = find(app, "table", "Totals")
        if check(totals is not None, 'the totals are a table named "Totals"'):
            check(wait_for(lambda: "showing" in reader.states(totals), PATIENCE), "pressing the tab shows them")
            check(headers(totals) == ["Figure", "This session", "All time"], f"its columns: {headers(totals)}")
            rounds = [r for r in cells(totals) if r[0] == "Rounds"]
            check(rounds == [["Rounds", "100", "300"]], f"the rounds row reads {rounds}")
        numbers = find(app, "table", "Numbers drawn")
        if check(numbers is not None, 'the counts of the numbers are a table named "Numbers drawn"'):
            rows = cells(numbers)
            check(len(rows) == 81 and [r[0] for r in rows[:80]] == [str(n) for n in range(1, 81)] and
                  rows[80][0] == "Bonus ball", "one row for each number 1 to 80, then the bonus ball")
        return 1 if reader.failures else 0
    finally:
        reader.stop(window)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
