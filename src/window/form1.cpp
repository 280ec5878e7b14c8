// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form1.h"

#include "drill/engine/drillengine.h"
#include "drill/randomsource.h"
#include "drill/session/drillsession.h"
#include "history/historyfile.h"
#include "store/answerlogfile.h"
#include "store/scorekeeper.h"
#include "window/boxes/guidedialog.h"
#include "window/boxes/helptexts.h"
#include "window/boxes/messageboxnotifier.h"
#include "window/controls/artwork.h"
#include "window/controls/clientarealayout.h"
#include "window/controls/formcontrols.h"
#include "window/field/fieldhandover.h"
#include "window/kimariji/kimarijihandover.h"
#include "window/panels/answerbox.h"
#include "window/panels/drillpanel.h"
#include "window/panels/startpanel.h"
#include "window/results/passscreens.h"
#include "window/results/resultspanel.h"
#include "window/results/reviewscreen.h"
#include "window/results/scoresscreen.h"
#include "window/settings/drillsetscreen.h"
#include "window/settings/judgedlengthdialog.h"
#include "window/settings/mainmenus.h"
#include "window/settings/preferencescontroller.h"
#include "window/system/eventloopclock.h"
#include "window/system/historyaccess.h"
#include "window/system/idleturns.h"
#include "window/system/lastendnote.h"
#include "window/system/poemfileaccess.h"
#include "window/system/programfiles.h"
#include "window/system/starttrace.h"
#include "window/system/terminationwatcher.h"
#include "window/system/windowholds.h"
#ifdef MIROKASA_VOICE
#include "voice/voicereader.h"
#endif

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

Form1::Form1(const FormEnvironment &environment, QWidget *parent)
    : QWidget(parent),
      m_programDirectory(environment.programDirectory.isEmpty() ? programDirectory()
                                                                : environment.programDirectory),
      m_workingDirectory(environment.workingDirectory.isEmpty() ? QDir::currentPath()
                                                                : environment.workingDirectory)
{
    // Connecting loads the sound library, which would compete with the window's first frame.
    if (!environment.sound)
        m_ownSound = std::make_unique<SystemSound>(SystemSound::Connect::OnRequest);
    m_sound = environment.sound ? environment.sound : m_ownSound.get();
    // Every box over the window is held once, there, while it is up.
    m_holds = std::make_unique<WindowHolds>(*this);
    if (!environment.notifier || !environment.questioner) {
        m_ownNotifier = std::make_unique<MessageBoxNotifier>(this);
        m_ownNotifier->setBoxOpened([this](QDialog *box) { m_holds->boxes().watch(box); });
    }
    m_notifier = environment.notifier ? environment.notifier : m_ownNotifier.get();
    m_questioner = m_holds->questioner(environment.questioner, m_ownNotifier.get());
    if (!environment.random)
        m_ownRandom = std::make_unique<ClockSeededRandom>();
    m_random = environment.random ? environment.random : m_ownRandom.get();
    m_poemFile =
        std::make_unique<PoemFileAccess>(m_workingDirectory, m_programDirectory, *m_notifier);
    m_log = std::make_unique<AnswerLogFile>(m_workingDirectory, *m_notifier);
    m_clock = std::make_unique<EventLoopClock>(this);
    DrillStateView &stateView = *this;
    m_session = std::make_unique<DrillSession>(
        DrillSurroundings{*this, *m_sound, *m_random, *m_notifier, *m_log}, *m_clock, stateView);
    m_engine = &m_session->engine();
    m_holds->attach(
        *m_session, [this] { refocusAnswerBox(); }, [this] { m_answerBox->forgetEnter(); });
    // Nothing is loaded yet: the modules come after the first frame.
    m_history = std::make_unique<HistoryAccess>(environment.moduleDirectory.isEmpty()
                                                    ? QCoreApplication::applicationDirPath()
                                                    : environment.moduleDirectory,
                                                historyFilePath(m_programDirectory), *m_notifier);
    m_scoreKeeper = std::make_unique<ScoreKeeper>(scoreFilePath(m_programDirectory), *m_notifier,
                                                  [this] { return scoresOf(*m_engine); });
    startTrace::mark("drill objects made");

    const QString title = QString::fromUtf16(programTitle);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(title);
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(controlFont());
    startTrace::mark("window font set");

    // The menu bar sits above the client area, whose panels lie over one another and follow its
    // size; the window is as small as they let it be, and may be made larger.
    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    m_clientLayout = new ClientAreaLayout(m_clientArea);
    m_holds->keepInputFrom(m_clientArea);
    m_preferences =
        new PreferencesController(preferencesFilePath(m_programDirectory), *m_notifier, this);
    startTrace::mark("mirokasa.ini read");
    m_menus = new MainMenus(m_preferences->preferences(), this);
    m_holds->keepInputFrom(m_menus->menuBar());
    startTrace::mark("menus made");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menus->menuBar());
    layout->addWidget(m_clientArea);

    // Load, in its order: the two setting lists, the score file, the engine, the start panel.
    m_drillPanel = new DrillPanel(m_clientArea);
    m_answerBox = m_drillPanel->answerBox();
    m_clientLayout->addWidget(m_drillPanel);
    m_startPanel = new StartPanel(m_clientArea);
    m_clientLayout->addWidget(m_startPanel);
    startTrace::mark("panels made");
    // The screens over the whole client area take the place of what lay over the drill, and give
    // the keys back to the drill, or to the start panel, when they close.
    const auto clearOver = [this] {
        if (m_session->state() == DrillState::Ranking)
            m_scores->hideRanking();
        m_review->leave();
    };
    const auto backFromScreen = [this] {
        if (m_engine->started())
            refocusAnswerBox();
        else
            m_startPanel->setFocus(Qt::OtherFocusReason);
    };
    const auto readPoems = [this] { return m_poemFile->read(); };
    const ScreenOverDrill over{this,      m_clientArea, {m_startPanel, m_drillPanel},
                               readPoems, clearOver,    backFromScreen};
    m_kimariji = new KimarijiHandOver(
        *m_session, *m_random, *m_history,
        {over, [this] { refocusAnswerBox(); }, [this] { return m_answerBox->romajiInput(); }},
        this);
    m_field = new FieldHandOver(*m_session, *m_random, *m_history,
                                {over, [this] { return m_kimariji->isOpen(); }}, this);
    m_scores = new ScoresScreen(
        *m_session, {*m_scoreKeeper, *m_history, *m_notifier, *m_questioner},
        {m_clientArea, m_startPanel, [this](QWidget *panel) { showOverlay(panel); },
         [this] { return m_poemFile->read(); }, [this] { return m_finished; },
         [this] { m_drillSets->showLine(); }},
        this);
    m_review = new ReviewScreen(
        *m_session,
        ReviewScreen::Window{
            m_clientArea, [this](QWidget *panel) { showOverlay(panel); },
            [this] { refocusAnswerBox(); },
            [this] { m_drillSets->apply(DrillSetChoice{{DrillSet::mistakes()}}); }},
        this);
    m_preferences->attach(*m_engine, *m_answerBox, *m_menus);
    m_preferences->attachPause(*m_session, *m_menus);
#ifdef MIROKASA_VOICE
    if (m_ownSound) {
        m_voice = std::make_unique<VoiceReader>(*m_ownSound);
        m_preferences->attachVoice(*m_voice, VoiceReader::voicePathIn(programDirectory()));
        m_field->setVoice(m_voice.get());
    }
#endif
    m_passScreens = new PassScreens(
        *m_session, *m_preferences,
        PassScreens::Window{m_clientArea, [this] { return m_poemFile->path(); },
                            [this](const PoemFileError &error, const QString &path) {
                                m_poemFile->sayFailed(error, path);
                            },
                            [this](QDialog *dialog) { m_holds->boxes().watch(dialog); }},
        this);
    m_drillSets = new DrillSetScreen(
        *m_engine, *m_preferences,
        DrillSetScreen::Window{this, m_startPanel, [this] { return m_poemFile->read(); },
                               [this](QDialog *dialog) { m_holds->boxes().watch(dialog); },
                               [this] { refocusAnswerBox(); },
                               [this] { m_history->drillStarted(*m_engine); }},
        this);
    connectMenus();
    connectControls();
    startTrace::mark("screens made");
    m_scores->load();
    startTrace::mark("score.dat read, start panel laid out");
    m_startPanel->raise();
    m_startPanel->show();
    m_engine->addAnswerListener(m_scoreKeeper.get());
    // The answer box prompts a beginner: played poems count as answers already given.
    m_drillPanel->setAnswersBefore(int(std::ranges::count_if(
        m_engine->savedScore(), [](double score) { return score != unplayedWeight; })));
    m_engine->addAnswerListener(m_drillPanel);

    if (environment.closeOnTerminationSignals)
        connect(new TerminationWatcher(this), &TerminationWatcher::terminationRequested, this,
                &Form1::endAtSystemRequest);
    startAfterFirstFrame();
    resize(sizeHint());
    startTrace::mark("window made");
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this] { m_holds->followFocus(); });
}

Form1::~Form1()
{
    finish();
}

void Form1::connectMenus()
{
    connect(m_menus, &MainMenus::quitRequested, this, &QWidget::close);
    connect(m_menus, &MainMenus::drillSetRequested, m_drillSets, &DrillSetScreen::choose);
    connect(m_menus, &MainMenus::reviewRequested, this, [this] {
        // Under the 決まり字変化 and 一人取り screens the drill is out of reach, F2 included.
        if (!screenOverDrill())
            m_review->open();
    });
    connect(m_menus, &MainMenus::kimarijiChangeRequested, m_kimariji, &KimarijiHandOver::open);
    connect(m_menus, &MainMenus::fieldRequested, m_field, &FieldHandOver::open);
    connect(m_menus, &MainMenus::reviewToggleRequested, this, &Form1::escapePressed);
    connect(m_menus, &MainMenus::passRequested, m_passScreens, &PassScreens::choosePass);
    connect(m_menus, &MainMenus::stopRequested, this, [this] {
        m_review->close();
        m_session->stop();
    });
    connect(m_menus, &MainMenus::statisticsRequested, this, [this] {
        // The poems of the drill when one runs, else those of the poem file, for the kimariji.
        const QList<PoemRecord> &drilled = m_engine->poems();
        m_history->showStatistics(
            drilled.isEmpty() ? m_poemFile->readQuietly().value_or(drilled) : drilled, this);
    });
    connect(m_menus, &MainMenus::startPanelSettingsRequested, this, [this] {
        if (!m_engine->started()) {
            if (m_session->state() != DrillState::Ranking)
                m_startPanel->openSettings();
            return;
        }
        // During a drill the judged length alone, taken from the next question on.
        auto *dialog = new JudgedLengthDialog(m_engine->judgedLengthIndex(), this);
        connect(dialog, &JudgedLengthDialog::chosen, m_startPanel,
                &StartPanel::chooseJudgedLengthIndex);
        m_holds->boxes().watch(dialog);
        dialog->show();
    });
    // The guide in its own scrolling box, longer than a message box holds at a large font.
    connect(m_menus, &MainMenus::guideRequested, this, [this] {
        m_holds->boxes().watch(
            GuideDialog::showOver(this, usageGuide(QDir::toNativeSeparators(m_programDirectory),
                                                   QDir::toNativeSeparators(m_workingDirectory))));
    });
    connect(m_menus, &MainMenus::aboutRequested, this, [this] { m_notifier->notify(aboutText()); });
    connect(m_menus, &MainMenus::menuOpened, this, [this] { m_session->hold(HoldReason::Menu); });
    // Whatever a menu did, the learner goes on typing where they were, once no menu is up.
    connect(m_menus, &MainMenus::menuClosed, this, [this] {
        if (QApplication::activePopupWidget())
            return;
        m_session->release(HoldReason::Menu);
        refocusAnswerBox();
    });
}

void Form1::connectControls()
{
    connect(m_startPanel, &StartPanel::modeChosen, this, &Form1::startModeClicked);
    connect(m_startPanel, &StartPanel::passRequested, m_passScreens, &PassScreens::choosePass);
    connect(m_startPanel, &StartPanel::resetRequested, m_scores, &ScoresScreen::resetScores);
    connect(m_startPanel, &StartPanel::rankingRequested, m_scores, &ScoresScreen::showRanking);
    connect(m_answerBox, &AnswerBox::enterPressed, this,
            [this] { m_session->enter(m_answerBox->text()); });
    m_answerBox->setKeyAdmission([this](KeyKind kind) { return m_session->admitKey(kind); });
}

void Form1::startModeClicked(Mode mode)
{
    if (m_engine->started())
        return;
    const QString path = m_poemFile->path();
    if (const std::optional<PoemFileError> error = m_session->startMode(mode, path))
        m_poemFile->sayFailed(*error, path);
}

void Form1::sessionStarted(const Session &session)
{
    m_history->drillStarted(*m_engine);
    m_history->sessionStarted(session);
}

void Form1::sessionEnded(const Session &session)
{
    m_history->sessionEnded(session);
    m_passScreens->sessionEnded(session);
}

void Form1::escapePressed()
{
    // The 決まり字変化 and 一人取り screens take their own Esc; the drill under them sees none.
    if (screenOverDrill())
        return;
    if (m_session->state() == DrillState::Ranking)
        m_scores->hideRanking();
    else if (m_review->isOpen())
        m_review->close();
    else
        m_session->stop();
}

void Form1::showStartPanelAgain()
{
    if (m_passScreens->resultsPanel())
        m_passScreens->resultsPanel()->hide();
    m_review->hide();
    setWindowTitle(QString::fromUtf16(programTitle));
    // Under the start panel the answer box takes no keys, as before the first drill.
    m_answerBox->setFocusPolicy(Qt::NoFocus);
    m_answerBox->clear();
    m_startPanel->show();
    m_startPanel->raise();
    m_menus->setStartPanelShown(true);
    if (auto *first = m_startPanel->findChild<QPushButton *>(QStringLiteral("Command2")))
        first->setFocus(Qt::OtherFocusReason);
}

void Form1::markAnswerAt(qsizetype position)
{
    m_answerBox->setSelection(int(position), 1);
}

KimarijiChangeScreen &Form1::kimarijiChange() const
{
    return m_kimariji->screen();
}

QWidget *Form1::statisticsWindow() const
{
    return m_history->statisticsWindow();
}

void Form1::showOverlay(QWidget *panel)
{
    m_clientLayout->showOver(panel);
}

void Form1::startAfterFirstFrame()
{
    // Each in a turn of its own, so that the turn that follows the first frame stays as short as
    // it was.
    const auto connectSound = [this] {
        if (m_ownSound)
            m_ownSound->connect();
        m_preferences->startVoice();
    };
    // The history loads Qt Sql and SQLite and checks its file.
    const auto startHistory = [this] {
        m_history->startRecording(*m_session);
        emit firstFrameShown();
    };
    // The poem file, which the start panel's count needs.
    const auto countDrillSet = [this] { m_drillSets->poemsRead(m_poemFile->readQuietly()); };
    // The settings panel, which the first frame hides.
    const auto makeSettings = [this] { m_startPanel->makeSettingsPanel(); };
    idleTurns::afterFirstPaint(m_startPanel, this,
                               {makeSettings, connectSound, startHistory, countDrillSet});
}

void Form1::closeEvent(QCloseEvent *event)
{
    finish();
    event->accept();
}

void Form1::endAtSystemRequest()
{
    if (m_ownNotifier) {
        m_ownNotifier->sayInstead([folder = m_programDirectory](const QString &message) {
            keepForNextStart(folder, message);
        });
    }
    close();
}

void Form1::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // A 決まり字変化 run under way is booked as unfinished.
    m_kimariji->finish();
    m_field->finish();
    // Whatever was answered is booked already; no pause or tone is waited for.
    m_session->close();
    // A box left up would keep the program running after its window.
    m_holds->boxes().closeAll();
    // What goes wrong from here on is said in a box that outlives the window.
    if (m_ownNotifier)
        m_ownNotifier->standAlone();
    // A length typed but not yet confirmed counts, as it does when the field is left.
    m_startPanel->confirmTypedJudgedLength();
    m_log->closeLog();
    m_scoreKeeper->saveLast();
}

void Form1::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void Form1::setResultLine(const QString &text)
{
    m_drillPanel->setResultLine(text);
}

void Form1::showState(DrillState state, HoldReasons holds)
{
    // Assistive technology and the tests follow the drill by it; a screen over the drill, while
    // it lies there, is what the learner is in.
    if (m_kimariji && m_kimariji->isOpen())
        setAccessibleDescription(QStringLiteral("決まり字変化"));
    else if (m_field && m_field->isOpen())
        setAccessibleDescription(QStringLiteral("一人取り"));
    else
        setAccessibleDescription(drillStateName(state));
    if (state == DrillState::StartPanel && !m_startPanel->isVisible())
        showStartPanelAgain();
    m_drillPanel->showIdle(state == DrillState::Held && holds.has(HoldReason::Idle));
    if (state == DrillState::Feedback) {
        // What the input method was composing goes, and nothing more is composed until the next
        // question: keys of the pause reach the box raw, and are dropped there.
        m_drillPanel->setComposing(false);
    } else if (state == DrillState::Revealing || state == DrillState::Open) {
        m_drillPanel->setComposing(true);
        refocusAnswerBox();
    }
}

void Form1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        m_holds->followFocus();
    QWidget::changeEvent(event);
}

void Form1::showQuestion(const QString &question, Mode mode)
{
    m_drillPanel->showQuestion(question, mode);
}

void Form1::showDecidedQuestion(const QString &question, int decidedLength)
{
    m_drillPanel->showDecidedQuestion(question, decidedLength);
}

void Form1::clearAnswer()
{
    m_answerBox->clear();
}

bool Form1::screenOverDrill() const
{
    return m_kimariji->isOpen() || m_field->isOpen();
}

void Form1::refocusAnswerBox()
{
    if (!m_engine->started() || !isActiveWindow() || QApplication::activeModalWidget())
        return;
    if (screenOverDrill() || m_review->keepKeys())
        return;
    m_answerBox->setFocus(Qt::OtherFocusReason);
}

void Form1::applyDrillSet(const DrillSetChoice &choice)
{
    m_drillSets->apply(choice);
}

void Form1::showDrill()
{
    m_startPanel->hide();
    m_menus->setStartPanelShown(false);
    m_drillPanel->takeKeys();
}
