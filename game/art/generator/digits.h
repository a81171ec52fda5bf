#pragma once
// The counters' glyph sheet: ten seven-segment digits and a dot in seven colour rows, hard-edged so
// that every lit pixel of a row has exactly that row's colour.

#include <QImage>

QImage DigitSheet();
