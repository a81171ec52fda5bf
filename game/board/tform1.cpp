// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/tform1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStyleOptionMenuItem>

#include "common/windows/placement.h"
#include "game/access/announcer.h"
#include "game/access/boardaccessible.h"
#include "game/art/art.h"
#include "game/board/clientarea.h"
#include "game/windows/dialogframe.h"
#include "game/rules/draw.h"
#include "game/rules/geometry.h"
#include "game/windows/helpviewer.h"
#include "game/board/picturebutton.h"
#include "game/settings/settings.h"
#include "game/sound/sounds.h"
#include "game/windows/taboutbox.h"
#include "game/windows/tform2.h"
#include "game/windows/tform3.h"
#include "game/windows/tfreecd.h"
#include "ui_mainmenu.h"

namespace talvix {

namespace {
constexpr int MainWindowHelpContext = 41002;
const QString Caption = QStringLiteral("Orvanta");

// The virtual key code of a key, for the keys whose codes are their characters; 0 for the rest.
int VirtualKey(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return Game::vkReturn;
  if (key == Qt::Key_Space || (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
    return key;
  return 0;
}

// The folder of the running program, where its sounds and help files lie.
QString RunningProgramDir() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }

// A menu bar whose title under the keyboard shows while the bar holds the keyboard (after Alt alone, or
// the arrows between titles). Styles that highlight a title only while its menu is open (Fusion among
// them) draw it as open then; without the keyboard the bar looks as the style draws it.
class KeyboardMenuBar final : public QMenuBar {
 public:
  using QMenuBar::QMenuBar;

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
    QMenuBar::initStyleOption(option, action);
    if (hasFocus() && (option->state & QStyle::State_Selected)) option->state |= QStyle::State_Sunken;
  }
};
}  // namespace

const TForm1::ButtonRow TForm1::Buttons[] = {
    {&TForm1::ClearBtn, &TForm1::ClearBtnLit, "ClearBtn", "Clear All", QRect(9, 356, 110, 32), "Image3", "Image4",
     &TForm1::ClearBtnClick, "C"},
    {&TForm1::StartBtn, &TForm1::StartBtnLit, "StartBtn", "Start", QRect(441, 359, 112, 30), "Image5", "Image6",
     &TForm1::StartBtnClick, "Enter"},
    {&TForm1::Bet1, &TForm1::Bet1Lit, "Bet1", "Bet 1", QRect(153, 358, 111, 31), "Image12", "Image13",
     &TForm1::Bet1Click, "B"},
    {&TForm1::BetMax, &TForm1::BetMaxLit, "BetMax", "Bet Max", QRect(297, 358, 111, 32), "Image14", "Image15",
     &TForm1::BetMaxClick, "M"},
};

TForm1::Running::Running(TForm1& form) : Form(form) { ++Form.Handlers; }

TForm1::Running::~Running() {
  if (--Form.Handlers == 0 && Form.ClosePending) {
    Form.ClosePending = false;
    Form.close();
  }
}

TForm1::TForm1(const Clock* clock, MessagePump* pump, QWidget* parent)
    : QMainWindow(parent),
      OwnClock(clock ? nullptr : std::make_unique<SystemClock>()),
      Clk(clock ? *clock : *OwnClock),
      OwnPump(pump ? nullptr : std::make_unique<QtMessagePump>()),
      Pump(pump ? *pump : *OwnPump),
      Sounds(std::make_unique<SoundEffects>(RunningProgramDir())),
      Rules(*this, *Sounds, Pump, Clk),
      Extras(*this, Rules),
      Menu(std::make_unique<Ui::MainMenu>()),
      Drawing(QSize(ClientWidth, ClientHeight), devicePixelRatioF()),
      Status(Drawing, [this](CounterKind counter) { BoardAccess::CounterChanged(Client, counter); }),
      Cursor(Drawing) {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(Caption);
  // A sizeable frame with the system menu and the minimise button, and no maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  MainMenu1 = new KeyboardMenuBar(this);
  Menu->setupUi(MainMenu1);
  // A form gives a separator no name; these two carry theirs.
  Menu->N3->setSeparator(true);
  Menu->N1->setSeparator(true);
  setMenuBar(MainMenu1);
  Client = new ClientArea(*this);
  Client->setFont(common::SansSerif(11, false));
  Drawing.ShowOn(Client);
  BoardAccess::Attach(Client, *this);
  setCentralWidget(Client);
  Client->setFocus();
  resize(ClientWidth, ClientHeight + MainMenu1->sizeHint().height());
  // Every position on the board is fixed at the creation size: smaller would cut the board off.
  setMinimumSize(size());

  for (const ButtonRow& b : Buttons) {
    PictureButton* button = new PictureButton(QLatin1String(b.Name), b.Place, Client);
    this->*b.Button = button;
    button->setAccessibleName(QLatin1String(b.Caption));
    button->SetKeys(QLatin1String(b.Keys));
    connect(button, &PictureButton::Click, this, [this, &b] {
      Extras.StopRounds();
      (this->*b.Click)();
    });
    connect(button, &PictureButton::MouseMove, this, [this, &b] { LightButton(b); });
  }
  ShowButtonPictures();

  BindMenu();
  FitForDesktop(this);
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  setUpdatesEnabled(false);
  GameState& s = Rules.State;
  NativeWindowsDir = SettingsNativeDir();
  WindowsDir = QFile::decodeName(NativeWindowsDir);
  ProgramDir = RunningProgramDir();
  SetHelpFile(ProgramDir + QStringLiteral("TALVIX.HLP"));
  s.Credits = StartCredits;
  s.FlashPhase = false;
  s.RoundRunning = false;
  s.Borrowed = s.Credits;
  s.Bet = 0;
  s.LastBet = 0;
  s.SoundOn = true;
  s.Spots.fill(ssOpen);
  for (DrawnBall& b : s.Balls) b.Shown = true;
  DrawNumbers(s, Clk);

  // Before the first show a window manager has not framed the window yet: the size known now is the
  // client's with the menu bar, and the centred position is worked out again once the frame is known.
  const auto centred = [](QSize outer) {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    return QPoint((screen.width() - outer.width()) / 2,
                  screen.height() < 500 ? 0 : (screen.height() - outer.height()) / 2);
  };
  const QPoint byClient = centred(frameGeometry().size());
  const StoredPosition stored = LoadSettings(SettingsNativePath(NativeWindowsDir), s);
  StartLeft = stored.Left.value_or(byClient.x());
  StartTop = stored.Top.value_or(byClient.y());
  StoredPlace = QPoint(StartLeft, StartTop);
  // A stored place from which no part of the window could be seen on any screen counts as none.
  const bool onScreen = common::CanBeOnScreen(StoredPlace, frameGeometry().size());
  const bool leftStored = onScreen && stored.Left.has_value();
  const bool topStored = onScreen && stored.Top.has_value();
  if (!onScreen) {
    StartLeft = byClient.x();
    StartTop = byClient.y();
  }
  // The native window does not exist yet, so the point is taken as the outer frame's corner.
  move(StartLeft, StartTop);
  if (!leftStored || !topStored)
    common::PlaceFrame(this, [this, centred, leftStored, topStored](QSize outer) {
      const QPoint c = centred(outer);
      if (!leftStored) StartLeft = c.x();
      if (!topStored) StartTop = c.y();
      return QPoint(StartLeft, StartTop);
    });
  Menu->Sound1->setChecked(s.SoundOn);
  Extras.Load();
  setUpdatesEnabled(true);
}

void TForm1::BindMenu() {
  connect(Menu->NewGame1, &QAction::triggered, this, &TForm1::NewGame1Click);
  connect(Menu->Sound1, &QAction::triggered, this, &TForm1::Sound1Click);
  connect(Menu->N10001, &QAction::triggered, this, &TForm1::N10001Click);
  connect(Menu->N1001, &QAction::triggered, this, &TForm1::N1001Click);
  connect(Menu->N101, &QAction::triggered, this, &TForm1::N101Click);
  connect(Menu->N11, &QAction::triggered, this, &TForm1::N11Click);
  // The commands that may open a window. A screen reader's press of a menu item waits for the item's answer,
  // which a modal window would hold back until it closes: while an assistive technology is active they run
  // from the event loop once the press has returned, and, as for a click, not while a modal window is open.
  const auto opening = [this](QAction* item, void (TForm1::*command)()) {
    connect(item, &QAction::triggered, this, [this, command] {
      if (!AccessActive()) return (this->*command)();
      QMetaObject::invokeMethod(
          this,
          [this, command] {
            if (!QApplication::activeModalWidget()) (this->*command)();
          },
          Qt::QueuedConnection);
    });
  };
  opening(Menu->Exit1, &TForm1::Exit1Click);
  opening(Menu->Winnings1, &TForm1::Winnings1Click);
  opening(Menu->ViewPayoffs1, &TForm1::ViewPayoffs1Click);
  opening(Menu->About1, &TForm1::About1Click);
  opening(Menu->KenoManual1, &TForm1::KenoManual1Click);
  opening(Menu->BrivantCatalog1, &TForm1::BrivantCatalog1Click);
  opening(Menu->FreeCD1, &TForm1::FreeCD1Click);
  opening(Menu->SecureOnlineOrders1, &TForm1::SecureOnlineOrders1Click);
}

// ---- the surface ----

void TForm1::ClientResized(QSize size) {
  const qreal ratio = Client->devicePixelRatioF();
  if (size == Drawing.Size() && ratio == Drawing.Ratio()) return;
  const bool anotherScreen = ratio != Drawing.Ratio();
  Drawing.Resize(size, ratio);
  if (anotherScreen) ShowButtonPictures();
  FormPaint();
}

void TForm1::ShowButtonPictures() {
  for (const ButtonRow& b : Buttons) {
    PictureButton* button = this->*b.Button;
    button->SetRatio(Drawing.Ratio());
    button->CopyPicture(Drawing.Pic(this->*b.Lit ? b.LitPicture : b.Normal));
  }
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) FormPaint();
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // Restored from minimised: the platform asks for the whole client area.
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) FormPaint();
}

// Every full repaint, New Game's too, starts from the client area erased in black.
void TForm1::FormPaint() {
  Drawing.Erase();
  for (int i = 0; i < SpotCount; ++i) PaintSpot(i, Rules.State.Spot(i));
  for (int slot = 0; slot < BallCount; ++slot) PaintStripSlot(slot);
  Status.PaintAll(Rules.State);
  Cursor.PaintAgain();
}

void TForm1::PaintSpot(int index, SpotState look) {
  if (Drawing.PaintSpot(index, look, Extras.LookOf(index, look))) BoardAccess::SpotChanged(Client, index);
}

void TForm1::PaintCounter(CounterKind counter, const QString& text) { Status.PaintCounter(counter, text); }

void TForm1::PaintStripSlot(int slot) {
  const DrawnBall& ball = Rules.State.Ball(slot);
  Drawing.PaintStripSlot(slot, ball.Shown ? ball.Number : EmptySlot);
  BoardAccess::BallChanged(Client, slot);
}

void TForm1::PrepareFall(int value) {
  // The ball before this one has just been shown as landed, with no paint of its own.
  BoardAccess::StripChanged(Client);
  Drawing.PrepareFall(value);
}

void TForm1::PaintFallStep(int x, int top) { Drawing.PaintFallStep(x, top); }

void TForm1::PaintBonusFrame(int slot, int frame) { Drawing.PaintBonusFrame(slot, frame); }

// ---- notices and what a screen reader is told ----

void TForm1::Tell(RoundNews news, std::int64_t value) {
  BoardAccess::Told(Client, news, value);
  if (news == rnSettled) Extras.Apply();
}

void TForm1::ShowNotice(const QString& text) {
  ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Information"), text);
}

// ---- the mouse, the picture buttons and the keys ----

void TForm1::FormMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  Extras.StopRounds();
  HideCursor();
  Running r(*this);
  Rules.FormMouseDown(x, y);
}

void TForm1::ToggleSpot(int index) {
  Running r(*this);
  Rules.ToggleSpot(index);
}

void TForm1::FormMouseMove(Qt::KeyboardModifiers, int, int) {
  if (Rules.State.RoundRunning) return;
  for (const ButtonRow& b : Buttons) {
    bool& lit = this->*b.Lit;
    if (!lit) continue;
    (this->*b.Button)->CopyPicture(Drawing.Pic(b.Normal));
    lit = false;
  }
}

void TForm1::LightButton(const ButtonRow& b) {
  bool& lit = this->*b.Lit;
  if (Rules.State.RoundRunning || lit) return;
  (this->*b.Button)->CopyPicture(Drawing.Pic(b.LitPicture));
  lit = true;
}

void TForm1::FormKeyDown(const QKeyEvent& key) {
  if (key.key() == Qt::Key_F1) {
    ShowHelpTopic(this, MainWindowHelpContext);
    return;
  }
  if (Extras.Key(key.key())) return;
  switch (Cursor.Key(key.key())) {
    case BoardCursor::kaNotMine:
      break;
    case BoardCursor::kaKept:
      return;
    case BoardCursor::kaMoved:
      BoardAccess::FocusMoved(Client);
      return;
    case BoardCursor::kaPick:
      ToggleSpot(Cursor.Spot());
      return;
  }
  Running r(*this);
  Rules.FormKeyDown(VirtualKey(key.key()));
}

void TForm1::HideCursor() {
  if (Cursor.Hide()) BoardAccess::FocusMoved(Client);
}

void TForm1::ClearBtnClick() {
  Running r(*this);
  Rules.ClearBtnClick();
}

void TForm1::Bet1Click() {
  Running r(*this);
  Rules.Bet1Click();
}

void TForm1::BetMaxClick() {
  Running r(*this);
  Rules.BetMaxClick();
}

void TForm1::StartBtnClick() {
  Running r(*this);
  Rules.StartBtnClick();
}

// ---- the menu ----

void TForm1::NewGame1Click() { Rules.NewGame1Click(); }

void TForm1::Exit1Click() { close(); }

void TForm1::Sound1Click() {
  // The action has already turned its check mark over; the switch follows it.
  Rules.State.SoundOn = Menu->Sound1->isChecked();
}

void TForm1::N10001Click() { Rules.BorrowCredits(1000); }
void TForm1::N1001Click() { Rules.BorrowCredits(100); }
void TForm1::N101Click() { Rules.BorrowCredits(10); }
void TForm1::N11Click() { Rules.BorrowCredits(1); }

void TForm1::Winnings1Click() { ShowNotice(Rules.WinningsReport()); }

void TForm1::ViewPayoffs1Click() {
  TForm2 payoffs(QPoint(StartLeft, StartTop), this);
  payoffs.exec();
}

void TForm1::About1Click() {
  TAboutBox box(this);
  box.exec();
}

void TForm1::KenoManual1Click() { ShowHelpContents(this); }

void TForm1::BrivantCatalog1Click() {
  SetHelpFile(ProgramDir + QStringLiteral("CATALOG.HLP"));
  ShowHelpContents(this);
  SetHelpFile(ProgramDir + QStringLiteral("TALVIX.HLP"));
}

void TForm1::FreeCD1Click() {
  TFreeCD box(this);
  box.exec();
}

void TForm1::SecureOnlineOrders1Click() {
  TForm3 box(this);
  box.exec();
}

bool TForm1::FormClose() {
  QString error;
  // Where no program learns its window's place, the stored place is written back as it was.
  const QPoint place = common::CanPlaceWindows() ? pos() : StoredPlace;
  const SettingsSave saved =
      SaveSettings(SettingsNativePath(NativeWindowsDir), Rules.State, place.x(), place.y(), &error);
  if (saved == SettingsSave::Saved) {
    RefusedSave.reset();
    return true;
  }
  ShowMessageBox(this, QMessageBox::Critical, Caption, error + QLatin1Char('.'));
  if (saved == SettingsSave::FileRefused) return true;
  // The window stays open so that the player can mend the cause; a second refusal of the very same values
  // means it could not be mended, and the game is let go rather than held open for ever.
  const SettingsValues values = ValuesToSave(Rules.State, place.x(), place.y());
  const bool again = RefusedSave == values;
  RefusedSave = values;
  return again;
}

// ---- what the extras ask of the window ----

QWidget* TForm1::BoardWidget() const { return Client; }

void TForm1::RunCommand(const std::function<void()>& command) {
  Running r(*this);
  command();
}

void TForm1::ShowCaption(const QString& caption) { setWindowTitle(caption.isEmpty() ? Caption : caption); }

void TForm1::closeEvent(QCloseEvent* event) {
  if (!CloseSaved) {
    if (!FormClose()) {
      event->ignore();
      return;
    }
    CloseSaved = true;
  }
  if (Handlers > 0) {
    // A round or Bet Max's steps are still running beneath: the window goes when they have returned, and
    // Play Rounds starts no new round.
    Extras.StopRounds();
    ClosePending = true;
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace talvix
