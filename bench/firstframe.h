// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Ends the application once the watched window has painted its first frame: the first paint of
// the window or of any widget in it (a child that covers the window paints in its place), run to
// its end. The moment is taken in the turn after that paint began, when the whole frame has been
// painted and flushed: a widget lays its text out, and loads its faces, in its paint, so the
// moment the paint event arrives would leave that out.
class QuitAfterFirstFrame : public QObject
{
public:
    explicit QuitAfterFirstFrame(QWidget *window) : m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == m_window) {
            m_painted = true;
            // Posted before any timer the painted widgets start, so it runs first in that turn,
            // with the most memory held until then.
            QTimer::singleShot(0, qApp, [] {
                // The moment of the first frame, for the benchmark that started this program.
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first frame %lld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::printf("peak at first frame %ld\n", peakKib());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The process's peak resident memory so far in KiB (Linux), or 0.
    static long peakKib()
    {
        long kib = 0;
        if (std::FILE *status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, status)) {
                if (std::strncmp(line, "VmHWM:", 6) == 0)
                    kib = std::atol(line + 6);
            }
            std::fclose(status);
        }
        return kib;
    }

    QWidget *m_window;
    bool m_painted{false};
};
