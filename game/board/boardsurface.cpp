// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/boardsurface.h"

#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>
#include <QWindow>
#include <QtMath>
#include <cstring>
#include <utility>

#include "game/art/art.h"
#include "game/board/painttext.h"
#include "game/rules/geometry.h"

namespace talvix {

namespace {
// The rectangles of a region, or a single one, without a region made for it.
struct RectSpan {
  const QRect* First;
  const QRect* Last;
  const QRect* begin() const { return First; }
  const QRect* end() const { return Last; }
};

QFont SpotFont() { return common::PaintedSansSerif(16, true); }     // 12 points, bold
QFont BufferFont() { return common::PaintedSansSerif(11, false); }  // an off-screen picture's default, 8 points

struct TileLook {
  const char* Tile;
  QColor Number;
  QColor Face;
  bool Opaque;
};

const TileLook* TileOf(SpotState look) {
  static const TileLook looks[] = {
      {"Image1", QColor(255, 255, 255), QColor(0, 0, 255), false},
      {"Image2", QColor(0, 0, 0), QColor(255, 255, 0), true},
      {"Image7", QColor(255, 255, 0), QColor(255, 0, 0), true},
      {"Image19", QColor(255, 255, 0), QColor(0, 128, 0), true},
  };
  return look <= ssBonusHit ? &looks[look] : nullptr;
}

// The classic look whose tile a Shapes look marks, and whose number colours it keeps.
SpotState MarkedLook(SpotLook look) {
  switch (look) {
    case SpotLook::Open:
      return ssOpen;
    case SpotLook::Picked:
    case SpotLook::Hit:
      return ssPicked;
    case SpotLook::Drawn:
      return ssDrawn;
    case SpotLook::BonusHit:
      return ssBonusHit;
  }
  return ssOpen;
}

// What SpotShown holds for a cell in a Shapes look: above every classic look.
constexpr int ShapedShown = 16;

// Copies `picture` opaquely onto `image` with its top-left corner at logical (x, y), row by row, where
// it covers `logical` in whole device pixels of the same format and ratio: the copy of every frame of
// the fall, spared the set-up of a painter, which costs more than the copy. False where it cannot.
bool CopyRows(QImage& image, int x, int y, const QImage& picture, QSize logical) {
  const qreal ratio = image.devicePixelRatio();
  const QPointF deviceAt = QPointF(x, y) * ratio;
  const QRect device(deviceAt.toPoint(), picture.size());
  if (picture.format() != image.format() || picture.devicePixelRatio() != ratio ||
      QSizeF(logical) * ratio != QSizeF(picture.size()) || deviceAt != QPointF(device.topLeft()) ||
      !image.rect().contains(device))
    return false;
  const qsizetype pixelBytes = picture.depth() / 8;
  const qsizetype toLine = image.bytesPerLine(), fromLine = picture.bytesPerLine();
  const std::size_t rowBytes = std::size_t(device.width() * pixelBytes);
  uchar* to = image.bits() + device.y() * toLine + device.x() * pixelBytes;
  const uchar* from = picture.constBits();
  for (int row = 0; row < device.height(); ++row, to += toLine, from += fromLine) std::memcpy(to, from, rowBytes);
  return true;
}
}  // namespace

BoardSurface::BoardSurface(QSize size, qreal ratio)
    : DeviceRatio(ratio),
      LogicalSize(size),
      Pixels(Canvas(size)),
      BallBuffer(Canvas(QSize(31, 31))),
      FallPicture(Canvas(QSize(31, 62))),
      SpotBitmap(Canvas(QSize(48, 32))) {
  SpotShown.fill(-1);
}

void BoardSurface::Resize(QSize size, qreal ratio) {
  if (ratio != DeviceRatio) {
    // Another screen: every picture and buffer is made anew at its resolution.
    DeviceRatio = ratio;
    BallBuffer = Canvas(QSize(31, 31));
    FallPicture = Canvas(QSize(31, 62));
    SpotBitmap = Canvas(QSize(48, 32));
    Numbers.fill(SpotNumber());
    BallSprites.clear();
    ShapedTiles.fill(QImage());
  }
  LogicalSize = size;
  Pixels = Canvas(size);
  SpotShown.fill(-1);
  LandedAt = QRect();
}

void BoardSurface::ShowOn(QWidget* widget) {
  Viewer = widget;
  // Each paint shown by itself would cost a flush, and on some screens a new buffer; one posted update for
  // all would cost the loop a turn that handles only it. Either signal comes as the loop is entered, before
  // it waits: the changes of a turn are shown together, and nothing is kept back while the loop sleeps.
  const QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
  QObject::connect(loop, &QAbstractEventDispatcher::awake, widget, [this] { ShowChanged(); });
  QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, widget, [this] { ShowChanged(); });
}

void BoardSurface::Erase() {
  Pixels.fill(Qt::black);
  SpotShown.fill(-1);
  LandedAt = QRect();
  Changed = QRegion();
  if (Viewer) Viewer->update();
}

void BoardSurface::Update(const QRect& logical) {
  if (logical.intersects(LandedAt)) LandedAt = QRect();
  if (Viewer) Changed += logical;
}

QImage BoardSurface::Canvas(QSize logical) const {
  QImage canvas(qCeil(logical.width() * DeviceRatio), qCeil(logical.height() * DeviceRatio), QImage::Format_RGB32);
  canvas.setDevicePixelRatio(DeviceRatio);
  canvas.fill(Qt::black);
  return canvas;
}

const QImage& BoardSurface::Pic(const char* name) const { return Picture(QLatin1String(name), DeviceRatio); }

void BoardSurface::Copy(int x, int y, const QImage& picture, QSize logical) {
  if (!CopyRows(Pixels, x, y, picture, logical)) {
    QPainter p(&Pixels);
    DrawPicture(p, QRect(QPoint(x, y), logical), picture);
  }
  Update(QRect(QPoint(x, y), logical));
}

bool BoardSurface::PaintSpot(int index, SpotState look, std::optional<SpotLook> shaped) {
  // A round begins by painting every spot in its look, most of them in the look they already show: 80
  // numbers would be laid out anew for nothing.
  int& shown = SpotShown[static_cast<std::size_t>(index)];
  const int wanted = shaped ? ShapedShown + static_cast<int>(*shaped) : look;
  if (shown == wanted) return false;
  shown = wanted;
  SpotBitmap.fill(Qt::black);
  QPainter p(&SpotBitmap);
  const TileLook* l = TileOf(shaped ? MarkedLook(*shaped) : look);
  if (shaped) {
    QImage& tile = ShapedTiles[static_cast<std::size_t>(*shaped)];
    if (tile.isNull()) tile = ShapedTile(*shaped, DeviceRatio);
    DrawPicture(p, QRect(0, 0, 48, 32), tile);
  } else if (l) {
    DrawPicture(p, QRect(0, 0, 48, 32), Pic(l->Tile));
  }
  p.setFont(SpotFont());
  if (Numbers[0].Width < 0) LayOutNumbers(p);
  const SpotNumber& number = Numbers[static_cast<std::size_t>(index)];
  const QPoint at(24 - number.Width / 2, 16 - NumberHeight / 2);
  if (l) {
    if (l->Opaque) p.fillRect(QRect(at, QSize(number.Width, NumberHeight)), l->Face);
    p.setPen(l->Number);
    if (number.Glyphs.isEmpty())
      p.drawText(at.x(), at.y() + NumberAscent, QString::number(index + 1));
    else
      p.drawGlyphRun(QPointF(at.x(), at.y() + NumberAscent), number.Glyphs);
  }
  p.end();
  const QRect cell = SpotCell(index);
  Copy(cell.left(), cell.top(), SpotBitmap, QSize(48, 32));
  return true;
}

void BoardSurface::LayOutNumbers(const QPainter& p) {
  // One line of every number, each followed by a blank, shaped at once: a number's glyphs stand as shaping
  // it alone would place them, its kerning kept, and the blank starts where the number's advance ends.
  QString line;
  for (int i = 0; i < SpotCount; ++i) line += QString::number(i + 1) + QLatin1Char(' ');
  QTextLayout layout(line, p.font(), p.device());
  layout.beginLayout();
  QTextLine laid = layout.createLine();
  laid.setNumColumns(int(line.size()));
  layout.endLayout();
  const QGlyphRun all = layout.glyphRuns().value(0);
  const QList<quint32> glyphs = all.glyphIndexes();
  const QList<QPointF> positions = all.positions();
  const QFontMetrics fm(p.font());
  NumberHeight = fm.height();
  NumberAscent = fm.ascent();
  // Digits and blanks make a glyph each, in order, in any face made for text; in another, each number
  // is drawn as a text.
  const bool glyphPerCharacter = glyphs.size() == line.size();
  for (int i = 0, from = 0; i < SpotCount; ++i) {
    const int length = int(QString::number(i + 1).size());
    SpotNumber& number = Numbers[static_cast<std::size_t>(i)];
    if (!glyphPerCharacter) {
      number = {QGlyphRun(), fm.horizontalAdvance(QString::number(i + 1))};
      continue;
    }
    number.Glyphs = all;
    // From the baseline at the number's start, where a text drawn there would begin.
    const QPointF start = positions[from];
    QList<QPointF> own = positions.mid(from, length);
    for (QPointF& at : own) at -= start;
    number.Glyphs.setGlyphIndexes(glyphs.mid(from, length));
    number.Glyphs.setPositions(own);
    number.Width = qRound(positions[from + length].x() - start.x());
    from += length + 1;
  }
}

void BoardSurface::PaintBallSprite(int v) {
  const auto known = BallSprites.constFind(v);
  if (known != BallSprites.cend()) {
    BallBuffer = *known;
    return;
  }
  ComposeBallSprite(v);
  // Between device pixels a ball's edge blends with the ball composed before it: only a whole ratio's
  // composition depends on the value alone.
  if (DeviceRatio == qRound(DeviceRatio)) BallSprites.insert(v, BallBuffer);
}

void BoardSurface::ComposeBallSprite(int v) {
  QPainter p(&BallBuffer);
  const QRect whole(0, 0, 31, 31);
  if (v == EmptySlot) {
    DrawPicture(p, whole, Pic("Image10"));
    return;
  }
  QColor ink, paper;
  if (v % 2 != 0) {
    DrawPicture(p, whole, Pic("Image9"));
    ink = QColor(0, 0, 0);
    paper = QColor(255, 255, 0);
  } else if (v == BonusBall) {
    DrawPicture(p, whole, Pic("Image11"));
    return;
  } else {
    DrawPicture(p, whole, Pic("Image8"));
    ink = QColor(255, 255, 0);
    paper = QColor(255, 0, 0);
  }
  p.setFont(BufferFont());
  const QString text = QString::number(v + 1);
  const QFontMetrics fm(p.font());
  // Measured once: the box and the centring need the same size.
  const QSize size(fm.horizontalAdvance(text), fm.height());
  DrawBoxedText(p, QPoint(16 - size.width() / 2, 15 - size.height() / 2), text, ink, &paper, size, fm.ascent());
}

void BoardSurface::PaintStripSlot(int slot, int v) {
  const QRect r = StripSlot(slot);
  if (r == LandedAt && v == LandedValue) return;
  PaintBallSprite(v);
  Copy(r.left(), r.top(), BallBuffer, QSize(31, 31));
}

void BoardSurface::PrepareFall(int value) {
  LandedAt = QRect();
  LandedValue = value;
  PaintBallSprite(value);
  // Only the lower half changes: the upper one stays black, erasing what the step before left.
  if (!CopyRows(FallPicture, 0, 31, BallBuffer, QSize(31, 31))) {
    // Between device pixels the ball blends with what is beneath: black, as on a picture made anew.
    FallPicture = Canvas(QSize(31, 62));
    QPainter p(&FallPicture);
    DrawPicture(p, QRect(0, 31, 31, 31), BallBuffer);
  }
}

void BoardSurface::PaintFallStep(int x, int top) {
  // The frame is shown at once rather than posted: the step's wake-up then handles no event of its own.
  if (CopyRows(Pixels, x, top, FallPicture, QSize(31, 62))) {
    ShowNow(QRect(x, top, 31, 62));
    // Only at a whole ratio does a ball's picture depend on its value alone.
    LandedAt = DeviceRatio == qRound(DeviceRatio) ? QRect(x, top + 31, 31, 31) : QRect();
  } else {
    Copy(x, top, FallPicture, QSize(31, 62));
  }
}

void BoardSurface::PaintBonusFrame(int slot, int frame) {
  static const char* const frames[] = {"Image11", "Image16", "Image17", "Image18"};
  const QRect r = StripSlot(slot);
  Copy(r.left(), r.top(), Pic(frames[frame & 3]), QSize(31, 31));
}

void BoardSurface::ShowNow(const QRect& logical) {
  if (!Viewer) return;
  if (Changed.isEmpty()) {
    // A frame of the fall alone: no region is made for its one rectangle.
    if (!ShowDirectly(&logical, &logical + 1)) Viewer->repaint(logical);
    return;
  }
  QRegion shown = std::exchange(Changed, QRegion());
  shown += logical;
  if (!ShowDirectly(shown.begin(), shown.end())) Viewer->repaint(shown);
}

void BoardSurface::ShowChanged() {
  if (Changed.isEmpty()) return;
  const QRegion shown = std::exchange(Changed, QRegion());
  if (!ShowDirectly(shown.begin(), shown.end())) Viewer->update(shown);
}

bool BoardSurface::ShowDirectly(const QRect* begin, const QRect* end) {
  // The viewer's repaint would mark the region dirty, post and send an update request, set up a paint
  // event and flush: for a few small rectangles several times the copy itself.
  QWidget* top = Viewer->window();
  QBackingStore* store = top->backingStore();
  QWindow* handle = top->windowHandle();
  if (!store || !handle || !handle->isExposed() || !Viewer->isVisible() || !Viewer->updatesEnabled()) return false;
  const RectSpan logical{begin, end};
  for (const QObject* child : Viewer->children()) {
    const auto* w = qobject_cast<const QWidget*>(child);
    if (!w || !w->isVisible()) continue;
    for (const QRect& r : logical)
      if (r.intersects(w->geometry())) return false;
  }
  const QPoint at = Viewer->mapTo(top, QPoint(0, 0));
  QRegion shown;
  shown.setRects(begin, int(end - begin));
  shown.translate(at);
  store->beginPaint(shown);
  // Asked for only now: under Qt's own scaling, beginPaint makes the image that paints reach anew.
  QPaintDevice* device = store->paintDevice();
  const bool copied = device && device->devType() == QInternal::Image &&
                      CopyToBackingStore(*static_cast<QImage*>(device), -at, begin, end);
  store->endPaint();
  if (copied) store->flush(shown, handle);
  return copied;
}

bool BoardSurface::CopyToBackingStore(QImage& target, QPoint offset, const QRegion& region) const {
  return CopyToBackingStore(target, offset, region.begin(), region.end());
}

bool BoardSurface::CopyToBackingStore(QImage& target, QPoint offset, const QRect* begin, const QRect* end) const {
  const RectSpan region{begin, end};
  const qreal ratio = DeviceRatio;
  // The surface's pixels are opaque, 0xffRRGGBB, and read the same in the formats with alpha of that layout,
  // which some backing stores have (X11's).
  const QImage::Format format = target.format();
  const bool sameLayout =
      format == Pixels.format() || (Pixels.format() == QImage::Format_RGB32 &&
                                    (format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32));
  if (!sameLayout || target.devicePixelRatio() != ratio || ratio != qRound(ratio)) return false;
  const int r = qRound(ratio);
  const QRect covered(QPoint(0, 0), Pixels.deviceIndependentSize().toSize());
  const QRect into = target.rect();
  for (const QRect& logical : region) {
    const QRect to((logical.topLeft() - offset) * r, logical.size() * r);
    if (!covered.contains(logical) || !into.contains(to)) return false;
  }
  const qsizetype pixelBytes = Pixels.depth() / 8;
  const qsizetype sourceLine = Pixels.bytesPerLine(), destLine = target.bytesPerLine();
  const uchar* const sourceBits = Pixels.constBits();
  uchar* const destBits = target.bits();
  for (const QRect& logical : region) {
    const uchar* source = sourceBits + logical.y() * r * sourceLine + logical.x() * r * pixelBytes;
    uchar* dest = destBits + (logical.y() - offset.y()) * r * destLine + (logical.x() - offset.x()) * r * pixelBytes;
    const std::size_t rowBytes = std::size_t(logical.width() * r * pixelBytes);
    for (int row = 0; row < logical.height() * r; ++row, source += sourceLine, dest += destLine)
      std::memcpy(dest, source, rowBytes);
  }
  return true;
}

}  // namespace talvix
