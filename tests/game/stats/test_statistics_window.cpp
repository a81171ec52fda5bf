// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window on a list of played rounds: its tables say what the figures say, it follows new
// rounds, marks altered ones, exports every round, and draws its pictures at the screen's pixel ratio.
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "game/record/roundcsv.h"
#include "game/windows/helpviewer.h"
#include "tests/game/stats/listsource.h"
#include "tests/game/stats/playedrounds.h"

using namespace talvix;

namespace {

const QDateTime Evening0(QDate(2027, 1, 2), QTime(18, 0), Qt::UTC);

// A cell without an item reads as an empty string. A missing cell, or the row -1 that SummaryRow
// gives for an unknown name, then fails its comparison instead of ending the program on a null
// pointer.
QString At(const QTableWidget* t, int row, int column) {
  const QTableWidgetItem* item = t->item(row, column);
  return item ? item->text() : QString();
}

// The row of the summary table whose first cell reads `name`.
int SummaryRow(const QTableWidget* t, const QString& name) {
  for (int r = 0; r < t->rowCount(); ++r)
    if (At(t, r, 0) == name) return r;
  return -1;
}

QTableWidget* Table(const QWidget& w, const char* name) { return w.findChild<QTableWidget*>(QLatin1String(name)); }

}  // namespace

class TestStatisticsWindow : public QObject {
  Q_OBJECT
 private slots:
  void init();
  void summaryOfSessionAndAllTime();
  void lastRoundsWithTheirReceipts();
  void followsNewRounds();
  void exportsEveryRound();
  void exportThatCannotBeWrittenLeavesNothing();
  void setAsideLogIsNamedAsPlainText();
  void picturesAtTheScreensRatio();
  void helpOpensTheWindowsPage_data();
  void helpOpensTheWindowsPage();

 private:
  ListSource Source;
};

// Runs before each test function, so the altered rounds, the shortened list and the unreadable
// source that some tests leave behind do not reach the next one.
void TestStatisticsWindow::init() {
  Source = ListSource();
  Source.Rounds = Evening(120, Evening0, 5u);
}

void TestStatisticsWindow::summaryOfSessionAndAllTime() {
  // The session starts at the time of the round at index 80, that round included, so it holds the
  // 40 rounds from 80 to 119. The tally to compare it with is built from round 79, which it does
  // not count.
  TStatistics w(Source, Source.Rounds[80].PlayedAt);
  Tally all, session(Source.Rounds[79]);
  for (const RoundRecord& r : Source.Rounds) all.Add(r);
  for (std::size_t i = 80; i < Source.Rounds.size(); ++i) session.Add(Source.Rounds[i]);
  QCOMPARE(w.Figures(TStatistics::scAllTime).Totals().Rounds, 120);
  QCOMPARE(w.Figures(TStatistics::scSession).Totals().Rounds, 40);
  const QTableWidget* t = Table(w, "SummaryTable");
  // The tuples must all have one type for the braced list to compile, so a figure of another
  // integer type would need a conversion here.
  for (const auto& [name, s, a] :
       {std::tuple{"Rounds", session.Totals().Rounds, all.Totals().Rounds},
        std::tuple{"Staked", session.Totals().Staked, all.Totals().Staked},
        std::tuple{"Won", session.Totals().Won, all.Totals().Won}, std::tuple{"Net", session.Net(), all.Net()},
        std::tuple{"Borrowed", session.Borrowed(), all.Borrowed()}}) {
    const int row = SummaryRow(t, QLatin1String(name));
    QVERIFY2(row >= 0, name);
    // Column 1 holds the session, column 2 all time.
    QCOMPARE(At(t, row, 1), QString::number(s));
    QCOMPARE(At(t, row, 2), QString::number(a));
  }
  const int expected = SummaryRow(t, QStringLiteral("Expected return for these spot counts"));
  QCOMPARE(At(t, expected, 2), QString::fromStdString(ToDecimal(ReturnOf(all).Expected, 4)));
  QCOMPARE(At(t, SummaryRow(t, QStringLiteral("Highest return of a fair game (95 % band)")), 1),
           QString::number(ReturnOf(session).BandHigh, 'f', 4));
  QCOMPARE(At(t, SummaryRow(t, QStringLiteral("Return (won ÷ staked)")), 2),
           QString::number(ReturnOf(all).Observed, 'f', 4));

  // The numbers table follows the scope; its last row is the bonus ball.
  const QTableWidget* numbers = Table(w, "NumbersTable");
  QCOMPARE(numbers->rowCount(), SpotCount + 1);
  // Number n stands in row n - 1, so row 22 is number 23. The tally keeps the bonus ball at index
  // 0, while the table puts it after the last number.
  QCOMPARE(At(numbers, 22, 1), QString::number(session.Totals().Drawn[23]));
  // The window opened on the session, as the cell just read shows. After the switch the same cell
  // must give the count of all time.
  w.SetScope(TStatistics::scAllTime);
  QCOMPARE(At(numbers, 22, 1), QString::number(all.Totals().Drawn[23]));
  QCOMPARE(At(numbers, SpotCount, 0), QStringLiteral("Bonus ball"));
  QCOMPARE(At(numbers, SpotCount, 1), QString::number(all.Totals().Drawn[0]));
  QVERIFY(w.findChild<QLabel*>(QStringLiteral("FairnessLine"))->text().contains(QStringLiteral("p = ")));

  // The hits of the spot count chosen, beside their exact chances.
  auto* spots = w.findChild<QComboBox*>(QStringLiteral("SpotsBox"));
  // Chosen by the spot count stored with the entry, not by its position in the list.
  spots->setCurrentIndex(spots->findData(4));
  const QTableWidget* hits = Table(w, "HitsTable");
  // Four spots can have 0 to 4 hits, which makes five rows, and row 2 is the one for two hits.
  QCOMPARE(hits->rowCount(), 5);
  QCOMPARE(At(hits, 2, 1), QString::number(all.Totals().BySpots[4].ByHits[2]));
  QCOMPARE(At(hits, 2, 3), QString::number(100 * ToDouble(CountedHitChance(4)[2]), 'f', 2) + QStringLiteral(" %"));

  const QTableWidget* credits = Table(w, "CreditsTable");
  // This table runs from the oldest round to the newest, so the last round played is in row 119.
  QCOMPARE(credits->rowCount(), 120);
  QCOMPARE(At(credits, 119, 1), QString::number(Source.Rounds.back().Credits));
}

void TestStatisticsWindow::lastRoundsWithTheirReceipts() {
  // One round gets a win that is higher by 1, the other a different fourth ball: 12 becomes 13 and
  // 80 becomes 1, so the new ball stays within 1 to 80 and differs from the old one. Ids are one
  // ahead of the index, so these are rounds 118 and 116.
  Source.Rounds[117].Win += 1;
  Source.Rounds[115].Balls[3] = Source.Rounds[115].Balls[3] % 80 + 1;
  TStatistics w(Source, QDateTime());
  const QTableWidget* t = Table(w, "LastTable");
  QCOMPARE(t->rowCount(), 10);
  for (int row = 0; row < 10; ++row) {
    // The newest round comes first: row 0 is index 119 and row 9 is index 110, which puts the
    // altered rounds in rows 2 and 4.
    const RoundRecord& r = Source.Rounds[static_cast<std::size_t>(119 - row)];
    QCOMPARE(At(t, row, 0), QString::number(r.Id));
    QCOMPARE(At(t, row, 1),
             (r.Id == 118 || r.Id == 116) ? QStringLiteral("does not match") : QStringLiteral("verified"));
  }
  const RoundRecord& newest = Source.Rounds.back();
  QStringList balls;
  // A ball of 0 stands for the bonus ball and is shown as a word.
  for (const int b : newest.Balls) balls << (b == 0 ? QStringLiteral("bonus") : QString::number(b));
  QCOMPARE(At(t, 0, 7), balls.join(QLatin1Char(' ')));
  QCOMPARE(At(t, 0, 6), QString::number(newest.Win));
}

void TestStatisticsWindow::followsNewRounds() {
  // Copied before the source is shortened, as that destroys these rounds.
  std::vector<RoundRecord> later(Source.Rounds.begin() + 100, Source.Rounds.end());
  Source.Rounds.resize(100);
  // The window goes on reading this same Source, so rounds pushed to it later are found by
  // FollowSource.
  TStatistics w(Source, Source.Rounds[90].PlayedAt);
  // One round told directly, then two that the source gained.
  w.AddRound(later[0]);
  // The round told directly now turns up in the source as well and must be counted once: 100 + 3
  // rounds make 103, and the session, which began at index 90, has 10 + 3.
  Source.Rounds.push_back(later[0]);
  Source.Rounds.push_back(later[1]);
  Source.Rounds.push_back(later[2]);
  w.FollowSource();
  QCOMPARE(w.Figures(TStatistics::scAllTime).Totals().Rounds, 103);
  QCOMPARE(w.Figures(TStatistics::scSession).Totals().Rounds, 13);
  QCOMPARE(At(Table(w, "LastTable"), 0, 0), QString::number(later[2].Id));
  // A window opened now reads the whole list in one go. Its figures must equal those that the
  // first window reached step by step, borrowed credits included.
  TStatistics fresh(Source, Source.Rounds[90].PlayedAt);
  QCOMPARE(w.Figures(TStatistics::scSession).Totals(), fresh.Figures(TStatistics::scSession).Totals());
  QCOMPARE(w.Figures(TStatistics::scSession).Borrowed(), fresh.Figures(TStatistics::scSession).Borrowed());
  QCOMPARE(w.Figures(TStatistics::scAllTime).Totals(), fresh.Figures(TStatistics::scAllTime).Totals());
}

void TestStatisticsWindow::exportsEveryRound() {
  TStatistics w(Source, QDateTime());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("rounds.csv"));
  QString error;
  QVERIFY2(w.ExportCsv(path, &error), qPrintable(error));
  // Opened without text mode, so the line ends are compared as they were written. The header and
  // 120 rounds, each ended by CR LF, make 121 line ends.
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  QString want = CsvHeader();
  for (const RoundRecord& r : Source.Rounds) want += CsvLine(r);
  QCOMPARE(text, want);
  QCOMPARE(text.count(QStringLiteral("\r\n")), 121);
}

void TestStatisticsWindow::exportThatCannotBeWrittenLeavesNothing() {
  TStatistics w(Source, QDateTime());
  QTemporaryDir dir;
  QString error;
  // The folder "missing" does not exist, so the file cannot be created there and the caller must
  // get a reason.
  QVERIFY(!w.ExportCsv(dir.filePath(QStringLiteral("missing/rounds.csv")), &error));
  QVERIFY(!error.isEmpty());
  // A log that breaks off midway gives no file rather than a short one.
  Source.Readable = false;
  const QString path = dir.filePath(QStringLiteral("rounds.csv"));
  QVERIFY(!w.ExportCsv(path, &error));
  QCOMPARE(error, QStringLiteral("The round log could not be read to the end."));
  QVERIFY(!QFile::exists(path));
  // No partial or temporary file may stay in the folder either, under whatever name.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestStatisticsWindow::setAsideLogIsNamedAsPlainText() {
  {
    TStatistics w(Source, QDateTime());
    // The window is not shown in this test, so isVisible would be false in both cases; isHidden
    // tells whether the label itself was hidden.
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("SetAsideLine"))->isHidden());
  }
  // As rich text the tags in this path would disappear from the message and turn the word bold,
  // and the player could not find the file by it.
  const QString path = QStringLiteral("/tmp/<b>rounds</b>.damaged.sqlite");
  Source.Aside.push_back({path, QDateTime(QDate(2027, 1, 1), QTime(20, 15), Qt::UTC), SetAsideLog::saDamaged});
  TStatistics w(Source, QDateTime());
  const auto* line = w.findChild<QLabel*>(QStringLiteral("SetAsideLine"));
  QVERIFY(!line->isHidden());
  QCOMPARE(line->textFormat(), Qt::PlainText);
  QCOMPARE(
      line->text(),
      QStringLiteral("The round log was damaged and was set aside on 2027-01-01 20:15 UTC; the old log is at ") + path);
}

void TestStatisticsWindow::picturesAtTheScreensRatio() {
  TStatistics w(Source, Source.Rounds[60].PlayedAt);
  w.resize(760, 640);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  const qreal ratio = w.devicePixelRatioF();
  auto* pages = w.findChild<QTabWidget*>(QStringLiteral("Pages"));
  // With this variable set to a folder, a picture of each page is saved there; without it nothing
  // is written.
  const QString shots = qEnvironmentVariable("TALVIX_SCREENSHOTS");
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    const QImage shot = w.grab().toImage();
    // The picture must have device pixels, not logical ones: at a ratio of 2 a window of 760 by
    // 640 gives 1520 by 1280.
    QCOMPARE(shot.size(), (QSizeF(w.size()) * ratio).toSize());
    if (!shots.isEmpty()) shot.save(QDir(shots).filePath(QStringLiteral("statistics-%1-x%2.png").arg(page).arg(ratio)));
  }
  // The heat map paints each number's cell in its own colour: more than one colour, at the full pixel count.
  pages->setCurrentIndex(2);
  QWidget* heat = w.findChild<QWidget*>(QStringLiteral("HeatPicture"));
  const QImage map = heat->grab().toImage();
  QCOMPARE(map.width(), qRound(heat->width() * ratio));
  QSet<QRgb> colours;
  // One point is sampled in each cell of the ten by eight grid, near its upper right corner. For n
  // = 23, column 3 of row 2, that is 3.9 tenths of the width less 2 pixels, and 2.1 eighths of the
  // height.
  for (int n = 0; n < SpotCount; ++n)
    colours << map.pixel(qRound(((n % 10) + 0.9) * map.width() / 10.0 - 2),
                         qRound(((n / 10) + 0.1) * map.height() / 8.0));
  QVERIFY2(colours.size() > 10, qPrintable(QString::number(colours.size())));
}

void TestStatisticsWindow::helpOpensTheWindowsPage_data() {
  QTest::addColumn<bool>("byKey");
  QTest::newRow("F1") << true;
  QTest::newRow("Help") << false;
}

void TestStatisticsWindow::helpOpensTheWindowsPage() {
  QFETCH(bool, byKey);
  // The manual copied beside the test program, as beside the game.
  SetHelpFile(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("TALVIX.HLP")));
  TStatistics w(Source, QDateTime());
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  auto* help = w.findChild<QPushButton*>(QStringLiteral("HelpButton"));
  if (byKey)
    QTest::keyClick(&w, Qt::Key_F1);
  else
    QTest::mouseClick(help, Qt::LeftButton);
  QVERIFY(CurrentHelpViewer());
  // The key and the button must both lead to the page of the window's own help context, and leave
  // the window open.
  QCOMPARE(CurrentHelpViewer()->PageFile(), HelpTopicPage(HelpFile(), TStatistics::HelpContext));
  QVERIFY(CurrentHelpViewer()->PageFound());
  QVERIFY(w.isVisible());
  // The viewer does not go with the window, so it is deleted here and the next row has to open one
  // of its own.
  delete CurrentHelpViewer();
}

QTEST_MAIN(TestStatisticsWindow)
#include "test_statistics_window.moc"
