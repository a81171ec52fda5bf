// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped artwork: picture sizes and the exact colours the game relies on, the wave files and the
// help pages that the build puts beside the program.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTest>
#include <QtEndian>

#include "game/art/art.h"

using namespace common;
using namespace talvix;

namespace {
// Includes full alpha, as QImage::pixel returns it for opaque pixels, so a transparent black pixel
// does not count as black.
constexpr QRgb Black = 0xff000000;

// Looks beside the test executable, so the sounds and help pages are found whatever the working
// directory is.
QDir ProgramDir() { return QDir(QCoreApplication::applicationDirPath()); }

// The first pixel of `rect` in `image` that is not `colour`, or (-1, -1).
QPoint FirstOtherPixel(const QImage& image, const QRect& rect, QRgb colour) {
  // QRect's right and bottom are the last pixels inside it, hence the inclusive loops. The
  // rectangle must lie within the image, which flatAreas checks before calling.
  for (int y = rect.top(); y <= rect.bottom(); ++y)
    for (int x = rect.left(); x <= rect.right(); ++x)
      if (image.pixel(x, y) != colour) return {x, y};
  return {-1, -1};
}

bool Contains(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour) return true;
  return false;
}

// Reduces a picture to which pixels are lit, dropping their colours, so two masks are equal when
// the same pixels differ from black. A new QImage holds undefined data, so each pixel is written,
// the black ones too.
QImage LitMask(const QImage& image) {
  QImage mask(image.size(), QImage::Format_Mono);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) mask.setPixel(x, y, image.pixel(x, y) != Black ? 1 : 0);
  return mask;
}

// Samples are kept in file order, interleaved if there are several channels. Callers must look at
// the error before using the other fields.
struct Wave {
  QString error;  // empty when the header is a plain 16-bit PCM one
  int channels = 0, rate = 0, bits = 0;
  QList<qint16> samples;
};

// Starts from a new Wave, so a failure never carries along fields that were already read.
Wave Failed(const QString& why) {
  Wave w;
  w.error = why;
  return w;
}

// Reads byte by byte order of the file, whatever the machine's own order and the alignment. There
// is no range check: the caller must know that the bytes exist.
quint32 U32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 U16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

// Checks the outer header, then walks the chunks one after another, taking the format from one and
// the samples from the other. Unknown chunks are skipped by their size. The first fault ends the
// walk with its reason.
Wave ReadWave(const QByteArray& bytes) {
  Wave w;
  if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return Failed("not RIFF WAVE");
  // The size field leaves out the first eight bytes, so a file of 1044 bytes must say 1036.
  if (U32(bytes, 4) != bytes.size() - 8) return Failed("RIFF size does not match the file");
  bool haveFormat = false;
  // A chunk's id and size take eight bytes, so the loop runs only while that many remain.
  for (qsizetype at = 12; at + 8 <= bytes.size();) {
    const QByteArray id = bytes.mid(at, 4);
    const quint32 size = U32(bytes, at + 4);
    const qsizetype body = at + 8;
    // Every later read of this chunk relies on this check to stay within the file.
    if (body + size > bytes.size()) return Failed("chunk " + QString::fromLatin1(id) + " runs past the end");
    if (id == "fmt ") {
      // The fixed size also guarantees that the fields read below, up to body + 16, belong to this
      // chunk.
      if (size != 16) return Failed("fmt chunk is not the plain 16-byte one");
      if (U16(bytes, body) != 1) return Failed("not PCM");
      w.channels = U16(bytes, body + 2);
      w.rate = static_cast<int>(U32(bytes, body + 4));
      w.bits = U16(bytes, body + 14);
      // Two bytes per sample are assumed: mono at 22050 needs a byte rate of 44100 and a block
      // align of 2. The bit count itself is only stored here, and soundFiles compares it with 16.
      if (U32(bytes, body + 8) != static_cast<quint32>(w.rate * w.channels * 2) ||
          U16(bytes, body + 12) != w.channels * 2)
        return Failed("byte rate or block align inconsistent");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return Failed("data before fmt");
      // Takes whole samples only: a size of 5 reads at offsets 0 and 2 and drops the last byte,
      // and a size of 0 reads nothing.
      for (quint32 i = 0; i + 1 < size; i += 2) w.samples.append(static_cast<qint16>(U16(bytes, body + i)));
    }
    // Chunks start at even distances, so an odd size is followed by a padding byte: 5 bytes of
    // data move on by 6.
    at = body + size + (size & 1);
  }
  if (!haveFormat || w.samples.isEmpty()) return Failed("no fmt or no data");
  return w;
}

// Drives both sound tests. soundsAreDistinct also expects the number of names as a literal 5, so
// the two must change together.
const char* const SoundFiles[] = {"TALVIX0.WAV", "TALVIX1.WAV", "TALVIX2.WAV", "TALVIX3.WAV", "TALVIX4.WAV"};
}  // namespace

// The tests look at pictures through Picture() and at files through ProgramDir(), and share no
// state. A slot ending in _data fills the rows on which QTest runs the slot of the same name.
class TestArt : public QObject {
  Q_OBJECT
 private slots:
  void pictureSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (const char* tile : {"Image1", "Image2", "Image7", "Image19"}) QTest::newRow(tile) << tile << QSize(48, 32);
    // The odd size gives the balls a centre pixel at (15, 15), about which bonusBallTurns turns
    // them.
    for (const char* ball : {"Image8", "Image9", "Image10", "Image11", "Image16", "Image17", "Image18"})
      QTest::newRow(ball) << ball << QSize(31, 31);
    // A button's normal and lit pictures must be of one size, as buttonWords compares their masks
    // and images of different sizes are never equal.
    QTest::newRow("Image3") << "Image3" << QSize(110, 32);
    QTest::newRow("Image4") << "Image4" << QSize(110, 32);
    QTest::newRow("Image5") << "Image5" << QSize(112, 30);
    QTest::newRow("Image6") << "Image6" << QSize(112, 30);
    QTest::newRow("Image12") << "Image12" << QSize(111, 31);
    QTest::newRow("Image13") << "Image13" << QSize(111, 31);
    QTest::newRow("Image14") << "Image14" << QSize(111, 32);
    QTest::newRow("Image15") << "Image15" << QSize(111, 32);
    QTest::newRow("Digits") << "Digits" << QSize(188, 147);
    QTest::newRow("PayoffSpots") << "PayoffSpots" << QSize(156, 55);
    QTest::newRow("PayoffHits") << "PayoffHits" << QSize(38, 212);
    QTest::newRow("talvix") << "talvix" << QSize(128, 128);
    QTest::newRow("cd") << "cd" << QSize(32, 32);
    QTest::newRow("browsers") << "browsers" << QSize(66, 33);
    QTest::newRow("browser") << "browser" << QSize(32, 32);
  }
  void pictureSizes() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QCOMPARE(Picture(name).size(), size);
  }

  // Every picture of the artwork reaches the programs pixel for pixel as drawn, its transparency kept
  // where it has any, the opaque ones in the format the board copies rows of.
  void picturesAsDrawn() {
    const QFileInfoList drawn = QDir(QStringLiteral(TALVIX_PICTURES_DIR)).entryInfoList({QStringLiteral("*.png")});
    // Without this a wrong or empty folder would pass, the loop having nothing to compare.
    QVERIFY(drawn.size() > 40);
    for (const QFileInfo& file : drawn) {
      const QString name = file.completeBaseName();
      // A drawing named "cd@2x" is asked for as "cd" at scale 2, and any other under its own name
      // at scale 1.
      const bool twice = name.endsWith(QLatin1String("@2x"));
      const QImage& got = Picture(twice ? name.chopped(3) : name, twice ? 2 : 1);
      const QImage want(file.filePath());
      QVERIFY2(!got.isNull(), qPrintable(name));
      QCOMPARE(got.format(), want.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
      QCOMPARE(got.devicePixelRatio(), twice ? 2.0 : 1.0);
      // Both are brought to one format, since the picture may be premultiplied and the drawing
      // not. Premultiplying discards colour under fully transparent pixels, so a drawing that has
      // any there would fail.
      QVERIFY2(got.convertToFormat(QImage::Format_ARGB32) == want.convertToFormat(QImage::Format_ARGB32),
               qPrintable(name));
    }
  }

  // An icon made when shown is made at its first drawing or measure, once, and is not null before.
  void iconMadeWhenShown() {
    int made = 0;
    // The counter tells when the function runs: not on making, copying or testing the icon, but at
    // the first real use.
    const QIcon icon = MadeWhenShown([&] {
      ++made;
      return QIcon(QPixmap::fromImage(Picture(QStringLiteral("cd"))));
    });
    // Copies of a QIcon share their engine, so what is made for one serves the other.
    const QIcon copy = icon;
    QVERIFY(!copy.isNull());
    QCOMPARE(made, 0);
    // Asking for 64 pixels gives 32, as an icon is not enlarged beyond its pixmap. This is the
    // first use that needs the picture.
    QCOMPARE(copy.actualSize(QSize(64, 64)), QSize(32, 32));
    QCOMPARE(copy.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             Picture(QStringLiteral("cd")).convertToFormat(QImage::Format_ARGB32));
    // The size and the pixmap were both asked for, yet the picture was made once.
    QCOMPARE(made, 1);
  }

  void unknownPictureIsNull() { QVERIFY(Picture(QStringLiteral("NoSuchPicture")).isNull()); }

  // Areas that must be one exact colour: where the game prints numbers on an opaque box of the face
  // colour, the bands of the tiles, the empty slot and the digit sheet's blank glyph.
  void flatAreas_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QColor>("colour");
    struct Tile {
      const char* name;
      QColor face, band;
    };
    for (const Tile& t :
         {Tile{"Image1", QColor(0, 0, 255), QColor(0, 0, 128)},
          Tile{"Image2", QColor(255, 255, 0), QColor(128, 128, 0)},
          Tile{"Image7", QColor(255, 0, 0), QColor(128, 0, 0)}, Tile{"Image19", QColor(0, 128, 0), QColor(0, 0, 0)}}) {
      const QString n = QString::fromLatin1(t.name);
      // The areas stay clear of the edges between face and band: the face is tested over columns 5
      // to 40 and the right band from 43 to 46, leaving 41 and 42 free to be anything. The
      // outlines are the outermost pixels of the 48 by 32 tile.
      QTest::newRow(qPrintable(n + " face")) << n << QRect(5, 4, 36, 22) << t.face;
      QTest::newRow(qPrintable(n + " right band")) << n << QRect(43, 5, 4, 26) << t.band;
      QTest::newRow(qPrintable(n + " bottom band")) << n << QRect(5, 27, 42, 4) << t.band;
      QTest::newRow(qPrintable(n + " top outline")) << n << QRect(0, 0, 48, 1) << QColor(Qt::black);
      QTest::newRow(qPrintable(n + " left outline")) << n << QRect(0, 0, 1, 32) << QColor(Qt::black);
      QTest::newRow(qPrintable(n + " right outline")) << n << QRect(47, 0, 1, 32) << QColor(Qt::black);
      QTest::newRow(qPrintable(n + " bottom outline")) << n << QRect(0, 31, 48, 1) << QColor(Qt::black);
    }
    // The box of a two-digit number in the strip's 11-pixel font, centred on (16, 15).
    QTest::newRow("Image8 number area") << "Image8" << QRect(9, 8, 14, 15) << QColor(255, 0, 0);
    QTest::newRow("Image9 number area") << "Image9" << QRect(9, 8, 14, 15) << QColor(255, 255, 0);
    QTest::newRow("Image8 corner") << "Image8" << QRect(0, 0, 3, 3) << QColor(Qt::black);
    QTest::newRow("Image9 corner") << "Image9" << QRect(28, 28, 3, 3) << QColor(Qt::black);
    QTest::newRow("Image10") << "Image10" << QRect(0, 0, 31, 31) << QColor(Qt::black);
    // The glyph at column 160 / 16 = 10 and row 42 / 21 = 2, just past the ten digits. The other
    // rows' blanks are covered by digitRows, which allows nothing lit there.
    QTest::newRow("Digits blank glyph") << "Digits" << QRect(160, 42, 15, 20) << QColor(Qt::black);
    for (int row = 0; row < 7; ++row)
      QTest::newRow(qPrintable(QStringLiteral("Digits gap under row %1").arg(row)))
          << "Digits" << QRect(0, 21 * row + 20, 188, 1) << QColor(Qt::black);
  }
  void flatAreas() {
    QFETCH(QString, name);
    QFETCH(QRect, area);
    QFETCH(QColor, colour);
    const QImage& image = Picture(name);
    // Reading a pixel outside an image is invalid, so the area is checked first. A null picture
    // fails here as well.
    QVERIFY(image.rect().contains(area));
    QCOMPARE(FirstOtherPixel(image, area, colour.rgb()), QPoint(-1, -1));
  }

  // Every pixel of a colour row is black or exactly that row's colour, and lit only inside a glyph's
  // bar box; every glyph is present and the ten digits all differ.
  void digitRows_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("colour");
    // In the order of the sheet's rows from the top: the index is the row number.
    const QColor colours[] = {QColor(0, 0, 255), QColor(0, 255, 255),   QColor(0, 255, 0),  QColor(255, 0, 255),
                              QColor(255, 0, 0), QColor(255, 255, 255), QColor(255, 255, 0)};
    for (int row = 0; row < 7; ++row) QTest::newRow(qPrintable(colours[row].name())) << row << colours[row];
  }
  void digitRows() {
    QFETCH(int, row);
    QFETCH(QColor, colour);
    const QImage& sheet = Picture(QStringLiteral("Digits"));
    const int top = 21 * row;
    const auto mayBeLit = [](int x, int line) {
      if (x >= 176 && x <= 179) return x >= 177 && line >= 15 && line <= 18;  // the dot
      const int d = x / 16, col = x % 16;
      if (d > 9 || col > 14 || line < 2 || line > 18) return false;
      return d == 1 ? col >= 7 && col <= 9 : col >= 2 && col <= 13;
    };
    // Ten digits and, at index 10, the dot.
    QList<QByteArray> glyphs(11);
    for (int line = 0; line < 20; ++line) {
      for (int x = 0; x < 188; ++x) {
        const QRgb p = sheet.pixel(x, top + line);
        if (p == Black) continue;
        // An exact match, so smoothed edges with colours in between fail.
        QVERIFY2(p == colour.rgb(),
                 qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(top + line).arg(QColor(p).name())));
        QVERIFY2(mayBeLit(x, line),
                 qPrintable(QStringLiteral("(%1, %2) is lit outside a glyph").arg(x).arg(top + line)));
        const int glyph = x >= 176 ? 10 : x / 16;
        // Records each lit pixel as its line and its column within the glyph, so the same shape at
        // two places gives the same bytes. At x = 39 the column is recorded as 7.
        glyphs[glyph] += static_cast<char>(line) + QByteArray::number(x % 16) + ',';
      }
    }
    for (int g = 0; g < 11; ++g) QVERIFY2(!glyphs[g].isEmpty(), qPrintable(QStringLiteral("glyph %1 is empty").arg(g)));
    // Compares each pair of digits once. The dot is left out.
    for (int a = 0; a < 10; ++a)
      for (int b = a + 1; b < 10; ++b)
        QVERIFY2(glyphs[a] != glyphs[b], qPrintable(QStringLiteral("%1 looks like %2").arg(a).arg(b)));
  }

  // Words on black in their letter and shadow colours; the lit look only recolours the normal one,
  // so swapping pictures on hover moves nothing.
  void buttonWords_data() {
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("lit");
    QTest::newRow("Clear All") << "Image3"
                               << "Image4";
    QTest::newRow("Start") << "Image5"
                           << "Image6";
    QTest::newRow("Bet 1") << "Image12"
                           << "Image13";
    QTest::newRow("Bet Max") << "Image14"
                             << "Image15";
  }
  void buttonWords() {
    QFETCH(QString, normal);
    QFETCH(QString, lit);
    const QImage& n = Picture(normal);
    const QImage& l = Picture(lit);
    // The normal look must hold red letters with dark red shadows, the lit one yellow with dark
    // yellow.
    QVERIFY(Contains(n, qRgb(255, 0, 0)));
    QVERIFY(Contains(n, qRgb(128, 0, 0)));
    QVERIFY(Contains(l, qRgb(255, 255, 0)));
    QVERIFY(Contains(l, qRgb(128, 128, 0)));
    QCOMPARE(n.pixel(0, 0), Black);
    QCOMPARE(n.pixel(n.width() - 1, n.height() - 1), Black);
    // Equal masks mean that the lit look changes colours only: no pixel goes from black to lit or
    // back.
    QCOMPARE(LitMask(n), LitMask(l));
  }

  // The bonus ball's spin: four different frames, each mark the one before turned a quarter turn clockwise.
  void bonusBallTurns() {
    // The first frame is repeated at the end, so the step from the last frame back to the first is
    // tested too.
    const QStringList frames = {"Image11", "Image16", "Image17", "Image18", "Image11"};
    // Takes in near yellows, so smoothed edge pixels can still count as part of the mark.
    const auto isMark = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) < 80; };
    for (qsizetype f = 0; f + 1 < frames.size(); ++f) {
      const QImage& before = Picture(frames[f]);
      const QImage& after = Picture(frames[f + 1]);
      QVERIFY(before != after);
      int mark = 0, agree = 0;
      for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 31; ++x)
          if (isMark(before.pixel(x, y))) {
            ++mark;
            // In a 31-pixel square the top centre (15, 0) goes to (30, 15), the middle of the
            // right edge, and the centre (15, 15) stays.
            agree += isMark(after.pixel(30 - y, x)) ? 1 : 0;  // (x, y) turned clockwise about the centre
          }
      // With no mark at all the agreement test below would pass as 0 of 0.
      QVERIFY2(mark > 30, qPrintable(frames[f] + QStringLiteral(" has almost no mark")));
      // One pixel in ten may miss, as smoothed edges need not turn exactly: of 100 mark pixels at
      // least 90 must land on the next mark.
      QVERIFY2(agree >= mark * 9 / 10, qPrintable(QStringLiteral("%1 of %2 mark pixels of %3 turn onto the mark of %4")
                                                      .arg(agree)
                                                      .arg(mark)
                                                      .arg(frames[f], frames[f + 1])));
    }
  }

  void soundFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("longest");
    // The name is wrapped in QByteArray so that the text is compared and not the pointer.
    // TALVIX4.WAV may last 1.5 seconds, the others 0.5.
    for (const char* f : SoundFiles) QTest::newRow(f) << f << (QByteArray(f) == "TALVIX4.WAV" ? 1.5 : 0.5);
  }
  void soundFiles() {
    QFETCH(QString, file);
    QFETCH(double, longest);
    QFile f(ProgramDir().filePath(file));
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const Wave w = ReadWave(f.readAll());
    QVERIFY2(w.error.isEmpty(), qPrintable(w.error));
    QCOMPARE(w.channels, 1);
    QCOMPARE(w.bits, 16);
    QVERIFY(w.rate == 22050 || w.rate == 44100);
    // Samples divided by rate is a length in seconds only because the file was found to be mono
    // above. 11025 samples at 22050 make 0.5, which still passes.
    const double seconds = static_cast<double>(w.samples.size()) / w.rate;
    QVERIFY2(seconds >= 0.03 && seconds <= longest, qPrintable(QString::number(seconds)));
    int peak = 0;
    // Widened to int because the lowest sample, -32768, has no positive counterpart in 16 bits.
    for (qint16 s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    QVERIFY2(peak > 8000, "too quiet to hear");
    // Starting and ending near silence is what keeps a sound cut off by the next one from clicking.
    QVERIFY(std::abs(w.samples.first()) < 300);
    QVERIFY(std::abs(w.samples.last()) < 300);
  }

  void soundsAreDistinct() {
    // Equal files give equal digests, which the set keeps once, so fewer than five entries means
    // that two sounds are the same.
    QSet<QByteArray> digests;
    for (const char* name : SoundFiles) {
      QFile f(ProgramDir().filePath(QString::fromLatin1(name)));
      QVERIFY(f.open(QIODevice::ReadOnly));
      digests.insert(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    QCOMPARE(digests.size(), 5);
  }

  // The manual's contents, its two context topics and the catalogue exist beside the program; every
  // page links only to pages that are there, and loads nothing from outside.
  void helpPages_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("required");
    QTest::newRow("manual") << "help/TALVIX" << QStringList{"index.html", "41002.html", "41004.html"};
    QTest::newRow("catalogue") << "help/CATALOG" << QStringList{"index.html"};
  }
  void helpPages() {
    QFETCH(QString, folder);
    QFETCH(QStringList, required);
    const QDir dir(ProgramDir().filePath(folder));
    for (const QString& page : required) QVERIFY2(dir.exists(page), qPrintable(dir.filePath(page)));
    // Finds the double-quoted values of href and src, in any case and with spaces around the
    // equals sign, and captures what is between the quotes.
    const QRegularExpression reference(QStringLiteral("(?:href|src)\\s*=\\s*\"([^\"]*)\""),
                                       QRegularExpression::CaseInsensitiveOption);
    const QStringList pages = dir.entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString& page : pages) {
      QFile f(dir.filePath(page));
      QVERIFY(f.open(QIODevice::ReadOnly));
      const QString html = QString::fromUtf8(f.readAll());
      QVERIFY2(!html.contains(QStringLiteral("<script"), Qt::CaseInsensitive), qPrintable(page));
      for (auto m = reference.globalMatch(html); m.hasNext();) {
        const QString target = m.next().captured(1);
        // A colon marks a scheme such as "https:" or "mailto:", so references must be plain
        // relative names.
        QVERIFY2(!target.contains(QLatin1Char(':')), qPrintable(page + QStringLiteral(" refers outside: ") + target));
        // "41002.html#top" is looked up as "41002.html". A target such as "#top" leaves nothing
        // before the mark: it stays on the same page, and there is no file to look for.
        const QString file = target.section(QLatin1Char('#'), 0, 0);
        if (!file.isEmpty())
          QVERIFY2(dir.exists(file), qPrintable(page + QStringLiteral(" links to missing ") + target));
      }
    }
  }

  // The design's name and the name the board paints by give the same face.
  void sansSerifIsTheFreeFace() {
    // The fonts must be installed before they are looked up, or Qt could answer with a substitute.
    InstallFonts();
    for (const QFont& font : {SansSerif(16, true), PaintedSansSerif(16, true)}) {
      // QFontInfo tells the font actually found and not the one asked for, so a silent
      // substitution shows up here.
      const QFontInfo info(font);
      QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
      QCOMPARE(info.pixelSize(), 16);
      QVERIFY(info.bold());
    }
  }
};

QTEST_MAIN(TestArt)
#include "test_art.moc"
