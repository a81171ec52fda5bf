#include "tform1.h"

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Orvanta"));
  setFixedSize(632, 394);
  setStyleSheet(QStringLiteral("background: black"));
}
