// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/poems/poemfile.h"
#include "drill/sets/drillsetchoice.h"

#include <QObject>

#include <functional>
#include <optional>

class DrillEngine;
class PreferencesController;
class QDialog;
class QWidget;
class StartPanel;

/// 出題範囲 in the window: the start panel's line that names and counts the set with its hint at
/// 友札判定, and the dialog of 練習 > 出題範囲, opened over the window and never run in a loop of
/// its own. The choice goes to the drill and is kept in mirokasa.ini.
class DrillSetScreen : public QObject
{
    Q_OBJECT

public:
    /// What the screen takes from the window.
    struct Window
    {
        QWidget *window{nullptr};
        StartPanel *startPanel{nullptr};
        /// The poem file's poems now; none, and said why, when it cannot be used.
        std::function<std::optional<QList<PoemRecord>>()> readPoems;
        /// The dialog is up: held until it closes.
        std::function<void(QDialog *)> dialogOpened;
        /// Nothing was opened: the keys go back where they were.
        std::function<void()> refused;
        /// The drill under way goes on over another set.
        std::function<void()> drillSetChanged;
    };

    DrillSetScreen(DrillEngine &engine, PreferencesController &preferences, Window window,
                   QObject *parent = nullptr);

    /// The poem file as read once the first frame is up (none when it cannot be used): the line
    /// counts the set over it from now on.
    void poemsRead(std::optional<QList<PoemRecord>> poems);
    /// 練習 > 出題範囲: the dialog over the poem file and this run, then its choice applied.
    void choose();
    /// Drills the poems of `choice` from the next question on (from the first, before a drill)
    /// and keeps the choice.
    void apply(const DrillSetChoice &choice);
    /// The start panel's line and hint, as the choice now stands.
    void showLine();

private:
    DrillEngine &m_engine;
    PreferencesController &m_preferences;
    Window m_window;
    // The poem file as read once the first frame is up, for the line's count.
    std::optional<QList<PoemRecord>> m_poems;
};
