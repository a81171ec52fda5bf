// SPDX-License-Identifier: GPL-3.0-or-later
// The installation set of the game, end to end: make-dist.sh on the build's programs, the set installed
// by the installer's window into a temporary home, the installed files, the menu entry and the game
// started from its installed folder.
#include "install/freedesktoplink.h"
#include "tests/install/installtestsupport.h"
#include "install/tform1.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include "tests/support/patience.h"

using namespace install;

// One slot holds the whole chain because each stage uses what the one before it left behind: the
// disk folder feeds the installer, and the installed folder feeds the menu and start checks.
class TestInstallDist : public QObject {
  Q_OBJECT

 private slots:
  void installTheSet() {
    const QString bin = QStringLiteral(TALVIX_BIN_DIR);
    if (!QFileInfo(bin + QStringLiteral("/talvix")).isExecutable() ||
        !QFileInfo(bin + QStringLiteral("/TALVIX0.WAV")).isFile())
      QSKIP("talvix and its wave files are not built in this build folder");
    InstallFixture fx;
    const QString dist = fx.Path(QStringLiteral("dist"));
    QProcess script;
    // The script gets the build folder to read and the folder to fill. It has two minutes, since
    // QProcess would otherwise wait only 30 seconds.
    script.start(QStringLiteral("bash"), {QStringLiteral(TALVIX_SOURCE_DIR "/install/make-dist.sh"), bin, dist});
    QVERIFY(script.waitForFinished(120000));
    QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());

    const QString disk = dist + QStringLiteral("/disk1");
    const QByteArray packedGame = ReadAll(disk + QStringLiteral("/talvix"));
    // The packed game keeps its plain name, so only the SZDD signature at its start shows that it
    // is compressed.
    QVERIFY(packedGame.startsWith("SZDD"));
    QVERIFY(QFileInfo(disk + QStringLiteral("/talvix")).isExecutable());
    // The programs travel stripped: the installed game is the built one without its debug information.
    const QString stripped = fx.Path(QStringLiteral("talvix.stripped"));
    // With -o the stripped copy goes to a file of its own and the build's program stays untouched.
    // The copy is the reference for the byte comparison after the installation.
    QCOMPARE(
        QProcess::execute(QStringLiteral("strip"), {QStringLiteral("-o"), stripped, bin + QStringLiteral("/talvix")}),
        0);
    QVERIFY(QFileInfo(disk + QStringLiteral("/install")).size() < QFileInfo(bin + QStringLiteral("/install")).size());
    // A file is stored compressed only when that makes it smaller.
    for (int n = 0; n < 5; ++n) {
      const QByteArray wave = ReadAll(bin + QStringLiteral("/TALVIX%1.WAV").arg(n));
      const QString packedPath = disk + QStringLiteral("/TALVIX%1.WA_").arg(n);
      const QString plainPath = disk + QStringLiteral("/TALVIX%1.WAV").arg(n);
      // Comparing the two answers with != demands exactly one of the names: it fails when both
      // files are there and also when neither is.
      QVERIFY2(QFileInfo::exists(packedPath) != QFileInfo::exists(plainPath), qPrintable(QString::number(n)));
      const QByteArray packed = QFileInfo::exists(packedPath) ? ReadAll(packedPath) : QByteArray();
      if (packed.isEmpty()) {
        QCOMPARE(ReadAll(plainPath), wave);
      } else {
        QVERIFY(packed.startsWith("SZDD"));
        // Byte 9 of an SZDD header keeps the letter that the underscore replaced, so TALVIX0.WA_
        // must carry the V of .WAV.
        QCOMPARE(packed.at(9), 'V');
        QVERIFY2(packed.size() < wave.size(), qPrintable(QString::number(n)));
      }
    }
    // The run-time packages, one a line, each a package of this system, the libraries' among them.
    const QStringList packages =
        QString::fromUtf8(ReadAll(disk + QStringLiteral("/PACKAGES.TXT"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList names;
    // The name is what stands before the first space; a line without a space counts whole.
    for (const QString& line : packages) names.append(line.section(QLatin1Char(' '), 0, 0));
    for (const char* needed : {"libc6", "libqt6core6", "libqt6widgets6", "libmspack0", "libqt6sql6-sqlite"})
      QVERIFY2(names.contains(QLatin1String(needed)), qPrintable(packages.join(QLatin1Char('|'))));
    QProcess query;
    // dpkg-query -W exits with an error if one of the names is unknown. Without names it would
    // list everything and succeed, but the loop above has already proved the list is not empty.
    query.start(QStringLiteral("dpkg-query"), QStringList{QStringLiteral("-W")} + names);
    QVERIFY(query.waitForFinished());
    QCOMPARE(query.exitCode(), 0);

    FakeDialogs dialogs;
    FreedesktopLink link;
    // The form is declared after the dialogs and the link, so it is destroyed before them.
    const auto started = StartInstaller(disk + QStringLiteral("/install"), dialogs, link);
    QVERIFY(started);
    TForm1& form = *started;
    const QString target = fx.Home() + QStringLiteral("/Orvanta");
    QCOMPARE(ControlsOf(form).DirName->text(), target);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, PatienceMs));
    QTest::mouseClick(ControlsOf(form).Createbutton, Qt::LeftButton);
    // Nothing waits after the click, so the installation must be complete when mouseClick returns,
    // without having shown a dialog.
    QCOMPARE(dialogs.Shown.size(), 0);
    QCOMPARE(ControlsOf(form).Panel1->text(), QStringLiteral("Installation successful !!"));

    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/install")));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/INSTALL.INI")));
    QCOMPARE(ReadAll(target + QStringLiteral("/talvix")), ReadAll(stripped));
    QVERIFY(QFileInfo(target + QStringLiteral("/talvix")).isExecutable());
    for (int n = 0; n < 5; ++n) {
      const QString wave = QStringLiteral("/TALVIX%1.WAV").arg(n);
      // Whether a wave travelled as .WA_ or .WAV, it must arrive under its full name with the
      // bytes of the build.
      QCOMPARE(ReadAll(target + wave), ReadAll(bin + wave));
    }
    const QStringList books = QDir(bin + QStringLiteral("/help")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    int pages = 0;
    for (const QString& book : books)
      for (const QString& page : QDir(bin + QStringLiteral("/help/") + book).entryList(QDir::Files)) {
        // The book folders are flattened into the file name: page b.html of book a is expected as
        // a-b.html, directly in the target.
        QVERIFY2(QFileInfo(target + QLatin1Char('/') + book + QLatin1Char('-') + page).isFile(),
                 qPrintable(book + QLatin1Char('-') + page));
        ++pages;
      }
    if (pages == 0) qInfo("the build has no manual pages yet; only the program and the sounds were checked");

    const QString entry = fx.Home() + QStringLiteral("/.local/share/applications/progman-Orvanta/Orvanta.desktop");
    const QString text = QString::fromUtf8(ReadAll(entry));
    // The line breaks on both sides pin the whole line: neither TryExec= nor an Exec= with
    // arguments after the path would match.
    QVERIFY2(text.contains(QStringLiteral("\nExec=") + target + QStringLiteral("/talvix\n")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nIcon=") + target + QStringLiteral("/talvix.png\n")), qPrintable(text));
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {entry});
    QVERIFY(validate.waitForFinished());
    QCOMPARE(validate.exitCode(), 0);
    QVERIFY(QFileInfo::exists(fx.Home() + QStringLiteral("/.config/menus/applications-merged/progman-Orvanta.menu")));

    // The game as the menu entry starts it: from its installed folder, with a home of its own.
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), fx.Home());
    // This variable takes precedence over HOME, so a value inherited from the tester's session
    // would lead the game out of the temporary home.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), fx.Home() + QStringLiteral("/.config"));
    game.setProcessEnvironment(env);
    game.setWorkingDirectory(target);
    game.start(target + QStringLiteral("/talvix"), {});
    QVERIFY(game.waitForStarted());
    // The test passes when the wait times out: the game must still be running after three seconds.
    // An earlier exit fails, whatever its exit code, and shows the game's error output.
    QVERIFY2(!game.waitForFinished(3000), game.readAllStandardError().constData());
    game.kill();
    // Waiting after the kill lets the process end before its QProcess and the fixture's folders go
    // away.
    game.waitForFinished();
  }
};

QTEST_MAIN(TestInstallDist)
#include "test_installdist.moc"
