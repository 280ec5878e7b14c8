// SPDX-License-Identifier: GPL-3.0-or-later
// Any stream of keys, Enters, holds, releases, clock steps, ranking views, starts and ends fed
// into the drill's state machine: no key is taken and nothing judged unless a question is open
// and counts, no tick counts while it is held or in feedback, feedback always ends by its timer,
// a closed drill stays closed, and every weight stays a whole number within the cap.

#include "base/recordfile.h"
#include "drill/notifier.h"
#include "drill/randomsource.h"
#include "drill/session/drillsession.h"

#include "fakeclock.h"
#include "quietdrill.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

const QString answer = QStringLiteral("あいうえおかきくけこ");

class NoNotifier : public Notifier
{
public:
    void notify(const QString &) override {}
};

// Draws what the input says.
class InputRandom : public RandomSource
{
public:
    void seedFromClock() override {}
    double fraction() override { return next; }
    double next{0};
};

class CountingLog : public DiscardingLog
{
public:
    void writeAnswerRow(const RecordItem &, const QString &, const QString &, const QString &,
                        qint64) override
    {
        ++rows;
    }
    void writePassRow(const RecordItem &, const QString &, const QString &, qint64) override
    {
        ++rows;
    }
    int rows{0};
};

class NoStateView : public DrillStateView
{
public:
    void showState(DrillState, HoldReasons) override {}
};

// 100 poems, each decided by its third kana, all with one answer; written once per process.
const QString &poemFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("100all.dat"));
        QFile file(p);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        RecordWriter writer(&file);
        for (int i = 1; i <= 100; ++i) {
            if (!writer.writeRow({RecordItem(i), QStringLiteral("歌"),
                                  QStringLiteral("かみの くの%1").arg(i), answer,
                                  QStringLiteral("詠み人"), QStringLiteral("よみびと"),
                                  QStringLiteral("かみの")}))
                std::abort();
        }
        return p;
    }();
    return path;
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

bool inQuestion(DrillState state)
{
    return state == DrillState::Revealing || state == DrillState::Open;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QuietView view;
    SilentSound sound;
    InputRandom random;
    NoNotifier notifier;
    CountingLog log;
    FakeClock clock;
    NoStateView states;
    DrillSession session{DrillSurroundings{view, sound, random, notifier, log}, clock, states};
    session.startUp(QList<double>(poemCount, 500));

    size_t at = 0;
    const auto next = [&]() -> uint8_t { return at < size ? data[at++] : 0; };
    while (at < size) {
        const uint8_t op = next();
        const DrillState before = session.state();
        const bool counted = session.counting();
        const qint64 ticks = session.engine().ticks();
        const int rows = log.rows;
        const int asked = session.engine().askedCount();
        switch (op % 12) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: {
            const KeyKind kind = op % 12 == 0   ? KeyKind::Typing
                                 : op % 12 == 4 ? KeyKind::Editing
                                                : KeyKind::Enter;
            const bool admitted = session.admitKey(kind);
            check(!admitted || (inQuestion(before) && counted));
            // As in the window, only an admitted Enter reaches the answer box and judges.
            if (kind == KeyKind::Enter && admitted) {
                const QString texts[] = {answer, QStringLiteral("まちがいです"), QString()};
                session.enter(texts[op % 12 - 1]);
            }
            // Nothing is judged unless the question counted.
            check(counted || log.rows == rows);
            break;
        }
        case 5:
            session.hold(static_cast<HoldReason>(1 << (next() % 5)));
            break;
        case 6:
            session.release(static_cast<HoldReason>(1 << (next() % 5)));
            break;
        case 7:
        case 8: {
            const qint64 step = next() * (op % 12 == 7 ? 10 : 1000);
            clock.advance(step);
            // Timers release nothing: a question held or closed stays so and counts no tick.
            if (before == DrillState::Held || before == DrillState::Closed ||
                before == DrillState::StartPanel || before == DrillState::Ranking) {
                check(session.engine().ticks() == ticks);
                check(session.state() == before);
            }
            // Feedback outlasts neither its tones nor the longest pause.
            if (before == DrillState::Feedback && step > 550 + session.pauseMilliseconds())
                check(session.state() != DrillState::Feedback);
            check(before == DrillState::Feedback || session.engine().askedCount() == asked);
            break;
        }
        case 9:
            if (before == DrillState::Ranking)
                session.closeRanking();
            else
                check(session.showRanking() == (before == DrillState::StartPanel));
            break;
        case 10:
            random.next = next() / 256.0;
            session.engine().setReadingPace(next() % 2 == 1);
            if (!session.startMode(Mode::UpperPhrase, poemFile()) &&
                before == DrillState::StartPanel)
                check(session.engine().started() &&
                      (inQuestion(session.state()) || session.state() == DrillState::Held));
            break;
        default:
            if (next() == 0xff)
                session.close();
            else
                session.returnToStartPanel();
            break;
        }
        if (before == DrillState::Closed)
            check(session.state() == DrillState::Closed && log.rows == rows);
        for (const double weight : session.engine().weight())
            check(weight >= 0 && weight <= maximumWeight && weight == std::floor(weight));
    }
    return 0;
}
