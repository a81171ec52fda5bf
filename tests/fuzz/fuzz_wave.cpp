// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a wave file, brought to an output rate as the sound effects do: reading never fails, and
// neither what is read nor what it becomes outgrows the longest sound at its rate.
#include <cstdint>

#include "game/sound/wavefile.h"

using namespace talvix;

namespace {
// Output rates a server may run at, the extremes included.
constexpr int OutputRates[] = {LeastRate, 8000, 22050, 44100, 48000, 96000, MostRate};

bool Fits(const StereoSamples& samples, int rate) {
  return samples.size() % 2 == 0 &&
         samples.size() / 2 <= static_cast<std::size_t>(LongestSoundSeconds) * static_cast<std::size_t>(rate) + 1;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const std::optional<Wave> wave = ReadWave(bytes);
  if (!wave) return 0;
  if (wave->Rate < LeastRate || wave->Rate > MostRate || !Fits(wave->Samples, wave->Rate)) __builtin_trap();
  const int to = OutputRates[size % std::size(OutputRates)];
  if (!Fits(Resampled(wave->Samples, wave->Rate, to), to)) __builtin_trap();
  return 0;
}
