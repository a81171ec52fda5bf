// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The payoff window "Keno Payoffs": the whole payout table as a grid of spots (columns) by hits (rows),
// painted anew from PayoutMultiplier on every paint. Modal, created for each opening; it holds nothing.

#include <QDialog>
#include <QPoint>
#include <memory>

class QPainter;

namespace Ui {
class TForm2;
}

namespace talvix {

class PayoffGrid;

class TForm2 final : public QDialog {
  Q_OBJECT
 public:
  // `startPosition`: the main window's start-up position (StartLeft, StartTop), where this window opens.
  explicit TForm2(QPoint startPosition, QWidget* parent = nullptr);
  ~TForm2() override;

  static constexpr int HelpContext = 41004;

  // Paints the grid onto a canvas of the client area's size, each text on an opaque black cell.
  void FormPaint(QPainter& canvas) const;
  // The grid's cell for 1 ≤ spots ≤ 10 and 1 ≤ hits ≤ 10: what it shows ("5000", "--", or nothing where hits
  // exceed spots) and the box of that text in client pixels (empty for nothing).
  static QString CellText(int spots, int hits);
  QRect CellRect(int spots, int hits) const;
  // The whole box of that cell, shown or empty, in client pixels: where the keyboard's cell cursor frames it.
  static QRect CellBox(int spots, int hits);
  // Moves the window's outer top-left corner to the start position.
  void FormActivate();
  void BitBtn2Click();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The controls, laid out in tform2.ui: Image3, Label2, Image1, Image2, Label1, BitBtn1 (OK) and BitBtn2
  // (Help).
  std::unique_ptr<Ui::TForm2> Form;
  PayoffGrid* Grid = nullptr;

  void PlaceOnFirstActivation();
  void AddKeyboardGrid();

  QPoint StartPosition;
  bool ActivatePending = false;
};

}  // namespace talvix
