// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/windows/statisticswindow.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineSeries>
#include <QMessageBox>
#include <QPainter>
#include <QSaveFile>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "game/record/fairness.h"
#include "game/record/roundcsv.h"
#include "game/windows/helpviewer.h"
#include "game/windows/ui_statisticswindow.h"

namespace talvix {

namespace {

// The most points the credits' picture and table show; a longer run is shown at evenly spaced rounds.
constexpr std::size_t MaxCreditPoints = 500;

// Takes a fraction, not a percentage: 0.256 gives "25.60 %".
QString Percent(double share) { return QString::number(100 * share, 'f', 2) + QStringLiteral(" %"); }

// Drops the part of a second, then splits the rest: 3,725,999 ms is 3725 s and gives "1:02:05".
// Hours have no upper limit and no leading zero, so long play is not turned into days.
QString Duration(std::int64_t ms) {
  const std::int64_t s = ms / 1000;
  return QStringLiteral("%1:%2:%3")
      .arg(s / 3600)
      .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Works on any range of numbers, which is how the picks and the balls of a round share it. Zero
// stands for the bonus ball, so 12, 0, 7 gives "12 bonus 7".
template <typename Numbers>
QString NumberList(const Numbers& numbers) {
  QStringList parts;
  for (const auto n : numbers) parts << (n == 0 ? QStringLiteral("bonus") : QString::number(n));
  return parts.join(QLatin1Char(' '));
}

// The item has no owner until setItem hands it to a table, so each call here goes straight into
// one. Numbers are set to the right so that their digits line up; pass false for words.
QTableWidgetItem* Cell(const QString& text, bool number = true) {
  auto* item = new QTableWidgetItem(text);
  item->setTextAlignment(number ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
  return item;
}

// Clearing the table removes its items and headings but keeps its size, so the row count is set to
// zero as well. The callers then insert rows one by one or set the full count before filling.
void SetUp(QTableWidget* table, const QStringList& headings) {
  table->clear();
  table->setColumnCount(static_cast<int>(headings.size()));
  table->setHorizontalHeaderLabels(headings);
  table->setRowCount(0);
}

// Measures the cells as they are now, so it belongs after the last setItem of a table.
void Fit(QTableWidget* table) {
  table->resizeColumnsToContents();
  table->resizeRowsToContents();
  table->horizontalHeader()->setStretchLastSection(true);
}

std::vector<CreditPoint> EvenlySpaced(const std::vector<CreditPoint>& all) {
  if (all.size() <= MaxCreditPoints) return all;
  std::vector<CreditPoint> shown;
  // The integer division maps the first step to index 0 and the last, 499, to the final index, so
  // both ends of the run are kept. With 1000 points, step 1 takes index 999 / 499 = 2. More than
  // 500 points reach this line, so the step is above 1 and no point is taken twice.
  for (std::size_t i = 0; i < MaxCreditPoints; ++i) shown.push_back(all[i * (all.size() - 1) / (MaxCreditPoints - 1)]);
  return shown;
}

// The place must already have a layout from the form. The view owns the chart and the place owns
// the view, so callers keep plain pointers and delete neither.
QChartView* ChartIn(QWidget* place) {
  auto* view = new QChartView(new QChart, place);
  view->setRenderHint(QPainter::Antialiasing);
  view->setAccessibleName(place->accessibleName());
  view->chart()->setMargins(QMargins(4, 4, 4, 4));
  place->layout()->addWidget(view);
  return view;
}

// Removing the series also deletes them, but removeAxis hands the axis back to the caller, hence
// the delete. Without it each redraw would leave its old axes behind. The loop runs over a list
// returned by value, so removing axes does not disturb it.
void Clear(QChart* chart) {
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
}

// A flat line from x = 0 to x = 1. The x values mean nothing; they give the line a width, and
// ShowReturn hides that axis. The caller owns the line until it gives it to a chart or a parent.
QLineSeries* Level(const QString& name, double y) {
  auto* line = new QLineSeries;
  line->setName(name);
  line->append(0, y);
  line->append(1, y);
  return line;
}

}  // namespace

// The board of 80 numbers in its eight rows of ten, each coloured by how far its count is from what a fair
// draw gives: blue for fewer, white for as many, red for more, full colour at the edge of the extremes'
// chance band.
class HeatMap final : public QWidget {
 public:
  explicit HeatMap(QWidget* parent) : QWidget(parent) { setMinimumSize(360, 200); }

  // `mostBand`: ExtremesByChance(rounds).Most, which sets how far from the expected count is full colour.
  void Show(const std::array<std::int64_t, SpotCount + 1>& drawn, std::int64_t rounds, const CountBand& mostBand) {
    Drawn = drawn;
    Rounds = rounds;
    // The cast comes before the multiplication, so the quotient keeps its fraction.
    Expected = static_cast<double>(rounds) * BallCount / (BonusBall + 1);
    // Never below 1, because paintEvent divides by it; with few or no rounds the band's edge may
    // lie less than one count above the expected value.
    Reach = std::max(1.0, static_cast<double>(mostBand.High) - Expected);
    update();
  }

 protected:
  // Draws from the copies that Show stored, so it can run at any time, also before the first Show:
  // Rounds is then 0 and the board comes out white.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const double cellW = width() / 10.0, cellH = height() / 8.0;
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.8);
    for (int n = 1; n <= SpotCount; ++n) {
      // Numbers start at 1, so one is taken off first: 37 becomes 36, which is column 6 and row 3
      // counted from zero.
      const QRectF cell(((n - 1) % 10) * cellW, ((n - 1) / 10) * cellH, cellW, cellH);
      const std::int64_t count = Drawn[static_cast<std::size_t>(n)];
      // Runs from -1 to 1. A count beyond the band's edge is held there, since a larger value
      // would push the colour parts below zero.
      const double away = Rounds > 0 ? std::clamp((static_cast<double>(count) - Expected) / Reach, -1.0, 1.0) : 0;
      // The share of white left in the colour: half way to the edge, 255 * 0.5 rounds to 128 and
      // gives (255, 128, 128) for a count above the expected one. At the edge it is 0, pure red or
      // pure blue.
      const int fade = static_cast<int>(std::lround(255 * (1 - std::abs(away))));
      const QColor colour = away >= 0 ? QColor(255, fade, fade) : QColor(fade, fade, 255);
      p.fillRect(cell.adjusted(1, 1, -1, -1), colour);
      // Black text would be hard to read on the stronger colours, so it turns white past 0.6 on
      // either side.
      p.setPen(std::abs(away) > 0.6 ? Qt::white : Qt::black);
      p.setFont(font());
      p.drawText(cell.adjusted(3, 2, -3, -cellH / 2), Qt::AlignLeft | Qt::AlignTop, QString::number(n));
      p.setFont(small);
      p.drawText(cell.adjusted(3, cellH / 2, -3, -2), Qt::AlignRight | Qt::AlignBottom, QString::number(count));
    }
  }

 private:
  // Indexed by the number itself. Entry 0 is the bonus ball, which has no place on the board, so
  // the painting starts at 1.
  std::array<std::int64_t, SpotCount + 1> Drawn{};
  std::int64_t Rounds = 0;
  double Expected = 0;
  double Reach = 1;
};

// Defined here so that the header needs no chart types. The pointers do not own the views; the
// placeholder widgets of the form do, by way of ChartIn.
class TStatistics::Charts {
 public:
  QChartView* Return = nullptr;
  QChartView* Hits = nullptr;
  QChartView* Credits = nullptr;
};

// Builds the widgets, connects them and then loads the figures with Reload. The source is kept by
// reference, so it must outlive the window.
TStatistics::TStatistics(const RoundSource& source, QDateTime sessionStart, QWidget* parent)
    : QDialog(parent),
      Ui(std::make_unique<::Ui::TStatistics>()),
      Source(source),
      SessionStart(std::move(sessionStart)),
      Pictures(std::make_unique<Charts>()) {
  Ui->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  Heat = new HeatMap(Ui->HeatPicture);
  Heat->setAccessibleName(Ui->HeatPicture->accessibleName());
  Ui->HeatPicture->layout()->addWidget(Heat);
  Pictures->Return = ChartIn(Ui->ReturnPicture);
  Pictures->Hits = ChartIn(Ui->HitsPicture);
  Pictures->Credits = ChartIn(Ui->CreditsPicture);
  // Done before the connections below, as a change of scope would otherwise run ShowFigures while
  // both tallies are still null.
  if (!SessionStart.isValid()) Ui->ScopeBox->setCurrentIndex(scAllTime);
  connect(Ui->ScopeBox, &QComboBox::currentIndexChanged, this, [this] { ShowFigures(); });
  connect(Ui->SpotsBox, &QComboBox::currentIndexChanged, this, [this] { ShowHits(); });
  connect(Ui->ExportButton, &QPushButton::clicked, this, [this] { ExportButtonClick(); });
  connect(Ui->HelpButton, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, HelpContext); });
  connect(Ui->CloseButton, &QPushButton::clicked, this, &QDialog::close);
  Reload();
}

// Defined here because the unique pointers need the full types of the form and of Charts to delete
// them.
TStatistics::~TStatistics() = default;

// Replaces both tallies, so references obtained from Figures before this call are no longer valid.
// The notes on logs set aside are refreshed here and not by AddRound.
void TStatistics::Reload() {
  const SourceFigures read = Source.Figures(SessionStart, static_cast<int>(MaxCreditPoints));
  AllTime = std::make_unique<Tally>(Tally::FromLog(read.Totals, read.Credits, read.Last));
  // The source lists the newest round first, so the front holds the highest id. Zero for an empty
  // log lets FollowSource accept every round with a positive id.
  NewestId = read.Last.empty() ? 0 : read.Last.front().Id;
  // The session starts from the state the source gives as Before and then takes its rounds through
  // Add, the same way AddRound extends it later.
  Session = std::make_unique<Tally>(read.Session.Before);
  for (const RoundRecord& r : read.Session.Rounds) Session->Add(r);
  ShowSetAside();
  ShowFigures();
}

void TStatistics::FollowSource() {
  // Rounds arrive one at a time, so a few of the newest hold every new one; more than that were played by
  // another game meanwhile, and the whole log is read again.
  constexpr int Window = 64;
  std::vector<RoundRecord> newest = Source.LastRounds(Window);
  // Drops what is already counted. With consecutive ids, 100 shown and 103 newest, the window
  // holds 40 to 103 and 101 to 103 remain.
  std::erase_if(newest, [this](const RoundRecord& r) { return r.Id <= NewestId; });
  // If nothing was dropped, the window does not reach back to a known round, and there may be more
  // new rounds before it. Adding just these could leave a gap in the totals.
  if (newest.size() == static_cast<std::size_t>(Window)) {
    Reload();
    return;
  }
  // The source gives the newest first, while AddRound expects each round to follow the ones before
  // it.
  std::reverse(newest.begin(), newest.end());
  for (const RoundRecord& r : newest) AddRound(r);
}

// Adds to the tallies without checking whether the round is already in them; FollowSource does
// that by id before calling. Each call redraws the whole window.
void TStatistics::AddRound(const RoundRecord& round) {
  AllTime->Add(round);
  // A round played at the very moment the session started counts as part of it. Without a valid
  // start the session stays as Reload left it.
  if (SessionStart.isValid() && round.PlayedAt >= SessionStart) Session->Add(round);
  NewestId = std::max(NewestId, round.Id);
  ShowFigures();
}

const Tally& TStatistics::Figures(Scope scope) const { return scope == scSession ? *Session : *AllTime; }

// The entries of the scope box must stand in the order of the Scope enum, since the index is cast
// directly.
const Tally& TStatistics::Shown() const { return Figures(static_cast<Scope>(Ui->ScopeBox->currentIndex())); }

// Goes through the box, so its change signal redraws the figures; choosing the scope already shown
// does nothing.
void TStatistics::SetScope(Scope scope) { Ui->ScopeBox->setCurrentIndex(scope); }

// QSaveFile writes to a temporary file and puts it in place of the target at commit, so a failure
// on the way leaves an existing file at that path as it was.
bool TStatistics::ExportCsv(const QString& path, QString* error) const {
  QSaveFile file(path);
  const auto fail = [&](const QString& why) {
    if (error) *error = why;
    file.cancelWriting();
    return false;
  };
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  bool written = file.write(CsvHeader().toUtf8()) >= 0;
  // Once a write fails, the visitor returns false and the source stops, rather than reading the
  // rest of the log for nothing.
  const bool read = Source.ForEachRound([&](const RoundRecord& r) {
    written = written && file.write(CsvLine(r).toUtf8()) >= 0;
    return written;
  });
  // Checked before the read result: a failed write also cuts the visit short, and then the file's
  // own error is the reason to report.
  if (!written) return fail(file.errorString());
  if (!read) return fail(QStringLiteral("The round log could not be read to the end."));
  // Buffered data may first reach the disk here, so commit can fail even when each write
  // succeeded.
  if (!file.commit()) return fail(file.errorString());
  return true;
}

void TStatistics::ExportButtonClick() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export as CSV"),
                                                    QDir::home().filePath(QStringLiteral("rounds.csv")),
                                                    QStringLiteral("Comma-separated values (*.csv)"));
  // An empty path means the dialog was cancelled, which is no error.
  if (path.isEmpty()) return;
  QString error;
  if (!ExportCsv(path, &error)) {
    QMessageBox box(QMessageBox::Critical, windowTitle(), QStringLiteral("The rounds could not be exported: ") + error,
                    QMessageBox::Ok, this);
    // The message includes text from the system; as plain text, characters that look like markup
    // are shown as they are.
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }
}

void TStatistics::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelpTopic(this, HelpContext);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Palette changes can arrive while the constructor is still setting up the form. Session is null
// until Reload has run, and by then AllTime is set too, so testing it is enough.
void TStatistics::changeEvent(QEvent* event) {
  // The charts take their colours from the palette when they are made; a new palette remakes them.
  if (event->type() == QEvent::PaletteChange && Session) ShowFigures();
  QDialog::changeEvent(event);
}

// Redraws everything that depends on the tallies, without reading the source. The summary shows
// both scopes side by side; the other parts follow the scope box through Shown.
void TStatistics::ShowFigures() {
  ShowSummary();
  ShowReturn();
  ShowHits();
  ShowNumbers();
  ShowCredits();
  ShowLastRounds();
}

void TStatistics::ShowSetAside() {
  QStringList lines;
  for (const SetAsideLog& old : Source.SetAside()) {
    const QString why = old.Why == SetAsideLog::saNewerSchema ? QStringLiteral("was written by a newer version")
                                                              : QStringLiteral("was damaged");
    lines << QStringLiteral("The round log %1 and was set aside on %2; the old log is at %3")
                 .arg(why, old.At.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'")), old.Path);
  }
  Ui->SetAsideLine->setText(lines.join(QLatin1Char('\n')));
  Ui->SetAsideLine->setVisible(!lines.isEmpty());
}

void TStatistics::ShowSummary() {
  QTableWidget* t = Ui->SummaryTable;
  SetUp(t, {QStringLiteral("Figure"), QStringLiteral("This session"), QStringLiteral("All time")});
  // Both arrays are in the order of the columns, session then all time, so one index picks the
  // tally and its return. ReturnOf runs once per tally here and serves all the rows.
  const std::array<const Tally*, 2> tallies{Session.get(), AllTime.get()};
  const std::array<ReturnFigures, 2> returns{ReturnOf(*Session), ReturnOf(*AllTime)};
  const auto row = [&](const QString& name, const std::function<QString(const Tally&, const ReturnFigures&)>& figure) {
    const int r = t->rowCount();
    t->insertRow(r);
    t->setItem(r, 0, Cell(name, false));
    for (int c = 0; c < 2; ++c)
      t->setItem(r, c + 1, Cell(figure(*tallies[static_cast<std::size_t>(c)], returns[static_cast<std::size_t>(c)])));
  };
  const auto number = [](std::int64_t n) { return QString::number(n); };
  row(QStringLiteral("Rounds"), [&](const Tally& f, const ReturnFigures&) { return number(f.Totals().Rounds); });
  row(QStringLiteral("Staked"), [&](const Tally& f, const ReturnFigures&) { return number(f.Totals().Staked); });
  row(QStringLiteral("Won"), [&](const Tally& f, const ReturnFigures&) { return number(f.Totals().Won); });
  row(QStringLiteral("Net"), [&](const Tally& f, const ReturnFigures&) { return number(f.Net()); });
  row(QStringLiteral("Borrowed"), [&](const Tally& f, const ReturnFigures&) { return number(f.Borrowed()); });
  row(QStringLiteral("Time played"),
      [&](const Tally& f, const ReturnFigures&) { return Duration(f.Totals().PlayedMs); });
  row(QStringLiteral("Return (won ÷ staked)"), [](const Tally&, const ReturnFigures& r) {
    // With nothing staked there is no return to show, so this row and the three below it leave the
    // cell blank.
    return r.Staked > 0 ? QString::number(r.Observed, 'f', 4) : QString();
  });
  row(QStringLiteral("Expected return for these spot counts"), [](const Tally&, const ReturnFigures& r) {
    return r.Staked > 0 ? QString::fromStdString(ToDecimal(r.Expected, 4)) : QString();
  });
  row(QStringLiteral("Lowest return of a fair game (95 % band)"), [](const Tally&, const ReturnFigures& r) {
    return r.Staked > 0 ? QString::number(r.BandLow, 'f', 4) : QString();
  });
  row(QStringLiteral("Highest return of a fair game (95 % band)"), [](const Tally&, const ReturnFigures& r) {
    return r.Staked > 0 ? QString::number(r.BandHigh, 'f', 4) : QString();
  });
  Fit(t);
}

void TStatistics::ShowReturn() {
  const ReturnFigures r = ReturnOf(Shown());
  QChart* chart = Pictures->Return->chart();
  Clear(chart);
  chart->setTitle(QStringLiteral("Return, won ÷ staked"));
  // Leaves an empty chart with just its title, since a ratio to a stake of zero has no meaning.
  if (r.Staked <= 0) return;
  auto* low = Level(QString(), r.BandLow);
  auto* high = Level(QString(), r.BandHigh);
  auto* band = new QAreaSeries(high, low);
  // An area series does not own its edges; the chart deletes the area, and with it these.
  high->setParent(band);
  low->setParent(band);
  band->setName(QStringLiteral("A fair game, 95 %"));
  band->setColor(QColor(170, 200, 240));
  band->setBorderColor(QColor(90, 130, 200));
  // Added first, so that the two lines are drawn over the band and not hidden by it.
  chart->addSeries(band);
  auto* expected = Level(QStringLiteral("Expected"), ToDouble(r.Expected));
  expected->setPen(QPen(QColor(30, 60, 150), 2, Qt::DashLine));
  chart->addSeries(expected);
  auto* yours = Level(QStringLiteral("Yours"), r.Observed);
  yours->setPen(QPen(QColor(200, 30, 30), 3));
  chart->addSeries(yours);
  chart->createDefaultAxes();
  const double top = std::max({r.BandHigh, r.Observed, ToDouble(r.Expected)});
  for (QAbstractAxis* axis : chart->axes(Qt::Horizontal)) axis->setVisible(false);
  // Starts at zero and leaves room above the highest line: a top of 1.0 gives 1.15. The fixed 0.05
  // keeps the range from shrinking to nothing when all values are 0.
  for (QAbstractAxis* axis : chart->axes(Qt::Vertical)) static_cast<QValueAxis*>(axis)->setRange(0, top * 1.1 + 0.05);
}

void TStatistics::ShowHits() {
  const Tally& f = Shown();
  // The spot counts played, keeping the one chosen when it is still among them.
  const int chosen = Ui->SpotsBox->currentData().toInt();
  {
    // Clearing and refilling the box would emit its change signal, which is connected to this very
    // method, and so call it again half way through.
    const QSignalBlocker quiet(Ui->SpotsBox);
    Ui->SpotsBox->clear();
    for (int s = 1; s <= MaxPicks; ++s)
      if (f.Totals().BySpots[static_cast<std::size_t>(s)].Rounds > 0) Ui->SpotsBox->addItem(QString::number(s), s);
    const int at = Ui->SpotsBox->findData(chosen);
    // If the chosen count was not played in this scope, the lowest one played takes its place: 5
    // chosen with 3 and 8 played gives 3. An empty box has no current entry, so the number read
    // from it below is 0 and the method ends early.
    Ui->SpotsBox->setCurrentIndex(at >= 0 ? at : 0);
  }
  const int spots = Ui->SpotsBox->currentData().toInt();
  QTableWidget* t = Ui->HitsTable;
  SetUp(t, {QStringLiteral("Hits"), QStringLiteral("Rounds"), QStringLiteral("Observed"), QStringLiteral("Expected"),
            QStringLiteral("Expected rounds")});
  QChart* chart = Pictures->Hits->chart();
  Clear(chart);
  if (spots < 1) {
    chart->setTitle(QStringLiteral("Hits: no rounds yet"));
    return;
  }
  chart->setTitle((spots == 1 ? QStringLiteral("Hits with 1 spot picked")
                              : QStringLiteral("Hits with %1 spots picked").arg(spots)) +
                  QStringLiteral(", the bonus spot counted"));
  const SpotCountTotals& s = f.Totals().BySpots[static_cast<std::size_t>(spots)];
  const auto chances = CountedHitChance(spots);
  auto* observed = new QBarSet(QStringLiteral("Observed"));
  auto* expected = new QBarSet(QStringLiteral("Expected"));
  QStringList categories;
  double top = 0;
  for (int h = 0; h <= spots; ++h) {
    // Cannot divide by zero, as the box lists only spot counts with at least one round in this
    // scope.
    const double seen = static_cast<double>(s.ByHits[static_cast<std::size_t>(h)]) / static_cast<double>(s.Rounds);
    const double chance = ToDouble(chances[static_cast<std::size_t>(h)]);
    *observed << 100 * seen;
    *expected << 100 * chance;
    // Kept as a fraction while the bars are in percent; the axis range below multiplies it by 100,
    // so 0.4 gives an axis up to 44.
    top = std::max({top, seen, chance});
    categories << QString::number(h);
    t->insertRow(h);
    t->setItem(h, 0, Cell(QString::number(h)));
    t->setItem(h, 1, Cell(QString::number(s.ByHits[static_cast<std::size_t>(h)])));
    t->setItem(h, 2, Cell(Percent(seen)));
    t->setItem(h, 3, Cell(Percent(chance)));
    // How many of the rounds played would be expected to end with this many hits: a chance of 0.25
    // over 30 rounds gives 7.5.
    t->setItem(h, 4, Cell(QString::number(chance * static_cast<double>(s.Rounds), 'f', 1)));
  }
  Fit(t);
  observed->setColor(QColor(200, 30, 30));
  expected->setColor(QColor(90, 130, 200));
  auto* series = new QBarSeries;
  // The series takes over the bar sets and the chart takes over the series, so Clear frees them
  // all on the next redraw.
  series->append(observed);
  series->append(expected);
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  x->setTitleText(QStringLiteral("hits"));
  auto* y = new QValueAxis;
  y->setRange(0, 100 * top * 1.1);
  y->setTitleText(QStringLiteral("% of rounds"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // An axis must belong to the chart before a series can be attached to it, hence the order.
  series->attachAxis(x);
  series->attachAxis(y);
}

void TStatistics::ShowNumbers() {
  const Tally& f = Shown();
  const RoundTotals& sums = f.Totals();
  const ExtremeBands bands = ExtremesByChance(sums.Rounds);
  Heat->Show(sums.Drawn, sums.Rounds, bands.Most);
  const DrawTest test = TestDraw(sums.Drawn, sums.Rounds);
  if (!test.Enough())
    Ui->FairnessLine->setText(QStringLiteral("The draw is tested from %1 rounds on; there are %2 so far.")
                                  .arg(MinRoundsForDrawTest)
                                  .arg(sums.Rounds));
  else
    Ui->FairnessLine->setText(
        QStringLiteral(
            "Draw test (chi-square for twenty of 81 balls drawn without replacement, 80 degrees of freedom): "
            "T = %1, p = %2. %3")
            .arg(test.Statistic, 0, 'f', 1)
            .arg(test.PValue, 0, 'f', 3)
            .arg(test.Rejected() ? QStringLiteral("These counts are unlikely from a fair draw (p below 0.05), as "
                                                  "they are in one of twenty fair runs of rounds.")
                                 : QStringLiteral("The counts are what a fair draw gives.")));
  if (sums.Rounds > 0) {
    // Skips entry 0, the bonus ball, so that it is never named as the most or least drawn number.
    const auto first = sums.Drawn.begin() + 1;
    // On a tie this gives the first of the lowest and the last of the highest: if 5 and 9 share
    // the lowest count, 5 is named. The positions are measured from the start of the array, not
    // from `first`, so they are the numbers themselves.
    const auto [least, most] = std::minmax_element(first, sums.Drawn.end());
    Ui->ExtremesLine->setText(
        QStringLiteral("Most drawn: %1, %2 times (by chance alone %3 to %4). Least drawn: %5, %6 times (by chance "
                       "alone %7 to %8).")
            .arg(most - sums.Drawn.begin())
            .arg(*most)
            .arg(bands.Most.Low)
            .arg(bands.Most.High)
            .arg(least - sums.Drawn.begin())
            .arg(*least)
            .arg(bands.Least.Low)
            .arg(bands.Least.High));
  } else {
    Ui->ExtremesLine->clear();
  }
  QTableWidget* t = Ui->NumbersTable;
  SetUp(t, {QStringLiteral("Number"), QStringLiteral("Drawn"), QStringLiteral("Of the rounds")});
  t->setRowCount(SpotCount + 1);
  for (int n = 0; n <= SpotCount; ++n) {
    // Number 1 goes to row 0, and entry 0 to the row after the last number.
    const int row = n == 0 ? SpotCount : n - 1;  // the bonus ball last
    const std::int64_t c = sums.Drawn[static_cast<std::size_t>(n)];
    t->setItem(row, 0, Cell(n == 0 ? QStringLiteral("Bonus ball") : QString::number(n), n != 0));
    t->setItem(row, 1, Cell(QString::number(c)));
    // A share of rounds, not of balls: each round draws many balls, so the column adds up to far
    // more than 100 %.
    t->setItem(row, 2,
               Cell(sums.Rounds > 0 ? Percent(static_cast<double>(c) / static_cast<double>(sums.Rounds)) : QString()));
  }
  Fit(t);
}

void TStatistics::ShowCredits() {
  const Tally& f = Shown();
  const std::vector<CreditPoint> points = EvenlySpaced(f.Credits);
  QChart* chart = Pictures->Credits->chart();
  Clear(chart);
  chart->setTitle(QStringLiteral("Credits after each round"));
  QTableWidget* t = Ui->CreditsTable;
  SetUp(t, {QStringLiteral("Round"), QStringLiteral("Credits"), QStringLiteral("Borrowed")});
  t->setRowCount(static_cast<int>(points.size()));
  auto* line = new QLineSeries;
  line->setName(QStringLiteral("Credits"));
  // Chart and table are filled from the same thinned points, so the table gives a screen reader
  // exactly what the picture shows.
  for (std::size_t i = 0; i < points.size(); ++i) {
    line->append(static_cast<double>(points[i].Id), static_cast<double>(points[i].Credits));
    const int row = static_cast<int>(i);
    t->setItem(row, 0, Cell(QString::number(points[i].Id)));
    t->setItem(row, 1, Cell(QString::number(points[i].Credits)));
    t->setItem(row, 2, Cell(QString::number(points[i].Borrowed)));
  }
  Fit(t);
  if (points.empty()) {
    // The line is not yet in the chart, so nothing else would free it.
    delete line;
    return;
  }
  line->setPen(QPen(QColor(30, 110, 40), 2));
  chart->addSeries(line);
  chart->createDefaultAxes();
  chart->legend()->hide();
  for (QAbstractAxis* axis : chart->axes(Qt::Horizontal)) {
    auto* x = static_cast<QValueAxis*>(axis);
    x->setLabelFormat(QStringLiteral("%d"));
    x->setTitleText(QStringLiteral("round"));
    // A single point would give the axis no width; round 7 alone is shown on a range from 6 to 8.
    if (points.size() == 1) x->setRange(static_cast<double>(points[0].Id) - 1, static_cast<double>(points[0].Id) + 1);
  }
  for (QAbstractAxis* axis : chart->axes(Qt::Vertical))
    static_cast<QValueAxis*>(axis)->setLabelFormat(QStringLiteral("%d"));
}

void TStatistics::ShowLastRounds() {
  const Tally& f = Shown();
  QTableWidget* t = Ui->LastTable;
  // The balls, the widest column, come last, so that the receipt is seen without scrolling.
  SetUp(t, {QStringLiteral("Round"), QStringLiteral("Receipt"), QStringLiteral("Played (UTC)"), QStringLiteral("Picks"),
            QStringLiteral("Bonus spot"), QStringLiteral("Hits"), QStringLiteral("Win"),
            QStringLiteral("Balls in order")});
  t->setRowCount(static_cast<int>(f.Last.size()));
  int row = 0;
  // Walks the rounds from the back, so the one added last stands in the top row.
  for (auto r = f.Last.rbegin(); r != f.Last.rend(); ++r, ++row) {
    t->setItem(row, 0, Cell(QString::number(r->Id)));
    // The receipt is checked anew from the round's own data at each redraw; the result is not
    // stored.
    t->setItem(row, 1, Cell(ReceiptHolds(*r) ? QStringLiteral("verified") : QStringLiteral("does not match"), false));
    t->setItem(row, 2, Cell(r->PlayedAt.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")), false));
    t->setItem(row, 3, Cell(NumberList(r->Picks), false));
    // The bonus spot is optional, so it is read only when the round has one.
    t->setItem(row, 4, Cell(r->BonusSpot ? QString::number(*r->BonusSpot) : QStringLiteral("none")));
    t->setItem(row, 5, Cell(QString::number(r->Hits)));
    t->setItem(row, 6, Cell(QString::number(r->Win)));
    t->setItem(row, 7, Cell(NumberList(r->Balls), false));
  }
  Fit(t);
}

}  // namespace talvix
