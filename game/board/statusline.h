// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line across the top of the board: the five counters' labels and the counters themselves,
// drawn onto the surface glyph by glyph from the digit sheet. It keeps what each counter shows, for a
// screen reader; `changed` hears of every counter painted.

#include <QRect>
#include <QString>
#include <array>
#include <functional>

#include "game/rules/gamestate.h"
#include "game/rules/gamewindow.h"

namespace talvix {

class BoardSurface;

class StatusLine {
 public:
  StatusLine(BoardSurface& surface, std::function<void(CounterKind)> changed);

  // Every label and counter, after the surface was erased.
  void PaintAll(const GameState& state);
  void PaintCounter(CounterKind counter, const QString& text);
  // The five-argument counter routine: `text` holds digits, blanks, "." and ","; y is the glyphs' top;
  // left-aligned text starts at x, right-aligned text has its last glyph start at x; 0 ≤ row < 7.
  void PaintCounter(const QString& text, int x, int y, bool leftAligned, int row);

  // The counter's word ("Credits"), as its label shows it.
  static QString CounterName(CounterKind counter);
  // The digits the counter shows, without blanks.
  QString CounterShown(CounterKind counter) const;
  // The counter's label and the digits it shows beneath, in client pixels.
  QRect CounterRect(CounterKind counter) const;

 private:
  struct Counter;
  static const Counter Counters[];
  static const Counter& Of(CounterKind counter);
  void PaintLabel(const Counter& c);
  int LabelLeft(const Counter& c) const;
  int Anchor(const Counter& c) const;

  BoardSurface& Surface;
  std::function<void(CounterKind)> Changed;
  std::array<int, CounterCount> LabelWidth{};  // each counter's label, colon included, in the label font
  std::array<int, CounterCount> WordWidth{};   // the same without the colon
  int LabelHeight = 0;                         // the label font's height and ascent
  int LabelAscent = 0;
  std::array<QString, CounterCount> Shown;  // what each counter shows, glyph by glyph, since the last PaintAll
};

}  // namespace talvix
