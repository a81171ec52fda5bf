// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The extras as the player works them in the main window. Switched on, the Extras menu (a Designer form)
// follows the classic menus, Q picks at random, P plays rounds, and the board follows the choices of
// extras.conf; switched off (the default) nothing of them exists. Each choice is saved to extras.conf at
// once and applied to the rules; what the window has to do for them it is asked through ExtrasWindow.

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "game/extras/extrasconfig.h"
#include "game/extras/quickpick.h"
#include "game/extras/shapedtile.h"
#include "game/rules/game.h"

class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;

namespace Ui {
class ExtrasMenu;
}

namespace talvix {

class PlayRounds;

// What the extras ask of the window they serve.
class ExtrasWindow {
 public:
  // The bar the Extras menu goes on, last.
  virtual QMenuBar* MenuBar() const = 0;
  // The board a screen reader follows: Play Rounds' announcements and Quick Pick's news go to it.
  virtual QWidget* BoardWidget() const = 0;
  // Runs `command` as one of the window's handlers, so that a close asked for inside it waits for its end.
  virtual void RunCommand(const std::function<void()>& command) = 0;
  // Shows `caption` in the title bar; an empty one puts the window's own caption back.
  virtual void ShowCaption(const QString& caption) = 0;
  // Paints the whole board again, for looks that changed.
  virtual void RepaintBoard() = 0;

 protected:
  ~ExtrasWindow() = default;
};

class BoardExtras {
 public:
  // Both must outlive this.
  BoardExtras(ExtrasWindow& window, Game& rules);
  ~BoardExtras();
  BoardExtras(const BoardExtras&) = delete;
  BoardExtras& operator=(const BoardExtras&) = delete;

  // Reads extras.conf; when the extras are on, puts their menu on the bar and applies them to the rules.
  void Load();
  bool On() const { return Config.Enabled; }
  // Switches the extras as a whole, as --extras and Classic Orvanta do, and keeps the switch in extras.conf.
  void SetOn(bool on);

  // The Shapes look of spot `index` painted as `look` while the Shapes looks show; none for the classic one.
  std::optional<SpotLook> LookOf(int index, SpotState look) const;
  // The rules' steady hits and draw speed as the extras say. The window calls it once a round is settled,
  // where a draw speed chosen during the round takes effect.
  void Apply();

  // A key the extras take: Escape or Space stop Play Rounds while it runs; Q and P, with the extras on, are
  // Quick Pick and Play Rounds. False for every other key, which the window handles.
  bool Key(int key);
  // A key, a click or the window's close during Play Rounds: no new round after the one in play.
  void StopRounds();

  // The menu's commands.
  // Opens the statistics window of the round log beside the window, or raises it.
  void StatisticsClick();
  void QuickPickClick();
  // Plays `rounds` rounds, each a whole round with Start's rules, and keeps `rounds` for P.
  void PlayRoundsClick(int rounds);
  void LooksClick(talvix::Looks looks);
  void SteadyHitsClick();
  // Applied at once between rounds, else once the round in play is settled.
  void DrawSpeedClick(double speed);

  // Whether the desktop asks for reduced motion: asked the first time the extras need it (steady hits
  // switched on and not chosen), then kept.
  std::optional<bool> DesktopMotion;

 private:
  // Its check marks are set by the Apply that follows it, once the rules know the choices.
  void BuildMenu();
  void RemoveMenu();
  // The menu's check marks as the choices are.
  void ShowChoices();
  void Save();

  ExtrasWindow& Window;
  Game& Rules;
  // When the window was made: its rounds since then are the statistics' session.
  const QDateTime SessionStart = QDateTime::currentDateTimeUtc();
  QByteArray Path;
  ExtrasConfig Config;
  QuickPicker Picker;
  PlayRounds* Plays = nullptr;            // while Play Rounds runs
  QMenu* Menu = nullptr;                  // while the extras are on; the bar owns it
  std::unique_ptr<Ui::ExtrasMenu> Items;  // the form's items, while the menu is on the bar
  QActionGroup* RoundChoices = nullptr;
  QActionGroup* SpeedChoices = nullptr;
};

}  // namespace talvix
