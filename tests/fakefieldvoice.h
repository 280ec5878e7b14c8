// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A voice for 一人取り's tests: each phrase sounds a fixed while after it is read, each mora
// lasting a fixed time, on the test's clock.

#include "drill/readaloud.h"

#include "fakeclock.h"

#include <QList>
#include <QString>
#include <QStringList>

inline int moraeOf(const QString &spoken)
{
    static const QString small = QStringLiteral("ゃゅょぁぃぅぇぉ");
    int n = 0;
    for (QChar c : spoken)
        n += !small.contains(c);
    return n;
}

/// Sounds begin `latency` ms after each read, each mora lasting `mora` ms, on the test's clock.
class FakeVoice : public ReadAloud
{
public:
    explicit FakeVoice(const FakeClock &clock) : m_clock(clock) {}
    bool available() const override { return true; }
    void read(const QString &spoken, int decidingMora) override
    {
        reads.append(spoken);
        readAt.append(m_clock.now());
        if (silent) {
            m_deciding = {};
            return;
        }
        m_deciding = {Deciding::State::Known, 0, {}};
        const qint64 start = m_clock.now() + latency;
        for (int i = 0; i < moraeOf(spoken); ++i)
            m_deciding.moraAt.append(start + i * mora);
        m_deciding.at = m_deciding.moraAt.value(decidingMora);
    }
    void stop() override
    {
        ++stops;
        m_deciding = {};
    }
    Deciding deciding() const override { return m_deciding; }
    qint64 now() const override { return m_clock.now(); }

    qint64 latency{50};
    qint64 mora{200};
    bool silent{false};
    QStringList reads;
    QList<qint64> readAt;
    int stops{0};

private:
    const FakeClock &m_clock;
    Deciding m_deciding;
};
