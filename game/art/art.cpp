// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/art/art.h"

#include <QHash>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <utility>

#include "game/art/artlog.h"
#include "game/art/packedpicture.h"

namespace talvix {

namespace {
// Turns packed pictures compiled into the program into images, caches them by name, and builds
// icons or draws from them. A request goes through the cache first and unpacks a resource only on
// a miss, falling back from the 2x set to the 1x one. Icons can put that work off behind an engine
// that calls its maker on first use. Drawing works in the picture's device pixels, so the ratio
// set at loading decides between copying and scaling.
QImage Load(const QString& file, qreal ratio) {
  const QResource packed(QStringLiteral(":/art/") + file + QStringLiteral(".picture"));
  QImage picture;
  if (packed.isValid()) {
    const QByteArray bytes = packed.uncompressedData();
    picture = packed::Unpack(reinterpret_cast<const uchar*>(bytes.constData()), bytes.size());
  }
  if (picture.isNull()) {
    qCWarning(lcArt) << "picture" << file << "could not be loaded";
    return picture;
  }
  picture.setDevicePixelRatio(ratio);
  return picture;
}
}  // namespace

const QImage& Picture(const QString& name, qreal ratio) {
  // Failed loads are cached as null images too, so a missing file is tried and warned about once
  // per key. A later insert may move the entries, so a returned reference should not be held
  // across a request for another picture.
  static QHash<QString, QImage> cache;
  const bool twice = ratio > 1;
  const QString key = twice ? name + QStringLiteral("@2x") : name;
  auto it = cache.find(key);
  if (it == cache.end()) {
    QImage picture = Load(key, twice ? 2 : 1);
    if (picture.isNull() && twice) picture = Picture(name);  // a copy, taken before this insert
    it = cache.insert(key, picture);
  }
  return *it;
}

namespace {
class MadeWhenShownEngine final : public QIconEngine {
 public:
  explicit MadeWhenShownEngine(std::function<QIcon()> make) : Make(std::move(make)) {}
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Made().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Made().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return Made().pixmap(size, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Made().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Made().availableSizes(mode, state);
  }
  // Answered without making the icon: those made when shown are never empty.
  bool isNull() override { return false; }
  // A clone taken before first use carries its own copy of the maker and will run it separately;
  // one taken afterwards shares the finished icon.
  QIconEngine* clone() const override { return new MadeWhenShownEngine(*this); }

 private:
  const QIcon& Made() {
    // The maker is emptied before it is called, so it runs at most once per engine and whatever it
    // captured is released afterwards.
    if (Make) Icon = std::exchange(Make, nullptr)();
    return Icon;
  }
  std::function<QIcon()> Make;
  QIcon Icon;
};
}  // namespace

// The QIcon takes ownership of the engine.
QIcon MadeWhenShown(std::function<QIcon()> make) { return QIcon(new MadeWhenShownEngine(std::move(make))); }

QIcon ProgramIcon() {
  return MadeWhenShown([] { return QIcon(QPixmap::fromImage(Picture(QStringLiteral("talvix")))); });
}

QIcon Glyph(const QString& name) {
  QIcon icon;
  for (qreal ratio : {1.0, 2.0}) {
    const QImage& picture = Picture(name, ratio);
    if (!picture.isNull()) icon.addPixmap(QPixmap::fromImage(picture));
  }
  return icon;
}

void DrawPicture(QPainter& painter, const QRect& target, const QImage& picture) {
  DrawPicture(painter, target, picture, QRect(QPoint(0, 0), picture.deviceIndependentSize().toSize()));
}

void DrawPicture(QPainter& painter, const QRect& target, const QImage& picture, const QRect& source) {
  const qreal d = picture.devicePixelRatio();
  const qreal device = painter.device() ? painter.device()->devicePixelRatioF() : 1;
  // With a ratio of 2, a logical source of (48, 21) sized 15 x 20 becomes (96, 42) sized 30 x 40.
  const QRectF deviceSource(source.x() * d, source.y() * d, source.width() * d, source.height() * d);
  const QPointF deviceAt = QPointF(target.topLeft()) * d;
  if (d == device && target.size() == source.size() && deviceAt == QPointF(deviceAt.toPoint()) &&
      deviceSource == QRectF(deviceSource.toRect())) {
    // Device pixel onto device pixel: a plain copy. Given as a point, not as a target rectangle, so that
    // Qt does not take the copy for a scaling one.
    painter.drawImage(QPointF(target.topLeft()), picture, deviceSource);
    return;
  }
  // Saving keeps the smoothing hint from leaking into the caller's later drawing.
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(target), picture, deviceSource);
  painter.restore();
}

}  // namespace talvix
