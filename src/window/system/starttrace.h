// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

/// Named moments of the program's start, for reading where its first frame's time goes. Off
/// unless the environment sets MIROKASA_START_TRACE; then each mark keeps the monotonic clock's
/// time, and once the window's first frame is painted all of them are written to standard output,
/// one `mark NAME NANOSECONDS` line each.
namespace startTrace {

/// Keeps the moment under `name`, a string that lives as long as the program.
void mark(const char *name);
/// Marks the window's first show, its first layout, the beginning of its first paint (of it or
/// any widget in it) and, in the turn after, the frame painted; then writes the marks out.
void watch(QWidget *window);

} // namespace startTrace
