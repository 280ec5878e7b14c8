// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/poems/poemfile.h"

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
    struct Window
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
