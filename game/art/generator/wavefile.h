// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes mono 16-bit PCM RIFF WAVE files: the plain format that every decoder, Qt's included, accepts.

#include <QString>
#include <vector>

namespace talvix::artgen {

// `samples` in -1..1 (clipped beyond). Returns false when the file cannot be written.
bool WriteWave(const QString& path, const std::vector<double>& samples, int sampleRate);

}  // namespace talvix::artgen
