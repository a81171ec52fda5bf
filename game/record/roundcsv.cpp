// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/record/roundcsv.h"

#include <QStringList>

namespace talvix {

namespace {

// Turns a round into text in two steps: each value becomes a plain string, then each string passes
// through the quoting and is joined by commas. Header and lines share this line end.
const QString LineEnd = QStringLiteral("\r\n");

// Picks 3, 17 and 42 give "3 17 42"; the space keeps the list free of commas, so it needs no
// quotes.
template <typename Numbers>
QString NumberList(const Numbers& numbers) {
  QStringList parts;
  for (const auto n : numbers) parts << QString::number(n);
  return parts.join(QLatin1Char(' '));
}

// An absent value stays distinct from a recorded 0.
template <typename T>
QString Optional(const std::optional<T>& value) {
  return value ? QString::number(*value) : QString();
}

}  // namespace

// The names must stay in the order of the fields in CsvLine, since nothing else ties them
// together.
QString CsvHeader() {
  return QStringLiteral("id,played_at,draw_seed,bonus_seed,picks,stake,balls,bonus_spot,hits,win,credits,borrowed") +
         LineEnd;
}

QString CsvField(const QString& field) {
  if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')) &&
      !field.contains(QLatin1Char('\r')))
    return field;
  QString quoted = field;
  // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too.
  quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString CsvLine(const RoundRecord& round) {
  const QStringList fields{QString::number(round.Id),       round.PlayedAt.toUTC().toString(Qt::ISODateWithMs),
                           QString::number(round.DrawSeed), Optional(round.BonusSeed),
                           NumberList(round.Picks),         QString::number(round.Stake),
                           NumberList(round.Balls),         Optional(round.BonusSpot),
                           QString::number(round.Hits),     QString::number(round.Win),
                           QString::number(round.Credits),  QString::number(round.Borrowed)};
  QStringList quoted;
  for (const QString& f : fields) quoted << CsvField(f);
  return quoted.join(QLatin1Char(',')) + LineEnd;
}

}  // namespace talvix
