#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "art.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Orvanta"));
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(Picture(QStringLiteral("talvix")))));
  InstallFonts();
  TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
