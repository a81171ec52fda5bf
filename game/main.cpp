#include <QApplication>

#include "art.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Orvanta"));
  InstallFonts();
  TForm1 form;
  form.show();
  return QApplication::exec();
}
