// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

/// Named moments of the program's start, for reading where its first frame's time goes. Off
/// unless the environment sets MIROKASA_START_TRACE; then each mark keeps the monotonic clock's
/// time, and at the window's first paint all of them are written to standard output, one
/// `mark NAME NANOSECONDS` line each, before anything else is printed.
namespace startTrace {

/// Keeps the moment under `name`, a string that lives as long as the program.
void mark(const char *name);
/// Marks the window's first show, its first layout and its first paint (of it or any widget in
/// it), and writes the marks out at that paint.
void watch(QWidget *window);

} // namespace startTrace
