// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

#include <functional>

class QObject;
class QWidget;

/// Work the window's first frame does without, done in the turns of the event loop after it.
namespace idleTurns {

/// Runs each of `steps` in a turn of the event loop of its own, in their order, while `context`
/// lives.
void inTurns(QObject *context, QList<std::function<void()>> steps);
/// Once `painted` begins its first paint, runs `steps` as `inTurns` does: the first of them in the
/// turn after that frame.
void afterFirstPaint(QWidget *painted, QObject *context, QList<std::function<void()>> steps);

} // namespace idleTurns
