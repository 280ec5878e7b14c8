// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/system/screenoverdrill.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class DrillSession;
class FieldScreen;
class HistoryAccess;
class RandomSource;
class ReadAloud;
class QWidget;

/// The drill handed over to 練習 > 一人取り and back: the screen over the client area over the poem
/// file, the drill held as under 決まり字変化 and the panels under it taking nothing while it is
/// up, each run kept in the history and the earlier takes read from it; when it closes, the
/// drill where it was.
class FieldHandOver : public QObject
{
    Q_OBJECT

public:
    /// What the hand-over takes from the window.
    struct Window : ScreenOverDrill
    {
        /// Whether another screen lies over the client area, which this one then leaves alone.
        std::function<bool()> otherScreenOpen;
    };

    FieldHandOver(DrillSession &session, RandomSource &random, HistoryAccess &history,
                  Window window, QObject *parent = nullptr);

    /// The voice that reads the cards; without one the screen reads at a silent pace.
    void setVoice(ReadAloud *voice);
    bool isOpen() const;
    /// Opens the screen over the poem file, unless a screen is open or the file cannot be used.
    void open();
    /// Ends a run under way, which is kept: the window is closing.
    void finish();

private:
    void screenClosed();

    DrillSession &m_session;
    HistoryAccess &m_history;
    Window m_window;
    FieldScreen *m_screen{nullptr};
};
