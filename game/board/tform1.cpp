// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/tform1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QtMath>

#include "game/art/art.h"
#include "game/board/clientarea.h"
#include "game/windows/dialogframe.h"
#include "game/rules/draw.h"
#include "game/rules/geometry.h"
#include "game/windows/helpviewer.h"
#include "common/ini/inifile.h"
#include "game/board/picturebutton.h"
#include "game/settings/settings.h"
#include "game/sound/sounds.h"
#include "game/windows/taboutbox.h"
#include "game/windows/tform2.h"
#include "game/windows/tform3.h"
#include "game/windows/tfreecd.h"

namespace talvix {

namespace {
constexpr int MainWindowHelpContext = 41002;
constexpr int CounterTop = 16;
constexpr int LabelTop = 2;
constexpr int GlyphWidth = 15;
constexpr int GlyphHeight = 20;
constexpr int DotWidth = 4;

const QString Caption = QStringLiteral("Orvanta");

QFont LabelFont() { return common::SansSerif(11, false); }   // 8 points, regular
QFont SpotFont() { return common::SansSerif(16, true); }     // 12 points, bold
QFont BufferFont() { return common::SansSerif(11, false); }  // an off-screen picture's default, 8 points

struct Look {
  const char* Tile;
  QColor Number;
  QColor Face;
  bool Opaque;
};

const Look* LookOf(SpotState look) {
  static const Look looks[] = {
      {"Image1", QColor(255, 255, 255), QColor(0, 0, 255), false},
      {"Image2", QColor(0, 0, 0), QColor(255, 255, 0), true},
      {"Image7", QColor(255, 255, 0), QColor(255, 0, 0), true},
      {"Image19", QColor(255, 255, 0), QColor(0, 128, 0), true},
  };
  return look <= ssBonusHit ? &looks[look] : nullptr;
}

// Draws `text` with its top-left corner at `at`; the opaque box is the text's measured width and height.
void DrawText(QPainter& p, QPoint at, const QString& text, const QColor& colour, const QColor* box) {
  const QFontMetrics fm(p.font());
  if (box) p.fillRect(QRect(at, QSize(fm.horizontalAdvance(text), fm.height())), *box);
  p.setPen(colour);
  p.drawText(at.x(), at.y() + fm.ascent(), text);
}

// The virtual key code of a key, for the keys whose codes are their characters; 0 for the rest.
int VirtualKey(int key) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return 13;
  if (key == Qt::Key_Space || (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
    return key;
  return 0;
}

bool StoredInteger(const common::IniFile& file, const QString& key) {
  // Two different defaults agree only when the key holds a number.
  return file.ReadInteger(QStringLiteral("Settings"), key, 0) == file.ReadInteger(QStringLiteral("Settings"), key, 1);
}

}  // namespace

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
      OwnPump(pump ? nullptr : std::make_unique<QtMessagePump>(Clk)),
      Pump(pump ? *pump : *OwnPump),
      Rules(*this, *this, Pump, Clk),
      Ratio(devicePixelRatioF()),
      SurfaceSize(ClientWidth, ClientHeight),
      SurfaceImage(Canvas(SurfaceSize)) {
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(Caption);
  // A sizeable frame with the system menu and the minimise button, and no maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  const QFontMetrics fm(LabelFont());
  SpotsWidth = fm.horizontalAdvance(QStringLiteral("Spots"));
  BetWidth = fm.horizontalAdvance(QStringLiteral("Bet"));
  HitsWidth = fm.horizontalAdvance(QStringLiteral("Hits"));
  WinningsWidth = fm.horizontalAdvance(QStringLiteral("Winnings:"));

  Menu = BuildMainMenu(this);
  setMenuBar(Menu.MainMenu1);
  Client = new ClientArea(*this);
  Client->setFont(common::SansSerif(11, false));
  setCentralWidget(Client);
  Client->setFocus();
  resize(ClientWidth, ClientHeight + Menu.MainMenu1->sizeHint().height());
  // Every position on the board is fixed at the creation size: smaller would cut the board off.
  setMinimumSize(size());

  ClearBtn = new PictureButton(QStringLiteral("ClearBtn"), QRect(9, 356, 110, 32), Client);
  Bet1 = new PictureButton(QStringLiteral("Bet1"), QRect(153, 358, 111, 31), Client);
  BetMax = new PictureButton(QStringLiteral("BetMax"), QRect(297, 358, 111, 32), Client);
  StartBtn = new PictureButton(QStringLiteral("StartBtn"), QRect(441, 359, 112, 30), Client);
  ShowButtonPictures();
  connect(ClearBtn, &PictureButton::Click, this, &TForm1::ClearBtnClick);
  connect(Bet1, &PictureButton::Click, this, &TForm1::Bet1Click);
  connect(BetMax, &PictureButton::Click, this, &TForm1::BetMaxClick);
  connect(StartBtn, &PictureButton::Click, this, &TForm1::StartBtnClick);
  connect(ClearBtn, &PictureButton::MouseMove, this, &TForm1::ClearBtnMouseMove);
  connect(Bet1, &PictureButton::MouseMove, this, &TForm1::Bet1MouseMove);
  connect(BetMax, &PictureButton::MouseMove, this, &TForm1::BetMaxMouseMove);
  connect(StartBtn, &PictureButton::MouseMove, this, &TForm1::StartBtnMouseMove);

  BindMenu();
  FitForDesktop(this);
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
  setUpdatesEnabled(false);
  GameState& s = Rules.State;
  WindowsDir = SettingsWindowsDir();
  ProgramDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
  SetHelpFile(ProgramDir + QStringLiteral("TALVIX.HLP"));
  s.Credits = StartCredits;
  s.FlashPhase = false;
  s.RoundRunning = false;
  s.Borrowed = s.Credits;
  s.Bet = 0;
  s.LastBet = 0;
  s.SoundOn = true;
  Sounds = new SoundEffects(ProgramDir, this);
  BallBuffer = Canvas(QSize(31, 31));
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
  const QString settings = SettingsPath(WindowsDir);
  LoadSettings(settings, s, StartLeft, StartTop, byClient.x(), byClient.y());
  const common::IniFile stored(QDir::isAbsolutePath(settings) ? settings : QString());
  StoredPlace = QPoint(StartLeft, StartTop);
  // A stored place from which no part of the window could be seen on any screen counts as none.
  const bool onScreen = CanBeOnScreen(StoredPlace, frameGeometry().size());
  const bool leftStored = onScreen && StoredInteger(stored, QStringLiteral("Left"));
  const bool topStored = onScreen && StoredInteger(stored, QStringLiteral("Top"));
  if (!onScreen) {
    StartLeft = byClient.x();
    StartTop = byClient.y();
  }
  // The native window does not exist yet, so the point is taken as the outer frame's corner.
  move(StartLeft, StartTop);
  if (!leftStored || !topStored)
    PlaceFrame(this, [this, centred, leftStored, topStored](QSize outer) {
      const QPoint c = centred(outer);
      if (!leftStored) StartLeft = c.x();
      if (!topStored) StartTop = c.y();
      return QPoint(StartLeft, StartTop);
    });
  Menu.Sound1->setChecked(s.SoundOn);
  setUpdatesEnabled(true);
}

void TForm1::BindMenu() {
  connect(Menu.NewGame1, &QAction::triggered, this, &TForm1::NewGame1Click);
  connect(Menu.Exit1, &QAction::triggered, this, &TForm1::Exit1Click);
  connect(Menu.Sound1, &QAction::triggered, this, &TForm1::Sound1Click);
  connect(Menu.N10001, &QAction::triggered, this, &TForm1::N10001Click);
  connect(Menu.N1001, &QAction::triggered, this, &TForm1::N1001Click);
  connect(Menu.N101, &QAction::triggered, this, &TForm1::N101Click);
  connect(Menu.N11, &QAction::triggered, this, &TForm1::N11Click);
  connect(Menu.Winnings1, &QAction::triggered, this, &TForm1::Winnings1Click);
  connect(Menu.ViewPayoffs1, &QAction::triggered, this, &TForm1::ViewPayoffs1Click);
  connect(Menu.About1, &QAction::triggered, this, &TForm1::About1Click);
  connect(Menu.KenoManual1, &QAction::triggered, this, &TForm1::KenoManual1Click);
  connect(Menu.BrivantCatalog1, &QAction::triggered, this, &TForm1::BrivantCatalog1Click);
  connect(Menu.FreeCD1, &QAction::triggered, this, &TForm1::FreeCD1Click);
  connect(Menu.SecureOnlineOrders1, &QAction::triggered, this, &TForm1::SecureOnlineOrders1Click);
}

// ---- the surface ----

QImage TForm1::Canvas(QSize logical) const {
  QImage canvas(qCeil(logical.width() * Ratio), qCeil(logical.height() * Ratio), QImage::Format_RGB32);
  canvas.setDevicePixelRatio(Ratio);
  canvas.fill(Qt::black);
  return canvas;
}

const QImage& TForm1::Pic(const char* name) const { return Picture(QLatin1String(name), Ratio); }

void TForm1::CopyToSurface(int x, int y, const QImage& picture, QSize logical) {
  QPainter p(&SurfaceImage);
  DrawPicture(p, QRect(QPoint(x, y), logical), picture);
  p.end();
  Client->update(QRect(QPoint(x, y), logical));
}

void TForm1::ClientResized(QSize size) {
  const qreal ratio = Client->devicePixelRatioF();
  if (size == SurfaceSize && ratio == Ratio) return;
  if (ratio != Ratio) {
    // Another screen: every picture and buffer is made anew at its resolution.
    Ratio = ratio;
    BallBuffer = Canvas(QSize(31, 31));
    ShowButtonPictures();
  }
  SurfaceSize = size;
  SurfaceImage = Canvas(size);
  Repaint();
}

void TForm1::ShowButtonPictures() {
  const struct {
    PictureButton* Button;
    bool Lit;
    const char* Normal;
    const char* LitPicture;
  } buttons[] = {{ClearBtn, ClearBtnLit, "Image3", "Image4"},
                 {Bet1, Bet1Lit, "Image12", "Image13"},
                 {BetMax, BetMaxLit, "Image14", "Image15"},
                 {StartBtn, StartBtnLit, "Image5", "Image6"}};
  for (const auto& b : buttons) {
    b.Button->SetRatio(Ratio);
    b.Button->CopyPicture(Pic(b.Lit ? b.LitPicture : b.Normal));
  }
}

void TForm1::Repaint() { FormPaint(); }

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!event->spontaneous()) Repaint();
}

void TForm1::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // Restored from minimised: the platform asks for the whole client area.
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) Repaint();
}

// Every full repaint, New Game's too, starts from the client area erased in black.
void TForm1::FormPaint() {
  SurfaceImage.fill(Qt::black);
  Client->update();
  for (int i = 0; i < SpotCount; ++i) PaintSpot(i, Rules.State.Spots[static_cast<std::size_t>(i)]);
  for (int slot = 0; slot < BallCount; ++slot) PaintStripSlot(slot);
  PaintStatusLine();
}

void TForm1::PaintSpot(int index, SpotState look) {
  QImage bitmap = Canvas(QSize(48, 32));
  QPainter p(&bitmap);
  const Look* l = LookOf(look);
  if (l) DrawPicture(p, QRect(0, 0, 48, 32), Pic(l->Tile));
  p.setFont(SpotFont());
  const QString text = QString::number(index + 1);
  const QFontMetrics fm(p.font());
  const QPoint at(24 - fm.horizontalAdvance(text) / 2, 16 - fm.height() / 2);
  if (l) DrawText(p, at, text, l->Number, l->Opaque ? &l->Face : nullptr);
  p.end();
  const QRect cell = SpotCell(index);
  CopyToSurface(cell.left(), cell.top(), bitmap, QSize(48, 32));
}

// ---- the status line ----

void TForm1::PaintLabel(const QString& text, int x) {
  const QFontMetrics fm(LabelFont());
  QPainter p(&SurfaceImage);
  p.setFont(LabelFont());
  const QColor black(0, 0, 0);
  DrawText(p, QPoint(x, LabelTop), text, QColor(255, 255, 255), &black);
  p.end();
  Client->update(QRect(QPoint(x, LabelTop), QSize(fm.horizontalAdvance(text), fm.height())));
}

TForm1::CounterPlace TForm1::Place(CounterKind counter) const {
  switch (counter) {
    case ckCredits:
      return {10, true, 2};
    case ckSpots:
      return {120 + SpotsWidth, false, 4};
    case ckBet:
      return {250 + BetWidth, false, 2};
    case ckHits:
      return {370 + HitsWidth, false, 4};
    case ckWinnings:
      return {SurfaceSize.width() - 106, false, 2};
  }
  return {0, true, 0};
}

void TForm1::PaintCounter(CounterKind counter, const QString& text) {
  const CounterPlace place = Place(counter);
  PaintCounter(text, place.X, CounterTop, place.LeftAligned, place.Row);
}

void TForm1::PaintCounter(const QString& text, int x, int y, bool leftAligned, int row) {
  const QImage& digits = Pic("Digits");
  const int n = static_cast<int>(text.size());
  QRect touched;
  QPainter p(&SurfaceImage);
  for (int i = 0; i < n; ++i) {
    const QChar c = leftAligned ? text[i] : text[n - 1 - i];
    const bool dot = c == QLatin1Char('.') || c == QLatin1Char(',');
    QRect dest;
    if (leftAligned) {
      if (dot) {
        x += GlyphWidth;
        dest = QRect(x, y, DotWidth, GlyphHeight);
        x -= GlyphWidth - DotWidth;
      } else {
        if (i > 0) x += GlyphWidth;
        dest = QRect(x, y, GlyphWidth, GlyphHeight);
      }
    } else {
      if (dot) {
        x -= DotWidth;
        dest = QRect(x, y, DotWidth, GlyphHeight);
      } else {
        if (i > 0) x -= GlyphWidth;
        dest = QRect(x, y, GlyphWidth, GlyphHeight);
      }
    }
    QRect source;
    if (c == QLatin1Char(' '))
      source = QRect(160, 42, GlyphWidth, GlyphHeight);
    else if (dot)
      source = QRect(176, 21 * row, DotWidth, GlyphHeight);
    else if (c.isDigit())
      source = QRect(16 * c.digitValue(), 21 * row, GlyphWidth, GlyphHeight);
    else
      continue;  // no other character reaches a counter
    DrawPicture(p, dest, digits, source);
    touched |= dest;
  }
  p.end();
  Client->update(touched);
}

void TForm1::PaintStatusLine() {
  const GameState& s = Rules.State;
  PaintLabel(QStringLiteral("Credits:"), 10);
  PaintCounter(ckCredits, QString::number(s.Credits));
  PaintLabel(QStringLiteral("Winnings:"), SurfaceSize.width() - 90 - WinningsWidth);
  PaintCounter(ckWinnings, QStringLiteral("0"));
  PaintLabel(QStringLiteral("Spots:"), 130);
  PaintCounter(ckSpots, QStringLiteral("  ") + QString::number(CountPicks(s)));
  PaintLabel(QStringLiteral("Hits:"), 380);
  PaintCounter(ckHits, QString::number(s.Hits));
  PaintLabel(QStringLiteral("Bet:"), 260);
  PaintCounter(ckBet, QString::number(s.LastBet));
}

// ---- the ball strip ----

void TForm1::PaintBallSprite(int v) {
  QPainter p(&BallBuffer);
  const QRect whole(0, 0, 31, 31);
  if (v == 99) {
    DrawPicture(p, whole, Pic("Image10"));
    return;
  }
  QColor ink, paper;
  if (v % 2 != 0) {
    DrawPicture(p, whole, Pic("Image9"));
    ink = QColor(0, 0, 0);
    paper = QColor(255, 255, 0);
  } else if (v == BonusBall) {
    DrawPicture(p, whole, Pic("Image11"));
    return;
  } else {
    DrawPicture(p, whole, Pic("Image8"));
    ink = QColor(255, 255, 0);
    paper = QColor(255, 0, 0);
  }
  p.setFont(BufferFont());
  const QString text = QString::number(v + 1);
  const QFontMetrics fm(p.font());
  DrawText(p, QPoint(16 - fm.horizontalAdvance(text) / 2, 15 - fm.height() / 2), text, ink, &paper);
}

void TForm1::PaintStripSlot(int slot) {
  const DrawnBall& ball = Rules.State.Balls[static_cast<std::size_t>(slot)];
  PaintBallSprite(ball.Shown ? ball.Number : 99);
  const QRect r = StripSlot(slot);
  CopyToSurface(r.left(), r.top(), BallBuffer, QSize(31, 31));
}

void TForm1::PrepareFall(int value) {
  PaintBallSprite(value);
  FallPicture = Canvas(QSize(31, 62));
  QPainter p(&FallPicture);
  DrawPicture(p, QRect(0, 31, 31, 31), BallBuffer);
}

void TForm1::PaintFallStep(int x, int top) { CopyToSurface(x, top, FallPicture, QSize(31, 62)); }

void TForm1::PaintBonusFrame(int slot, int frame) {
  static const char* const frames[] = {"Image11", "Image16", "Image17", "Image18"};
  const QRect r = StripSlot(slot);
  CopyToSurface(r.left(), r.top(), Pic(frames[frame & 3]), QSize(31, 31));
}

// ---- sounds and notices ----

void TForm1::PlaySound(SoundEffect effect) { Sounds->Play(effect); }
void TForm1::ShowNotice(const QString& text) {
  ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Information"), text);
}

// ---- the mouse, the picture buttons and the keys ----

void TForm1::FormMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  Running r(*this);
  Rules.FormMouseDown(x, y);
}

void TForm1::FormMouseMove(Qt::KeyboardModifiers, int, int) {
  if (Rules.State.RoundRunning) return;
  const struct {
    PictureButton* Button;
    bool& Lit;
    const char* Normal;
  } buttons[] = {{ClearBtn, ClearBtnLit, "Image3"},
                 {StartBtn, StartBtnLit, "Image5"},
                 {Bet1, Bet1Lit, "Image12"},
                 {BetMax, BetMaxLit, "Image14"}};
  for (const auto& b : buttons) {
    if (!b.Lit) continue;
    b.Button->CopyPicture(Pic(b.Normal));
    b.Lit = false;
  }
}

void TForm1::LightButton(PictureButton* button, bool& lit, const char* litPicture) {
  if (Rules.State.RoundRunning || lit) return;
  button->CopyPicture(Pic(litPicture));
  lit = true;
}

void TForm1::ClearBtnMouseMove() { LightButton(ClearBtn, ClearBtnLit, "Image4"); }
void TForm1::Bet1MouseMove() { LightButton(Bet1, Bet1Lit, "Image13"); }
void TForm1::BetMaxMouseMove() { LightButton(BetMax, BetMaxLit, "Image15"); }
void TForm1::StartBtnMouseMove() { LightButton(StartBtn, StartBtnLit, "Image6"); }

void TForm1::FormKeyDown(const QKeyEvent& key) {
  if (key.key() == Qt::Key_F1) {
    ShowHelpTopic(this, MainWindowHelpContext);
    return;
  }
  Running r(*this);
  Rules.FormKeyDown(VirtualKey(key.key()));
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
  Rules.State.SoundOn = Menu.Sound1->isChecked();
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
  const QPoint place = CanPlaceWindows() ? pos() : StoredPlace;
  const SettingsSave saved = SaveSettings(SettingsPath(WindowsDir), Rules.State, place.x(), place.y(), &error);
  if (saved == SettingsSave::Saved) return true;
  ShowMessageBox(this, QMessageBox::Critical, Caption, error + QLatin1Char('.'));
  return saved == SettingsSave::FileRefused;
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!CloseSaved) {
    if (!FormClose()) {
      event->ignore();
      return;
    }
    CloseSaved = true;
  }
  if (Handlers > 0) {
    // A round or Bet Max's steps are still running beneath: the window goes when they have returned.
    ClosePending = true;
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace talvix
