// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The manual's page of odds and payback, written from the exact figures of the rules, so that the page
// says what the payout table and the draw really give.

#include <QString>

namespace talvix::artgen {

QString OddsPage();

}  // namespace talvix::artgen
