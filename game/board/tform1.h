// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's main window "Orvanta": the board, the ball strip, the status line, the four picture buttons
// and the menu. Its surface (BoardSurface) is the image of its client area that every painting routine
// draws into at once; the status line and the spot cursor draw on it too. It hands every command to the
// game's rules (Game), which reach the window back through GameWindow and the sound effects through
// GameSound, and let time pass through the message pump the window hands them.

#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <cstdint>
#include <memory>
#include <optional>

#include "game/access/boardview.h"
#include "game/board/boardcursor.h"
#include "game/board/boardextras.h"
#include "game/board/boardsurface.h"
#include "game/board/statusline.h"
#include "game/rules/clock.h"
#include "game/rules/game.h"
#include "game/rules/gamewindow.h"
#include "game/board/qtmessagepump.h"
#include "game/settings/settings.h"

class QKeyEvent;
class QMenuBar;

namespace Ui {
class MainMenu;
}

namespace talvix {

class ClientArea;
class PictureButton;
class SoundEffects;

class TForm1 final : public QMainWindow, public GameWindow, public BoardView, public ExtrasWindow {
  Q_OBJECT
 public:
  // `clock` and `pump` are the real ones when null; a given one must outlive the window, and a clock given
  // without a pump must count SystemClock's ticks.
  explicit TForm1(const Clock* clock = nullptr, MessagePump* pump = nullptr, QWidget* parent = nullptr);
  ~TForm1() override;

  // What the client area shows.
  const QImage& Surface() const { return Drawing.Image(); }
  // The surface with its painting, for the client area to copy onto the backing store.
  const BoardSurface& DrawingSurface() const { return Drawing; }

  // The five-argument counter routine of the status line.
  void PaintCounter(const QString& text, int x, int y, bool leftAligned, int row) {
    Status.PaintCounter(text, x, y, leftAligned, row);
  }
  // Composes ball value 0..80, or EmptySlot, in the surface's BallBuffer.
  void PaintBallSprite(int v) { Drawing.PaintBallSprite(v); }

  // GameWindow
  void PaintSpot(int index, SpotState look) override;
  void PaintCounter(CounterKind counter, const QString& text) override;
  void PaintStripSlot(int slot) override;
  void PrepareFall(int value) override;
  void PaintFallStep(int x, int top) override;
  void PaintBonusFrame(int slot, int frame) override;
  void FormPaint() override;
  void ShowNotice(const QString& text) override;
  // Also applies, once a round is settled, the extras' choices that wait for the end of a round.
  void Tell(RoundNews news, std::int64_t value) override;

  // BoardView
  const GameState& State() const override { return Rules.State; }
  SpotMark RoundMark(int spot) const override { return Rules.RoundMark(spot); }
  int BonusHitSpot() const override { return Rules.BonusHitSpot(); }
  QString CounterName(CounterKind counter) const override { return StatusLine::CounterName(counter); }
  QString CounterShown(CounterKind counter) const override { return Status.CounterShown(counter); }
  QRect CounterRect(CounterKind counter) const override { return Status.CounterRect(counter); }
  int SpotCursor() const override { return Cursor.Spot(); }
  void ToggleSpot(int index) override;

  // Events of the client area and of the picture buttons.
  void FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
  void FormMouseMove(Qt::KeyboardModifiers shift, int x, int y);
  void FormKeyDown(const QKeyEvent& key);
  void ClientResized(QSize size);
  void ClearBtnClick();
  void Bet1Click();
  void BetMaxClick();
  void StartBtnClick();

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

  // The extras (see BoardExtras); off, nothing of them exists.
  bool ExtrasOn() const { return Extras.On(); }
  void SetExtras(bool on) { Extras.SetOn(on); }

  // ExtrasWindow
  QMenuBar* MenuBar() const override { return MainMenu1; }
  QWidget* BoardWidget() const override;
  void RunCommand(const std::function<void()>& command) override;
  void ShowCaption(const QString& caption) override;
  void RepaintBoard() override { FormPaint(); }

 private:
  std::unique_ptr<Clock> OwnClock;
  const Clock& Clk;
  std::unique_ptr<MessagePump> OwnPump;
  MessagePump& Pump;
  std::unique_ptr<SoundEffects> Sounds;  // made before Rules, which plays through it

 public:
  Game Rules;
  BoardExtras Extras;
  // The extras' own, set before they first need it to stand for the desktop.
  std::optional<bool>& DesktopMotion = Extras.DesktopMotion;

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
  // Gives each picture button the picture it holds (normal or lit) at the current ratio.
  void ShowButtonPictures();

  // Hides the spot cursor, where it shows, for a click.
  void HideCursor();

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
    const char* Keys;
  };
  static const ButtonRow Buttons[];
  // The mouse moved over the button: it lights, unless a round runs.
  void LightButton(const ButtonRow& b);

  QMenuBar* MainMenu1 = nullptr;
  std::unique_ptr<Ui::MainMenu> Menu;
  ClientArea* Client = nullptr;
  PictureButton* ClearBtn = nullptr;
  PictureButton* Bet1 = nullptr;
  PictureButton* BetMax = nullptr;
  PictureButton* StartBtn = nullptr;
  bool ClearBtnLit = false;
  bool Bet1Lit = false;
  bool BetMaxLit = false;
  bool StartBtnLit = false;

  BoardSurface Drawing;
  StatusLine Status;
  BoardCursor Cursor;

  int Handlers = 0;
  bool CloseSaved = false;
  bool ClosePending = false;
};

}  // namespace talvix
