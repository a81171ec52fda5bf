// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard's spot cursor: the arrow keys show it (on the spot where it was last, spot 1 at first) and
// move it, Space picks under it, Escape hides it. It shows as a white ring in the black gap around its spot
// on the surface. A player who never touches the arrow keys never sees it, and every key keeps its meaning.

namespace talvix {

class BoardSurface;

class BoardCursor {
 public:
  explicit BoardCursor(BoardSurface& surface) : Surface(surface) {}

  enum KeyAnswer {
    kaNotMine,  // the key is the board's
    kaKept,     // taken, with nothing changed (an arrow at the board's edge)
    kaMoved,    // the cursor showed, moved or hid
    kaPick,     // Space: the spot under the cursor is to be picked or cleared
  };
  // `key` is a Qt::Key.
  KeyAnswer Key(int key);
  // False where it was hidden already.
  bool Hide();
  // The spot under the cursor, or −1 while it is hidden.
  int Spot() const { return At; }
  // The ring again, where it shows, after a full repaint.
  void PaintAgain();

 private:
  void PaintRing(bool shown);

  BoardSurface& Surface;
  int At = -1;
  int Home = 0;  // where the cursor shows again
};

}  // namespace talvix
