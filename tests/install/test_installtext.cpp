// SPDX-License-Identifier: GPL-3.0-or-later
// Outside text (INSTALL.INI values, file, folder and program names) shown by the real installer window:
// in every label, status line, caption and message box it stands as it is, and markup in it is never
// rendered, so an image it names is never read.
#include "install/tform1.h"
#include "tests/install/installtestsupport.h"
#include "tests/support/patience.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace install;

class TestInstallText : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setApplicationName(QStringLiteral("Install Utility")); }

  // $ZZ: the absolute path of the watched file zz in the current folder, which holds it too; $DISK: the
  // source folder.
  void outsideTextStaysText_data() {
    QTest::addColumn<QString>("folder");   // the source folder's name
    QTest::addColumn<QString>("program");  // the installer's file name
    QTest::addColumn<QByteArray>("ini");   // the section Install; "none": no INSTALL.INI
    QTest::addColumn<QString>("file");     // a file of the set, or none
    QTest::addColumn<bool>("gone");        // the source folder is taken away before Install
    QTest::addColumn<QString>("where");    // Label2, Panel1, or box (the one message box)
    QTest::addColumn<QString>("text");     // what that place shows
    QTest::addColumn<QString>("caption");  // of the box, else of the window

    const QString disk = QStringLiteral("disk"), exe = QStringLiteral("INSTALL.EXE");
    const QString invitation = QStringLiteral("To install %1 to your hard drive, click the INSTALL button below.");
    QTest::newRow("title with an image") << disk << exe << QByteArray("InstallTitle=<img src=\"$ZZ\">\n") << QString()
                                         << false << "Label2" << invitation.arg(QStringLiteral("<img src=\"$ZZ\">"))
                                         << QStringLiteral("<img src=\"$ZZ\"> Setup");
    QTest::newRow("title with markup and a modified mark")
        << disk << exe << QByteArray("InstallTitle=<b>A[*]B</b>\n") << QString() << false << "Label2"
        << invitation.arg(QStringLiteral("<b>A[*]B</b>")) << QStringLiteral("<b>A[*]B</b> Setup");
    QTest::newRow("file name with an image beside it")
        << disk << exe << QByteArray("InstallTitle=T\n") << QStringLiteral("<img src=zz>") << false << "Panel1"
        << QStringLiteral("<img src=zz> copied to Hard Drive") << QStringLiteral("T Setup");
    QTest::newRow("file name with an image reached by escaped slashes")
        << disk << exe << QByteArray("InstallTitle=T\n") << QStringLiteral("<img src=..%2Fwork%2Fzz>") << false
        << "Panel1" << QStringLiteral("<img src=..%2Fwork%2Fzz> copied to Hard Drive") << QStringLiteral("T Setup");
    QTest::newRow("floppy count with markup")
        << disk << exe << QByteArray("NumberOfFloppys=<b>\n") << QString() << false << "box"
        << QStringLiteral("'<b>' is not a valid integer value.") << QStringLiteral("Install Utility");
    QTest::newRow("folder name in the error report")
        << QStringLiteral("<img src=zz> disk") << exe << QByteArray("InstallTitle=T\n") << QString() << true << "box"
        << QStringLiteral("Cannot read the folder $DISK: File not found.") << QStringLiteral("Install Utility");
    QTest::newRow("program name in the caption")
        << disk << QStringLiteral("<b>[*]") << QByteArray("none") << QString() << false << "box"
        << QStringLiteral("Installation was impossible , INSTALL.INI was not found !!") << QStringLiteral("<b>[*]");
  }

  void outsideTextStaysText() {
    QFETCH(QString, folder);
    QFETCH(QString, program);
    QFETCH(QByteArray, ini);
    QFETCH(QString, file);
    QFETCH(bool, gone);
    QFETCH(QString, where);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    InstallFixture fx;
    const QString work = fx.Path(QStringLiteral("work"));
    const QString source = fx.Path(folder);
    const QString zz = work + QStringLiteral("/zz");
    QVERIFY(QDir().mkpath(work));
    QVERIFY(QDir().mkpath(source));
    QFile image(zz);
    QVERIFY(image.open(QIODevice::WriteOnly));
    image.write("not a picture");
    image.close();
    const QString oldCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work));
    struct BackTo {
      QString Dir;
      ~BackTo() { QDir::setCurrent(Dir); }
    } backTo{oldCurrent};
    OpenWatch watch(zz);
    QVERIFY(watch.IsValid());

    for (QString* s : {&text, &caption}) s->replace(QStringLiteral("$ZZ"), zz).replace(QStringLiteral("$DISK"), source);
    ini.replace("$ZZ", QFile::encodeName(zz));
    auto write = [&](const QString& name, const QByteArray& data) {
      QFile f(source + QLatin1Char('/') + name);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(data);
    };
    if (ini != "none")
      write(QStringLiteral("INSTALL.INI"), "[Install]\nDir=" + QFile::encodeName(fx.Path("target")) + "\n" + ini);
    if (!file.isEmpty()) write(file, "data");

    AnsweredBoxes boxes;
    RecordingLink link;
    const auto form = StartInstaller(source + QLatin1Char('/') + program, boxes, link);
    QString shownText, shownCaption;
    bool markup = false;
    if (form) {
      form->show();
      QVERIFY(QTest::qWaitForWindowExposed(form.get(), PatienceMs));
      form->grab();
      shownCaption = ShownCaption(*form);
      if (where == QLatin1String("Label2")) {
        shownText = ControlsOf(*form).Label2->text();
        markup = ShowsMarkup(*ControlsOf(*form).Label2);
      }
      form->FileCopied = [&](const QString&) {
        form->grab();
        shownText = ControlsOf(*form).Panel1->text();
        markup = ShowsMarkup(*ControlsOf(*form).Panel1);
      };
      if (gone) QVERIFY(QDir().rename(source, source + QStringLiteral(" gone")));
      if (where != QLatin1String("Label2") && !(where == QLatin1String("box") && !boxes.Shown.isEmpty()))
        QTest::mouseClick(ControlsOf(*form).Createbutton, Qt::LeftButton);
    }
    if (where == QLatin1String("box")) {
      QCOMPARE(boxes.Shown.size(), 1);
      shownText = boxes.Shown[0].Text;
      shownCaption = boxes.Shown[0].Caption;
      markup = boxes.Shown[0].Markup;
    }
    QCOMPARE(shownText, text);
    QCOMPARE(shownCaption, caption);
    QVERIFY2(!watch.Opened(), "an image named in the text was read");
    QVERIFY2(!markup, "the text is read as markup");
  }
};

QTEST_MAIN(TestInstallText)
#include "test_installtext.moc"
