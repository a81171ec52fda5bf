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

namespace talvix {

namespace {

constexpr int HeadingSize = 24;  // 18 pt
constexpr int CellSize = 16;     // 12 pt
const QColor Red(255, 0, 0);

QLabel* PictureLabel(QWidget* parent, const char* name, const char* picture, QRect place) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(place);
  label->setPixmap(QPixmap::fromImage(Picture(QLatin1String(picture), parent->devicePixelRatioF())));
  return label;
}

QLabel* TextLabel(QWidget* parent, const char* name, const QString& text, bool bold) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->setFont(common::SansSerif(13, bold));
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, Qt::yellow);
  label->setPalette(p);
  return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QIcon& glyph, QRect place) {
  auto* button = new QPushButton(glyph, text, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  button->setFont(common::SansSerif(13, false));
  // The window's black and white are for the grid; the buttons keep the desktop's look with black text.
  QPalette p = QApplication::palette(button);
  p.setColor(QPalette::ButtonText, Qt::black);
  button->setPalette(p);
  return button;
}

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

TForm2::TForm2(QPoint startPosition, QWidget* parent) : QDialog(parent, DialogFrame), StartPosition(startPosition) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Keno Payoffs"));
  setFixedSize(632, 413);
  // Modal over its owner alone, so that the help viewer stays usable beside it.
  setWindowModality(Qt::WindowModal);
  // Placed before it is first shown, so that it opens where FormActivate would put it.
  if (common::CanPlaceWindows()) move(StartPosition);
  setFont(common::SansSerif(13, true));
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::black);
  p.setColor(QPalette::WindowText, Qt::white);
  setPalette(p);
  setAutoFillBackground(true);

  Image3 = PictureLabel(this, "Image3", "Image11", QRect(16, 10, 31, 31));
  Label2 = TextLabel(this, "Label2", QStringLiteral("Pays Double the Normal Payout."), true);
  Label2->move(54, 16);
  Label2->adjustSize();
  Image1 = PictureLabel(this, "Image1", "PayoffSpots", QRect(456, 10, 156, 55));
  Image2 = PictureLabel(this, "Image2", "PayoffHits", QRect(8, 146, 38, 212));
  Label1 = TextLabel(this, "Label1",
                     QStringLiteral("Payoffs are based on a bet of one credit.  If you bet more than one credit, the "
                                    "payoff will be greater.  For example:  if you bet 10 credits, all payoffs will "
                                    "be 10 times the amounts listed on this window."),
                     false);
  Label1->setGeometry(128, 288, 241, 137);
  Label1->setWordWrap(true);
  Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // Created OK first: it is first in the tab order.
  BitBtn1 = Button(this, "BitBtn1", QStringLiteral("&OK"), Glyph(QStringLiteral("OkGlyph")), QRect(536, 372, 89, 33));
  BitBtn2 =
      Button(this, "BitBtn2", QStringLiteral("&Help"), Glyph(QStringLiteral("HelpGlyph")), QRect(423, 372, 89, 33));
  BitBtn1->setDefault(true);
  setTabOrder(BitBtn1, BitBtn2);
  BitBtn1->setFocus();
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);
  AddKeyboardGrid();
  FitForDesktop(this);
}

// Last in the tab order, after Help.
void TForm2::AddKeyboardGrid() {
  Grid = new PayoffGrid(this);
  setTabOrder(BitBtn2, Grid);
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
