// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/board/tform1.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QtMath>
#include <cstring>

#include "common/windows/placement.h"
#include "game/access/announcer.h"
#include "game/art/art.h"
#include "game/board/boardaccessible.h"
#include "game/board/clientarea.h"
#include "game/windows/dialogframe.h"
#include "game/rules/countertext.h"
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
  if (key == Qt::Key_Return || key == Qt::Key_Enter) return Game::vkReturn;
  if (key == Qt::Key_Space || (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
    return key;
  return 0;
}

// The folder of the running program, where its sounds and help files lie.
QString RunningProgramDir() { return QCoreApplication::applicationDirPath() + QLatin1Char('/'); }
}  // namespace

// A counter's label is drawn at LabelX, or for the winnings with its end LabelX short of the client width.
struct TForm1::StatusCounter {
  CounterKind Kind;
  const char* Label;
  int LabelX;
  bool FromRight;
  bool LeftAligned;
  int Row;
};

// In the order the full repaint draws them.
const TForm1::StatusCounter TForm1::StatusLine[] = {
    {ckCredits, "Credits:", 10, false, true, 2}, {ckWinnings, "Winnings:", 90, true, false, 2},
    {ckSpots, "Spots:", 130, false, false, 4},   {ckHits, "Hits:", 380, false, false, 4},
    {ckBet, "Bet:", 260, false, false, 2},
};

const TForm1::ButtonRow TForm1::Buttons[] = {
    {&TForm1::ClearBtn, &TForm1::ClearBtnLit, "ClearBtn", "Clear All", QRect(9, 356, 110, 32), "Image3", "Image4",
     &TForm1::ClearBtnClick, &TForm1::ClearBtnMouseMove, "C"},
    {&TForm1::StartBtn, &TForm1::StartBtnLit, "StartBtn", "Start", QRect(441, 359, 112, 30), "Image5", "Image6",
     &TForm1::StartBtnClick, &TForm1::StartBtnMouseMove, "Enter"},
    {&TForm1::Bet1, &TForm1::Bet1Lit, "Bet1", "Bet 1", QRect(153, 358, 111, 31), "Image12", "Image13",
     &TForm1::Bet1Click, &TForm1::Bet1MouseMove, "B"},
    {&TForm1::BetMax, &TForm1::BetMaxLit, "BetMax", "Bet Max", QRect(297, 358, 111, 32), "Image14", "Image15",
     &TForm1::BetMaxClick, &TForm1::BetMaxMouseMove, "M"},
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
      Ratio(devicePixelRatioF()),
      SurfaceSize(ClientWidth, ClientHeight),
      SurfaceImage(Canvas(SurfaceSize)) {
  SpotShown.fill(-1);
  setObjectName(QStringLiteral("TForm1"));
  setWindowTitle(Caption);
  // A sizeable frame with the system menu and the minimise button, and no maximise button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  const QFontMetrics fm(LabelFont());
  for (const StatusCounter& c : StatusLine) {
    const QString label = QLatin1String(c.Label);
    LabelWidth[c.Kind] = fm.horizontalAdvance(label);
    WordWidth[c.Kind] = fm.horizontalAdvance(label.chopped(1));
  }

  Menu = BuildMainMenu(this);
  setMenuBar(Menu.MainMenu1);
  Client = new ClientArea(*this);
  Client->setFont(common::SansSerif(11, false));
  setCentralWidget(Client);
  Client->setFocus();
  resize(ClientWidth, ClientHeight + Menu.MainMenu1->sizeHint().height());
  // Every position on the board is fixed at the creation size: smaller would cut the board off.
  setMinimumSize(size());

  for (const ButtonRow& b : Buttons) {
    PictureButton* button = new PictureButton(QLatin1String(b.Name), b.Place, Client);
    this->*b.Button = button;
    button->setAccessibleName(QLatin1String(b.Caption));
    button->SetKeys(QLatin1String(b.Keys));
    connect(button, &PictureButton::Click, this, b.Click);
    connect(button, &PictureButton::MouseMove, this, b.MouseMove);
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
  BallBuffer = Canvas(QSize(31, 31));
  FallPicture = Canvas(QSize(31, 62));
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

namespace {
// Copies `picture` opaquely onto `image` with its top-left corner at logical (x, y), row by row, where
// it covers `logical` in whole device pixels of the same format and ratio: the copy of every frame of
// the fall, spared the set-up of a painter, which costs more than the copy. False where it cannot.
bool CopyRows(QImage& image, int x, int y, const QImage& picture, QSize logical) {
  const qreal ratio = image.devicePixelRatio();
  const QPointF deviceAt = QPointF(x, y) * ratio;
  const QRect device(deviceAt.toPoint(), picture.size());
  if (picture.format() != image.format() || picture.devicePixelRatio() != ratio ||
      QSizeF(logical) * ratio != QSizeF(picture.size()) || deviceAt != QPointF(device.topLeft()) ||
      !image.rect().contains(device))
    return false;
  const qsizetype pixelBytes = picture.depth() / 8;
  uchar* to = image.bits() + device.y() * image.bytesPerLine() + device.x() * pixelBytes;
  const uchar* from = picture.constBits();
  for (int row = 0; row < device.height(); ++row) {
    std::memcpy(to, from, std::size_t(device.width() * pixelBytes));
    to += image.bytesPerLine();
    from += picture.bytesPerLine();
  }
  return true;
}
}  // namespace

void TForm1::CopyToSurface(int x, int y, const QImage& picture, QSize logical) {
  if (!CopyRows(SurfaceImage, x, y, picture, logical)) {
    QPainter p(&SurfaceImage);
    DrawPicture(p, QRect(QPoint(x, y), logical), picture);
  }
  Client->update(QRect(QPoint(x, y), logical));
}

void TForm1::ClientResized(QSize size) {
  const qreal ratio = Client->devicePixelRatioF();
  if (size == SurfaceSize && ratio == Ratio) return;
  if (ratio != Ratio) {
    // Another screen: every picture and buffer is made anew at its resolution.
    Ratio = ratio;
    BallBuffer = Canvas(QSize(31, 31));
    FallPicture = Canvas(QSize(31, 62));
    BallSprites.clear();
    ShowButtonPictures();
  }
  SurfaceSize = size;
  SurfaceImage = Canvas(size);
  Repaint();
}

void TForm1::ShowButtonPictures() {
  for (const ButtonRow& b : Buttons) {
    PictureButton* button = this->*b.Button;
    button->SetRatio(Ratio);
    button->CopyPicture(Pic(this->*b.Lit ? b.LitPicture : b.Normal));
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
  SpotShown.fill(-1);
  Client->update();
  for (int i = 0; i < SpotCount; ++i) PaintSpot(i, Rules.State.Spot(i));
  for (int slot = 0; slot < BallCount; ++slot) PaintStripSlot(slot);
  PaintStatusLine();
  if (Cursor >= 0) PaintCursorRing(true);
}

void TForm1::PaintSpot(int index, SpotState look) {
  // A round begins by painting every spot in its look, most of them in the look they already show: 80
  // numbers would be laid out anew for nothing.
  int& shown = SpotShown[static_cast<std::size_t>(index)];
  if (shown == look) return;
  shown = look;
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
  BoardAccess::SpotChanged(Client, index);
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

int TForm1::LabelLeft(const StatusCounter& c) const {
  return c.FromRight ? SurfaceSize.width() - c.LabelX - LabelWidth[c.Kind] : c.LabelX;
}

// A left-aligned counter starts under its label. A right-aligned one ends 5 pixels right of its label's word,
// the winnings' 1 pixel short of its label's end.
int TForm1::Anchor(const StatusCounter& c) const {
  if (c.LeftAligned) return LabelLeft(c);
  if (c.FromRight) return SurfaceSize.width() - c.LabelX - 16;
  return c.LabelX - 10 + WordWidth[c.Kind];
}

const TForm1::StatusCounter& TForm1::Of(CounterKind counter) {
  return *std::find_if(std::begin(StatusLine), std::end(StatusLine),
                       [counter](const StatusCounter& r) { return r.Kind == counter; });
}

void TForm1::PaintCounter(CounterKind counter, const QString& text) {
  const StatusCounter& c = Of(counter);
  PaintCounter(text, Anchor(c), CounterTop, c.LeftAligned, c.Row);
  // Glyphs overwrite glyphs: what shows is the new text over what the old one left beyond it.
  QString& shown = Shown[counter];
  const auto kept = std::max<qsizetype>(0, shown.size() - text.size());
  shown = c.LeftAligned ? text + shown.right(kept) : shown.left(kept) + text;
  BoardAccess::CounterChanged(Client, counter);
}

QString TForm1::CounterName(CounterKind counter) { return QLatin1String(Of(counter).Label).chopped(1); }

QRect TForm1::CounterRect(CounterKind counter) const {
  const StatusCounter& c = Of(counter);
  const int glyphs = static_cast<int>(std::max<qsizetype>(1, Shown[counter].size()));
  const int anchor = Anchor(c);
  const int left = c.LeftAligned ? anchor : anchor - GlyphWidth * (glyphs - 1);
  const int right = c.LeftAligned ? anchor + GlyphWidth * glyphs : anchor + GlyphWidth;
  const int labelLeft = LabelLeft(c);
  return QRect(QPoint(std::min(left, labelLeft), LabelTop),
               QPoint(std::max(right, labelLeft + LabelWidth[counter]) - 1, CounterTop + GlyphHeight - 1));
}

QString TForm1::CounterShown(CounterKind counter) const { return Shown[counter].simplified().remove(QLatin1Char(' ')); }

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
  for (QString& shown : Shown) shown.clear();
  for (const StatusCounter& c : StatusLine) {
    PaintLabel(QLatin1String(c.Label), LabelLeft(c));
    PaintCounter(c.Kind, CounterText(c.Kind, cmShown, ShownValue(c.Kind, Rules.State)));
  }
}

// ---- the ball strip ----

void TForm1::PaintBallSprite(int v) {
  const auto known = BallSprites.constFind(v);
  if (known != BallSprites.cend()) {
    BallBuffer = *known;
    return;
  }
  ComposeBallSprite(v);
  // Between device pixels a ball's edge blends with the ball composed before it: only a whole ratio's
  // composition depends on the value alone.
  if (Ratio == qRound(Ratio)) BallSprites.insert(v, BallBuffer);
}

void TForm1::ComposeBallSprite(int v) {
  QPainter p(&BallBuffer);
  const QRect whole(0, 0, 31, 31);
  if (v == EmptySlot) {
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
  const DrawnBall& ball = Rules.State.Ball(slot);
  PaintBallSprite(ball.Shown ? ball.Number : EmptySlot);
  const QRect r = StripSlot(slot);
  CopyToSurface(r.left(), r.top(), BallBuffer, QSize(31, 31));
  BoardAccess::BallChanged(Client, slot);
}

void TForm1::PrepareFall(int value) {
  // The ball before this one has just been shown as landed, with no paint of its own.
  TellStrip();
  PaintBallSprite(value);
  // Only the lower half changes: the upper one stays black, erasing what the step before left.
  if (!CopyRows(FallPicture, 0, 31, BallBuffer, QSize(31, 31))) {
    // Between device pixels the ball blends with what is beneath: black, as on a picture made anew.
    FallPicture = Canvas(QSize(31, 62));
    QPainter p(&FallPicture);
    DrawPicture(p, QRect(0, 31, 31, 31), BallBuffer);
  }
}

void TForm1::PaintFallStep(int x, int top) {
  // The frame is shown at once rather than posted: the step's wake-up then handles no event of its own.
  if (CopyRows(SurfaceImage, x, top, FallPicture, QSize(31, 62)))
    Client->repaint(QRect(x, top, 31, 62));
  else
    CopyToSurface(x, top, FallPicture, QSize(31, 62));
}

void TForm1::PaintBonusFrame(int slot, int frame) {
  static const char* const frames[] = {"Image11", "Image16", "Image17", "Image18"};
  const QRect r = StripSlot(slot);
  CopyToSurface(r.left(), r.top(), Pic(frames[frame & 3]), QSize(31, 31));
}

// ---- sounds, notices and what a screen reader is told ----

void TForm1::TellStrip() {
  for (int slot = 0; slot < BallCount; ++slot) BoardAccess::BallChanged(Client, slot);
}

void TForm1::Tell(RoundNews news, std::int64_t value) {
  if (news == rnBonusBall) BonusSpot = -1;
  if (news == rnBonusSpot) BonusSpot = static_cast<int>(value);
  if (!AccessActive()) return;
  TellStrip();
  const GameState& s = Rules.State;
  switch (news) {
    case rnHit:
      Announce(Client, QStringLiteral("hit %1").arg(value + 1));
      return;
    case rnBonusBall:
      Announce(Client, QStringLiteral("bonus ball"));
      return;
    case rnBonusSpot:
      if (value >= 0) Announce(Client, QStringLiteral("bonus hit on %1").arg(value + 1));
      return;
    case rnSettled: {
      QStringList parts{s.Hits == 1 ? QStringLiteral("1 hit") : QStringLiteral("%1 hits").arg(s.Hits)};
      if (s.BonusDrawn)
        parts << (BonusSpot >= 0 ? QStringLiteral("bonus ball on %1").arg(BonusSpot + 1)
                                 : QStringLiteral("bonus ball"));
      parts << (value > 0 ? QStringLiteral("you win %1 credits").arg(value) : QStringLiteral("no win"));
      parts << QStringLiteral("credits %1").arg(s.Credits);
      Announce(Client, parts.join(QStringLiteral(", ")));
      return;
    }
  }
}

void TForm1::ShowNotice(const QString& text) {
  ShowMessageBox(this, QMessageBox::Information, QStringLiteral("Information"), text);
}

// ---- the mouse, the picture buttons and the keys ----

void TForm1::FormMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
  HideCursor();
  PickAt(QPoint(x, y));
}

void TForm1::PickAt(QPoint at) {
  Running r(*this);
  Rules.FormMouseDown(at.x(), at.y());
}

void TForm1::FormMouseMove(Qt::KeyboardModifiers, int, int) {
  if (Rules.State.RoundRunning) return;
  for (const ButtonRow& b : Buttons) {
    bool& lit = this->*b.Lit;
    if (!lit) continue;
    (this->*b.Button)->CopyPicture(Pic(b.Normal));
    lit = false;
  }
}

void TForm1::LightButton(PictureButton* TForm1::*button) {
  const ButtonRow& b = *std::find_if(std::begin(Buttons), std::end(Buttons),
                                     [button](const ButtonRow& r) { return r.Button == button; });
  bool& lit = this->*b.Lit;
  if (Rules.State.RoundRunning || lit) return;
  (this->*b.Button)->CopyPicture(Pic(b.LitPicture));
  lit = true;
}

void TForm1::ClearBtnMouseMove() { LightButton(&TForm1::ClearBtn); }
void TForm1::StartBtnMouseMove() { LightButton(&TForm1::StartBtn); }
void TForm1::Bet1MouseMove() { LightButton(&TForm1::Bet1); }
void TForm1::BetMaxMouseMove() { LightButton(&TForm1::BetMax); }

void TForm1::FormKeyDown(const QKeyEvent& key) {
  if (key.key() == Qt::Key_F1) {
    ShowHelpTopic(this, MainWindowHelpContext);
    return;
  }
  if (CursorKey(key.key())) return;
  Running r(*this);
  Rules.FormKeyDown(VirtualKey(key.key()));
}

// ---- the spot cursor ----

// A player who never touches the arrow keys never sees the cursor, and every key keeps its meaning.
bool TForm1::CursorKey(int key) {
  const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
  if (Cursor < 0) {
    if (!arrow) return false;
    Cursor = CursorHome;
  } else if (arrow) {
    const int column = Cursor % 10, row = Cursor / 10;
    int moved = Cursor;
    if (key == Qt::Key_Left && column > 0) moved -= 1;
    if (key == Qt::Key_Right && column < 9) moved += 1;
    if (key == Qt::Key_Up && row > 0) moved -= 10;
    if (key == Qt::Key_Down && row < SpotCount / 10 - 1) moved += 10;
    if (moved == Cursor) return true;  // at the board's edge
    PaintCursorRing(false);
    Cursor = moved;
  } else if (key == Qt::Key_Space) {
    PickAt(SpotCell(Cursor).center());
    return true;
  } else if (key == Qt::Key_Escape) {
    HideCursor();
    return true;
  } else {
    return false;
  }
  PaintCursorRing(true);
  BoardAccess::FocusMoved(Client);
  return true;
}

void TForm1::HideCursor() {
  if (Cursor < 0) return;
  PaintCursorRing(false);
  CursorHome = Cursor;
  Cursor = -1;
  BoardAccess::FocusMoved(Client);
}

// A 2-pixel ring in the black gap around the cursor's cell, drawn in white or erased in black; the painter
// scales it with the surface, so it stays as thick against the tiles at every pixel ratio.
void TForm1::PaintCursorRing(bool shown) {
  const QRect cell = SpotCell(Cursor);
  QPainter p(&SurfaceImage);
  p.setPen(QPen(shown ? Qt::white : Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawRect(QRectF(cell.left() - 2, cell.top() - 2, cell.width() + 4, cell.height() + 4));
  p.end();
  Client->update(cell.adjusted(-4, -4, 4, 4));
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
