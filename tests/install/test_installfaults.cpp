// SPDX-License-Identifier: GPL-3.0-or-later
// Installations that meet a fault: a destination that fills up, a source file that goes away between the
// listing and its copy, damaged compressed files. Each ends in the standard error report with nothing
// half-written left, and the window takes another run.
#include "install/installdialogs.h"
#include "tests/install/installtestsupport.h"
#include "install/tform1.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace install;

namespace {

// A small tmpfs mounted over `dir` for the lifetime of the guard.
class TmpfsMount {
 public:
  TmpfsMount(const QString& dir, const char* options) : Dir(QFile::encodeName(dir)) {
    Mounted = ::mount("tmpfs", Dir.constData(), "tmpfs", 0, options) == 0;
    if (!Mounted) Error = QString::fromLocal8Bit(std::strerror(errno));
  }
  ~TmpfsMount() {
    if (Mounted) ::umount2(Dir.constData(), MNT_DETACH);
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;
  bool Mounted = false;
  QString Error;

 private:
  QByteArray Dir;
};

const QString CopyError = QStringLiteral("Error while copying files !!.");

void CheckErrorReport(const AnsweredBoxes& boxes, const QString& text) {
  QCOMPARE(boxes.Shown.size(), 1);
  QCOMPARE(boxes.Shown[0].Caption, QStringLiteral("Install Utility"));
  QCOMPARE(boxes.Shown[0].Icon, QMessageBox::Critical);
  QCOMPARE(boxes.Shown[0].Text, text);
}

// After a failed run: busy cursor gone, window back on top, Install offered again, no group step.
void CheckReadyAgain(const TForm1& form, const RecordingLink& link) {
  QVERIFY(!QApplication::overrideCursor());
  QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  QVERIFY(form.isVisible());
  QVERIFY(ControlsOf(form).Createbutton->isVisible());
  QVERIFY(ControlsOf(form).Createbutton->isEnabled());
  QVERIFY(link.Commands.isEmpty());
}

}  // namespace

class TestInstallFaults : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setApplicationName(QStringLiteral("Install Utility")); }

  // The first file fits, the second overflows the destination; freeing the ballast lets a second run
  // through the same window finish.
  void destinationFillsUp_data() {
    QTest::addColumn<QString>("first");  // found name; one ending in "_" is compressed and stored with "T" for it
    QTest::addColumn<QString>("second");
    QTest::newRow("plain file overflows") << QStringLiteral("A.DA_") << QStringLiteral("B.BIN");
    QTest::newRow("compressed file overflows") << QStringLiteral("A.BIN") << QStringLiteral("B.DA_");
  }

  void destinationFillsUp() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    if (::geteuid() != 0) QSKIP("not run: filling a destination needs a tmpfs mount, which needs root");
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(target));
    TmpfsMount tmpfs(target, "size=256k");
    if (!tmpfs.Mounted) QSKIP(qPrintable(QStringLiteral("not run: mounting a tmpfs was refused: ") + tmpfs.Error));

    fx.WriteIni(("Dir=" + target + "\n").toUtf8());
    QMap<QString, QByteArray> plain;  // stored name -> contents
    auto put = [&](const QString& found, int size, int seed) {
      const QByteArray data = SampleData(size, seed);
      const bool packed = found.endsWith(QLatin1Char('_'));
      fx.WriteSourceFile(found, packed ? CompressSzdd(data, 'T') : data);
      const QString stored = packed ? found.chopped(1) + QLatin1Char('T') : found;
      plain.insert(stored, data);
      return stored;
    };
    // 256k = 96k ballast + 64k first file + 96k free: the second file's first 64k fit, the rest does not.
    // A compressed file's rest is still buffered when its output is closed, so the last write is the one
    // that fails.
    const QString firstStored = put(first, 64 * 1024, 1);
    put(second, 100 * 1024, 2);
    put(QStringLiteral("Z.TXT"), 1000, 3);
    const QString ballast = target + QStringLiteral("/BALLAST");
    {
      QFile f(ballast);
      QVERIFY(f.open(QIODevice::WriteOnly));
      QCOMPARE(f.write(QByteArray(96 * 1024, 'x')), qint64(96 * 1024));
    }

    AnsweredBoxes boxes;
    RecordingLink link;
    auto form = fx.Start(boxes, link);
    PressInstall(*form);
    CheckErrorReport(boxes, CopyError);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(Tree(target), (QStringList{firstStored, QStringLiteral("BALLAST")}));
    QCOMPARE(ReadAll(target + QLatin1Char('/') + firstStored), plain[firstStored]);
    QCOMPARE(ControlsOf(*form).Panel1->text(), first + QStringLiteral(" copied to Hard Drive"));
    CheckReadyAgain(*form, link);
    if (QTest::currentTestFailed()) return;

    QVERIFY(QFile::remove(ballast));
    QTest::mouseClick(ControlsOf(*form).Createbutton, Qt::LeftButton);
    QCOMPARE(boxes.Shown.size(), 1);
    QCOMPARE(ControlsOf(*form).Panel1->text(), QStringLiteral("Installation successful !!"));
    QCOMPARE(Tree(target), QStringList(plain.keys()));
    for (auto it = plain.cbegin(); it != plain.cend(); ++it)
      QCOMPARE(ReadAll(target + QLatin1Char('/') + it.key()), it.value());
  }

  // B is listed with A and C, and changed on the diskette once A is in place.
  void sourceGoneBeforeItsCopy_data() {
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("replacement");  // none, a link to a file outside the diskette, or a FIFO
    QTest::addColumn<QString>("message");
    QTest::newRow("plain file removed") << QStringLiteral("B.TXT") << QStringLiteral("none")
                                        << QStringLiteral("File not found.");
    QTest::newRow("compressed file removed")
        << QStringLiteral("B.TX_") << QStringLiteral("none") << QStringLiteral("File not found.");
    QTest::newRow("replaced by a link") << QStringLiteral("B.TXT") << QStringLiteral("link")
                                        << QString::fromLocal8Bit(std::strerror(ELOOP)) + QLatin1Char('.');
    QTest::newRow("replaced by a FIFO") << QStringLiteral("B.TXT") << QStringLiteral("fifo")
                                        << QString::fromLocal8Bit(std::strerror(EINVAL)) + QLatin1Char('.');
  }

  void sourceGoneBeforeItsCopy() {
    QFETCH(QString, found);
    QFETCH(QString, replacement);
    QFETCH(QString, message);
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    fx.WriteIni(("Dir=" + target + "\n").toUtf8());
    const QByteArray a = SampleData(3000, 1), b = SampleData(3000, 2);
    const bool packed = found.endsWith(QLatin1Char('_'));
    const QString stored = packed ? found.chopped(1) + QLatin1Char('T') : found;
    fx.WriteSourceFile(QStringLiteral("A.TXT"), a);
    fx.WriteSourceFile(found, packed ? CompressSzdd(b, 'T') : b);
    fx.WriteSourceFile(QStringLiteral("C.TXT"), "c");
    fx.WriteSourceFile(QStringLiteral("../OUTSIDE.TXT"), "not on the diskette");
    const QString sourceB = fx.Source() + QLatin1Char('/') + found;
    const QByteArray original = ReadAll(sourceB);

    AnsweredBoxes boxes;
    RecordingLink recorder;
    auto form = fx.Start(boxes, recorder);
    const QByteArray nativeB = QFile::encodeName(sourceB);
    form->FileCopied = [&](const QString& name) {
      if (name != QLatin1String("A.TXT")) return;
      QVERIFY(QFile::remove(sourceB));
      if (replacement == QLatin1String("link")) QVERIFY(QFile::link(fx.Path(QStringLiteral("OUTSIDE.TXT")), sourceB));
      if (replacement == QLatin1String("fifo")) QVERIFY(::mkfifo(nativeB.constData(), 0644) == 0);
    };
    // An installer that waits for a writer of the FIFO is let go on after two seconds, and noted.
    std::atomic<bool> finished{false}, waited{false};
    std::thread writer;
    if (replacement == QLatin1String("fifo"))
      writer = std::thread([&] {
        const auto start = std::chrono::steady_clock::now();
        while (!finished && std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!finished) {
          const int fd = ::open(nativeB.constData(), O_WRONLY | O_NONBLOCK);
          if (fd >= 0) {
            waited = true;
            ::close(fd);
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      });
    PressInstall(*form);
    finished = true;
    if (writer.joinable()) writer.join();
    QVERIFY2(!waited, "the installer waited for a writer of the FIFO");
    CheckErrorReport(boxes, message);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(Tree(target), QStringList{QStringLiteral("A.TXT")});
    QCOMPARE(ReadAll(target + QStringLiteral("/A.TXT")), a);
    QCOMPARE(ControlsOf(*form).Panel1->text(), QStringLiteral("A.TXT copied to Hard Drive"));
    CheckReadyAgain(*form, recorder);
    if (QTest::currentTestFailed()) return;

    form->FileCopied = nullptr;
    QFile::remove(sourceB);
    fx.WriteSourceFile(found, original);
    QTest::mouseClick(ControlsOf(*form).Createbutton, Qt::LeftButton);
    QCOMPARE(boxes.Shown.size(), 1);
    QCOMPARE(ControlsOf(*form).Panel1->text(), QStringLiteral("Installation successful !!"));
    QCOMPARE(Tree(target), (QStringList{QStringLiteral("A.TXT"), stored, QStringLiteral("C.TXT")}));
    QCOMPARE(ReadAll(target + QLatin1Char('/') + stored), b);
  }

  // A diskette folder that cannot be read ends the run with the error report naming it: neither that
  // diskette nor the installation counts as done.
  void unreadableDiskette_data() {
    QTest::addColumn<int>("floppies");
    QTest::addColumn<QString>("instead");  // what stands at the folder's place once it is gone
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QStringList>("copied");
    QTest::newRow("first diskette gone") << 1 << "nothing" << QStringLiteral("File not found") << QStringList{};
    QTest::newRow("first diskette a file")
        << 1 << "file" << QString::fromLocal8Bit(std::strerror(ENOTDIR)) << QStringList{};
    QTest::newRow("second diskette gone")
        << 2 << "nothing" << QStringLiteral("File not found") << QStringList{QStringLiteral("A.TXT")};
  }

  void unreadableDiskette() {
    QFETCH(int, floppies);
    QFETCH(QString, instead);
    QFETCH(QString, reason);
    QFETCH(QStringList, copied);
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    fx.WriteIni(("Dir=" + target + "\nNumberOfFloppys=" + QString::number(floppies) + "\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("A.TXT"), "a");
    AnsweredBoxes boxes;
    RecordingLink link;
    auto form = fx.Start(boxes, link);
    const auto takeAway = [&] {
      QVERIFY(QDir().rename(fx.Source(), fx.Path(QStringLiteral("elsewhere"))));
      if (instead == QLatin1String("file")) QVERIFY(QFile(fx.Source()).open(QIODevice::WriteOnly));
    };
    if (floppies == 1)
      takeAway();
    else
      form->FileCopied = [&](const QString&) { takeAway(); };
    PressInstall(*form);
    QCOMPARE(boxes.Shown.size(), floppies);  // the prompt for a second diskette comes before the report
    boxes.Shown.remove(0, floppies - 1);
    CheckErrorReport(boxes, QStringLiteral("Cannot read the folder ") + fx.Source() + QStringLiteral(": ") + reason +
                                QLatin1Char('.'));
    QCOMPARE(Tree(target), copied);
    QVERIFY(ControlsOf(*form).Panel1->text() != QStringLiteral("Installation successful !!"));
    CheckReadyAgain(*form, link);
  }

  // Damaged or hostile compressed files end the run with the copy error and leave nothing under the
  // expanded name; an older file of that name stays as it was.
  void damagedCompressedFile_data() {
    QTest::addColumn<QByteArray>("contents");  // of DATA.TX_, which would be stored as DATA.TXT
    QTest::addColumn<bool>("older");           // an older DATA.TXT is at the destination
    const QByteArray packed = CompressSzdd(SampleData(6000, 4), 'T');
    QByteArray garbage = packed.left(14);
    for (int i = 0; i < 3000; ++i) garbage.append(char((i * 7919 + 13) >> 3));
    QByteArray claimsMore = packed;
    claimsMore[10] = char(claimsMore[10] + 1);
    QByteArray slash = packed;
    slash[9] = '/';
    QByteArray newline = packed;
    newline[9] = '\n';
    const QList<QPair<const char*, QByteArray>> cases = {{"cut short", packed.left(packed.size() * 2 / 3)},
                                                         {"header only", packed.left(14)},
                                                         {"garbage after a valid header", garbage},
                                                         {"header claims more", claimsMore},
                                                         {"stored letter '/'", slash},
                                                         {"stored letter newline", newline}};
    for (const auto& c : cases) {
      QTest::addRow("%s, no older file", c.first) << c.second << false;
      QTest::addRow("%s, older file", c.first) << c.second << true;
    }
  }

  void damagedCompressedFile() {
    QFETCH(QByteArray, contents);
    QFETCH(bool, older);
    InstallFixture fx;
    const QString target = fx.Path(QStringLiteral("target"));
    QVERIFY(QDir().mkpath(target));
    const QString stored = target + QStringLiteral("/DATA.TXT");
    if (older) {
      QFile old(stored);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("older");
    }
    fx.WriteIni(("Dir=" + target + "\n").toUtf8());
    fx.WriteSourceFile(QStringLiteral("DATA.TX_"), contents);
    fx.WriteSourceFile(QStringLiteral("ZZ.TXT"), "after the bad file");
    AnsweredBoxes boxes;
    RecordingLink link;
    auto form = fx.Start(boxes, link);
    PressInstall(*form);
    CheckErrorReport(boxes, CopyError);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(Tree(target), older ? QStringList{QStringLiteral("DATA.TXT")} : QStringList{});
    if (older) QCOMPARE(ReadAll(stored), QByteArray("older"));
    CheckReadyAgain(*form, link);
  }
};

QTEST_MAIN(TestInstallFaults)
#include "test_installfaults.moc"
