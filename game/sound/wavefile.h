// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the game's wave files into the one sample format that the sound output plays.
// Errors: std::optional; a file that is not a playable wave has no samples, and the caller beeps in its
// place.

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace talvix {

// 16-bit frames of two channels, left before right.
using StereoSamples = std::vector<qint16>;

// The longest sound played. A file that would decode or resample to more is damaged: the bound keeps a
// hostile rate (1 Hz) or length from taking the machine's memory.
constexpr int LongestSoundSeconds = 5;
// The rates a file or an output may have, in frames per second.
constexpr int LeastRate = 1000, MostRate = 192000;

struct Wave {
  int Rate = 0;  // frames per second
  StereoSamples Samples;
};

// The samples of `file` if it is a whole PCM wave file of 8 or 16 bits, one or two channels, a rate of
// LeastRate to MostRate and at most LongestSoundSeconds long; a mono file is given to both channels.
// Anything else, also a file cut short, gives nothing.
std::optional<Wave> ReadWave(const QByteArray& file);

// `samples` at `from` frames per second, brought to `to` by linear interpolation. Both rates lie in
// LeastRate..MostRate; the result holds at most LongestSoundSeconds × `to` frames and one more.
StereoSamples Resampled(const StereoSamples& samples, int from, int to);

}  // namespace talvix
