// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace talvix {

// What the game's rules need of the sound effects. The rules ask only while the sound switch is on.

enum SoundEffect { sePick = 0, seBall = 1, seBet = 2, sePay = 3, seBonus = 4 };

class GameSound {
 public:
  virtual ~GameSound() = default;
  // Starts a sound effect and returns at once; a new sound cuts off the one playing.
  virtual void PlaySound(SoundEffect effect) = 0;
};

}  // namespace talvix
