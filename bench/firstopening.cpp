// SPDX-License-Identifier: GPL-3.0-or-later
// What the window makes or loads only when the learner first reaches it, timed that first time:
// each case runs in a process of its own, once the window's first frame and the idle turns after
// it are over, from the click (or the call) to the screen painted. The goal of each is one frame,
// 16 ms. Medians and the slowest of RUNS processes per case.
//
//   bench_firstopening POEMFILE [RUNS]

#include "drill/notifier.h"
#include "drill/randomsource.h"
#include "window/boxes/questioner.h"
#include "window/controls/artwork.h"
#include "window/form1.h"
#include "window/system/mirokasaapplication.h"

#include "quietdrill.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class Quiet : public Notifier, public Questioner
{
public:
    void notify(const QString &) override {}
    void askYesNo(const QString &, std::function<void(bool)> answered) override { answered(false); }
};

class FirstPoem : public RandomSource
{
public:
    void seedFromClock() override {}
    double fraction() override { return 0; }
};

// Quits `loop` at the first paint of the widget named `name` in `window`.
class PaintOf : public QObject
{
public:
    PaintOf(QWidget *window, const QString &name, QEventLoop *loop)
        : m_window(window), m_name(name), m_loop(loop)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == m_name &&
            watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_window)
            m_loop->quit();
        return false;
    }

private:
    QWidget *m_window;
    QString m_name;
    QEventLoop *m_loop;
};

struct Case
{
    const char *name;
    // The name of the widget whose paint ends the case, and what starts it.
    const char *painted;
    std::function<void(Form1 &)> start;
    // Started as soon as the first frame is painted, before the idle turns after it have made
    // what the first frame does without.
    bool beforeIdle;
};

void clickButton(Form1 &form, const char *name, int index = -1)
{
    for (QPushButton *b : form.findChildren<QPushButton *>(QString::fromLatin1(name))) {
        if (index < 0 || b->property("index").toInt() == index) {
            b->click();
            return;
        }
    }
}

const std::vector<Case> &cases()
{
    static const std::vector<Case> all{
        {"上の句モード: the first question, the answer box in its face", "Text1",
         [](Form1 &form) { clickButton(form, "Command2", 0); }, false},
        {"設定: Frame2 opened", "Frame2", [](Form1 &form) { clickButton(form, "Command1"); },
         false},
        {"設定 before the idle turns: Frame2 made and opened", "Frame2",
         [](Form1 &form) { clickButton(form, "Command1"); }, true},
        {"練習 > 決まり字変化: the screen opened", "kimarijiChangePanel",
         [](Form1 &form) {
             form.findChild<QAction *>(QStringLiteral("kimarijiChangeAction"))->trigger();
         },
         false},
        {"the icon at 20 px, not drawn at build time", "",
         [](Form1 &) {
             const QPixmap drawn = programIcon().pixmap(QSize(20, 20));
             if (drawn.isNull())
                 std::exit(1);
         },
         false},
    };
    return all;
}

// One case in this process: the window up and idle, then the case timed.
int runCase(const char *poemFile, size_t index)
{
    QTemporaryDir dir;
    if (!QFile::copy(QString::fromLocal8Bit(poemFile), dir.filePath(QStringLiteral("100all.dat"))))
        return 1;
    SilentSound sound;
    Quiet quiet;
    FirstPoem random;
    FormEnvironment environment;
    environment.sound = &sound;
    environment.notifier = &quiet;
    environment.questioner = &quiet;
    environment.random = &random;
    environment.programDirectory = dir.path();
    environment.workingDirectory = dir.path();
    environment.closeOnTerminationSignals = false;
    Form1 form(environment);
    const Case &c = cases()[index];
    if (c.beforeIdle) {
        // Back from the loop in the turn of the first paint: the idle turns are still to come.
        QEventLoop loop;
        PaintOf firstPaint(&form, QStringLiteral("Frame1"), &loop);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        form.show();
        loop.exec();
    } else {
        QEventLoop loop;
        QObject::connect(&form, &Form1::firstFrameShown, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        form.show();
        loop.exec();
        // The idle turns after the first frame: the poem file's count, the modules.
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QEventLoop loop;
    PaintOf paint(&form, QString::fromUtf8(c.painted), &loop);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    QElapsedTimer timer;
    timer.start();
    c.start(form);
    if (*c.painted) {
        giveUp.start(5000);
        if (loop.exec() != 0)
            return 1;
    }
    std::printf("%lld\n", static_cast<long long>(timer.nsecsElapsed()));
    return 0;
}

bool runChild(const char *self, const char *poemFile, size_t index, double *milliseconds)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const std::string which = std::to_string(index);
        execl(self, self, "--case", which.c_str(), poemFile, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string said;
    char buffer[64];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return false;
    *milliseconds = std::atof(said.c_str()) / 1e6;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 4 && std::strcmp(argv[1], "--case") == 0) {
        MirokasaApplication app(argc, argv);
        return runCase(argv[3], static_cast<size_t>(std::atoi(argv[2])));
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s POEMFILE [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    std::printf("opened the first time, each in a process of its own, %d runs (goal: 16 ms)\n",
                runs);
    for (size_t index = 0; index < cases().size(); ++index) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            double milliseconds = 0;
            if (!runChild(argv[0], argv[1], index, &milliseconds)) {
                std::fprintf(stderr, "a run of \"%s\" failed\n", cases()[index].name);
                return 1;
            }
            times.push_back(milliseconds);
        }
        std::sort(times.begin(), times.end());
        std::printf("  %s: median %.2f ms, slowest %.2f ms\n", cases()[index].name,
                    times[times.size() / 2], times.back());
    }
    return 0;
}
