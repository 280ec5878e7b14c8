// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/system/starttrace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Marks gather in memory, from direct calls and from an event filter on the whole application, and
// are printed together so that output does not disturb the timing. The watched window's first
// paint ends the filtering; a zero timer then adds the last mark and writes the list, after which
// further marks are dropped.
struct Mark
{
    const char *name;
    long long nanoseconds;
};

struct Trace
{
    bool on{std::getenv("MIROKASA_START_TRACE") != nullptr};
    // Once 48 marks are kept, later ones are dropped, those of the first frame included.
    std::array<Mark, 48> marks{};
    std::size_t count{0};
    bool written{false};
};

Trace &trace()
{
    static Trace t;
    return t;
}

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

void writeOut()
{
    Trace &t = trace();
    if (t.written)
        return;
    t.written = true;
    for (std::size_t i = 0; i < t.count; ++i)
        std::printf("mark %s %lld\n", t.marks[i].name, t.marks[i].nanoseconds);
    std::fflush(stdout);
}

// Watches the window's events from the application, so that a child's paint counts as well.
class FirstFrameWatch : public QObject
{
public:
    explicit FirstFrameWatch(QWidget *window) : QObject(window), m_window(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The widget check makes the cast valid; window() leads from a child to its top-level
        // window, so other windows are ignored.
        if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (watched == m_window)
                startTrace::mark("window shown");
            break;
        case QEvent::LayoutRequest:
            if (!m_laidOut && watched == m_window) {
                m_laidOut = true;
                startTrace::mark("first layout asked");
            }
            break;
        case QEvent::Paint:
            // The paint runs to its end, and the frame is flushed, before the next turn.
            startTrace::mark("first paint begun");
            QCoreApplication::instance()->removeEventFilter(this);
            // With `this` as context, the call is dropped if the window goes first, and nothing is
            // written.
            QTimer::singleShot(0, this, [] {
                startTrace::mark("first frame painted");
                writeOut();
            });
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_laidOut{false};
};

} // namespace

void startTrace::mark(const char *name)
{
    Trace &t = trace();
    if (!t.on || t.written || t.count == t.marks.size())
        return;
    t.marks[t.count++] = Mark{name, monotonicNanoseconds()};
}

void startTrace::watch(QWidget *window)
{
    // The window owns the watch as its QObject parent; with tracing off no filter is installed.
    if (trace().on)
        new FirstFrameWatch(window);
}
