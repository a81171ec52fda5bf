// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small glyphs for push buttons, on transparent backgrounds.

#include <QImage>

namespace talvix::artgen {

// 16 x 16 logical pixels, drawn at `scale` device pixels each: a bold question mark, the Help button's.
QImage QuestionGlyph(int scale);

// 16 x 16 logical pixels at `scale`: a green check mark, the OK button's.
QImage CheckGlyph(int scale);

}  // namespace talvix::artgen
