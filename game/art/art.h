#pragma once
// The game's shipped artwork (compiled-in pictures) and its fonts.

#include <QImage>
#include <QString>

// Maps the face names the windows use ("MS Sans Serif") to the free face that ships with the game.
// Call once after the application object exists.
void InstallFonts();

// The picture `name` (for example "Image1", "Digits"), loaded once; a null image for an unknown name.
const QImage& Picture(const QString& name);

// A font of the face "MS Sans Serif" at `pixelSize` pixels (8 pt = 11 px, 10 pt = 13, 12 pt = 16,
// 14 pt = 19, 18 pt = 24).
class QFont;
QFont SansSerif(int pixelSize, bool bold);
