// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file descriptors the game needs, checked before anything opens one. Qt's event loop, the display
// connection, each thread's wake-up and the sound server's connection all take descriptors, and some of
// the libraries beneath end the process with a trap when they find none.

namespace talvix {

// The descriptors the game may need open at one time, a margin included.
inline constexpr int DescriptorsNeeded = 64;

// Raises the soft limit of open files (up to the hard limit) where fewer than DescriptorsNeeded are
// free; returns false, having said so on standard error, where they still are not.
bool EnsureDescriptors();

}  // namespace talvix
