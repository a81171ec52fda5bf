// SPDX-License-Identifier: GPL-3.0-or-later
// Expanding a set of compressed files: the installer's copy (libmspack with buffered output) against
// Debian's msexpand on the same files. Prints both times and their ratio.
#include "install/filecopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace install;

namespace {

// The text depends on the seed alone, so each run packs the same bytes, and the few repeated words
// leave plenty to compress. The last word may overshoot `size`; the final truncate cuts it off.
QByteArray Sample(int size, quint32 seed) {
  static const char* const words[] = {"keno ", "spot ", "ball ", "draw ", "bonus ", "credit ", "\n", "payout "};
  QByteArray out;
  out.reserve(size);
  while (out.size() < size) {
    seed = seed * 1103515245u + 12345u;
    out.append(words[(seed >> 16) % 8]);
    if ((seed >> 8) % 5 == 0) out.append(char('A' + (seed >> 20) % 26));
  }
  out.truncate(size);
  return out;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  constexpr int files = 12;
  constexpr int size = 512 * 1024;
  QTemporaryDir dir;
  const QString packed = dir.filePath(QStringLiteral("packed"));
  QDir().mkpath(packed);
  QStringList names;
  for (int i = 0; i < files; ++i) {
    const QString plain = packed + QStringLiteral("/FILE%1.DAT").arg(i);
    QFile f(plain);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(Sample(size, quint32(i + 1)));
    f.close();
    if (QProcess::execute(QStringLiteral("mscompress"), {plain}) != 0) {
      std::fprintf(stderr, "bench_install: mscompress is missing\n");
      return 1;
    }
    // With the plain file gone, a file found under this name later is msexpand's output; otherwise
    // the comparison could match the input with itself.
    QFile::remove(plain);
    // FILE0.DAT is expected to have become FILE0.DAT_; chopped(1) takes the underscore off again
    // below.
    names.append(plain + QLatin1Char('_'));
  }

  const QString ours = dir.filePath(QStringLiteral("ours"));
  QDir().mkpath(ours);
  QElapsedTimer t;
  t.start();
  for (const QString& n : names)
    CopyIntoPlace(n, ours + QLatin1Char('/') + QFileInfo(n).fileName().chopped(1), 0644, {});
  const double oursMs = double(t.nsecsElapsed()) / 1e6;

  t.restart();
  // Each file starts a process of its own, so this time holds twelve process starts besides the
  // expansion, while the loop above calls a function in this process.
  for (const QString& n : names) QProcess::execute(QStringLiteral("msexpand"), {n});
  const double theirsMs = double(t.nsecsElapsed()) / 1e6;

  // Neither timed loop looks at its results, so a failed expansion shows up here, as a file that
  // cannot be opened or differs.
  for (const QString& n : names) {
    const QString name = QFileInfo(n).fileName().chopped(1);
    QFile a(ours + QLatin1Char('/') + name), b(packed + QLatin1Char('/') + name);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll()) {
      std::fprintf(stderr, "bench_install: %s differs from msexpand's output\n", qPrintable(name));
      return 1;
    }
  }
  std::printf(
      "bench_install: %d files of %d KiB expanded: CopyOneFile %.1f ms, msexpand %.1f ms, ratio %.2f (msexpand / "
      "ours)\n",
      files, size / 1024, oursMs, theirsMs, theirsMs / oursMs);
  return 0;
}
