// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/match/kimarijirunresults.h"
#include "drill/poems/poemfile.h"

#include <QDateTime>
#include <QObject>
#include <QSize>

class KimarijiChangePanel;
class QWidget;
class RandomSource;

/// 練習 > 決まり字変化 over the window's client area: it lays the screen over the whole area,
/// grows the area for the 25 + 25 field while the screen shows (as far as the screen allows; the
/// field scrolls inside it beyond that) and gives it back its size when the screen closes. Each
/// run that ends is told with the time it started, for the history.
class KimarijiChangeScreen : public QObject
{
    Q_OBJECT

public:
    /// The screen over `clientArea`, whose fixed size it grows and restores; `random` draws the
    /// new seeds.
    KimarijiChangeScreen(QWidget &clientArea, RandomSource &random, QObject *parent = nullptr);
    ~KimarijiChangeScreen() override;

    bool isOpen() const { return m_panel != nullptr; }
    /// The screen while it is open, else null.
    KimarijiChangePanel *panel() const { return m_panel; }

    /// Opens the screen's start part over the hundred `poems`, with the keys, the kimariji typed
    /// in romaji when `romajiInput`; nothing when it is open already.
    void open(const QList<PoemRecord> &poems, bool romajiInput = false);
    /// Ends the run under way, as the window closes: what was answered is told as a run that
    /// ended unfinished. Nothing when no run is under way.
    void finish();
    /// Closes the screen and gives the client area its size back.
    void close();

signals:
    void opened();
    void closed();
    /// A run that started at `started` has ended with `results`.
    void runEnded(const QDateTime &started, const KimarijiRunResults &results);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Grows the client area to what the screen asks for now, as far as the screen allows.
    void grow();
    QSize wantedSize() const;

    QWidget &m_clientArea;
    RandomSource &m_random;
    KimarijiChangePanel *m_panel{nullptr};
    QSize m_ownSize;       ///< the client area's size before the screen opened
    QSize m_ownWindowSize; ///< the window's size when the screen opened
    QDateTime m_runStarted;
};
