// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's surface: an image of its client area at the screen's device pixel ratio, so that
// positions on it are logical pixels and everything on it is drawn at the screen's resolution. It paints
// the spots and the ball strip's sprites and the fall, copies what changed onto the widget that shows it,
// and tells that widget which rectangles to show again.

#include <QHash>
#include <QImage>
#include <QRegion>
#include <QSize>
#include <QGlyphRun>
#include <array>
#include <optional>

#include "game/extras/shapedtile.h"
#include "game/rules/gamestate.h"

class QPainter;
class QWidget;

namespace talvix {

class BoardSurface {
 public:
  BoardSurface(QSize size, qreal ratio);

  // The widget that shows the surface; set once it exists. What changed is shown when the program next
  // turns to its event loop: copied together into the backing store of the widget's window and flushed.
  void ShowOn(QWidget* widget);

  const QImage& Image() const { return Pixels; }
  // For the painters of the status line and the cursor, who tell Update what they changed.
  QImage& Image() { return Pixels; }
  qreal Ratio() const { return DeviceRatio; }
  QSize Size() const { return LogicalSize; }
  // Made anew at `size` and `ratio`, black; at another ratio every sprite is composed again.
  void Resize(QSize size, qreal ratio);
  // The whole surface black, and every spot to be painted again.
  void Erase();
  // `logical` changed: shown with the rest of what changed, when the event loop is next entered.
  void Update(const QRect& logical);

  // The picture `name` of the set for the surface's ratio.
  const QImage& Pic(const char* name) const;
  // A black image of `logical` size at the surface's ratio.
  QImage Canvas(QSize logical) const;
  // Copies `picture` onto the surface to cover `logical` at (x, y).
  void Copy(int x, int y, const QImage& picture, QSize logical);

  // Paints spot `index` in `look`; with `shaped`, on that Shapes tile instead of the classic one, its
  // number in the colours of the classic look whose tile it marks. False, with nothing painted, where the
  // cell shows that look already.
  bool PaintSpot(int index, SpotState look, std::optional<SpotLook> shaped = std::nullopt);
  // Composes ball value 0..80, or EmptySlot, in BallBuffer.
  void PaintBallSprite(int v);
  // Strip slot `slot` showing ball value `v` (0..80, or EmptySlot).
  void PaintStripSlot(int slot, int v);
  void PrepareFall(int value);
  void PaintFallStep(int x, int top);
  void PaintBonusFrame(int slot, int frame);

  // Where a paint goes straight into `target`, an image of the surface's format (or that layout with alpha) and of a
  // whole ratio (the window's backing store), at `offset` from the widget, the region's rectangles are copied onto it
  // row by row, spared the set-up of a painter; false, with nothing copied, where not, or where the surface does not
  // cover the region.
  bool CopyToBackingStore(QImage& target, QPoint offset, const QRegion& region) const;

 private:
  // CopyToBackingStore for the rectangles from `begin` to `end`.
  bool CopyToBackingStore(QImage& target, QPoint offset, const QRect* begin, const QRect* end) const;
  // Shows `logical`, and whatever else changed, on the screen before returning.
  void ShowNow(const QRect& logical);
  // Shows what changed since it was last shown, at once where it can, else through the viewer's update.
  void ShowChanged();
  // Copies the rectangles from `begin` to `end`, in logical pixels, into the backing store of the viewer's
  // window and flushes them; false, with nothing shown, where a child of the viewer covers part of them or
  // the window cannot take the copy.
  bool ShowDirectly(const QRect* begin, const QRect* end);
  // A spot's number: its glyphs, placed from the baseline at its start (none where it is drawn as a text),
  // and its advance, or -1 before the first paint.
  struct SpotNumber {
    QGlyphRun Glyphs;
    int Width = -1;
  };
  // Lays out every spot's number in the font of `p`, a painter on SpotBitmap.
  void LayOutNumbers(const QPainter& p);
  // PaintBallSprite's composition, where the ball has not been composed at this ratio before.
  void ComposeBallSprite(int v);

  QWidget* Viewer = nullptr;
  // Changed and not shown yet, in logical pixels.
  QRegion Changed;
  qreal DeviceRatio;
  QSize LogicalSize;
  QImage Pixels;
  // The look each spot's cell shows on the surface, or -1: whatever erases or replaces the surface sets
  // all to -1, so that the spots are painted again.
  std::array<int, SpotCount> SpotShown;
  QImage BallBuffer;
  // The fall's picture: black above, the falling ball below, made once per ratio.
  QImage FallPicture;
  // Where the last fall step left its ball copied whole, until something paints over it, and the ball
  // falling: the slot's own paint after the landing's pause would copy the same pixels again.
  QRect LandedAt;
  int LandedValue = -1;
  // Where a spot is composed before it is copied onto the surface.
  QImage SpotBitmap;
  // Laid out once, at the first paint: a spot's number is the same text in the same font in every look.
  std::array<SpotNumber, SpotCount> Numbers;
  // Their font's height and ascent.
  int NumberHeight = 0;
  int NumberAscent = 0;
  // Every ball composed so far at the surface's ratio, where it is a whole one, by value.
  QHash<int, QImage> BallSprites;
  // The Shapes tiles drawn so far at the surface's ratio, by SpotLook.
  std::array<QImage, 5> ShapedTiles;
};

}  // namespace talvix
