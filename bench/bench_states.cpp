// SPDX-License-Identifier: GPL-3.0-or-later
// The drill's states in the real window on the offscreen platform: Enter with a correct answer to
// the result line painted (goal: p99 under one frame, 16 ms), and a keystroke during a paced
// reading, before the deciding kana (お手つき, which begins its feedback) and after it (goal: p99
// under 1 ms). Then, with `--close-child` run as a child of its own: SIGTERM in the pause after a
// correct answer to the process's exit (goal: under 100 ms), also with 使い方's box up over the
// window (`--close-child-box`).

#include "base/recordfile.h"
#include "drill/engine/drillengine.h"
#include "drill/notifier.h"
#include "drill/randomsource.h"
#include "drill/session/drillsession.h"
#include "store/preferences.h"
#include "window/boxes/questioner.h"
#include "window/form1.h"
#include "window/system/mirokasaapplication.h"

#include "quietdrill.h"

#include <QAction>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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

const QString answer = QStringLiteral("あいうえおかきくけこ");

bool writePoems(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    RecordWriter writer(&file);
    for (int i = 1; i <= 100; ++i) {
        if (!writer.writeRow({RecordItem(i), QStringLiteral("歌"),
                              QStringLiteral("かみの くの%1").arg(i), answer,
                              QStringLiteral("詠み人"), QStringLiteral("よみびと"),
                              QStringLiteral("かみの")}))
            return false;
    }
    return true;
}

// A window with a drill begun on the first poem, its tones silent.
struct Drill
{
    explicit Drill(bool reading)
    {
        writePoems(dir.filePath(QStringLiteral("100all.dat")));
        Preferences preferences;
        preferences.readingPace = reading;
        preferences.romajiInput = false;
        savePreferences(preferencesFilePath(dir.path()), preferences);
        FormEnvironment environment;
        environment.sound = &sound;
        environment.notifier = &quiet;
        environment.questioner = &quiet;
        environment.random = &random;
        environment.programDirectory = dir.path();
        environment.workingDirectory = dir.path();
        environment.closeOnTerminationSignals = false;
        form = std::make_unique<Form1>(environment);
        form->show();
        form->activateWindow();
        for (QPushButton *b : form->findChildren<QPushButton *>(QStringLiteral("Command2"))) {
            if (b->property("index").toInt() == 0)
                b->click();
        }
        // The reading stands still where the bench puts it.
        form->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
        box = form->findChild<QLineEdit *>(QStringLiteral("Text1"));
        feedbackTimer = form->findChild<QTimer *>(QStringLiteral("feedbackTimer"));
    }

    // Ends the feedback at once, as its timer would.
    void endFeedback()
    {
        feedbackTimer->stop();
        QMetaObject::invokeMethod(feedbackTimer, "timeout");
    }

    QTemporaryDir dir;
    SilentSound sound;
    Quiet quiet;
    FirstPoem random;
    std::unique_ptr<Form1> form;
    QLineEdit *box{nullptr};
    QTimer *feedbackTimer{nullptr};
};

void sendKey(QWidget *to, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

struct Paints : QObject
{
    QEventLoop *loop{nullptr};
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && loop &&
            !static_cast<QLabel *>(watched)->text().isEmpty())
            loop->quit();
        return QObject::eventFilter(watched, event);
    }
};

void report(const char *what, std::vector<double> &micros, const char *goal)
{
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<size_t>(q * (micros.size() - 1))]; };
    std::printf("%-48s n=%zu  p50 %8.1f µs  p99 %8.1f µs  max %8.1f µs  (goal: %s)\n", what,
                micros.size(), at(0.5), at(0.99), micros.back(), goal);
}

void enterToPaintedResult()
{
    Drill drill(false);
    auto *resultLine = drill.form->findChild<QLabel *>(QStringLiteral("Label5"));
    Paints paints;
    resultLine->installEventFilter(&paints);
    std::vector<double> micros;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    for (int i = 0; i < 300; ++i) {
        drill.box->setText(answer);
        QEventLoop loop;
        paints.loop = &loop;
        QObject::connect(&giveUp, &QTimer::timeout, &loop, &QEventLoop::quit);
        giveUp.start(1000);
        const auto start = Clock::now();
        sendKey(drill.box, Qt::Key_Return, QStringLiteral("\r"));
        loop.exec();
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        paints.loop = nullptr;
        drill.endFeedback();
    }
    report("Enter → result line painted", micros, "p99 < 16 ms");
}

void keystrokeDuringTheReading()
{
    Drill drill(true);
    std::vector<double> early;
    for (int i = 0; i < 1000; ++i) {
        const auto start = Clock::now();
        sendKey(drill.box, Qt::Key_A, QStringLiteral("あ"));
        early.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        drill.endFeedback();
        // An お手つき's tone lasts 400 ms: the score file saved after the last one is long on
        // disk by the next, as it is here after a few milliseconds.
        QThread::msleep(5);
    }
    report("keystroke in the reading: お手つき", early, "p99 < 1 ms");

    // Past the deciding kana, the reading still going on: keys are typed into the box.
    Drill later(true);
    auto *timer = later.form->findChild<QTimer *>(QStringLiteral("Timer1"));
    for (int i = 0; i < 3 * 30; ++i)
        QMetaObject::invokeMethod(timer, "timeout");
    std::vector<double> typed;
    for (int i = 0; i < 2000; ++i) {
        const auto start = Clock::now();
        sendKey(later.box, Qt::Key_A, QStringLiteral("あ"));
        typed.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (later.box->text().size() > 100)
            later.box->clear();
    }
    report("keystroke in the reading: typed", typed, "p99 < 1 ms");
}

// The child: a drill in its pause after a correct answer, then "ready" on stdout; SIGTERM closes.
int closeChild(int argc, char *argv[], bool withBox)
{
    MirokasaApplication app(argc, argv);
    QTemporaryDir dir;
    writePoems(dir.filePath(QStringLiteral("100all.dat")));
    Preferences preferences;
    preferences.romajiInput = false;
    savePreferences(preferencesFilePath(dir.path()), preferences);
    SilentSound sound;
    Quiet quiet;
    FormEnvironment environment;
    environment.sound = &sound;
    environment.notifier = &quiet;
    environment.questioner = &quiet;
    if (withBox) {
        // The window's own boxes.
        environment.notifier = nullptr;
        environment.questioner = nullptr;
    }
    environment.programDirectory = dir.path();
    environment.workingDirectory = dir.path();
    Form1 form(environment);
    form.show();
    form.activateWindow();
    for (QPushButton *b : form.findChildren<QPushButton *>(QStringLiteral("Command2"))) {
        if (b->property("index").toInt() == 0)
            b->click();
    }
    QTimer::singleShot(200, &form, [&form, withBox] {
        auto *box = form.findChild<QLineEdit *>(QStringLiteral("Text1"));
        box->setText(answer);
        sendKey(box, Qt::Key_Return, QStringLiteral("\r"));
        if (withBox)
            form.findChild<QAction *>(QStringLiteral("guideAction"))->trigger();
        std::printf("ready %s%s\n", qPrintable(form.accessibleDescription()),
                    form.findChild<QDialog *>() ? " box" : "");
        std::fflush(stdout);
    });
    return app.exec();
}

void closeDuringThePause(const char *self, bool withBox)
{
    std::vector<double> millis;
    for (int run = 0; run < 25; ++run) {
        int out[2];
        if (pipe(out) != 0)
            return;
        const pid_t child = fork();
        if (child == 0) {
            dup2(out[1], STDOUT_FILENO);
            // Qt's remarks about the offscreen platform, 25 times over, are not the figure.
            if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0)
                dup2(quiet, STDERR_FILENO);
            close(out[0]);
            execl(self, self, withBox ? "--close-child-box" : "--close-child",
                  static_cast<char *>(nullptr));
            _exit(127);
        }
        close(out[1]);
        char line[64] = {};
        const ssize_t got = read(out[0], line, sizeof line - 1);
        close(out[0]);
        if (got <= 0 || std::string_view(line).find("判定表示中") == std::string_view::npos ||
            withBox != (std::string_view(line).find(" box") != std::string_view::npos)) {
            std::printf("close during the pause: the child was not in its pause (%s)\n", line);
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return;
        }
        const auto start = Clock::now();
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(millis.begin(), millis.end());
    std::printf("%-48s n=%zu  median %.1f ms  max %.1f ms  (goal: < 100 ms)\n",
                withBox ? "SIGTERM in the pause, 使い方 up → process exit"
                        : "SIGTERM in the pause → process exit",
                millis.size(), millis[millis.size() / 2], millis.back());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::string_view(argv[1]) == "--close-child")
        return closeChild(argc, argv, false);
    if (argc > 1 && std::string_view(argv[1]) == "--close-child-box")
        return closeChild(argc, argv, true);
    {
        MirokasaApplication app(argc, argv);
        enterToPaintedResult();
        keystrokeDuringTheReading();
    }
    closeDuringThePause(argv[0], false);
    closeDuringThePause(argv[0], true);
    return 0;
}
