// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's menu bar `MainMenu1`: its menus, items and separators in their order. Every menu and
// action carries its name as object name; the window binds the handlers.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace talvix {

struct MainMenu {
  QMenuBar* MainMenu1 = nullptr;
  QMenu* File1 = nullptr;
  QAction* NewGame1 = nullptr;
  QAction* N3 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* Options1 = nullptr;
  QAction* Sound1 = nullptr;  // checkable
  QMenu* BorrowCredits1 = nullptr;
  QAction* N10001 = nullptr;
  QAction* N1001 = nullptr;
  QAction* N101 = nullptr;
  QAction* N11 = nullptr;
  QAction* Winnings1 = nullptr;     // a command on the menu bar itself
  QAction* ViewPayoffs1 = nullptr;  // a command on the menu bar itself
  QMenu* Help1 = nullptr;
  QAction* About1 = nullptr;
  QAction* N1 = nullptr;
  QAction* KenoManual1 = nullptr;
  QAction* BrivantCatalog1 = nullptr;
  QAction* FreeCD1 = nullptr;
  QAction* SecureOnlineOrders1 = nullptr;
};

// Builds the menu bar as a child of `owner`. No item has a keyboard shortcut; "&" marks the mnemonics.
MainMenu BuildMainMenu(QWidget* owner);

}  // namespace talvix
