// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's shipped artwork (compiled-in pictures) and its fonts.
// Errors: none raised; a picture that will not load is a null image that draws nothing, with a warning
// in talvix.art, so the board opens whatever files an artist has put in place.

#include <QIcon>
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>

#include "common/fonts/fonts.h"

class QPainter;

namespace talvix {

// The picture `name` (for example "Image1", "Digits") for a screen of device pixel ratio `ratio`: above 1
// the 2x set ("name@2x", with a device pixel ratio of 2, so it covers the same logical size), else the 1x
// picture. Loaded once. A picture that cannot be loaded leaves one warning in talvix.art; a missing 2x
// picture gives the 1x one, and a missing 1x picture a null image.
const QImage& Picture(const QString& name, qreal ratio = 1);

// The picture `name` as a button's glyph holding both sets, so that each screen shows the one it needs.
QIcon Glyph(const QString& name);

// An icon that `make` makes only when the icon is first drawn or measured; it is never null.
QIcon MadeWhenShown(std::function<QIcon()> make);

// The program's icon, the picture "talvix", decoded only when first asked for: a platform that shows no
// window icons (offscreen, Wayland) never decodes it, and X11 only when the first window is made.
QIcon ProgramIcon();

// Draws `picture` so that it covers `target` (logical pixels) on `painter`: a plain copy where picture and
// device share a ratio, the sizes agree and the target lies on whole device pixels, so that nothing
// changes there by a single pixel; else scaled smoothly from the picture's device pixels to the device's.
void DrawPicture(QPainter& painter, const QRect& target, const QImage& picture);
// The same for the part `source` (logical pixels of the picture) of `picture`.
void DrawPicture(QPainter& painter, const QRect& target, const QImage& picture, const QRect& source);

}  // namespace talvix
