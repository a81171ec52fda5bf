// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/menu.h"

namespace talvix {

namespace {
// Builds the menu bar from left to right and returns plain pointers to its entries. Qt's parent
// links own the objects, with the bar under `owner`, so MainMenu must not delete them and its
// pointers die with the bar. AddMenu and Named give each entry its field's name as object name,
// which makes it findable by that name. No handler is connected here.
QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& text) {
  QMenu* menu = bar->addMenu(text);
  menu->setObjectName(QLatin1String(name));
  // A menu and the action that opens it are separate objects; naming both lets a search for either
  // type succeed.
  menu->menuAction()->setObjectName(QLatin1String(name));
  return menu;
}

QAction* Named(QAction* action, const char* name) {
  action->setObjectName(QLatin1String(name));
  return action;
}
}  // namespace

MainMenu BuildMainMenu(QWidget* owner) {
  MainMenu m;
  m.MainMenu1 = new QMenuBar(owner);
  m.MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  // The game's menu belongs to its window, also on desktops that collect menus in a global bar.
  m.MainMenu1->setNativeMenuBar(false);

  m.File1 = AddMenu(m.MainMenu1, "File1", QStringLiteral("&File"));
  m.NewGame1 = Named(m.File1->addAction(QStringLiteral("&New Game")), "NewGame1");
  m.N3 = Named(m.File1->addSeparator(), "N3");
  m.Exit1 = Named(m.File1->addAction(QStringLiteral("E&xit")), "Exit1");

  m.Options1 = AddMenu(m.MainMenu1, "Options1", QStringLiteral("&Options"));
  m.Sound1 = Named(m.Options1->addAction(QStringLiteral("&Sound")), "Sound1");
  // A checkable action starts unchecked, so the caller has to set the mark to match the sound
  // setting.
  m.Sound1->setCheckable(true);

  m.BorrowCredits1 = AddMenu(m.MainMenu1, "BorrowCredits1", QStringLiteral("&Borrow Credits"));
  // Take the amount from the label, not the name: N10001 is the item for 1,000 and N11 the one for
  // 1.
  m.N10001 = Named(m.BorrowCredits1->addAction(QStringLiteral("1,000")), "N10001");
  m.N1001 = Named(m.BorrowCredits1->addAction(QStringLiteral("100")), "N1001");
  m.N101 = Named(m.BorrowCredits1->addAction(QStringLiteral("10")), "N101");
  m.N11 = Named(m.BorrowCredits1->addAction(QStringLiteral("1")), "N11");

  m.Winnings1 = Named(m.MainMenu1->addAction(QStringLiteral("&Winnings")), "Winnings1");
  m.ViewPayoffs1 = Named(m.MainMenu1->addAction(QStringLiteral("&View Payoffs")), "ViewPayoffs1");

  m.Help1 = AddMenu(m.MainMenu1, "Help1", QStringLiteral("&Help"));
  m.About1 = Named(m.Help1->addAction(QStringLiteral("&About Orvanta")), "About1");
  m.N1 = Named(m.Help1->addSeparator(), "N1");
  m.KenoManual1 = Named(m.Help1->addAction(QStringLiteral("Orvanta &Manual")), "KenoManual1");
  m.BrivantCatalog1 = Named(m.Help1->addAction(QStringLiteral("Brivant &Catalog")), "BrivantCatalog1");
  m.FreeCD1 = Named(m.Help1->addAction(QStringLiteral("&Free CD")), "FreeCD1");
  m.SecureOnlineOrders1 = Named(m.Help1->addAction(QStringLiteral("&Secure Online Orders")), "SecureOnlineOrders1");
  return m;
}

}  // namespace talvix
