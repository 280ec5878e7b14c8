// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/staleenterfilter.h"

#include <QElapsedTimer>
#include <QKeyEvent>

namespace {

// A lag this far beyond the usual one means the window system's clock jumped (its 32-bit
// milliseconds wrap every 49 days), not that a key waited: no tone or pause holds keys this long.
constexpr qint64 clockJumpMs = 10 * 1000;

qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

StaleEnterFilter::StaleEnterFilter(QObject *parent, Clock clock)
    : QObject(parent), m_clock(clock ? std::move(clock) : Clock(monotonicMs))
{
}

void StaleEnterFilter::blockEnded()
{
    m_lastBlockEnd = m_clock();
}

bool StaleEnterFilter::eventFilter(QObject *watched, QEvent *event)
{
    // A release that went to another widget is never seen, so Enter counts as up on return.
    if (event->type() == QEvent::FocusIn)
        m_enterDown = false;
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<const QKeyEvent *>(event);
    // Every key's stamp teaches the offset, so that the first Enter after a block is judged right.
    const bool stale = stampedBeforeLastBlockEnded(key->timestamp());
    if (!isEnter(key))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyRelease) {
        if (!key->isAutoRepeat()) {
            m_enterDown = false;
            m_enterReleasedAt = key->timestamp();
        }
        return QObject::eventFilter(watched, event);
    }
    const bool repeated = repeats(key);
    m_enterDown = true;
    if (repeated || stale) {
        ++m_eaten;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool StaleEnterFilter::repeats(const QKeyEvent *press) const
{
    return press->isAutoRepeat() || m_enterDown ||
           (press->timestamp() != 0 && press->timestamp() == m_enterReleasedAt);
}

bool StaleEnterFilter::stampedBeforeLastBlockEnded(quint64 stamp)
{
    // Events made without a stamp cannot be told apart; they are taken as they come.
    if (stamp == 0)
        return false;
    const qint64 lag = m_clock() - static_cast<qint64>(stamp);
    if (!m_offset || lag < *m_offset || lag - *m_offset > clockJumpMs)
        m_offset = lag;
    return m_lastBlockEnd && static_cast<qint64>(stamp) + *m_offset < *m_lastBlockEnd;
}
