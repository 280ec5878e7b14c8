// SPDX-License-Identifier: GPL-3.0-or-later
// A small program that records answers into a history file without end, for the test that kills
// it. After each answer's transaction has committed it prints "COMMITTED <id> <k>", answer k
// having k ticks and the typed text "こたえ<k>"; every message it would show is printed after
// "MESSAGE: ".
//
//   historytool record DIR

#include "base/facts.h"
#include "drill/notifier.h"
#include "history/historydatabase.h"
#include "history/historyrecorder.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

class PrintingNotifier : public Notifier
{
public:
    void notify(const QString &message) override
    {
        std::printf("MESSAGE: %s\n", qPrintable(QString(message).replace(u'\n', u' ')));
        std::fflush(stdout);
    }
};

int record(const QString &dir)
{
    PrintingNotifier notifier;
    HistoryDatabase history(historyFilePath(dir));
    if (!history.openForRecording(notifier))
        return 3;
    HistoryRecorder recorder(history, notifier);
    recorder.drillStarted(DrillRecord{QDateTime::currentDateTime()});
    for (qint64 k = 1;; ++k) {
        const AnswerResult result = k % 3 == 0 ? AnswerResult::Wrong : AnswerResult::Correct;
        recorder.answered(AnswerEvent{int(k % poemCount), result, QStringLiteral("こたえ%1").arg(k),
                                      k, k / 2, std::nullopt, double(k), double(k + 1)});
        if (!recorder.recording())
            return 4;
        std::printf("COMMITTED %lld %lld\n", static_cast<long long>(*recorder.lastAnswerId()),
                    static_cast<long long>(k));
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"record")
        return record(args[2]);
    std::fprintf(stderr, "usage: historytool record DIR\n");
    return 2;
}
