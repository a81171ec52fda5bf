// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's main window "Orvanta": the board, the ball strip, the status line, the four picture buttons
// and the menu. It keeps an image of its client area that every painting routine draws into at once, and
// hands every command to the game's rules (Game), which reach the window back through GameWindow and
// the sound effects through GameSound, and let time pass through the message pump the window hands them.

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "game/rules/clock.h"
#include "game/rules/game.h"
#include "game/rules/gamewindow.h"
#include "game/board/menu.h"
#include "game/board/qtmessagepump.h"
#include "game/settings/settings.h"

class QKeyEvent;

namespace talvix {

class ClientArea;
class PictureButton;
class SoundEffects;

class TForm1 final : public QMainWindow, public GameWindow {
  Q_OBJECT
 public:
  // `clock` and `pump` are the real ones when null; a given one must outlive the window, and a clock given
  // without a pump must count SystemClock's ticks.
  explicit TForm1(const Clock* clock = nullptr, MessagePump* pump = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  // What the client area shows: the client size at the screen's device pixel ratio (its own ratio), so
  // that positions on it are logical pixels and everything on it is drawn at the screen's resolution.
  const QImage& Surface() const { return SurfaceImage; }
  // A full repaint as the platform asks for one: the surface is erased in black and FormPaint runs.
  void Repaint();

  // The five-argument counter routine: `text` holds digits, blanks, "." and ","; y is the glyphs' top;
  // left-aligned text starts at x, right-aligned text has its last glyph start at x; 0 ≤ row < 7.
  void PaintCounter(const QString& text, int x, int y, bool leftAligned, int row);
  // Composes ball value 0..80, or 99 for an empty slot, in BallBuffer.
  void PaintBallSprite(int v);

  // GameWindow
  void PaintSpot(int index, SpotState look) override;
  void PaintCounter(CounterKind counter, const QString& text) override;
  void PaintStripSlot(int slot) override;
  void PrepareFall(int value) override;
  void PaintFallStep(int x, int top) override;
  void PaintBonusFrame(int slot, int frame) override;
  void FormPaint() override;
  void ShowNotice(const QString& text) override;
  void Tell(RoundNews news, std::int64_t value) override;

  // What a screen reader reads of the status line: the counter's word ("Credits") and the digits it shows.
  static QString CounterName(CounterKind counter);
  QString CounterShown(CounterKind counter) const;
  // The counter's label and the digits it shows beneath, in client pixels.
  QRect CounterRect(CounterKind counter) const;
  // The spot under the keyboard's spot cursor, or −1 while the cursor is hidden.
  int SpotCursor() const { return Cursor; }
  // The spot the last bonus ball turned into a hit, or −1.
  int BonusHitSpot() const { return BonusSpot; }

  // Events of the client area and of the picture buttons.
  void FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void FormMouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void FormKeyDown(const QKeyEvent& key);
  void ClientResized(QSize size);
  void ClearBtnClick();
  void Bet1Click();
  void BetMaxClick();
  void StartBtnClick();
  void ClearBtnMouseMove();
  void Bet1MouseMove();
  void BetMaxMouseMove();
  void StartBtnMouseMove();

  // Menu commands.
  void NewGame1Click();
  void Exit1Click();
  void Sound1Click();
  void N10001Click();
  void N1001Click();
  void N101Click();
  void N11Click();
  void Winnings1Click();
  void ViewPayoffs1Click();
  void About1Click();
  void KenoManual1Click();
  void BrivantCatalog1Click();
  void FreeCD1Click();
  void SecureOnlineOrders1Click();
  // Saves the settings with the window's current position; false (after the error box) when that failed,
  // unless the same values were refused at the close before.
  bool FormClose();

 private:
  std::unique_ptr<Clock> OwnClock;
  const Clock& Clk;
  std::unique_ptr<MessagePump> OwnPump;
  MessagePump& Pump;
  std::unique_ptr<SoundEffects> Sounds;  // made before Rules, which plays through it

 public:
  Game Rules;

  QString WindowsDir;
  // WindowsDir as the bytes that name it, by which the settings file is reached; WindowsDir only shows it.
  QByteArray NativeWindowsDir;
  QString ProgramDir;
  int StartLeft = 0;
  int StartTop = 0;
  // Left and Top as the settings file gave them (or their defaults), written back where windows
  // cannot be placed.
  QPoint StoredPlace;
  // The values of the last save that the system refused, until a save succeeds.
  std::optional<SettingsValues> RefusedSave;
  QImage BallBuffer;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Keeps count of the handlers running, so that a close asked for inside one (during a round or Bet Max's
  // steps) saves at once and ends the window only when the outermost handler has returned.
  class Running {
   public:
    explicit Running(TForm1& form);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    TForm1& Form;
  };

  void FormCreate();
  void BindMenu();
  void PaintStatusLine();
  void PaintLabel(const QString& text, int x);
  // Copies `picture` onto the surface to cover `logical` at (x, y).
  void CopyToSurface(int x, int y, const QImage& picture, QSize logical);
  // A black image of `logical` size at the surface's device pixel ratio.
  QImage Canvas(QSize logical) const;
  // The picture `name` of the set for the surface's ratio.
  const QImage& Pic(const char* name) const;
  // Gives each picture button the picture it holds (normal or lit) at the current ratio.
  void ShowButtonPictures();
  // PaintBallSprite's composition, where the ball has not been composed at this ratio before.
  void ComposeBallSprite(int v);

  // The spot cursor: arrow keys show and move it, Space picks under it, Escape or a click hides it.
  bool CursorKey(int key);
  void PaintCursorRing(bool shown);
  void HideCursor();
  void PickAt(QPoint at);
  // Tells a screen reader of the strip's balls that were shown as landed since it was last told.
  void TellStrip();

  struct StatusCounter;
  static const StatusCounter StatusLine[];
  static const StatusCounter& Of(CounterKind counter);
  int LabelLeft(const StatusCounter& c) const;
  int Anchor(const StatusCounter& c) const;

  // The four picture buttons, in the order FormMouseMove darkens them.
  struct ButtonRow {
    PictureButton* TForm1::*Button;
    bool TForm1::*Lit;
    const char* Name;
    const char* Caption;
    QRect Place;
    const char* Normal;
    const char* LitPicture;
    void (TForm1::*Click)();
    void (TForm1::*MouseMove)();
    const char* Keys;
  };
  static const ButtonRow Buttons[];
  void LightButton(PictureButton* TForm1::*button);

  MainMenu Menu;
  ClientArea* Client = nullptr;
  PictureButton* ClearBtn = nullptr;
  PictureButton* Bet1 = nullptr;
  PictureButton* BetMax = nullptr;
  PictureButton* StartBtn = nullptr;
  bool ClearBtnLit = false;
  bool Bet1Lit = false;
  bool BetMaxLit = false;
  bool StartBtnLit = false;

  qreal Ratio;
  QSize SurfaceSize;
  QImage SurfaceImage;
  // The look each spot's cell shows on the surface, or -1: whatever erases or replaces the surface sets
  // all to -1, so that the spots are painted again.
  std::array<int, SpotCount> SpotShown;
  // The fall's picture: black above, the falling ball below, made once per ratio.
  QImage FallPicture;
  // Every ball composed so far at the surface's ratio, where it is a whole one, by value.
  QHash<int, QImage> BallSprites;
  std::array<int, 5> LabelWidth{};  // each counter's label, colon included, in the label font
  std::array<int, 5> WordWidth{};   // the same without the colon
  std::array<QString, 5> Shown;     // what each counter shows, glyph by glyph, since the last full repaint
  int Cursor = -1;
  int CursorHome = 0;  // where the cursor shows again
  int BonusSpot = -1;
  int Handlers = 0;
  bool CloseSaved = false;
  bool ClosePending = false;
};

}  // namespace talvix
