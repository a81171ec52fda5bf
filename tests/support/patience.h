// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How long a test waits for anything that comes of itself (a window shown, a child process, a server):
// far more than the most loaded machine needs, so that reaching it is a failure, never a slow pass.
// Shared by the tests of both programs, so it belongs to neither namespace.

inline constexpr int PatienceMs = 120000;
