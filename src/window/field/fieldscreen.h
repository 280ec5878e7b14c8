// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "drill/field/fieldresults.h"
#include "drill/poems/poemfile.h"
#include "window/field/fieldpanel.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>

class DrillClock;
class QWidget;
class RandomSource;
class ReadAloud;

/// 練習 > 一人取り over the window's client area: the screen covers the whole area whatever its
/// size, and the field inside it follows. It reads with the program's voice when one can read,
/// else at a silent voice's pace. Each run that ends is told with the time it started.
class FieldScreen : public QObject
{
    Q_OBJECT

public:
    FieldScreen(QWidget &clientArea, RandomSource &random, QObject *parent = nullptr);
    ~FieldScreen() override;

    /// The voice to read with; null (the default) reads silently.
    void setVoice(ReadAloud *voice) { m_voice = voice; }

    /// Each card's earlier takes at its full kimariji, for the results of the runs from now on.
    void setEarlierTakes(const QHash<int, QList<qint64>> &takes);

    bool isOpen() const { return m_panel != nullptr; }
    FieldPanel *panel() const { return m_panel; }

    /// Opens the screen's setup over the hundred `poems`; nothing when it is open already.
    void open(const QList<PoemRecord> &poems);
    /// Ends the run under way, as the window closes.
    void finish();
    void close();

signals:
    void opened();
    void closed();
    void runEnded(const QDateTime &started, const FieldRunResults &results);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_clientArea;
    RandomSource &m_random;
    ReadAloud *m_voice{nullptr};
    std::unique_ptr<DrillClock> m_clock;
    std::unique_ptr<ReadAloud> m_silent;
    QPointer<FieldPanel> m_panel; ///< a child of the client area, which may delete it first
    QHash<int, QList<qint64>> m_earlier;
    QDateTime m_runStarted;
};
