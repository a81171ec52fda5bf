// SPDX-License-Identifier: GPL-3.0-or-later
// artpack IN.png OUT: packs one picture of the artwork for the programs' resources, at build time.
#include <QFile>
#include <QImage>
#include <cstdio>

#include "game/art/packedpicture.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: artpack IN.png OUT\n");
    return 2;
  }
  const QImage picture(QString::fromLocal8Bit(argv[1]));
  if (picture.isNull()) {
    std::fprintf(stderr, "artpack: %s is not a picture\n", argv[1]);
    return 1;
  }
  QFile out(QString::fromLocal8Bit(argv[2]));
  const QByteArray bytes = talvix::packed::Pack(picture);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
    std::fprintf(stderr, "artpack: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
