// SPDX-License-Identifier: GPL-3.0-or-later
// artgen ART_DIR: draws every picture into ART_DIR/pictures and every wave file into ART_DIR/sounds, and
// the desktop icons into ART_DIR/icons and the manual's page of odds into ART_DIR/help/TALVIX.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <vector>

#include "game/art/generator/balls.h"
#include "game/art/generator/digits.h"
#include "game/art/generator/emblems.h"
#include "game/art/generator/glyphs.h"
#include "game/art/generator/oddspage.h"
#include "game/art/generator/sounds.h"
#include "game/art/generator/tiles.h"
#include "game/art/generator/wavefile.h"
#include "game/art/generator/words.h"

using namespace talvix::artgen;

namespace {
// A picture of the 1x set; `scaled` ones are also drawn at twice the resolution as "name@2x".
struct PictureJob {
  // File stem inside the pictures folder; main adds "@2x" for the doubled version and then ".png".
  const char* name;
  // Called with 1 or 2. A generator that already takes just a scale, such as DigitSheet, is stored
  // directly; the others are wrapped in lambdas that fix their remaining arguments.
  std::function<QImage(int scale)> draw;
  // Must be false where the drawing ignores its scale, or main would write an "@2x" file no larger
  // than the plain one.
  bool scaled = true;
};

// A plain function pointer is enough here, since the sound makers take no arguments and need no
// captured state.
struct SoundJob {
  const char* file;
  std::vector<double> (*make)();
};

// One caption that becomes two pictures of equal size: `normal` in red and `lit` in yellow.
struct ButtonJob {
  const char* normal;
  const char* lit;
  const char* word;
  int width;
  int height;
};

const QColor Red(255, 0, 0), DarkRed(128, 0, 0), Yellow(255, 255, 0), Olive(128, 128, 0);

// Lists the work without drawing any of it. Twenty entries are written out and each of the four
// buttons adds two, giving 28 jobs; 24 of them are scaled, so main saves 52 picture files.
std::vector<PictureJob> Pictures() {
  std::vector<PictureJob> jobs = {
      {"Image1", [](int k) { return SpotTile(QColor(0, 0, 255), QColor(0, 0, 128), k); }},
      {"Image2", [](int k) { return SpotTile(QColor(255, 255, 0), QColor(128, 128, 0), k); }},
      {"Image7", [](int k) { return SpotTile(QColor(255, 0, 0), QColor(128, 0, 0), k); }},
      {"Image19", [](int k) { return SpotTile(QColor(0, 128, 0), QColor(0, 0, 0), k); }},
      {"Image8", [](int k) { return NumberBall(QColor(255, 0, 0), k); }},
      {"Image9", [](int k) { return NumberBall(QColor(255, 255, 0), k); }},
      {"Image10", EmptySlot},
      {"Image11", [](int k) { return BonusBall(0, k); }},
      {"Image16", [](int k) { return BonusBall(1, k); }},
      {"Image17", [](int k) { return BonusBall(2, k); }},
      {"Image18", [](int k) { return BonusBall(3, k); }},
      {"Digits", DigitSheet},
      {"PayoffSpots", SpotsHeading},
      {"PayoffHits", HitsHeading},
      {"HelpGlyph", QuestionGlyph},
      {"OkGlyph", CheckGlyph},
      {"talvix", [](int) { return ProgramIcon(128); }, false},
      {"cd", [](int) { return CompactDisc(); }, false},
      {"browsers", [](int) { return BrowserPair(); }, false},
      {"browser", [](int) { return BrowserEmblem(); }, false},
  };
  static const ButtonJob buttons[] = {
      {"Image3", "Image4", "Clear All", 110, 32},
      {"Image5", "Image6", "Start", 112, 30},
      {"Image12", "Image13", "Bet 1", 111, 31},
      {"Image14", "Image15", "Bet Max", 111, 32},
  };
  QStringList words;
  // Both start above every size in the table, so the first button replaces them. The two minima
  // may come from different buttons: here 110 is from "Clear All" and 30 from "Start".
  int smallestHeight = 1000, smallestWidth = 1000;
  for (const ButtonJob& b : buttons) {
    words << QString::fromLatin1(b.word);
    smallestHeight = std::min(smallestHeight, b.height);
    smallestWidth = std::min(smallestWidth, b.width);
  }
  // One font size is worked out for all the words together, against the tightest width and height,
  // so the captions match from button to button.
  const int size = ButtonFontSize(words, smallestWidth, smallestHeight);
  for (const ButtonJob& b : buttons) {
    const QString word = QString::fromLatin1(b.word);
    // The capture has to be by value, because main runs these lambdas after this function has
    // returned. For the reference `b` that copies the whole ButtonJob, not the reference.
    jobs.push_back({b.normal, [=](int k) { return ButtonWord(word, b.width, b.height, size, Red, DarkRed, k); }});
    jobs.push_back({b.lit, [=](int k) { return ButtonWord(word, b.width, b.height, size, Yellow, Olive, k); }});
  }
  return jobs;
}

const SoundJob Sounds[] = {
    {"TALVIX0.WAV", PickSound}, {"TALVIX1.WAV", BallSound},  {"TALVIX2.WAV", BetSound},
    {"TALVIX3.WAV", PaySound},  {"TALVIX4.WAV", BonusSound},
};
// ProgramIcon simplifies its drawing below 48 pixels, so 16 and 32 get the plain board and the
// unnumbered ball, while 48 and up get the full picture.
const int IconSizes[] = {16, 32, 48, 64, 128, 256};
}  // namespace

int main(int argc, char** argv) {
  // A batch tool: it needs fonts, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt picks its platform plugin while this object is constructed, so the variable has to be set
  // before it. A value already present in the environment is kept.
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  // The program's own name counts as the first argument, so two means exactly one folder was
  // given.
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: artgen ART_DIR\n");
    return 2;
  }
  const QDir art(args[1]);
  if (!art.mkpath(QStringLiteral("pictures")) || !art.mkpath(QStringLiteral("sounds")) ||
      !art.mkpath(QStringLiteral("help/TALVIX"))) {
    std::fprintf(stderr, "artgen: cannot create the output folders in %s\n", qPrintable(args[1]));
    return 1;
  }
  // From here on a failed write is counted and the run goes on, so a single run reports every file
  // that could not be written.
  int failures = 0;
  for (const PictureJob& job : Pictures()) {
    for (int scale : {1, 2}) {
      if (scale == 2 && !job.scaled) continue;
      const QString name = QLatin1String(job.name) + (scale == 2 ? QStringLiteral("@2x") : QString());
      const QString path = art.filePath(QStringLiteral("pictures/%1.png").arg(name));
      if (!job.draw(scale).save(path, "PNG")) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
        ++failures;
      }
    }
  }
  for (const SoundJob& job : Sounds) {
    const QString path = art.filePath(QStringLiteral("sounds/%1").arg(QLatin1String(job.file)));
    // The samples were computed at SoundRate, so the file must state the same rate; another one
    // would shift both pitch and length.
    if (!WriteWave(path, job.make(), SoundRate)) {
      std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
      ++failures;
    }
  }
  // The desktop's icon theme takes the icon at each of its sizes, each drawn for that size.
  if (!art.mkpath(QStringLiteral("icons"))) ++failures;
  for (int size : IconSizes) {
    const QString path = art.filePath(QStringLiteral("icons/talvix-%1.png").arg(size));
    if (!ProgramIcon(size).save(path, "PNG")) {
      std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(path));
      ++failures;
    }
  }
  const QString oddsPath = art.filePath(QStringLiteral("help/TALVIX/odds.html"));
  QFile odds(oddsPath);
  // QFile buffers what it is given, so a full disk may show up only at the flush. Checking it here
  // lets the failure reach the exit code, which closing the file in the destructor could not do.
  if (!odds.open(QIODevice::WriteOnly | QIODevice::Truncate) || odds.write(OddsPage().toUtf8()) < 0 || !odds.flush()) {
    std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(oddsPath));
    ++failures;
  }
  // Exit code 1 means that something could not be written, 2 that the command line was wrong.
  return failures == 0 ? 0 : 1;
}
