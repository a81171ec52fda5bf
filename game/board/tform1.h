// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's main window "Orvanta": the board, the ball strip, the status line, the four picture buttons
// and the menu. It keeps an image of its client area that every painting routine draws into at once, and
// hands every command to the game's rules (Game), which reach the window back through GameWindow and
// the sound effects through GameSound, and let time pass through the message pump the window hands them.

#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <memory>

#include "game/rules/clock.h"
#include "game/rules/game.h"
#include "game/rules/gamewindow.h"
#include "game/board/menu.h"
#include "game/board/qtmessagepump.h"

class QKeyEvent;

namespace talvix {

class ClientArea;
class PictureButton;
class SoundEffects;

class TForm1 final : public QMainWindow, public GameWindow {
  Q_OBJECT
 public:
  // `clock` and `pump` are the real ones when null; a given one must outlive the window.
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
  // Saves the settings with the window's current position; false (after the error box) when that failed.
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
  QString ProgramDir;
  int StartLeft = 0;
  int StartTop = 0;
  // Left and Top as the settings file gave them (or their defaults), written back where windows
  // cannot be placed.
  QPoint StoredPlace;
  QImage BallBuffer;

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
  void LightButton(PictureButton* button, bool& lit, const char* litPicture);
  void ShowMessage(const QString& caption, const QString& text, int icon);

  struct CounterPlace {
    int X;
    bool LeftAligned;
    int Row;
  };
  CounterPlace Place(CounterKind counter) const;

  qreal Ratio;
  QSize SurfaceSize;
  QImage SurfaceImage;
  QImage FallPicture;
  int SpotsWidth = 0, BetWidth = 0, HitsWidth = 0, WinningsWidth = 0;  // label words, in the label font
  int Handlers = 0;
  bool CloseSaved = false;
  bool ClosePending = false;
};

}  // namespace talvix
