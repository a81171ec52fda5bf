// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures made of words: the four picture buttons in their normal and lit looks, and the two
// headings of the payoff window.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace talvix::artgen {

// The largest bold pixel size at which every one of `words` fits a button of `width` x `height`
// with a margin, so that the four buttons share one size of letters.
int ButtonFontSize(const QStringList& words, int width, int height);

// Each picture is drawn at `scale` device pixels per pixel (1 or 2).

// `word` in bold `letters` with a `shadow` to the lower right, centred on black.
QImage ButtonWord(const QString& word, int width, int height, int pixelSize, QColor letters, QColor shadow, int scale);

// The payoff window's column heading: "Spots" across, large and white.
QImage SpotsHeading(int scale);

// The payoff window's row heading: "Hits" downwards, one letter under the other.
QImage HitsHeading(int scale);

}  // namespace talvix::artgen
