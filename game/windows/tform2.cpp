// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/tform2.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "common/windows/placement.h"
#include "game/art/art.h"
#include "game/windows/dialogframe.h"
#include "game/windows/helpviewer.h"
#include "game/windows/payoffgrid.h"
#include "game/rules/payout.h"
#include "ui_tform2.h"

namespace talvix {

namespace {

constexpr int HeadingSize = 24;  // 18 pt
constexpr int CellSize = 16;     // 12 pt
const QColor Red(255, 0, 0);

// A text whose right edge is at `right` and whose cell top is at `top`, on an opaque black cell.
void DrawRight(QPainter& canvas, const QString& text, int right, int top) {
  const QFontMetrics metrics(canvas.font());
  const int width = metrics.horizontalAdvance(text);
  const QRect cell(right - width, top, width, metrics.height());
  canvas.fillRect(cell, Qt::black);
  canvas.drawText(cell.left(), top + metrics.ascent(), text);
}

// A paying cell steps 27 pixels per row while the "--" mark and the row headings step 26.
int CellTop(int spots, int hits) { return (PayoutMultiplier(spots, hits) > 0 ? 27 : 26) * hits + 70; }

}  // namespace

TForm2::TForm2(QPoint startPosition, QWidget* parent)
    : QDialog(parent, DialogFrame), Form(std::make_unique<Ui::TForm2>()), StartPosition(startPosition) {
  Form->setupUi(this);
  // Placed before it is first shown, so that it opens where FormActivate would put it.
  if (common::CanPlaceWindows()) move(StartPosition);
  // What the form cannot say: the pixel-size faces, the pictures at the screen's ratio, the glyphs, and
  // the buttons' desktop look with black text (the window's black and white are for the grid).
  setFont(common::SansSerif(13, true));
  const auto picture = [this](QLabel* label, const char* name) {
    label->setPixmap(QPixmap::fromImage(Picture(QLatin1String(name), devicePixelRatioF())));
  };
  picture(Form->Image3, "Image11");
  picture(Form->Image1, "PayoffSpots");
  picture(Form->Image2, "PayoffHits");
  Form->Label2->setFont(common::SansSerif(13, true));
  Form->Label2->adjustSize();
  Form->Label1->setFont(common::SansSerif(13, false));
  Form->BitBtn1->setIcon(Glyph(QStringLiteral("OkGlyph")));
  Form->BitBtn2->setIcon(Glyph(QStringLiteral("HelpGlyph")));
  for (QPushButton* button : {Form->BitBtn1, Form->BitBtn2}) {
    button->setFont(common::SansSerif(13, false));
    QPalette p = QApplication::palette(button);
    p.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(p);
  }
  Form->BitBtn1->setFocus();
  connect(Form->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Form->BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);
  AddKeyboardGrid();
  FitForDesktop(this);
}

TForm2::~TForm2() = default;

// Last in the tab order, after Help.
void TForm2::AddKeyboardGrid() {
  Grid = new PayoffGrid(this);
  setTabOrder(Form->BitBtn2, Grid);
}

void TForm2::FormPaint(QPainter& canvas) const {
  const QFont heading = [this] {
    QFont f = font();
    f.setPixelSize(HeadingSize);
    return f;
  }();
  const QFont cell = [this] {
    QFont f = font();
    f.setPixelSize(CellSize);
    return f;
  }();
  for (int s = 1; s <= 10; ++s) {
    for (int h = 1; h <= 10; ++h) {
      if (s == 1) {
        canvas.setFont(heading);
        canvas.setPen(Red);
        DrawRight(canvas, QString::number(h), 90, 26 * h + 70);
      }
      if (h == 1) {
        canvas.setFont(heading);
        canvas.setPen(Red);
        DrawRight(canvas, QString::number(s), 54 * s + 70, 64);
      }
      canvas.setFont(cell);
      canvas.setPen(Qt::white);
      if (s < h) continue;
      DrawRight(canvas, CellText(s, h), 54 * s + 70, CellTop(s, h));
    }
  }
}

QString TForm2::CellText(int spots, int hits) {
  if (spots < hits) return {};
  const std::int32_t m = PayoutMultiplier(spots, hits);
  return m > 0 ? QString::number(m) : QStringLiteral("--");
}

QRect TForm2::CellRect(int spots, int hits) const {
  const QString text = CellText(spots, hits);
  if (text.isEmpty()) return {};
  QFont f = font();
  f.setPixelSize(CellSize);
  const QFontMetrics metrics(f);
  const int width = metrics.horizontalAdvance(text);
  return QRect(54 * spots + 70 - width, CellTop(spots, hits), width, metrics.height());
}

QRect TForm2::CellBox(int spots, int hits) { return QRect(54 * spots + 70 - 52, CellTop(spots, hits) - 2, 55, 21); }

void TForm2::FormActivate() { move(StartPosition); }

void TForm2::BitBtn2Click() { ShowHelpTopic(this, HelpContext); }

void TForm2::paintEvent(QPaintEvent*) {
  QPainter canvas(this);
  canvas.translate(ClientOrigin(this));
  FormPaint(canvas);
}

void TForm2::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ActivatePending = true;
  PlaceOnFirstActivation();
}

void TForm2::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange) PlaceOnFirstActivation();
}

// Only the first activation after each show places the window; later ones (coming back from the help
// viewer, say) leave it where the player moved it.
void TForm2::PlaceOnFirstActivation() {
  if (!ActivatePending || !isActiveWindow()) return;
  ActivatePending = false;
  FormActivate();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    BitBtn2Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace talvix
