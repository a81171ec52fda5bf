// SPDX-License-Identifier: GPL-3.0-or-later
// The Shapes looks: any two of the five tell apart in grey at every pixel ratio, and each PaintSpot call
// of the rules shows the look that belongs to it.
#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include "game/extras/shapedtile.h"

using namespace talvix;

// Draws the five tiles with ShapedTile and compares them pixel by pixel as grey values, so that
// the looks can be told apart without colour. A second part feeds ShapedLook the state, mark and
// steady flag of the paint calls and checks which look comes out. The tests share no state, and
// the pictures are written only on request.
Q_DECLARE_METATYPE(talvix::SpotLook)

namespace {
// Integer form of the luma: the weights add up to 1000, and the 500 rounds to nearest. White gives
// 255, pure red 76.
int Luma(QRgb c) { return (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c) + 500) / 1000; }

// The share of the device pixels whose Rec. 601 luma differs by 64 grey levels or more.
double GreyDifference(const QImage& a, const QImage& b) {
  // Goes over device pixels, not logical ones, and takes the size from a alone, so both images
  // must have the same size.
  int differ = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differ += std::abs(Luma(a.pixel(x, y)) - Luma(b.pixel(x, y))) >= 64;
  return double(differ) / (a.width() * a.height());
}

// Gives the row names and the picture file names. The switch has no default, so a compiler can
// warn when a new look is missing here.
const char* Name(SpotLook look) {
  switch (look) {
    case SpotLook::Open:
      return "open";
    case SpotLook::Picked:
      return "picked";
    case SpotLook::Drawn:
      return "drawn";
    case SpotLook::Hit:
      return "hit";
    case SpotLook::BonusHit:
      return "bonus";
  }
  return "?";
}
// Kept by hand: a look that is not listed here is left out of the size, pair and picture tests.
constexpr SpotLook AllLooks[] = {SpotLook::Open, SpotLook::Picked, SpotLook::Drawn, SpotLook::Hit, SpotLook::BonusHit};
}  // namespace

class TestShapedTile : public QObject {
  Q_OBJECT
 private slots:
  void sizeFollowsTheRatio_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("device");
    // A tile measures 48 by 32 logical pixels, so a ratio of 1.5 gives 72 by 48 device pixels.
    QTest::newRow("1") << qreal(1) << QSize(48, 32);
    QTest::newRow("1.5") << qreal(1.5) << QSize(72, 48);
    QTest::newRow("2") << qreal(2) << QSize(96, 64);
  }
  void sizeFollowsTheRatio() {
    QFETCH(qreal, ratio);
    QFETCH(QSize, device);
    for (SpotLook look : AllLooks) {
      const QImage tile = ShapedTile(look, ratio);
      QCOMPARE(tile.size(), device);
      // The image must also carry its ratio, or a painter would draw it at its device size and so
      // too large.
      QCOMPARE(tile.devicePixelRatio(), ratio);
    }
  }

  void pairsDifferInGrey_data() {
    QTest::addColumn<SpotLook>("a");
    QTest::addColumn<SpotLook>("b");
    QTest::addColumn<qreal>("ratio");
    // Starting j after i takes a pair once and never a look with itself: 10 pairs at 3 ratios, 30
    // rows.
    for (qreal ratio : {1.0, 1.5, 2.0})
      for (std::size_t i = 0; i < std::size(AllLooks); ++i)
        for (std::size_t j = i + 1; j < std::size(AllLooks); ++j)
          QTest::addRow("%s-%s@%g", Name(AllLooks[i]), Name(AllLooks[j]), ratio) << AllLooks[i] << AllLooks[j] << ratio;
  }
  void pairsDifferInGrey() {
    QFETCH(SpotLook, a);
    QFETCH(SpotLook, b);
    QFETCH(qreal, ratio);
    const double share = GreyDifference(ShapedTile(a, ratio), ShapedTile(b, ratio));
    qInfo("%s / %s at %g: %.1f %%", Name(a), Name(b), ratio, share * 100);
    // At ratio 1 a tile has 48 × 32 = 1536 pixels, so at least 308 of them must differ clearly in
    // grey.
    QVERIFY2(share >= 0.2, qPrintable(QString::number(share)));
  }

  // The pictures, for a look with the eye: TALVIX_SHAPES_OUT=folder.
  void savePictures() {
    const QString out = qEnvironmentVariable("TALVIX_SHAPES_OUT");
    if (out.isEmpty()) QSKIP("TALVIX_SHAPES_OUT is not set");
    QVERIFY(QDir().mkpath(out));
    for (qreal ratio : {1.0, 2.0})
      for (SpotLook look : AllLooks)
        QVERIFY(ShapedTile(look, ratio).save(QStringLiteral("%1/%2@%3.png").arg(out, Name(look)).arg(ratio)));
  }

  void looksOfThePaintCalls_data() {
    QTest::addColumn<int>("painted");
    QTest::addColumn<int>("mark");
    QTest::addColumn<bool>("steady");
    QTest::addColumn<SpotLook>("look");
    QTest::newRow("open") << int(ssOpen) << int(smNone) << false << SpotLook::Open;
    QTest::newRow("drawn") << int(ssDrawn) << int(smDrawn) << false << SpotLook::Drawn;
    QTest::newRow("picked, no marks") << int(ssPicked) << int(smNone) << true << SpotLook::Picked;
    QTest::newRow("hit, red phase") << int(ssDrawn) << int(smHit) << false << SpotLook::Hit;
    // The same state and mark as in the row below; only the steady flag decides whether the spot
    // shows as picked or as a hit.
    QTest::newRow("hit, yellow phase") << int(ssPicked) << int(smHit) << false << SpotLook::Picked;
    QTest::newRow("steady hit") << int(ssPicked) << int(smHit) << true << SpotLook::Hit;
    QTest::newRow("bonus as the ball lands") << int(ssBonusHit) << int(smBonusHit) << false << SpotLook::BonusHit;
    // The bonus look belongs to the moment of landing, painted as ssBonusHit. While the spot
    // flashes afterwards, it shows the ordinary hit.
    QTest::newRow("bonus hit flashing") << int(ssDrawn) << int(smBonusHit) << false << SpotLook::Hit;
    // An open spot shows as open even though its mark still says hit, so the painted state goes
    // before a leftover mark.
    QTest::newRow("cleared by Clear All") << int(ssOpen) << int(smHit) << true << SpotLook::Open;
  }
  void looksOfThePaintCalls() {
    QFETCH(int, painted);
    QFETCH(int, mark);
    QFETCH(bool, steady);
    QFETCH(SpotLook, look);
    QCOMPARE(ShapedLook(SpotState(painted), SpotMark(mark), steady), look);
  }
};

// Unlike the tests with a guiless main, this one gets a QGuiApplication when built without
// widgets, as the tiles are painted with Qt Gui.
QTEST_MAIN(TestShapedTile)
#include "test_shapedtile.moc"
