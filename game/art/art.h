#pragma once
// The game's shipped artwork (compiled-in pictures) and its fonts.

#include <QImage>
#include <QString>

#include "fonts.h"

// The picture `name` (for example "Image1", "Digits"), loaded once; a null image for an unknown name.
const QImage& Picture(const QString& name);
