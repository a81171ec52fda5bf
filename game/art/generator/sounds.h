// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five sound effects, synthesised: additive tones and a little filtered noise under envelopes
// that start and end at silence, so a sound cut off by the next one never clicks.

#include <vector>

namespace talvix::artgen {

constexpr int SoundRate = 22050;

std::vector<double> PickSound();   // a spot picked or cleared: a light wooden tick
std::vector<double> BallSound();   // a ball landing in the strip: a soft, low knock
std::vector<double> BetSound();    // a credit staked: a small coin's clink
std::vector<double> PaySound();    // a credit counted in: a short bright blip, repeated up to 100 times a second
std::vector<double> BonusSound();  // the bonus ball: a rising fanfare ending on a held chord

}  // namespace talvix::artgen
