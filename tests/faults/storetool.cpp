// SPDX-License-Identifier: GPL-3.0-or-later
// A small program that drives the score file and the answer log the way the window does, for
// tests that kill it, fill its disk or take away its folder. Every message the program would show
// in a box is printed on a line of its own, after "MESSAGE: ".
//
//   storetool saveloop DIR [FIRST] saves score.dat in DIR over and over, each time with new
//                                  weights, the first of them FIRST (1 when not given)
//   storetool save DIR             loads score.dat in DIR and saves it with changed weights
//   storetool drill DIR POEMFILE   drills 50 wrong answers and 50 passes with the log in DIR

#include "drill/answerlog.h"
#include "drill/engine/drillengine.h"
#include "drill/notifier.h"
#include "drill/randomsource.h"
#include "store/answerlogfile.h"
#include "store/scorefile.h"

#include "quietdrill.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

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

// The save loop's generation k: every weight k, so a reader can tell a whole file by its rows.
Scores generation(double k)
{
    Scores scores;
    scores.weights.fill(k);
    return scores;
}

int saveLoop(const QString &dir, double first)
{
    PrintingNotifier notifier;
    for (double k = first;; ++k) {
        if (!saveScores(scoreFilePath(dir), generation(k), notifier))
            return 3;
    }
}

int save(const QString &dir)
{
    PrintingNotifier notifier;
    Scores scores = loadScores(scoreFilePath(dir), notifier);
    scores.weights.fill(7);
    if (!saveScores(scoreFilePath(dir), scores, notifier))
        return 3;
    std::printf("SAVED\n");
    return 0;
}

int drill(const QString &dir, const QString &poemFile)
{
    PrintingNotifier notifier;
    QuietView view;
    SilentSound sound;
    ClockSeededRandom random;
    AnswerLogFile log(dir, notifier);
    DrillEngine engine(DrillSurroundings{view, sound, random, notifier, log});
    engine.startUp(QList<double>(poemCount, 99999));
    if (const auto error = engine.startMode(Mode::UpperPhrase, poemFile)) {
        notifier.notify(error->message());
        return 4;
    }
    int answered = 0;
    for (; answered < 50; ++answered) {
        engine.enterAnswer(QStringLiteral("まちがいのこたえ"));
        engine.enterAnswer(QString());
    }
    log.closeLog();
    std::printf("DRILLED %d\n", answered);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() == 3 || args.size() == 4) && args[1] == u"saveloop")
        return saveLoop(args[2], args.size() == 4 ? args[3].toDouble() : 1);
    if (args.size() == 3 && args[1] == u"save")
        return save(args[2]);
    if (args.size() == 4 && args[1] == u"drill")
        return drill(args[2], args[3]);
    std::fprintf(stderr, "usage: storetool saveloop DIR [FIRST] | save DIR | drill DIR POEMFILE\n");
    return 2;
}
