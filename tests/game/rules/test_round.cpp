// Whole rounds, picking and betting on a virtual clock.
#include <QTest>

#include "draw.h"
#include "virtualwindow.h"

class TestRound : public QObject {
  Q_OBJECT
 private slots:
  void placeholder() { VirtualWindow w; QCOMPARE(w.G.State.Credits, 1000); }
};

QTEST_APPLESS_MAIN(TestRound)
#include "test_round.moc"
