// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/fonts/fonts.h"

namespace common {

namespace {
const QString DesignFace = QStringLiteral("MS Sans Serif");
const QString FreeFace = QStringLiteral("Liberation Sans");

// Sized in pixels, not points, so the text keeps its pixel height whatever the screen's DPI.
QFont Sized(const QString& face, int pixelSize, bool bold) {
  QFont f(face);
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}
}  // namespace

// Qt consults a substitution only when the family itself is not installed, so a real DesignFace
// still wins in SansSerif.
void InstallFonts() { QFont::insertSubstitution(DesignFace, FreeFace); }

QFont SansSerif(int pixelSize, bool bold) { return Sized(DesignFace, pixelSize, bold); }

// Naming FreeFace directly makes this independent of InstallFonts.
QFont PaintedSansSerif(int pixelSize, bool bold) { return Sized(FreeFace, pixelSize, bold); }

}  // namespace common
