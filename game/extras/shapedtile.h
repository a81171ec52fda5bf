// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Shapes looks of a spot: the classic tile with a mark of its own for each of the five looks, so that
// any two can be told apart without colour. Open is the plain blue tile, picked the plain yellow one, a hit
// the yellow tile with a black frame inside its face (a flashing hit thus alternates between framed and
// plain), a drawn spot the red tile with white diagonal stripes, the bonus hit the green tile with a white
// frame. The number is painted over the tile as in the classic looks.

#include <QImage>

#include "game/rules/gamestate.h"

namespace talvix {

enum class SpotLook { Open, Picked, Drawn, Hit, BonusHit };

// The look a PaintSpot(index, painted) call shows in Shapes, given what the round marks that spot as
// (Game::RoundMark). A hit shows the hit look where the classic flash paints it red, and the picked look in
// between; with `steadyHits`, whose flash always paints the picked look, it shows the hit look throughout.
SpotLook ShapedLook(SpotState painted, SpotMark mark, bool steadyHits);

// The 48 × 32 tile of `look` for a screen of device pixel ratio `ratio`, drawn at that resolution: its
// device size is 48 × ratio by 32 × ratio (rounded up) and its device pixel ratio is `ratio`.
QImage ShapedTile(SpotLook look, qreal ratio);

}  // namespace talvix
