// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window on an evening of 300 rounds, the last 100 of them this session, one of them
// altered after the fact, and a damaged log set aside: for screenshots and the screen-reader test.
//   statistics_fixture [PAGE]   PAGE: the index of the tab to open on
#include <QApplication>
#include <QTabWidget>

#include "tests/game/stats/listsource.h"
#include "tests/game/stats/playedrounds.h"

using namespace talvix;

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvanta statistics"));
  const QDateTime evening(QDate(2027, 1, 2), QTime(18, 0), Qt::UTC);
  ListSource source;
  source.Rounds = Evening(300, evening, 2027u);
  source.Rounds[296].Win += 40;
  source.Aside.push_back({QStringLiteral("/home/player/.local/share/talvix/rounds.damaged-20270101.sqlite"),
                          QDateTime(QDate(2027, 1, 1), QTime(20, 15), Qt::UTC), SetAsideLog::saDamaged});
  TStatistics window(source, source.Rounds[200].PlayedAt);
  if (argc > 1) window.findChild<QTabWidget*>(QStringLiteral("Pages"))->setCurrentIndex(QString(argv[1]).toInt());
  window.show();
  return QApplication::exec();
}
