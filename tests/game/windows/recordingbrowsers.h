// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Browsers that only record what they were asked to open, and fail when told to.

#include <QStringList>
#include <QUrl>
#include <functional>
#include <utility>

#include "game/windows/webbrowsers.h"

namespace talvix {

class RecordingBrowsers final : public WebBrowsers {
 public:
  bool DefaultWorks = true;
  bool SecondWorks = true;
  QString SecondError = QStringLiteral("No such file or directory");
  QList<QUrl> DefaultCalls;
  QStringList SecondCalls;
  // Run inside OpenDefault, before it returns: whatever happens while the desktop's opener decides.
  std::function<void()> WhileOpening;

  bool OpenDefault(const QUrl& address) override {
    DefaultCalls << address;
    if (WhileOpening) std::exchange(WhileOpening, nullptr)();
    return DefaultWorks;
  }
  bool StartSecond(const QString& address, QString* error) override {
    SecondCalls << address;
    if (!SecondWorks) *error = SecondError;
    return SecondWorks;
  }
};

}  // namespace talvix
