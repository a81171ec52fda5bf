// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the desktop asks programs for less motion, read where the desktops keep it: the settings portal
// (org.freedesktop.appearance reduced-motion) on the session bus; else GNOME's
// org.gnome.desktop.interface enable-animations through the gsettings program; else KDE's
// [KDE] AnimationDurationFactor in $XDG_CONFIG_HOME/kdeglobals (0 turns animations off).
// Errors: none raised; a source that does not answer, answers late or answers nonsense is passed over
// (with a debug line in talvix.extras), and when none answers the desktop asks for nothing.

#include <QByteArray>
#include <QDBusConnection>
#include <QString>
#include <optional>

namespace talvix {

// The desktop is asked at start-up: a source that has not answered within a second is not waited for.
inline constexpr int DesktopAnswerMs = 1000;

// The portal's answer on `bus`: nullopt when no portal answers or it has no reduced-motion key.
std::optional<bool> PortalReducedMotion(const QDBusConnection& bus, int timeoutMs = DesktopAnswerMs);
// `gsettings` run as a program (found on PATH, fixed arguments, no shell), for at most `timeoutMs`.
std::optional<bool> GnomeReducedMotion(const QString& gsettings = QStringLiteral("gsettings"),
                                       int timeoutMs = DesktopAnswerMs);
// The kdeglobals file in the configuration home `configHome`.
std::optional<bool> KdeReducedMotion(const QByteArray& configHome);

// The first of the three that answers, on the session bus and in common::NativeConfigHome() (kdeglobals
// before gsettings on a KDE desktop); false when none does.
bool DesktopReducedMotion();

}  // namespace talvix
