// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bytes of a mono wave file around `samples`, for the sound tests and the sound benchmark: `format` 1
// (PCM) or 3 (float), `bytesPerSample` each, and the `rate` its header claims, which a test may make a lie.

#include <QByteArray>
#include <QtEndian>

inline QByteArray WaveBytes(const QByteArray& samples, quint16 format, quint32 rate, quint16 bytesPerSample) {
  QByteArray w("RIFF");
  auto u32 = [&w](quint32 v) {
    v = qToLittleEndian(v);
    w.append(reinterpret_cast<const char*>(&v), 4);
  };
  auto u16 = [&w](quint16 v) {
    v = qToLittleEndian(v);
    w.append(reinterpret_cast<const char*>(&v), 2);
  };
  u32(static_cast<quint32>(36 + samples.size()));
  w.append("WAVEfmt ");
  u32(16);
  u16(format);
  u16(1);
  u32(rate);
  u32(rate * bytesPerSample);
  u16(bytesPerSample);
  u16(static_cast<quint16>(bytesPerSample * 8));
  w.append("data");
  u32(static_cast<quint32>(samples.size()));
  return w + samples;
}
