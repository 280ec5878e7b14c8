// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QKeyEvent;

#include <functional>
#include <optional>

/// Keeps held-back Enter presses from judging. The drill's tones and pauses block the window
/// thread, and every key that arrives meanwhile waits in the queue; replayed afterwards, a burst
/// or a held Enter would judge each one with a pause of its own, for minutes.
///
/// Installed as an event filter on the answer box, it eats an Enter that auto-repeats and an
/// Enter stamped before the last block ended. A repeat is told by Qt's flag, by a press while
/// Enter is still down (a window system that sends no release between repeats), or by a press
/// stamped with its release (one that sends both at once). Event stamps run on the window system's
/// clock, so the filter learns that clock's offset from every key event it sees: the smallest lag
/// between a stamp and its delivery.
class StaleEnterFilter : public QObject
{
    Q_OBJECT

public:
    /// The program's own clock, in milliseconds.
    using Clock = std::function<qint64()>;

    /// A filter on the monotonic clock, or on `clock` when one is given.
    explicit StaleEnterFilter(QObject *parent = nullptr, Clock clock = {});

    /// A tone or a pause has just ended: keys stamped before now were held back by it.
    void blockEnded();

    /// How many Enter presses were eaten.
    int eaten() const { return m_eaten; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool stampedBeforeLastBlockEnded(quint64 stamp);
    bool repeats(const QKeyEvent *press) const;

    Clock m_clock;
    std::optional<qint64> m_offset;
    std::optional<qint64> m_lastBlockEnd;
    bool m_enterDown{false};
    quint64 m_enterReleasedAt{0};
    int m_eaten{0};
};
