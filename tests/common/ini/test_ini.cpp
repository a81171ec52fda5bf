// SPDX-License-Identifier: GPL-3.0-or-later
// The INI reader and writer: what is read from a text, what a write leaves of it, and saving to disk.
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

#include "common/ini/inifile.h"
#include "tests/support/filebytes.h"

using namespace common;

namespace {
// Stands in for "key not found" in the string tests. No row expects this text as a stored value,
// so an absent key can be told from one that is present but empty.
const QString Missing = QStringLiteral("<default>");

// A section as "key=value|key=value".
QString Listing(const QList<QPair<QString, QString>>& keys) {
  // The list order is kept, so comparing the result also checks the order of the keys. An empty
  // list joins to an empty string, which is what the missing section row expects.
  QStringList out;
  for (const auto& [key, value] : keys) out << key + u'=' + value;
  return out.join(u'|');
}

// The ways saveFailureKeepsTheOldFile makes a save fail: a regular file where the folder should
// be, a folder without write permission, or a limit of 64 bytes on the size of a written file.
enum class Failure { FolderIsFile, ReadOnlyFolder, FileSizeLimit };

// What stands at the path a bounded read is given.
enum class Found { FileOfSize, LinkToFile, DanglingLink, Folder, BelowAFile };
}  // namespace
// These let the types travel through QTest's data columns, which hold their values by Qt
// meta-type. The macro specialises a Qt template, so it has to stand outside the anonymous
// namespace.
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(Found)
Q_DECLARE_METATYPE(common::FileResult::Kind)

class TestIni : public QObject {
  Q_OBJECT
 private slots:
  // Each row is a whole file text and one lookup in it. Rows that expect Missing are those where
  // the lookup has to fall back to the caller's default.
  void readString_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QByteArray basic = "[Settings]\nSound=1\n";
    QTest::newRow("exact names") << basic << "Settings"
                                 << "Sound"
                                 << "1";
    QTest::newRow("names in other case") << basic << "SETTINGS"
                                         << "sOUND"
                                         << "1";
    QTest::newRow("names with blanks around") << basic << " Settings "
                                              << " Sound "
                                              << "1";
    QTest::newRow("missing key") << basic << "Settings"
                                 << "Left" << Missing;
    QTest::newRow("missing section") << basic << "Other"
                                     << "Sound" << Missing;
    QTest::newRow("empty file") << QByteArray() << "Settings"
                                << "Sound" << Missing;
    QTest::newRow("first key wins") << QByteArray("[S]\nk=1\nK=2\n") << "S"
                                    << "k"
                                    << "1";
    // The first [S] has no k and the later [s] has k=2, yet the default comes back: the search
    // ends with the first section of that name and does not go on to its namesakes.
    QTest::newRow("first section wins") << QByteArray("[S]\na=1\n[T]\nk=3\n[s]\nk=2\n") << "S"
                                        << "k" << Missing;
    QTest::newRow("key of the next section") << QByteArray("[S]\n[T]\nk=1\n") << "S"
                                             << "k" << Missing;
    QTest::newRow("value trimmed, inner blanks kept") << QByteArray("[S]\nk = \t two  words \t\n") << "S"
                                                      << "k"
                                                      << "two  words";
    QTest::newRow("indented lines") << QByteArray("  [S]  \n\t k=1\n") << "S"
                                    << "k"
                                    << "1";
    QTest::newRow("blanks inside the brackets") << QByteArray("[ S ]\nk=1\n") << "S"
                                                << "k"
                                                << "1";
    QTest::newRow("empty value is not missing") << QByteArray("[S]\nk=\n") << "S"
                                                << "k"
                                                << "";
    // The line is split at its first equals sign, so k=a=b is key k with value a=b.
    QTest::newRow("value with equals signs") << QByteArray("[S]\nk=a=b\n") << "S"
                                             << "k"
                                             << "a=b";
    QTest::newRow("quotes are part of the value") << QByteArray("[S]\nk=\" x \"\n") << "S"
                                                  << "k"
                                                  << "\" x \"";
    // The second comment is indented, so a semicolon counts as a comment mark after leading blanks
    // too.
    QTest::newRow("comment is no key") << QByteArray("[S]\n;k=1\n  ; k=2\n") << "S"
                                       << "k" << Missing;
    QTest::newRow("comment before the key") << QByteArray("[S]\n; k=2\nk=1\n") << "S"
                                            << "k"
                                            << "1";
    QTest::newRow("key before any section") << QByteArray("k=1\n[S]\n") << "S"
                                            << "k" << Missing;
    // Keys above the first header belong to no section, and an empty section name is no way to
    // reach them.
    QTest::newRow("key before any section, empty name") << QByteArray("k=1\n") << ""
                                                        << "k" << Missing;
    // The bare k is skipped, not taken as a first occurrence with an empty value; otherwise it
    // would hide the k=1 below it.
    QTest::newRow("line without equals") << QByteArray("[S]\nk\nk=1\n") << "S"
                                         << "k"
                                         << "1";
    QTest::newRow("CRLF lines") << QByteArray("[S]\r\nk=1\r\n") << "S"
                                << "k"
                                << "1";
    QTest::newRow("last line without line end") << QByteArray("[S]\nk=1") << "S"
                                                << "k"
                                                << "1";
  }
  void readString() {
    QFETCH(QByteArray, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(IniFile::FromText(text).ReadString(section, key, Missing), expected);
  }

  void readInteger_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");
    // Has to stay equal to the -77 written out in readInteger. No valid row yields it, so a result
    // of -77 can only be the default.
    constexpr int def = -77;
    QTest::newRow("decimal") << QByteArray("957") << 957;
    QTest::newRow("blanks around") << QByteArray("  42 \t") << 42;
    QTest::newRow("negative") << QByteArray("-5") << -5;
    QTest::newRow("plus sign") << QByteArray("+5") << 5;
    // A leading zero does not switch to octal, which would make this 10.
    QTest::newRow("leading zeros are decimal") << QByteArray("0012") << 12;
    QTest::newRow("hex 0x") << QByteArray("0x10") << 16;
    // The prefix and the digits are each accepted in both cases: A is 10 and F is 15, so 10 * 16 +
    // 15 = 175.
    QTest::newRow("hex 0X, both letter cases") << QByteArray("0XaF") << 175;
    // The sign comes before the prefix; behind it, as in 0x-5 below, the text is no number.
    QTest::newRow("negative hex") << QByteArray("-0x10") << -16;
    QTest::newRow("0 is a number") << QByteArray("0") << 0;
    // A text with anything beyond its digits is not a number: the default, never its leading digits.
    QTest::newRow("0x without digits") << QByteArray("0x") << def;
    QTest::newRow("0x then no hex digit") << QByteArray("0xg1") << def;
    QTest::newRow("12abc") << QByteArray("12abc") << def;
    QTest::newRow("1.5") << QByteArray("1.5") << def;
    QTest::newRow("hex digits then a letter") << QByteArray("0x1fz") << def;
    QTest::newRow("hex digits in a decimal") << QByteArray("12ab") << def;
    QTest::newRow("two signs") << QByteArray("--5") << def;
    QTest::newRow("sign after 0x") << QByteArray("0x-5") << def;
    QTest::newRow("inner blank") << QByteArray("1 2") << def;
    QTest::newRow("not a number") << QByteArray("yes") << def;
    QTest::newRow("empty") << QByteArray("") << def;
    QTest::newRow("sign alone") << QByteArray("-") << def;
    QTest::newRow("blank after sign") << QByteArray("- 5") << def;
    // These two bytes are one digit character in UTF-8. A test for digits in the Unicode sense
    // would accept it; only 0 to 9 count here.
    QTest::newRow("non-ASCII digits") << QByteArray("\xD9\xA3") << def;  // ARABIC-INDIC DIGIT THREE
    QTest::newRow("largest") << QByteArray("2147483647") << std::numeric_limits<int>::max();
    // The magnitude 2147483648 is one more than the largest int, so it does not fit in an int
    // before the sign is applied. The range has to be checked on a wider value or with the sign in
    // hand.
    QTest::newRow("smallest") << QByteArray("-2147483648") << std::numeric_limits<int>::min();
    // A number outside the 32-bit range is no valid number.
    QTest::newRow("one above is none") << QByteArray("2147483648") << def;
    QTest::newRow("one below is none") << QByteArray("-2147483649") << def;
    QTest::newRow("eleven digits are none") << QByteArray("99999999999") << def;
    QTest::newRow("far beyond 64 bits is none") << QByteArray("99999999999999999999999999") << def;
    QTest::newRow("largest hex") << QByteArray("0x7FFFFFFF") << std::numeric_limits<int>::max();
    QTest::newRow("smallest hex") << QByteArray("-0x80000000") << std::numeric_limits<int>::min();
    // 0xFFFFFFFF is 4294967295 and out of range; it must not wrap round to -1 as a 32-bit pattern
    // would.
    QTest::newRow("hex beyond 31 bits is none") << QByteArray("0xFFFFFFFF") << def;
    QTest::newRow("negative hex beyond is none") << QByteArray("-0xFFFFFFFFFFFFFFFFFF") << def;
  }
  void readInteger() {
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    // The value is put into a line unchanged, so blanks around it pass through the same trimming
    // as in a real file.
    const IniFile ini = IniFile::FromText("[S]\nk=" + value + "\n");
    QCOMPARE(ini.ReadInteger("S", "k", -77), expected);
    // An absent key gives the default just as a malformed value does; this is checked again with
    // each row.
    QCOMPARE(ini.ReadInteger("S", "missing", -77), -77);
  }

  void readSection_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    // Traced: dir=D:\Y repeats Dir in another case and is dropped, ExeName= stays with an empty
    // value, the comment and the line without an equals sign add nothing, and the blanks around
    // GroupTitle and its value go.
    QTest::newRow("file order, first occurrence, empty values")
        << QByteArray("[Install]\nDir=C:\\X\nExeName=\n; note\nstray\ndir=D:\\Y\nGroupTitle = Orvanta \n")
        << "Dir=C:\\X|ExeName=|GroupTitle=Orvanta";
    QTest::newRow("stops at the next section") << QByteArray("[install]\na=1\n[Other]\nb=2\n") << "a=1";
    // [INSTALL] matches the name asked for, but as in ReadString only the first such section
    // counts, so b=2 is left out.
    QTest::newRow("a later section of the same name is not read")
        << QByteArray("[Install]\na=1\n[Other]\n[INSTALL]\nb=2\n") << "a=1";
    QTest::newRow("missing section") << QByteArray("a=1\n[Other]\nb=2\n") << "";
  }
  void readSection() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    // The section asked for is the same in each row; the row with [install] in its text thereby
    // also checks that the letter case of the header does not matter.
    QCOMPARE(Listing(IniFile::FromText(text).ReadSection("Install")), expected);
  }

  // The before and after columns are compared byte for byte, so a row checks what a write leaves
  // alone as much as what it changes.
  void write_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    // Shared starting text with things a careless rewrite would lose: a comment, an indented key
    // with odd spacing, and a blank line between sections. It ends in a line end, so rows can add
    // the expected new lines to it directly.
    const QByteArray keep = "; top\n[A]\n  x = 1 ;odd\nK=old\n\n[B]\nk=b\n";
    // The key k matches K=old, and that line becomes k=new with the key spelled as the caller gave
    // it. The later k=second stays: reading takes the first occurrence, so it has no effect.
    QTest::newRow("first key changed, written as given, all else kept")
        << QByteArray("; top\n[A]\n  x = 1 ;odd\nK=old\nk=second\n\n[B]\nk=b\n") << "a"
        << "k"
        << "new" << QByteArray("; top\n[A]\n  x = 1 ;odd\nk=new\nk=second\n\n[B]\nk=b\n");
    // The new line goes in after K=old and not after the empty line, so the blank line still
    // separates [A] from [B].
    QTest::newRow("appended to its section before its blank lines")
        << keep << "A"
        << "y"
        << "2" << QByteArray("; top\n[A]\n  x = 1 ;odd\nK=old\ny=2\n\n[B]\nk=b\n");
    QTest::newRow("appended to the last section") << keep << "B"
                                                  << "y"
                                                  << "2" << keep + "y=2\n";
    QTest::newRow("section appended after a blank line") << keep << "C"
                                                         << "y"
                                                         << "2" << keep + "\n[C]\ny=2\n";
    // The file already ends in a blank line, so no second one is added before the new header.
    QTest::newRow("section appended to a file ending blank") << QByteArray("[A]\n\n") << "C"
                                                             << "y"
                                                             << "2" << QByteArray("[A]\n\n[C]\ny=2\n");
    // The key has to go into the first [A]. Put under the later [a] it would not be found again,
    // since the reader looks only in the first section of a name.
    QTest::newRow("only the first of two sections") << QByteArray("[A]\n[B]\n[a]\n") << "A"
                                                    << "y"
                                                    << "2" << QByteArray("[A]\ny=2\n[B]\n[a]\n");
    QTest::newRow("keys before any section untouched") << QByteArray("k=1\n[A]\n") << "A"
                                                       << "k"
                                                       << "2" << QByteArray("k=1\n[A]\nk=2\n");
    QTest::newRow("empty file") << QByteArray() << "S"
                                << "k"
                                << "v" << QByteArray("[S]\nk=v\n");
    QTest::newRow("CRLF kept") << QByteArray("[A]\r\nx=1\r\n") << "A"
                               << "y"
                               << "2" << QByteArray("[A]\r\nx=1\r\ny=2\r\n");
    // The separating blank line, the header and the key all take the CRLF of the file.
    QTest::newRow("CRLF section appended") << QByteArray("[A]\r\nx=1\r\n") << "B"
                                           << "y"
                                           << "2" << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    // A changed line keeps its own ending, and here that is none.
    QTest::newRow("no final line end kept") << QByteArray("[A]\nk=1") << "A"
                                            << "k"
                                            << "2" << QByteArray("[A]\nk=2");
    QTest::newRow("byte order mark kept") << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << "A"
                                          << "k"
                                          << "2" << QByteArray("\xEF\xBB\xBF[A]\nk=2\n");
    // A lone E9 byte is not valid UTF-8, so the file counts as Windows-1252 and new text is
    // encoded to match: é becomes E9 and the euro sign becomes 80.
    QTest::newRow("Windows-1252 file stays Windows-1252")
        << QByteArray("[A]\nn=caf\xE9\n") << "A"
        << "k" << QString::fromUtf8("été €") << QByteArray("[A]\nn=caf\xE9\nk=\xE9t\xE9 \x80\n");
    // The emoji takes two UTF-16 units but must give one question mark, not two: a?b?c.
    QTest::newRow("Windows-1252 file, a character it cannot hold")
        << QByteArray("[A]\nn=\xE9\n") << "A"
        << "k" << QString::fromUtf8("a中b😀c") << QByteArray("[A]\nn=\xE9\nk=a?b?c\n");
    QTest::newRow("UTF-8 file stays UTF-8")
        << QByteArray("[A]\nn=caf\xC3\xA9\n") << "A"
        << "k" << QString::fromUtf8("é") << QByteArray("[A]\nn=caf\xC3\xA9\nk=\xC3\xA9\n");
    // Three kinds of line end stand in one text, and only the line of k changes. Bringing them all
    // to one form would alter lines nobody wrote to.
    QTest::newRow("mixed line ends kept line by line") << QByteArray("[A]\r\nx=1\n; c\r\r\nk=1\n") << "A"
                                                       << "k"
                                                       << "2" << QByteArray("[A]\r\nx=1\n; c\r\r\nk=2\n");
    // The old last line has to be closed before another can follow. It gets CRLF like the line
    // above it, and the new line takes over the missing end.
    QTest::newRow("new line after one without line end") << QByteArray("[A]\r\nk=1") << "A"
                                                         << "y"
                                                         << "2" << QByteArray("[A]\r\nk=1\r\ny=2");
    QTest::newRow("names trimmed") << QByteArray("[A]\nk=1\n") << " A "
                                   << " k "
                                   << "2" << QByteArray("[A]\nk=2\n");
    QTest::newRow("value blanks written, trimmed only when read") << QByteArray() << "S"
                                                                  << "k"
                                                                  << " v " << QByteArray("[S]\nk= v \n");
    // Injection attempts: line breaks and other control characters are dropped from names and values.
    QTest::newRow("line breaks in a value") << QByteArray() << "S"
                                            << "k"
                                            << "1\r\n[Evil]\r\nx=1" << QByteArray("[S]\nk=1[Evil]x=1\n");
    // The length 11 is given because the text holds a NUL, which would otherwise end it before the
    // f. Two Unicode separators, the C1 line end, the tab and the NUL all go, leaving abcdef.
    QTest::newRow("Unicode line ends and controls in a value")
        << QByteArray() << "S"
        << "k" << QString::fromUtf16(u"a\u2028b\u2029c\u0085d\te\0f", 11) << QByteArray("[S]\nk=abcdef\n");
    QTest::newRow("line break in a key") << QByteArray() << "S"
                                         << "a\nb"
                                         << "1" << QByteArray("[S]\nab=1\n");
    // Once the line break is gone the name is S[T. An opening bracket inside a name is accepted,
    // as the header still ends at its one closing bracket.
    QTest::newRow("line break in a section") << QByteArray() << "S\n[T"
                                             << "k"
                                             << "1" << QByteArray("[S[T]\nk=1\n");
    // Names the reader would not find again are refused: the file stays as it was.
    const QByteArray one = "[S]\nk=1\n";
    // Written out, this would be the line k=2=3, which reads back as key k with value 2=3: another
    // key than the caller named, and one that already exists.
    QTest::newRow("refused: key with equals") << one << "S"
                                              << "k=2"
                                              << "3" << one;
    QTest::newRow("refused: key like a section") << one << "S"
                                                 << "[T]"
                                                 << "3" << one;
    // The line would be ;k=3, a comment to the reader.
    QTest::newRow("refused: key like a comment") << one << "S"
                                                 << ";k"
                                                 << "3" << one;
    // The key is not empty as passed; it becomes so once the line break is dropped and the blank
    // trimmed. The test for an empty name therefore has to follow the cleaning.
    QTest::newRow("refused: empty key") << one << "S"
                                        << " \r\n"
                                        << "3" << one;
    // Without the line break this is S][T, and the closing bracket in it is what sets it apart
    // from the accepted S[T above.
    QTest::newRow("refused: section with bracket") << one << "S]\n[T"
                                                   << "k"
                                                   << "3" << one;
    QTest::newRow("refused: empty section") << one << ""
                                            << "k"
                                            << "3" << one;
  }
  void write() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    IniFile ini = IniFile::FromText(before);
    ini.WriteString(section, key, value);
    QCOMPARE(ini.Text(), after);
    // What was written reads back the same from memory and from the text.
    const IniFile again = IniFile::FromText(ini.Text());
    QCOMPARE(again.Text(), after);
    // The two reads are compared with each other and not with the value passed in, which may
    // differ: " v " is written with its blanks but reads as "v".
    QCOMPARE(ini.ReadString(section, key, Missing), again.ReadString(section, key, Missing));
  }

  void writeIntegerReadsBack() {
    IniFile ini = IniFile::FromText("[S]\n");
    // The same object takes each number in turn, so each write after the first replaces a value.
    // The default 1 is not among the numbers, so a failed read cannot pass for a good one.
    for (int v : {0, -5, 957, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
      ini.WriteInteger("S", "k", v);
      QCOMPARE(IniFile::FromText(ini.Text()).ReadInteger("S", "k", 1), v);
    }
    // Five writes leave a single line with the last number, so none of them added a second k.
    QCOMPARE(ini.Text(), QByteArray("[S]\nk=2147483647\n"));
  }

  void decoding_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("UTF-8") << QByteArray("[S]\nk=caf\xC3\xA9 \xE2\x82\xAC\n") << QString::fromUtf8("café €");
    QTest::newRow("Windows-1252 letters") << QByteArray("[S]\nk=caf\xE9\n") << QString::fromUtf8("café");
    // In Latin-1 these bytes are control characters; in Windows-1252 they are printable, such as
    // 80 for the euro sign and 93 and 94 for the curly quotes. The row fails if the fallback is
    // Latin-1.
    QTest::newRow("Windows-1252 0x80..0x9F")
        << QByteArray("[S]\nk=\x80\x93q\x94\x85\x8A\x9F\n") << QString::fromUtf8("€“q”…ŠŸ");
    // C3 A9 alone would be é in UTF-8, but FF never occurs there. The choice is made for the whole
    // text, so the pair reads as two Windows-1252 characters.
    QTest::newRow("one bad byte makes the whole file Windows-1252")
        << QByteArray("[S]\nk=\xC3\xA9\xFF\n") << QString::fromUtf8("Ã©ÿ");
    // C0 AF is a two-byte spelling of the slash, which UTF-8 forbids. A strict decoder rejects it,
    // and the bytes are then read as Windows-1252.
    QTest::newRow("overlong UTF-8 is not UTF-8") << QByteArray("[S]\nk=\xC0\xAF\n") << QString::fromUtf8("À¯");
    QTest::newRow("byte order mark skipped") << QByteArray("\xEF\xBB\xBF[S]\nk=v\n") << "v";
    // The mark does not settle the encoding: the lone E9 still makes the text Windows-1252. The
    // mark has to be skipped all the same, or the first line would not be seen as a header.
    QTest::newRow("byte order mark, then Windows-1252")
        << QByteArray("\xEF\xBB\xBF[S]\nk=\xE9\n") << QString::fromUtf8("é");
    QTest::newRow("UTF-8 names") << QByteArray("[S]\n\xC3\x89t\xC3\xA9=\xC3\xA9t\xC3\xA9\nk=1\n") << "1";
  }
  void decoding() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    QCOMPARE(IniFile::FromText(text).ReadString("S", "k", Missing), expected);
  }

  // A file is read whole up to the bound and not at all beyond it; what is not a regular file is not read.
  void boundedRead_data() {
    QTest::addColumn<Found>("found");
    QTest::addColumn<qint64>("size");  // of the file of "[S]\nk=1\n" padded with a comment
    QTest::addColumn<FileResult::Kind>("result");
    QTest::addColumn<QString>("value");  // of [S] k
    using R = FileResult;
    QTest::newRow("file of 64 KiB, a real if unusual size") << Found::FileOfSize << qint64(64 * 1024) << R::Ok << "1";
    QTest::newRow("file at the bound") << Found::FileOfSize << IniFile::MaxSize << R::Ok << "1";
    // The k=1 stands in the first bytes of the file, yet the default comes back: a file that is
    // too large gives no keys at all, not those of its beginning.
    QTest::newRow("file one byte past the bound")
        << Found::FileOfSize << IniFile::MaxSize + 1 << R::TooLarge << Missing;
    QTest::newRow("link to a file") << Found::LinkToFile << qint64(100) << R::Ok << "1";
    QTest::newRow("link to nothing") << Found::DanglingLink << qint64(0) << R::Missing << Missing;
    QTest::newRow("folder") << Found::Folder << qint64(0) << R::NotRegular << Missing;
    // The system reports this path as "not a directory" and not as "no such file", but the result
    // is Missing in both cases.
    QTest::newRow("below a regular file") << Found::BelowAFile << qint64(100) << R::Missing << Missing;
  }
  void boundedRead() {
    QFETCH(Found, found);
    QFETCH(qint64, size);
    QFETCH(FileResult::Kind, result);
    QFETCH(QString, value);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("file.ini");
    QByteArray text = "[S]\nk=1\n;";
    // Pads to exactly `size` bytes: for 100, the 9 bytes above, 90 times x and a line end. For
    // size 0 the count would be -10, so it is held at 0; those rows write no file.
    text += QByteArray(qMax<qint64>(0, size - text.size() - 1), 'x') + "\n";
    // A dangling link needs its target absent, and the folder needs the name free for mkdir.
    if (found != Found::Folder && found != Found::DanglingLink) QVERIFY(WriteAll(file, text));
    QString path = file;
    if (found == Found::LinkToFile || found == Found::DanglingLink) {
      path = dir.filePath("link.ini");
      // The target is relative, so it is looked up in the folder of the link, not in the working
      // directory of the test.
      QVERIFY(QFile::link(QStringLiteral("file.ini"), path));
    }
    if (found == Found::Folder) QVERIFY(QDir(dir.path()).mkdir("file.ini"));
    if (found == Found::BelowAFile) path = file + "/x.ini";
    const IniFile ini(path);
    QCOMPARE(ini.readResult().Status, result);
    QCOMPARE(ini.ReadString("S", "k", Missing), value);
  }

  // A file that is not read says why in the system's words, and a save of it is refused with that same
  // reason, never with another one.
  void unreadReasons_data() {
    // The missing file is the one case that can be saved, as nothing there could be lost. In the
    // others something stands at the path whose content is not known, and a save would replace it.
    QTest::addColumn<QString>("what");  // "folder", "missing", "loop" or "unreadable"
    QTest::addColumn<int>("errnum");
    QTest::addColumn<bool>("savable");
    QTest::newRow("folder") << "folder" << EISDIR << false;
    QTest::newRow("nothing there") << "missing" << ENOENT << true;
    QTest::newRow("link to itself") << "loop" << ELOOP << false;
    QTest::newRow("no read permission") << "unreadable" << EACCES << false;
  }
  void unreadReasons() {
    QFETCH(QString, what);
    QFETCH(int, errnum);
    QFETCH(bool, savable);
    if (what == "unreadable" && ::geteuid() == 0) QSKIP("root reads every file");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("x.ini");
    if (what == "folder") QVERIFY(QDir(dir.path()).mkdir("x.ini"));
    // The relative target is the link's own name, so following it never ends and the system gives
    // up with ELOOP.
    if (what == "loop") QVERIFY(QFile::link("x.ini", path));
    if (what == "unreadable") {
      QVERIFY(WriteAll(path, "[S]\nk=1\n"));
      // The owner keeps write permission, and the folder stays writable, so the refused save comes
      // from the failed read and not from a lack of rights to write.
      QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    }
    const IniFile ini(path);
    // Taken from the system at run time, so the comparison does not depend on the language of its
    // messages.
    const QString words = QString::fromLocal8Bit(std::strerror(errnum));
    QCOMPARE(ini.readResult().Errno, errnum);
    QCOMPARE(ini.readResult().Reason(), words);
    QString error;
    QCOMPARE(ini.Save(&error), savable);
    if (!savable) QCOMPARE(error, words);
  }

  // A file saved without a change is the file it was, whatever its encoding and line ends.
  void unchangedFileSavedByteForByte_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray();
    // One text with CRLF, LF, a CR inside a line, an empty line, a doubled CR before LF, and a
    // last line without an end.
    QTest::newRow("mixed line ends, lone CR, no final line end") << QByteArray("[S]\r\nk=1\na\rb\n\r\n; c\r\r\nz=9");
    // Windows-1252 gives no character to 81, 8D, 8F, 90 and 9D. Decoding still has to keep them
    // apart, or they could not be written back as the same bytes.
    QTest::newRow("Windows-1252 with bytes it leaves undefined")
        << QByteArray("; \xC9t\xE9 \x81\x8D\x8F\x90\x9D\x80\n[S]\nk=\xE9\n");
    QTest::newRow("byte order mark, then Windows-1252") << QByteArray("\xEF\xBB\xBF[S]\nk=\xE9\n");
    // The NUL is added as an array of length one, because a plain string literal would be cut off
    // there.
    QTest::newRow("NUL and control bytes") << QByteArray("[S]\nk=a") + QByteArray(1, '\0') + QByteArray("b\x01\x7F\n");
    // The stray 85 makes the text Windows-1252, so C3 A9 is held as two characters and has to come
    // out as the same two bytes.
    QTest::newRow("UTF-8 beside a stray C1 byte") << QByteArray("[S]\nn=caf\xC3\xA9\n\x85\n");
  }
  void unchangedFileSavedByteForByte() {
    QFETCH(QByteArray, text);
    // Checked in memory first, so that a failure in the conversion is not mistaken for one in
    // reading or saving the file.
    QCOMPARE(IniFile::FromText(text).Text(), text);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("x.ini");
    QVERIFY(WriteAll(path, text));
    QString error;
    QVERIFY2(IniFile(path).Save(&error), qPrintable(error));
    QCOMPARE(ReadAll(path), text);
  }

  void namesMatchAcrossLetterCaseOutsideAscii() {
    // The header is ÉTÉ and the key Été, each looked up in another case. Folding only ASCII
    // letters would match the T but not the É, and give the default 0.
    const IniFile ini = IniFile::FromText("[\xC3\x89T\xC3\x89]\n\xC3\x89t\xC3\xA9=1\n");
    QCOMPARE(ini.ReadInteger(QString::fromUtf8("été"), QString::fromUtf8("ÉTÉ"), 0), 1);
  }

  void saveWritesTheWholeFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("x.ini");
    IniFile fresh(path);
    QVERIFY(!fresh.exists());
    QCOMPARE(fresh.ReadInteger("S", "k", 3), 3);
    fresh.WriteInteger("S", "k", 4);
    QString error;
    QVERIFY2(fresh.Save(&error), qPrintable(error));
    QCOMPARE(ReadAll(path), QByteArray("[S]\nk=4\n"));

    // Replaces the file just saved with one that has a comment, CRLF line ends and a second
    // section, so the next save shows that all but the value of k survives.
    QVERIFY(WriteAll(path, "; kept\r\n[S]\r\nk=1\r\n[T]\r\nz=9\r\n"));
    IniFile existing(path);
    QVERIFY(existing.exists());
    existing.WriteInteger("S", "k", 5);
    QVERIFY2(existing.Save(&error), qPrintable(error));
    QCOMPARE(ReadAll(path), QByteArray("; kept\r\n[S]\r\nk=5\r\n[T]\r\nz=9\r\n"));
    // Hidden files are listed too, so a temporary file left by either save would show up here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"x.ini"});
  }

  void saveWithoutPathFails() {
    QString error;
    // An object made from text has no path to save to. Save has to say so through its result and
    // the error text.
    QVERIFY(!IniFile::FromText("[S]\n").Save(&error));
    QVERIFY(!error.isEmpty());
  }

  void saveFailureKeepsTheOldFile_data() {
    QTest::addColumn<Failure>("failure");
    QTest::newRow("folder is a regular file") << Failure::FolderIsFile;
    QTest::newRow("read-only folder") << Failure::ReadOnlyFolder;
    QTest::newRow("file size limit reached while writing") << Failure::FileSizeLimit;
  }
  void saveFailureKeepsTheOldFile() {
    QFETCH(Failure, failure);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old = "[S]\nk=old\n";
    QString folder = dir.path();
    QString path = dir.filePath("x.ini");
    QString oldFile = path;
    // Here the file to protect is the one standing in the folder's place: the path is plain/x.ini
    // while plain is a regular file holding the old text.
    if (failure == Failure::FolderIsFile) {
      folder = dir.filePath("plain");
      path = folder + "/x.ini";
      oldFile = folder;
    }
    QVERIFY(WriteAll(oldFile, old));
    IniFile ini(path);
    // Makes the new text 207 bytes long, well over the 64 allowed in the size limit case, so the
    // write cannot fit.
    ini.WriteString("S", "k", QString(200, u'n'));

    struct rlimit saved {};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // Runs once right after the save and again when the guard goes out of scope; setting the same
    // values twice does no harm. The guard covers the early returns of QVERIFY and QSKIP, and it
    // fires before `dir` is destroyed, which needs a writable folder to remove its content.
    auto undo = [&] {
      QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      setrlimit(RLIMIT_FSIZE, &saved);
    };
    const auto guard = qScopeGuard(undo);
    if (failure == Failure::ReadOnlyFolder) {
      if (geteuid() == 0) QSKIP("Running as root: permission bits do not stop root's writes.");
      // Only the folder loses its write permission; x.ini itself stays writable. What fails is
      // making or renaming a file in the folder.
      QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    }
    if (failure == Failure::FileSizeLimit) {
      std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG instead of ending the program
      struct rlimit small = saved;
      // Only the soft limit is lowered. The hard limit stays, so undo can raise the soft one again
      // without special rights.
      small.rlim_cur = 64;
      QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    }
    const QStringList entriesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QString error;
    const bool savedOk = ini.Save(&error);
    // Done before the checks, so that they and QTest's own output, which may go to a file, do not
    // run under the size limit.
    undo();

    QVERIFY(!savedOk);
    QVERIFY(!error.isEmpty());
    // "Unknown error" is Qt's text for a device that has recorded no reason, so it would mean the
    // real cause was lost on the way.
    QVERIFY2(error != QStringLiteral("Unknown error"), qPrintable(error));
    // The old text must still be there in full: neither cut short nor partly overwritten by the
    // failed save.
    QCOMPARE(ReadAll(oldFile), old);
    if (failure != Failure::FolderIsFile)  // no temporary file is left behind
      QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entriesBefore);
  }
};

// Gives the tests a QCoreApplication only, so they run without a display.
QTEST_GUILESS_MAIN(TestIni)
#include "test_ini.moc"
