// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The counters' glyph sheet: ten seven-segment digits and a dot in seven colour rows, hard-edged so
// that every lit pixel of a row has exactly that row's colour.

#include <QImage>

namespace talvix::artgen {

// Drawn at `scale` device pixels per pixel (1 or 2): the bars' mitres and points at that resolution.
QImage DigitSheet(int scale);

}  // namespace talvix::artgen
