// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole files in and out, for the tests of both programs (so in neither namespace). A file that cannot be
// read reads as "<unreadable>", which no test expects, so that a comparison with it fails.

#include <QByteArray>
#include <QFile>
#include <QString>

// At most `most` bytes from the start when most >= 0 (of a sparse file of gigabytes, say).
inline QByteArray ReadAll(const QString& path, qint64 most = -1) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
  return most < 0 ? f.readAll() : f.read(most);
}

// True when all of `bytes` was written to `path`, created or truncated.
inline bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
