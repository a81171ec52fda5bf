// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/boardextras.h"

#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "game/access/announcer.h"
#include "game/access/boardaccessible.h"
#include "game/extras/playrounds.h"
#include "game/extras/reducedmotion.h"
#include "game/windows/statisticsentry.h"
#include "ui_extrasmenu.h"

namespace talvix {

BoardExtras::BoardExtras(ExtrasWindow& window, Game& rules) : Window(window), Rules(rules) {}

BoardExtras::~BoardExtras() = default;

// Run this before any choice can be saved, since it sets the Path that Save writes to. The menu is
// built before Apply because Apply ends by setting its check marks. With the extras off, the rules
// are left untouched.
void BoardExtras::Load() {
  Path = ExtrasConfigPath();
  Config = LoadExtras(Path);
  if (Config.Enabled) {
    BuildMenu();
    Apply();
  }
}

void BoardExtras::SetOn(bool on) {
  // Asking for the state already held does nothing; otherwise a second switch-on would build a
  // second menu over the first.
  if (on == Config.Enabled) return;
  Config.Enabled = on;
  Save();
  if (on) {
    BuildMenu();
  } else {
    StopRounds();
    RemoveMenu();
  }
  // Runs in both directions, so that the rules hear of a switch-off too; the menu is gone by then
  // and ShowChoices returns at once.
  Apply();
  // LookOf answers by Config.Enabled, so the switch changes the board's tiles only where the
  // Shapes looks are chosen.
  if (Config.Looks == Looks::Shapes) Window.RepaintBoard();
}

void BoardExtras::BuildMenu() {
  Menu = new QMenu(Window.MenuBar());
  Items = std::make_unique<Ui::ExtrasMenu>();
  Items->setupUi(Menu);
  // A form gives a separator no name; this one carries its own.
  Items->N4->setSeparator(true);
  // The menu is the context of its items' commands: they go with it.
  const auto command = [this](QAction* item, auto handler) {
    QObject::connect(item, &QAction::triggered, Menu, handler);
  };
  const auto choice = [&command](QAction* item, QActionGroup* group, auto handler) {
    command(item, handler);
    group->addAction(item);
  };

  command(Items->Statistics1, [this] { StatisticsClick(); });
  command(Items->QuickPick1, [this] { QuickPickClick(); });
  RoundChoices = new QActionGroup(Menu);
  for (int n : PlayRoundChoices) {
    QAction* a = Items->PlayRounds1->addAction(QString::number(n));
    a->setObjectName(QStringLiteral("PlayRounds%1").arg(n));
    a->setData(n);
    a->setCheckable(true);
    choice(a, RoundChoices, [this, n] { PlayRoundsClick(n); });
  }
  auto* looks = new QActionGroup(Menu);
  choice(Items->Original1, looks, [this] { LooksClick(Looks::Original); });
  choice(Items->Shapes1, looks, [this] { LooksClick(Looks::Shapes); });
  command(Items->SteadyHits1, [this] { SteadyHitsClick(); });
  // Paired with DrawSpeedChoices by position. The assertion checks only that the counts agree, so
  // a reordering of either list must be made in both.
  QAction* const speeds[] = {Items->Half1, Items->Normal1, Items->Double1};
  static_assert(std::size(speeds) == std::size(DrawSpeedChoices));
  SpeedChoices = new QActionGroup(Menu);
  for (std::size_t i = 0; i < std::size(speeds); ++i) {
    const double v = DrawSpeedChoices[i];
    speeds[i]->setData(v);
    choice(speeds[i], SpeedChoices, [this, v] { DrawSpeedClick(v); });
  }
  command(Items->ClassicOrvanta1, [this] { SetOn(false); });
  Window.MenuBar()->addMenu(Menu);
}

void BoardExtras::RemoveMenu() {
  if (!Menu) return;
  // Chosen from the menu itself, the menu is still in use: it goes once its signal has returned.
  Window.MenuBar()->removeAction(Menu->menuAction());
  Menu->deleteLater();
  Menu = nullptr;
  // This frees only the form's record of pointers; the actions themselves live on with the menu
  // until its deferred deletion.
  Items.reset();
  RoundChoices = SpeedChoices = nullptr;
}

void BoardExtras::ShowChoices() {
  if (!Menu) return;
  // setChecked does not emit triggered, so marking an item here never runs its command. A count
  // that is not among the choices leaves every item unchecked.
  for (QAction* a : RoundChoices->actions()) a->setChecked(a->data().toInt() == Config.PlayRounds);
  for (QAction* a : SpeedChoices->actions()) a->setChecked(a->data().toDouble() == Config.DrawSpeed);
  (Config.Looks == Looks::Shapes ? Items->Shapes1 : Items->Original1)->setChecked(true);
  // Read from the rules rather than from Config, because without a choice of the player's the
  // desktop's setting decides.
  Items->SteadyHits1->setChecked(Rules.SteadyHits);
}

void BoardExtras::Save() { SaveExtras(Path, Config); }

std::optional<SpotLook> BoardExtras::LookOf(int index, SpotState look) const {
  if (!Config.Enabled || Config.Looks != Looks::Shapes) return std::nullopt;
  return ShapedLook(look, Rules.RoundMark(index), Rules.SteadyHits);
}

void BoardExtras::Apply() {
  // Tests whether an answer is held, not what it is: a false from the desktop is kept as well and
  // not asked for again.
  if (Config.Enabled && !Config.SteadyHits && !DesktopMotion) DesktopMotion = DesktopReducedMotion();
  ApplyToGame(Config, DesktopMotion.value_or(false), Rules);
  ShowChoices();
}

// Play Rounds comes first, so Escape and Space are taken only while it runs. Q and P count as
// taken even when their command declines, as during a round.
bool BoardExtras::Key(int key) {
  if (Plays && (key == Qt::Key_Escape || key == Qt::Key_Space)) {
    StopRounds();
    return true;
  }
  if (Config.Enabled && key == Qt::Key_Q) {
    QuickPickClick();
    return true;
  }
  if (Config.Enabled && key == Qt::Key_P) {
    PlayRoundsClick(Config.PlayRounds);
    return true;
  }
  return false;
}

// Only asks: Plays stays set until Run returns in PlayRoundsClick.
void BoardExtras::StopRounds() {
  if (Plays) Plays->Stop();
}

// The statistics window belongs to the game's window, the board's.
void BoardExtras::StatisticsClick() { OpenStatistics(Window.BoardWidget()->window(), SessionStart); }

void BoardExtras::QuickPickClick() {
  if (!Config.Enabled || Rules.State.RoundRunning) return;
  Window.RunCommand([this] {
    const std::vector<int> spots = Picker.Apply(Rules);
    if (!spots.empty()) BoardAccess::QuickPicked(Window.BoardWidget(), spots);
  });
}

void BoardExtras::PlayRoundsClick(int rounds) {
  // Plays covers a whole run, RoundRunning a single round, so neither a second run nor one on top
  // of a started round can begin.
  if (!Config.Enabled || Plays || Rules.State.RoundRunning) return;
  if (rounds != Config.PlayRounds) {
    Config.PlayRounds = rounds;
    Save();
  }
  ShowChoices();
  Window.RunCommand([this, rounds] {
    PlayRounds play(Rules, rounds, Config.LossLimit);
    // Points at a local object for as long as Run lasts, which is how Key and StopRounds reach it;
    // it must be null again before the object goes.
    Plays = &play;
    play.Run([this, &play] {
      Window.ShowCaption(play.Caption());
      Announce(Window.BoardWidget(), play.Announcement());
    });
    Plays = nullptr;
    Window.ShowCaption({});
  });
}

void BoardExtras::LooksClick(talvix::Looks looks) {
  if (!Config.Enabled) return;
  // Compared before Config is overwritten, so choosing the look already shown costs no repaint.
  const bool changed = looks != Config.Looks;
  Config.Looks = looks;
  Save();
  ShowChoices();
  if (changed) Window.RepaintBoard();
}

void BoardExtras::SteadyHitsClick() {
  if (!Config.Enabled) return;
  // Flips what the rules do now, not the stored setting: if the desktop made hits steady, the
  // first click stores false.
  Config.SteadyHits = !Rules.SteadyHits;
  Save();
  Apply();
}

void BoardExtras::DrawSpeedClick(double speed) {
  if (!Config.Enabled) return;
  Config.DrawSpeed = speed;
  Save();
  Apply();
}

}  // namespace talvix
