// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/eventloopclock.h"

#include <QPointer>
#include <QTimer>

namespace {

// Runs the drill's timers on Qt's event loop: makeTimer() wraps a QTimer that is a child of the
// owner, and the wrapper can outlive it. The QPointer turns null when the owner deletes the timer,
// after which start() and stop() do nothing and isActive() is false.
class EventLoopTimer : public DrillTimer
{
public:
    EventLoopTimer(QObject *owner, const char *name, DrillClock::Repeat repeat,
                   std::function<void()> due)
        : m_timer(new QTimer(owner))
    {
        m_timer->setObjectName(QString::fromLatin1(name));
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setSingleShot(repeat == DrillClock::Repeat::Once);
        // With the timer itself as context, deleting it also removes the connection, so `due` is
        // not called afterwards.
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(due));
    }

    // The owner may have deleted the timer with its other children already.
    ~EventLoopTimer() override { delete m_timer.data(); }

    void start(int milliseconds) override
    {
        if (m_timer)
            m_timer->start(milliseconds);
    }
    void stop() override
    {
        if (m_timer)
            m_timer->stop();
    }
    bool isActive() const override { return m_timer && m_timer->isActive(); }

private:
    QPointer<QTimer> m_timer;
};

} // namespace

std::unique_ptr<DrillTimer> EventLoopClock::makeTimer(const char *name, Repeat repeat,
                                                      std::function<void()> due)
{
    return std::make_unique<EventLoopTimer>(m_owner, name, repeat, std::move(due));
}
