#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Install Utility"));
  QWidget w;
  w.show();
  return QApplication::exec();
}
