// The installation set of the game, end to end: make-dist.sh on the build's programs, the set installed
// by the installer's window into a temporary home, the installed files, the menu entry and the game
// started from its installed folder.
#include "freedesktoplink.h"
#include "installtestsupport.h"
#include "tform1.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

class TestInstallDist : public QObject {
  Q_OBJECT

 private slots:
  void installTheSet() {
    const QString bin = QStringLiteral(TALVIX_BIN_DIR);
    if (!QFileInfo(bin + QStringLiteral("/talvix")).isExecutable() || !QFileInfo(bin + QStringLiteral("/TALVIX0.WAV")).isFile())
      QSKIP("talvix and its wave files are not built in this build folder");
    InstallFixture fx;
    const QString dist = fx.Path(QStringLiteral("dist"));
    QProcess script;
    script.start(QStringLiteral("bash"), {QStringLiteral(TALVIX_SOURCE_DIR "/install/make-dist.sh"), bin, dist});
    QVERIFY(script.waitForFinished(120000));
    QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());

    const QString disk = dist + QStringLiteral("/disk1");
    const QByteArray packedGame = ReadAll(disk + QStringLiteral("/talvix"));
    QVERIFY(packedGame.startsWith("SZDD"));
    QVERIFY(QFileInfo(disk + QStringLiteral("/talvix")).isExecutable());
    const QByteArray packedWave = ReadAll(disk + QStringLiteral("/TALVIX4.WA_"));
    QVERIFY(packedWave.startsWith("SZDD"));
    QCOMPARE(packedWave.at(9), 'V');

    FakeDialogs dialogs;
    FreedesktopLink link;
    TForm1 form(disk + QStringLiteral("/install"), &dialogs, &link);
    QVERIFY(form.Loaded());
    const QString target = fx.Home() + QStringLiteral("/Orvanta");
    QCOMPARE(form.DirName->text(), target);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.Createbutton, Qt::LeftButton);
    QCOMPARE(dialogs.Shown.size(), 0);
    QCOMPARE(form.Panel1->text(), QStringLiteral("Installation successful !!"));

    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/install")));
    QVERIFY(!QFileInfo::exists(target + QStringLiteral("/INSTALL.INI")));
    QCOMPARE(ReadAll(target + QStringLiteral("/talvix")), ReadAll(bin + QStringLiteral("/talvix")));
    QVERIFY(QFileInfo(target + QStringLiteral("/talvix")).isExecutable());
    for (int n = 0; n < 5; ++n) {
      const QString wave = QStringLiteral("/TALVIX%1.WAV").arg(n);
      QCOMPARE(ReadAll(target + wave), ReadAll(bin + wave));
    }
    const QStringList books = QDir(bin + QStringLiteral("/help")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    int pages = 0;
    for (const QString& book : books)
      for (const QString& page : QDir(bin + QStringLiteral("/help/") + book).entryList(QDir::Files)) {
        QVERIFY2(QFileInfo(target + QLatin1Char('/') + book + QLatin1Char('-') + page).isFile(), qPrintable(book + QLatin1Char('-') + page));
        ++pages;
      }
    if (pages == 0) qInfo("the build has no manual pages yet; only the program and the sounds were checked");

    const QString entry = fx.Home() + QStringLiteral("/.local/share/applications/progman-Orvanta/Orvanta.desktop");
    const QString text = QString::fromUtf8(ReadAll(entry));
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
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), fx.Home() + QStringLiteral("/.config"));
    game.setProcessEnvironment(env);
    game.setWorkingDirectory(target);
    game.start(target + QStringLiteral("/talvix"), {});
    QVERIFY(game.waitForStarted());
    QVERIFY2(!game.waitForFinished(3000), game.readAllStandardError().constData());
    game.kill();
    game.waitForFinished();
  }
};

QTEST_MAIN(TestInstallDist)
#include "test_installdist.moc"
