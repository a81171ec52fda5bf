// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About box's panel: a lowered outer and a raised inner bevel of one pixel each.

#include <QFrame>

namespace talvix {

class BevelPanel final : public QFrame {
  Q_OBJECT
 public:
  using QFrame::QFrame;
  static constexpr int BevelWidth = 2;

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace talvix
