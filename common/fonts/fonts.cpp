// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/fonts/fonts.h"

namespace common {

// Registers a fallback by name: SansSerif() still asks for "MS Sans Serif", and Qt resolves the
// substitute when needed.
void InstallFonts() { QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")); }

QFont SansSerif(int pixelSize, bool bold) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPixelSize(pixelSize);
  f.setBold(bold);
  return f;
}

}  // namespace common
