// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Browsers that only record what they were asked to open, and fail when told to.

#include <QStringList>
#include <QUrl>

#include "game/windows/webbrowsers.h"

namespace talvix {

class RecordingBrowsers final : public WebBrowsers {
 public:
  bool DefaultWorks = true;
  bool SecondWorks = true;
  QString SecondError = QStringLiteral("No such file or directory");
  QList<QUrl> DefaultCalls;
  QStringList SecondCalls;

  bool OpenDefault(const QUrl& address) override {
    DefaultCalls << address;
    return DefaultWorks;
  }
  bool StartSecond(const QString& address, QString* error) override {
    SecondCalls << address;
    if (!SecondWorks) *error = SecondError;
    return SecondWorks;
  }
};

}  // namespace talvix
