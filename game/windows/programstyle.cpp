// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/programstyle.h"

#include <QPointer>
#include <QProxyStyle>

#include "game/art/art.h"
#include "game/windows/focusmark.h"

namespace talvix {

namespace {
// A menu bar makes the icon of its extension button as the bar is made, though the button shows only
// where the titles do not fit; reading the icon's file has the system load every image format plugin it
// has, at the start of the program, for an icon the main window never shows.
class ShownIconsStyle final : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
      return QProxyStyle::standardIcon(icon, option, widget);
    return MadeWhenShown(
        [base = QPointer<QStyle>(baseStyle()), icon] { return base ? base->standardIcon(icon) : QIcon(); });
  }
};
}  // namespace

QStyle* MakeProgramStyle() { return new FocusMarkStyle(new ShownIconsStyle); }

}  // namespace talvix
