// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one record of the player's situation, owned by the main window for the program's lifetime.

#include <array>
#include <cstddef>
#include <cstdint>

namespace talvix {

// One board spot. Only ssOpen, ssPicked and ssDrawn are ever stored; ssBonusHit is a look for PaintSpot.
enum SpotState : std::uint8_t { ssOpen = 0, ssPicked = 1, ssDrawn = 2, ssBonusHit = 3 };

// What a round marks a spot as while its marks show (from Start until the next click or bet): a drawn
// number that was not picked, a hit, or the hit the bonus ball made.
enum SpotMark { smNone, smDrawn, smHit, smBonusHit };

inline constexpr int SpotCount = 80;
inline constexpr int BallCount = 20;
inline constexpr int MaxPicks = 10;
inline constexpr int BonusBall = 80;  // the ball value that is not a number
inline constexpr int EmptySlot = 99;  // what PaintBallSprite composes for a strip slot with no ball
inline constexpr int StartCredits = 1000;

// One place of the ball strip. Number 0..79 shows as 1..80; 80 is the bonus ball.
struct DrawnBall {
  bool Shown = true;
  std::int32_t Number = 0;
};

struct GameState {
  std::int32_t Credits = StartCredits;
  std::int32_t Borrowed = StartCredits;  // every credit ever given: the start-up credits plus all borrowing
  std::int32_t Bet = 0;                  // already taken out of Credits
  std::int32_t LastBet = 0;
  std::int32_t Hits = 0;
  std::array<SpotState, SpotCount> Spots{};  // all ssOpen
  std::array<DrawnBall, BallCount> Balls{};
  std::array<std::int32_t, MaxPicks> HitList{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  bool RoundRunning = false;
  bool BonusDrawn = false;
  std::int32_t BonusSlot = 0;  // strip slot of the bonus ball + 100 × the frame of its spin
  bool FlashPhase = false;
  bool SoundOn = true;

  // 0 ≤ index < SpotCount, 0 ≤ slot < BallCount, 0 ≤ hit < MaxPicks.
  SpotState& Spot(int index) { return Spots[static_cast<std::size_t>(index)]; }
  SpotState Spot(int index) const { return Spots[static_cast<std::size_t>(index)]; }
  DrawnBall& Ball(int slot) { return Balls[static_cast<std::size_t>(slot)]; }
  const DrawnBall& Ball(int slot) const { return Balls[static_cast<std::size_t>(slot)]; }
  std::int32_t& Hit(int hit) { return HitList[static_cast<std::size_t>(hit)]; }
};

// The number of spots stored as ssPicked (ssDrawn spots are not counted).
int CountPicks(const GameState& state);

}  // namespace talvix
