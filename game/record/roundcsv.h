// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rounds as comma-separated lines for a spreadsheet: one header line, then one line per round. Lists
// (picks, balls) are numbers separated by spaces inside one field; a round with no bonus spot leaves
// bonus_seed and bonus_spot empty. Fields are quoted as the comma-separated format asks, so any text
// survives the trip.

#include <QString>

#include "game/record/roundrecord.h"

namespace talvix {

QString CsvHeader();  // "id,played_at,…" and the line end
QString CsvLine(const RoundRecord& round);
// `field` as one comma-separated field: quoted, with its quotes doubled, when it holds a comma, a quote or
// a line break.
QString CsvField(const QString& field);

}  // namespace talvix
