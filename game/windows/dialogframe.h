#pragma once
// What the small modal windows share: a fixed dialog frame with a close box only, and a place in the
// middle of the screen.

#include <Qt>

class QWidget;

constexpr Qt::WindowFlags DialogFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Moves `window` (already shown, so that its frame is known) so that its frame is centred on its screen.
void CenterOnScreen(QWidget* window);
