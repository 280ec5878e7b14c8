// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/idleturns.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace {

// Waits for the first paint of the widget it watches, then hands the steps over and goes.
class FirstPaintWatch : public QObject
{
public:
    // The watch is a child of the painted widget, so if that widget goes before it ever paints,
    // the watch and its steps go with it.
    FirstPaintWatch(QWidget *painted, QObject *context, QList<std::function<void()>> steps)
        : QObject(painted), m_context(context), m_steps(std::move(steps))
    {
        painted->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_steps) {
            watched->removeEventFilter(this);
            // The filter sees the event before the widget does, but inTurns only queues a timer,
            // so no step runs until this paint is over.
            if (m_context)
                idleTurns::inTurns(m_context, std::move(*m_steps));
            m_steps.reset();
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QObject> m_context;
    std::optional<QList<std::function<void()>>> m_steps;
};

} // namespace

namespace idleTurns {

void inTurns(QObject *context, QList<std::function<void()>> steps)
{
    if (steps.isEmpty())
        return;
    // One timer at a time: each step queues the rest after it has run, so three steps take three
    // turns and other events get in between.
    QTimer::singleShot(0, context, [context, steps = std::move(steps)]() mutable {
        const std::function<void()> step = steps.takeFirst();
        step();
        inTurns(context, std::move(steps));
    });
}

void afterFirstPaint(QWidget *painted, QObject *context, QList<std::function<void()>> steps)
{
    new FirstPaintWatch(painted, context, std::move(steps));
}

} // namespace idleTurns
