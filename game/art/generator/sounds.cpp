// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/art/generator/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace talvix::artgen {

namespace {
constexpr double Tau = 2.0 * std::numbers::pi;

std::vector<double> Silence(double seconds) {
  return std::vector<double>(static_cast<std::size_t>(std::lround(seconds * SoundRate)), 0.0);
}

double Time(std::size_t i) { return static_cast<double>(i) / SoundRate; }

// A partial at `frequency` Hz from `start` s, rising over `attack` s and decaying by e every `decay` s;
// `glide` bends the pitch by that factor per second (1 = steady).
void AddPartial(std::vector<double>& out, double start, double frequency, double amplitude, double attack, double decay,
                double glide = 1.0) {
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i) - start;
    if (t < 0) continue;
    const double f = frequency * std::pow(glide, t);
    phase += Tau * f / SoundRate;
    const double rise = t < attack ? std::sin(0.5 * std::numbers::pi * t / attack) : 1.0;
    out[i] += amplitude * rise * std::exp(-t / decay) * std::sin(phase);
  }
}

// A burst of noise through a one-pole low-pass, for the body of a knock or a tick.
void AddNoise(std::vector<double>& out, double start, double amplitude, double decay, double smoothing) {
  std::uint32_t seed = 0x2545f491u;  // fixed, so every run writes the same file
  double low = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Time(i) - start;
    if (t < 0) continue;
    seed = seed * 1664525u + 1013904223u;
    const double white = static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
    low += smoothing * (white - low);
    out[i] += amplitude * std::exp(-t / decay) * low;
  }
}

// Scales the peak to `peak` and closes both ends with short raised-cosine fades.
std::vector<double> Finish(std::vector<double> s, double peak, double fadeIn = 0.002, double fadeOut = 0.012) {
  double max = 0.0;
  for (double v : s) max = std::max(max, std::abs(v));
  if (max > 0)
    for (double& v : s) v *= peak / max;
  const auto fade = [&](std::size_t n, auto index) {
    for (std::size_t i = 0; i < n && i < s.size(); ++i)
      s[index(i)] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
  };
  fade(static_cast<std::size_t>(fadeIn * SoundRate), [](std::size_t i) { return i; });
  fade(static_cast<std::size_t>(fadeOut * SoundRate), [&](std::size_t i) { return s.size() - 1 - i; });
  s.front() = 0.0;
  s.back() = 0.0;
  return s;
}
}  // namespace

std::vector<double> PickSound() {
  auto s = Silence(0.09);
  AddPartial(s, 0, 1180, 0.6, 0.001, 0.018, 0.6);
  AddPartial(s, 0, 2350, 0.25, 0.001, 0.010);
  AddNoise(s, 0, 0.25, 0.006, 0.35);
  return Finish(s, 0.55);
}

std::vector<double> BallSound() {
  auto s = Silence(0.20);
  AddPartial(s, 0, 210, 0.8, 0.002, 0.045, 0.35);
  AddPartial(s, 0, 520, 0.3, 0.001, 0.020, 0.5);
  AddNoise(s, 0, 0.35, 0.012, 0.12);
  return Finish(s, 0.7, 0.001, 0.03);
}

std::vector<double> BetSound() {
  auto s = Silence(0.32);
  // A struck disc rings at inharmonic partials; the second strike is the coin settling.
  for (double strike : {0.0, 0.055}) {
    const double level = strike == 0.0 ? 1.0 : 0.55;
    AddPartial(s, strike, 2640, 0.45 * level, 0.001, 0.09);
    AddPartial(s, strike, 3960 * 1.013, 0.25 * level, 0.001, 0.06);
    AddPartial(s, strike, 5470, 0.15 * level, 0.001, 0.035);
    AddNoise(s, strike, 0.10 * level, 0.003, 0.8);
  }
  return Finish(s, 0.5, 0.001, 0.04);
}

std::vector<double> PaySound() {
  auto s = Silence(0.06);
  AddPartial(s, 0, 1568, 0.6, 0.002, 0.02);
  AddPartial(s, 0, 3136, 0.2, 0.002, 0.012);
  return Finish(s, 0.45, 0.002, 0.015);
}

std::vector<double> BonusSound() {
  auto s = Silence(1.3);
  // A brassy voice: a few harmonics with a gentle vibrato-free swell; C, E, G, then the C above, held.
  const auto note = [&](double start, double frequency, double length, double level) {
    for (int h = 1; h <= 5; ++h) {
      const double amp = level / (h * (h == 1 ? 1.0 : 1.3));
      AddPartial(s, start, frequency * h, amp, 0.012, length / (0.8 + 0.25 * h));
    }
  };
  note(0.00, 523.25, 0.30, 0.5);
  note(0.11, 659.25, 0.30, 0.5);
  note(0.22, 783.99, 0.30, 0.5);
  note(0.36, 1046.50, 0.70, 0.55);
  note(0.36, 659.25, 0.70, 0.3);
  note(0.36, 783.99, 0.70, 0.3);
  return Finish(s, 0.6, 0.003, 0.25);
}

}  // namespace talvix::artgen
