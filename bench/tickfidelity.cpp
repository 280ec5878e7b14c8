// SPDX-License-Identifier: GPL-3.0-or-later
// Ticks that Timer1 delivers in 10 s of wall time while the window idles on its start panel.
// Answer times are counted in ticks, so close to 1000 is the goal. The start panel is no
// answering time, so the timer's deliveries are counted, not the engine's ticks.

#include "window/form1.h"
#include "window/system/mirokasaapplication.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    MirokasaApplication app(argc, argv);
    Form1 form;
    form.show();

    constexpr int seconds = 10;
    qint64 delivered = 0;
    QObject::connect(form.findChild<QTimer *>(QStringLiteral("Timer1")), &QTimer::timeout, &form,
                     [&delivered] { ++delivered; });
    qint64 startTicks = 0;
    QElapsedTimer clock;
    // Count from a moment after start-up, so the load itself is not measured.
    QTimer::singleShot(500, &form, [&] {
        startTicks = delivered;
        clock.start();
        QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &form, [&] {
            const qint64 ticks = delivered - startTicks;
            const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e9;
            std::printf("ticks in %.3f s: %lld of %d expected (%.1f %%)\n", elapsed,
                        static_cast<long long>(ticks), seconds * 100,
                        100.0 * static_cast<double>(ticks) / (elapsed * 100));
            app.quit();
        });
    });
    return app.exec();
}
