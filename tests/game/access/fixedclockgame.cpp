// SPDX-License-Identifier: GPL-3.0-or-later
// The game as it starts for a player, its draws seeded at one fixed time of day (12:34:56.789 UTC) and
// everything else real: the pump, the pace of the round, the settings file. A test plays a round whose balls
// it knows through a screen reader.
#include <QApplication>

#include "common/fonts/fonts.h"
#include "game/access/boardaccessible.h"
#include "game/board/qtmessagepump.h"
#include "game/board/tform1.h"

using namespace talvix;

namespace {
class FixedTimeClock final : public Clock {
 public:
  TimeOfDay UtcTimeOfDay() const override { return {12, 34, 56, 789, 2026, 12, 22}; }
  std::int64_t Ticks() const override { return Real.Ticks(); }

 private:
  SystemClock Real;
};
}  // namespace

int main(int argc, char* argv[]) {
  PrepareEventLoop();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Orvanta"));
  common::InstallFonts();
  InstallAccessibility();
  const FixedTimeClock clock;
  TForm1 form(&clock);
  form.show();
  return QApplication::exec();
}
