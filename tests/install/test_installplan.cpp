// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of one diskette: which files of a listing are copied, from where, to where, with which bits.
#include "install/installplan.h"

#include <QtTest>

using namespace install;

// Runs PlanDiskette on invented listings and compares its result, put into text rows, with the
// rows expected. Qt Test calls plan() once for each row that plan_data() adds, and plan() fetches
// the columns by the names given there. It turns the listing into entries, sets fixed folders in
// the config, and passes a callback that supplies the stored name of each file.
class TestInstallPlan : public QObject {
  Q_OBJECT

 private slots:
  // Listing entries are "NAME" or "NAME:mode" (octal); a name ending in "_" is stored with "T" for it, one
  // ending in "!" claims a name that is not a plain name. Expected rows: "NAME -> DESTINATION mode".
  void plan_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("listing");
    QTest::addColumn<QString>("winFiles");  // PutInWinDir, already upper-cased
    QTest::addColumn<QString>("sysFiles");
    QTest::addColumn<QStringList>("expected");
    const QString g = QStringLiteral("/home/p/Orvanta");
    // "setup" is left out because plan() passes that name as the installer's own; "install.ini" in
    // lower case shows that case does not matter.
    QTest::newRow("own files left out, in any case")
        << g << QStringList{"INSTALL.EXE", "install.ini", "setup", "A.TXT"} << QString() << QString()
        << QStringList{"A.TXT -> /home/p/Orvanta/A.TXT 644"};
    QTest::newRow("compressed names stored expanded, modes kept")
        << g << QStringList{"GAME.EX_:755", "READ.ME:444"} << QString() << QString()
        << QStringList{"GAME.EX_ -> /home/p/Orvanta/GAME.EXT 755", "READ.ME -> /home/p/Orvanta/READ.ME 444"};
    // both.dll is in both lists, so its row fixes the precedence. ctl.dl_ matches by its
    // compressed name, CTL.DL_, and not by the expanded one.
    QTest::newRow("Windows and system folder files routed, Windows first")
        << g << QStringList{"a.ini", "ctl.dl_", "both.dll", "X"} << QStringLiteral("A.INI|BOTH.DLL")
        << QStringLiteral("CTL.DL_|BOTH.DLL")
        << QStringList{"a.ini -> /home/p/.config/a.ini 644", "ctl.dl_ -> /home/p/.local/lib/ctl.dlT 644",
                       "both.dll -> /home/p/.config/both.dll 644", "X -> /home/p/Orvanta/X 644"};
    QTest::newRow("target ending in a separator gets no second one")
        << QStringLiteral("/home/p/G/") << QStringList{"A"} << QString() << QString()
        << QStringList{"A -> /home/p/G/A 644"};
    // The entry stays in the plan without a destination, and B after it is still planned.
    QTest::newRow("a claimed name that is not plain has no destination")
        << g << QStringList{"BAD!", "B"} << QString() << QString()
        << QStringList{"BAD! -> none 644", "B -> /home/p/Orvanta/B 644"};
    QTest::newRow("empty listing") << g << QStringList{} << QString() << QString() << QStringList{};
  }

  void plan() {
    QFETCH(QString, target);
    QFETCH(QStringList, listing);
    QFETCH(QString, winFiles);
    QFETCH(QString, sysFiles);
    QFETCH(QStringList, expected);
    InstallConfigRecord config;
    config.SourceDir = QStringLiteral("/media/disk/");
    config.WinDir = QStringLiteral("/home/p/.config");
    config.SysDir = QStringLiteral("/home/p/.local/lib");
    // Splitting an empty string would give a list of one empty name, not an empty list.
    config.WinDirFiles = winFiles.isEmpty() ? QStringList() : winFiles.split(QLatin1Char('|'));
    config.SysDirFiles = sysFiles.isEmpty() ? QStringList() : sysFiles.split(QLatin1Char('|'));
    QList<SourceEntry> entries;
    for (const QString& e : listing) {
      const QStringList parts = e.split(QLatin1Char(':'));
      // Read in base 8, so "755" becomes 0755; text that is not octal would silently give 0.
      const mode_t mode = parts.size() > 1 ? static_cast<mode_t>(parts[1].toUInt(nullptr, 8)) : 0644;
      entries.append({parts[0], parts[0].toUtf8(), mode});
    }
    // The return type is spelled out because the branches return different types. A wrong source
    // path comes back as the destination, so the row comparison fails and shows it.
    const auto stored = [](const QByteArray& source, const QByteArray& name) -> std::optional<QByteArray> {
      if (source != "/media/disk/" + name) return "looked up by another source: " + source;
      if (name.endsWith('!')) return std::nullopt;
      return name.endsWith('_') ? name.chopped(1) + 'T' : name;
    };
    QStringList got;
    for (const PlannedCopy& c : PlanDiskette(entries, config, target, QStringLiteral("setup"), stored)) {
      QCOMPARE(c.Source, "/media/disk/" + c.Name.toUtf8());
      // Folder is compared exactly as configured, so a target of "/home/p/G/" keeps its final
      // separator here.
      QCOMPARE(c.Folder, c.Into == CopyFolder::WinDir   ? config.WinDir
                         : c.Into == CopyFolder::SysDir ? config.SysDir
                                                        : target);
      got.append(QStringLiteral("%1 -> %2 %3")
                     .arg(c.Name, c.Destination ? QString::fromUtf8(*c.Destination) : QStringLiteral("none"))
                     .arg(c.Mode, 0, 8));
    }
    // Compares whole lists, so a missing, extra or reordered copy fails too.
    QCOMPARE(got, expected);
  }
};

QTEST_MAIN(TestInstallPlan)
#include "test_installplan.moc"
