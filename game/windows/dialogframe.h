// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the game's windows meet the desktop, in one place: the fixed dialog frame of the small modal
// windows; the frames where the desktop would not follow the windows' hints; the message boxes; and the
// texts from outside the program shown as they stand in a caption or on a button. Their placing by the
// outer frame is common/windows/placement.h.

#include <QMessageBox>
#include <QPoint>
#include <Qt>
#include <functional>

class QWidget;
class QWindow;

namespace talvix {

constexpr Qt::WindowFlags DialogFrame = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Asks the desktop to resize `window` by `edges` while the left button stays down.
using SystemResize = std::function<void(QWindow* window, Qt::Edges edges)>;

// Gives `window` a title bar of its own at the top, drawn by the style, with the caption, the window icon
// and only the buttons its flags ask for (minimise, maximise, close; a dialog without CustomizeWindowHint
// the close box alone); the window moves by it. The content keeps its client coordinates below it and the
// window grows by its height. While it is not of fixed size, the window is resized as a sizeable frame is: a
// left-button press on its outermost pixels (ResizeBand of them, corners reaching CornerReach along the
// edges) goes to `resize` (by default the platform's own resize) and not to the content, and the pointer
// shows the resize cursor there. Call once, when the window's flags, size and controls are set, before it
// is first shown.
void OwnTitleBar(QWidget* window, SystemResize resize = {});
constexpr int ResizeBand = 4;
constexpr int CornerReach = 16;
// The buttons of `window`'s own title bar (WindowMinimizeButtonHint, WindowMaximizeButtonHint and
// WindowCloseButtonHint), none where it has no title bar of its own.
Qt::WindowFlags OwnTitleBarButtons(const QWidget* window);
// Makes `window` behave as its frame says on every desktop. Where the desktop would frame it with buttons
// its flags refuse (Wayland, where Qt draws the frame and gives every window all three), it gets
// OwnTitleBar; elsewhere the window manager frames it by its hints. A window with an owner (a modal
// window of the game) goes to the task bar with the owner's window when either is minimised, and comes
// back when the owner's window is restored, so the board never waits on a window the player cannot see.
void FitForDesktop(QWidget* window);
// Where `window`'s client area begins: below a title bar of its own, else at (0, 0).
QPoint ClientOrigin(const QWidget* window);

// A window title and a button text that show `text` as it stands: Qt takes "[*]" in a title for the
// modified mark, and "&" in a button text for a shortcut.
QString TitleShowing(const QString& text);
QString ButtonTextShowing(const QString& text);

// A message box with `text` as plain text ("\r\n" a line break), the icon, one OK button with the check
// mark, centred on the screen and modal to `owner`'s windows alone so that the help viewer stays usable;
// returns when the player has closed it.
void ShowMessageBox(QWidget* owner, QMessageBox::Icon icon, const QString& title, const QString& text);

}  // namespace talvix
