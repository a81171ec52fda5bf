#include "art.h"

#include <QHash>

const QImage& Picture(const QString& name) {
  static QHash<QString, QImage> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    // The board's pictures are opaque and copied as rectangles, so they are held without alpha; the
    // emblems keep their transparent backgrounds.
    const QImage file(QStringLiteral(":/art/") + name + QStringLiteral(".png"));
    it = cache.insert(name, file.convertToFormat(file.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                        : QImage::Format_RGB32));
  }
  return *it;
}
