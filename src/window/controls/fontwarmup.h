// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// The system's font configuration read on a thread of its own while Qt starts.
///
/// Where fonts come from fontconfig, its first read of the configuration and the font caches is
/// most of the time before the first face is found, and the window's start has other work to do
/// meanwhile (Qt's start, the folder's lock, the drill's objects). Elsewhere both calls do nothing.
namespace fontWarmUp {

/// Starts reading, once; called first thing in main.
void begin();
/// Returns once the read begun is over, at once when it is over or was never begun. Called before
/// the first face is looked up, so that Qt finds the configuration read instead of reading it too.
void awaitReady();

} // namespace fontWarmUp
