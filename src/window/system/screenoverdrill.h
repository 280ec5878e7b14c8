// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/poems/poemfile.h"

#include <QList>

#include <functional>
#include <optional>

class QWidget;

/// What a screen that lies over the whole client area and holds the drill (決まり字変化,
/// 一人取り) takes from the window.
struct ScreenOverDrill
{
    /// The window, whose accessible description names what the learner is in.
    QWidget *window{nullptr};
    QWidget *clientArea{nullptr};
    /// The panels under the screen, which take no key and no focus while it is up.
    QList<QWidget *> under;
    /// The poem file's poems now; none, and said why, when it cannot be used.
    std::function<std::optional<QList<PoemRecord>>()> readPoems;
    /// What lay over the drill goes: the screen takes its place.
    std::function<void()> clearOver;
    /// The screen has closed: the keys go back to the drill, or to the start panel.
    std::function<void()> closed;
};
