#include "art.h"

#include <QFont>
#include <QHash>

void InstallFonts() {
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

const QImage& Picture(const QString& name) {
  static QHash<QString, QImage> cache;
  auto it = cache.find(name);
  if (it == cache.end())
    it = cache.insert(name, QImage(QStringLiteral(":/art/") + name + QStringLiteral(".png"))
                                .convertToFormat(QImage::Format_RGB32));
  return *it;
}

QFont SansSerif(int pixelSize, bool bold) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}
