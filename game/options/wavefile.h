#pragma once
// Reading the game's wave files into the one sample format that the sound output plays.

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <vector>

// 16-bit frames of two channels, left before right.
using StereoSamples = std::vector<qint16>;

struct Wave {
  int Rate = 0;  // frames per second
  StereoSamples Samples;
};

// The samples of `file` if it is a whole PCM wave file of 8 or 16 bits and one or two channels; a mono
// file is given to both channels. Anything else, also a file cut short, gives nothing.
std::optional<Wave> ReadWave(const QByteArray& file);

// `samples` at `from` frames per second, brought to `to` by linear interpolation.
StereoSamples Resampled(const StereoSamples& samples, int from, int to);
