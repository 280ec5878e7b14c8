// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/system/screenoverdrill.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class DrillSession;
class HistoryAccess;
class KimarijiChangeScreen;
class RandomSource;
class QWidget;

/// The drill handed over to 練習 > 決まり字変化 and back: the screen over the client area over the
/// poem file, the drill held and the panels under it taking nothing while it is up, each run it
/// ends kept in the history; when it closes, the drill where it was.
class KimarijiHandOver : public QObject
{
    Q_OBJECT

public:
    /// What the hand-over takes from the window.
    struct Window : ScreenOverDrill
    {
        /// Nothing was opened: the keys go back where they were.
        std::function<void()> refused;
        /// Whether the learner types romaji, which the screen's answer box then takes too.
        std::function<bool()> romajiInput;
    };

    KimarijiHandOver(DrillSession &session, RandomSource &random, HistoryAccess &history,
                     Window window, QObject *parent = nullptr);

    KimarijiChangeScreen &screen() const { return *m_screen; }
    bool isOpen() const;
    /// Opens the screen over the poem file, unless it is open already or the file cannot be used.
    void open();
    /// Ends a run under way, which is kept as unfinished: the window is closing.
    void finish();

private:
    void screenClosed();

    DrillSession &m_session;
    Window m_window;
    KimarijiChangeScreen *m_screen{nullptr};
};
