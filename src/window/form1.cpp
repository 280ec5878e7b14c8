// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form1.h"

#include "drill/engine/drillengine.h"
#include "drill/engine/readingpace.h"
#include "drill/poems/goshiki.h"
#include "drill/poems/poemfile.h"
#include "drill/randomsource.h"
#include "drill/results/ranking.h"
#include "drill/results/runreview.h"
#include "drill/session/drillsession.h"
#include "drill/session/session.h"
#include "drill/sets/drillsets.h"
#include "drill/sets/startpaneltext.h"
#include "history/drillrecord.h"
#include "history/historyfile.h"
#include "store/answerlogfile.h"
#include "store/preferences.h"
#include "store/scorefile.h"
#include "store/scorekeeper.h"
#include "window/boxes/dialoghold.h"
#include "window/boxes/guidedialog.h"
#include "window/boxes/helptexts.h"
#include "window/boxes/holdingnotifier.h"
#include "window/boxes/messageboxnotifier.h"
#include "window/boxes/questioner.h"
#include "window/controls/artwork.h"
#include "window/controls/clientarealayout.h"
#include "window/controls/formcontrols.h"
#include "window/field/fieldscreen.h"
#include "window/kimariji/kimarijichangescreen.h"
#include "window/panels/answerbox.h"
#include "window/panels/drillpanel.h"
#include "window/panels/drillsetdialog.h"
#include "window/panels/reviewpanel.h"
#include "window/panels/startpanel.h"
#include "window/results/passscreens.h"
#include "window/results/resultspanel.h"
#include "window/settings/mainmenus.h"
#include "window/settings/preferencescontroller.h"
#include "window/system/eventloopclock.h"
#include "window/system/historyaccess.h"
#include "window/system/programfiles.h"
#include "window/system/terminationwatcher.h"
#ifdef MIROKASA_VOICE
#include "voice/voicereader.h"
#endif

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Command6 sits this far inside the ranking view's right edge and below its top.
constexpr int closeButtonRightInsetTwips = 450;
constexpr int closeButtonTopInsetTwips = 150;

constexpr char16_t scoreResetQuestion[] =
    u"100首すべての成績（重み）を初期化しますか？\n"
    u"得意札・苦手札の順位も初めからになります。これまでの履歴は消えません。";
constexpr char16_t scoreResetDone[] = u"100首すべての成績（重み）を初期化しました。";

} // namespace

Form1::Form1(FormEnvironment environment, QWidget *parent)
    : QWidget(parent),
      m_programDirectory(environment.programDirectory.isEmpty() ? programDirectory()
                                                                : environment.programDirectory),
      m_workingDirectory(environment.workingDirectory.isEmpty() ? QDir::currentPath()
                                                                : environment.workingDirectory)
{
    if (environment.sound) {
        m_sound = environment.sound;
    } else {
        // Connecting loads the sound library, which would compete with the window's first frame.
        m_ownSound = std::make_unique<SystemSound>(SystemSound::Connect::OnRequest);
        m_sound = m_ownSound.get();
    }
    m_dialogHold = std::make_unique<DialogHold>([this](bool held) {
        keepInputFromWindow(m_dialogHold->openCount() > 0);
        dialogHeld(held);
    });
    if (!environment.notifier || !environment.questioner) {
        m_ownNotifier = std::make_unique<MessageBoxNotifier>(this);
        m_ownNotifier->setBoxOpened([this](QDialog *box) { m_dialogHold->watch(box); });
    }
    m_notifier = environment.notifier ? environment.notifier : m_ownNotifier.get();
    m_questioner = environment.questioner ? environment.questioner : m_ownNotifier.get();
    if (environment.random) {
        m_random = environment.random;
    } else {
        m_ownRandom = std::make_unique<ClockSeededRandom>();
        m_random = m_ownRandom.get();
    }
    m_holdingNotifier = std::make_unique<HoldingNotifier>(*m_notifier, *m_questioner,
                                                          [this](bool held) { dialogHeld(held); });
    m_notifier = m_holdingNotifier.get();
    m_questioner = m_holdingNotifier.get();
    m_log = std::make_unique<AnswerLogFile>(m_workingDirectory, *m_notifier);
    m_clock = std::make_unique<EventLoopClock>(this);
    DrillStateView &stateView = *this;
    m_session = std::make_unique<DrillSession>(
        DrillSurroundings{*this, *m_sound, *m_random, *m_notifier, *m_log}, *m_clock, stateView);
    m_engine = &m_session->engine();
    // Nothing is loaded yet: the modules come after the first frame.
    m_history = std::make_unique<HistoryAccess>(environment.moduleDirectory.isEmpty()
                                                    ? QCoreApplication::applicationDirPath()
                                                    : environment.moduleDirectory,
                                                historyFilePath(m_programDirectory), *m_notifier);
    m_runReview = std::make_unique<RunReview>();
    m_engine->addAnswerListener(m_runReview.get());

    const QString title = QString::fromUtf16(programTitle);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(title);
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(controlFont());

    // The menu bar sits above the client area, whose panels lie over one another and follow its
    // size; the window is as small as they let it be, and may be made larger.
    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    m_clientLayout = new ClientAreaLayout(m_clientArea);
    m_preferences =
        new PreferencesController(preferencesFilePath(m_programDirectory), *m_notifier, this);
    m_menus = new MainMenus(m_preferences->preferences(), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menus->menuBar());
    layout->addWidget(m_clientArea);

    // Load, in its order: the two setting lists, the score file, the engine, the start panel.
    buildControls();
    m_kimarijiChange = new KimarijiChangeScreen(*m_clientArea, *m_random, this);
    m_field = new FieldScreen(*m_clientArea, *m_random, this);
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
        PassScreens::Window{m_clientArea,
                            [this] { return findPoemFile(m_workingDirectory, m_programDirectory); },
                            [this](const PoemFileError &error, const QString &path) {
                                m_notifier->notify(poemFileMessage(error, path));
                            },
                            [this](bool held) { dialogHeld(held); }},
        this);
    connectMenus();
    connectControls();
    loadScoreFile();
    placeStartPanel();
    m_scoreKeeper = std::make_unique<ScoreKeeper>(scoreFilePath(m_programDirectory), *m_notifier,
                                                  [this] { return currentScores(); });
    m_engine->addAnswerListener(m_scoreKeeper.get());

    if (environment.closeOnTerminationSignals) {
        auto *watcher = new TerminationWatcher(this);
        connect(watcher, &TerminationWatcher::terminationRequested, this, &QWidget::close);
    }
    m_startPanel->installEventFilter(this);
    m_clientArea->installEventFilter(this);
    resize(sizeHint());
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &Form1::followFocus);
}

Form1::~Form1()
{
    finish();
}

void Form1::buildControls()
{
    m_drillPanel = new DrillPanel(m_clientArea);
    m_answerBox = m_drillPanel->answerBox();
    m_clientLayout->addWidget(m_drillPanel);

    m_startPanel = new StartPanel(m_clientArea);
    m_clientLayout->addWidget(m_startPanel);

    // The ranking view lies above the start panel, so it is made after it.
    m_rankingText =
        place(new QPlainTextEdit(m_clientArea), QStringLiteral("Text2"), twips(0, 0, 2775, 2535));
    m_rankingText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rankingText->setReadOnly(true);
    m_rankingText->installEventFilter(this);
    m_rankingText->hide();
    m_clientLayout->addWidget(m_rankingText);
    m_rankingCloseButton = button(m_clientArea, QStringLiteral("Command6"), twips(0, 0, 435, 315),
                                  QStringLiteral("X"));
    m_rankingCloseButton->hide();

    m_rankingSorter = place(new QListWidget(m_clientArea), QStringLiteral("List1"), QRect());
    m_rankingSorter->hide();
}

void Form1::connectMenus()
{
    connect(m_menus, &MainMenus::quitRequested, this, &QWidget::close);
    connect(m_menus, &MainMenus::drillSetRequested, this, &Form1::chooseDrillSet);
    connect(m_menus, &MainMenus::reviewRequested, this, &Form1::showReview);
    connect(m_menus, &MainMenus::kimarijiChangeRequested, this, &Form1::showKimarijiChange);
    connect(m_menus, &MainMenus::fieldRequested, this, &Form1::showField);
    connect(m_field, &FieldScreen::closed, this, &Form1::kimarijiChangeClosed);
    connect(m_field, &FieldScreen::runEnded, this,
            [this](const QDateTime &started, const FieldRunResults &results) {
                m_history->fieldRunEnded(started, results);
            });
    connect(m_kimarijiChange, &KimarijiChangeScreen::closed, this, &Form1::kimarijiChangeClosed);
    connect(m_kimarijiChange, &KimarijiChangeScreen::runEnded, this,
            [this](const QDateTime &started, const KimarijiRunResults &results) {
                m_history->kimarijiRunEnded(started, results);
            });
    connect(m_menus, &MainMenus::reviewToggleRequested, this, &Form1::escapePressed);
    connect(m_menus, &MainMenus::passRequested, m_passScreens, &PassScreens::choosePass);
    connect(m_menus, &MainMenus::stopRequested, this, [this] {
        closeReview();
        m_session->stop();
    });
    connect(m_menus, &MainMenus::statisticsRequested, this, &Form1::showStatistics);
    connect(m_menus, &MainMenus::startPanelSettingsRequested, this, [this] {
        if (!m_engine->started() && m_session->state() != DrillState::Ranking)
            m_startPanel->openSettings();
    });
    connect(m_preferences, &PreferencesController::tomofudaJudgingChanged, this,
            &Form1::showDrillSetOnStartPanel);
    connect(m_menus, &MainMenus::guideRequested, this, &Form1::showGuide);
    connect(m_menus, &MainMenus::aboutRequested, this, &Form1::showAbout);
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
    connect(m_startPanel, &StartPanel::resetRequested, this, &Form1::resetScores);
    connect(m_startPanel, &StartPanel::rankingRequested, this, &Form1::showRanking);
    connect(m_rankingCloseButton, &QPushButton::clicked, this, &Form1::hideRanking);
    connect(m_answerBox, &AnswerBox::enterPressed, this,
            [this] { m_session->enter(m_answerBox->text()); });
    // Keys and compositions are seen before the box takes them; a paste or a drop only as an edit.
    m_answerBox->installEventFilter(this);
    connect(m_answerBox, &QLineEdit::textEdited, this,
            [this] { m_session->admitKey(KeyKind::Typing); });

    // The settings live in the controls and in the engine alike, and change only before a drill.
    connect(m_startPanel, &StartPanel::questionLengthChosen, this, [this](QuestionLength length) {
        if (!m_engine->started())
            m_engine->setQuestionLength(length);
    });
    connect(m_startPanel, &StartPanel::judgedLengthIndexChosen, this, [this](int index) {
        if (!m_engine->started())
            m_engine->setJudgedLengthIndex(index);
        showDrillSetOnStartPanel();
    });
    connect(m_startPanel, &StartPanel::tomofudaJudgingRequested, this,
            [this] { m_preferences->setTomofudaJudging(true); });
    connect(m_startPanel, &StartPanel::logToggled, this, [this](bool on) {
        if (!m_engine->started())
            m_engine->setLogEnabled(on);
    });
}

void Form1::loadScoreFile()
{
    const Scores scores = loadScores(scoreFilePath(m_programDirectory), *m_notifier);
    m_startPanel->showSettings(scores.settings);
    // The panel shows them without a signal, so all three are handed over here.
    m_engine->setQuestionLength(m_startPanel->questionLength());
    m_engine->setJudgedLengthIndex(m_startPanel->judgedLengthIndex());
    m_engine->setLogEnabled(m_startPanel->logEnabled());

    QList<double> weights = scores.weights;
    weights.resize(poemCount, unplayedWeight);
    m_session->startUp(weights);
}

void Form1::placeStartPanel()
{
    m_startPanel->raise();
    m_rankingText->raise();
    m_rankingCloseButton->raise();
    m_startPanel->show();
}

void Form1::startModeClicked(Mode mode)
{
    if (m_engine->started())
        return;
    const QString path = findPoemFile(m_workingDirectory, m_programDirectory);
    const std::optional<PoemFileError> error = m_session->startMode(mode, path);
    if (error)
        m_notifier->notify(poemFileMessage(*error, path));
}

void Form1::sessionStarted(const Session &session)
{
    m_history->drillStarted(drillRecord());
    m_history->sessionStarted(session);
}

void Form1::sessionEnded(const Session &session)
{
    m_history->sessionEnded(session);
    m_passScreens->sessionEnded(session);
}

void Form1::escapePressed()
{
    // The 決まり字変化 screen takes its own Esc; the drill under it sees none.
    if (m_kimarijiChange->isOpen())
        return;
    if (m_session->state() == DrillState::Ranking)
        hideRanking();
    else if (m_reviewPanel && m_reviewPanel->isVisible())
        closeReview();
    else
        m_session->stop();
}

void Form1::showStartPanelAgain()
{
    if (m_passScreens->resultsPanel())
        m_passScreens->resultsPanel()->hide();
    if (m_reviewPanel)
        m_reviewPanel->hide();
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

void Form1::startHistory()
{
    if (AnswerListener *recording = m_history->startRecording()) {
        m_engine->addAnswerListener(recording);
        if (m_engine->started()) {
            m_history->drillStarted(drillRecord());
            m_history->sessionStarted(m_session->session());
        }
    }
}

DrillRecord Form1::drillRecord() const
{
    DrillRecord drill;
    drill.started = QDateTime::currentDateTime();
    drill.mode = m_engine->mode().value_or(Mode::UpperPhrase);
    drill.questionLength = m_engine->questionLength();
    drill.judgedLength = m_engine->judgedLength();
    if (!m_engine->drillSet().isAll())
        drill.drillSet = m_engine->drillSet().shortName();
    return drill;
}

QWidget *Form1::statisticsWindow() const
{
    return m_history->statisticsWindow();
}

void Form1::showStatistics()
{
    // The poems of the drill when one runs, else those of the poem file, for the kimariji.
    QList<PoemRecord> poems = m_engine->poems();
    if (poems.isEmpty())
        poems = readPoemFile(findPoemFile(m_workingDirectory, m_programDirectory)).poems;
    QStringList colours;
    for (int number = 1; number <= poemCount; ++number)
        colours.append(goshikiColour(number));
    m_history->showStatistics(poems, colours, goshikiColours(), this);
}

QString Form1::poemFileMessage(const PoemFileError &error, const QString &path) const
{
    QString message = error.message();
    if (!QFileInfo::exists(path)) {
        message += QStringLiteral("\nプログラムのフォルダ「%1」にもありません。")
                       .arg(QDir::toNativeSeparators(m_programDirectory));
    }
    return message;
}

void Form1::showRanking()
{
    if (m_engine->started())
        return;
    m_rankingSorter->clear();
    const QString path = findPoemFile(m_workingDirectory, m_programDirectory);
    const PoemFileContents contents = readPoemFile(path);
    if (contents.error) {
        m_notifier->notify(poemFileMessage(*contents.error, path));
        return;
    }
    // The rule of which poems rank and in what order is the drill's; the sorter only holds them.
    const RankedLines ranked = rankedLines(m_engine->savedScore(), contents.poems);
    m_rankingSorter->addItems(ranked.lines);
    if (m_rankingSorter->count() < rankingMinimumPlayed) {
        m_notifier->notify(QString::fromUtf16(rankingTooFewPlayed));
        return;
    }

    if (!m_session->showRanking())
        return;
    // Under the ranking the start panel's controls take no key and no focus.
    m_startPanel->setEnabled(false);
    m_rankingText->show();
    m_rankingText->setPlainText(rankingText(ranked.lines, ranked.unplayedCount));
    m_rankingCloseButton->show();
    m_rankingText->raise();
    placeRankingCloseButton();
    m_rankingCloseButton->raise();
    m_rankingText->setFocus(Qt::OtherFocusReason);
}

void Form1::placeRankingCloseButton()
{
    // As the view follows the client area, so does its button; the lay-out comes first.
    m_clientLayout->activate();
    const QSize size = m_rankingCloseButton->sizeHint().expandedTo(
        QSize(m_rankingCloseButton->width(), m_rankingCloseButton->height()));
    m_rankingCloseButton->setGeometry(m_rankingText->x() + m_rankingText->width() - size.width() -
                                          closeButtonRightInsetTwips / twipsPerPixel,
                                      m_rankingText->y() + closeButtonTopInsetTwips / twipsPerPixel,
                                      size.width(), size.height());
}

void Form1::showOverlay(QWidget *panel)
{
    if (panel->parentWidget() != m_clientArea)
        panel->setParent(m_clientArea);
    if (!m_clientLayout->holds(panel))
        m_clientLayout->addWidget(panel);
    panel->show();
    panel->raise();
    m_clientLayout->activate();
}

void Form1::showDrillSetOnStartPanel()
{
    const DrillSetChoice choice =
        DrillSetChoice::fromStringList(m_preferences->preferences().drillSet);
    if (!m_startPanelPoems) {
        // The count waits for the poem file, which is read once the first frame is up.
        m_startPanel->showDrillSet(
            QStringLiteral("出題範囲：%1").arg(narrowedChoice(choice).shortName()), false);
        return;
    }
    const DrillSetContext context{
        *m_startPanelPoems, m_engine->weight(), m_engine->mistakenThisRun(),
        m_preferences->preferences().weakCardCount, m_engine->judgedLength()};
    m_startPanel->showDrillSet(
        drillSetLine(choice, context),
        tomofudaHintApplies(choice, context, m_preferences->preferences().tomofudaJudging));
}

void Form1::hideRanking()
{
    m_rankingText->hide();
    m_rankingCloseButton->hide();
    m_startPanel->setEnabled(true);
    m_session->closeRanking();
    m_startPanel->focusRankingButton();
}

bool Form1::rankingKeystroke(QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Taken before the window's Esc shortcut can see it.
    event->accept();
    if (event->type() == QEvent::KeyPress)
        hideRanking();
    return true;
}

void Form1::resetScores()
{
    if (m_engine->started())
        return;
    m_questioner->askYesNo(QString::fromUtf16(scoreResetQuestion), [this](bool yes) {
        // The box may close at the window's close, or after a drill has begun under it.
        if (yes && !m_finished && !m_engine->started())
            applyScoreReset();
    });
}

void Form1::applyScoreReset()
{
    // The history keeps the weights as they were, for 成績 to mark the reset and read across it.
    const QList<double> before = m_engine->weight();
    m_engine->resetScores();
    // At once, as after an answer, rather than only at close.
    m_scoreKeeper->saveNow();
    m_history->scoresReset(before);
    m_notifier->notify(QString::fromUtf16(scoreResetDone));
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_answerBox)
        return answerBoxKeystroke(event) || QWidget::eventFilter(watched, event);
    if (watched == m_rankingText)
        return rankingKeystroke(event) || QWidget::eventFilter(watched, event);
    if (watched == m_clientArea && event->type() == QEvent::Resize &&
        m_rankingCloseButton->isVisible())
        placeRankingCloseButton();
    if (watched == m_startPanel && event->type() == QEvent::Paint) {
        m_startPanel->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (m_ownSound)
                m_ownSound->connect();
            m_preferences->startVoice();
            // A turn later still: the history loads Qt Sql and SQLite and checks its file, and
            // the turn that follows the first frame stays as short as it was.
            QTimer::singleShot(0, this, [this] {
                startHistory();
                emit firstFrameShown();
                // A turn of its own for the poem file, which the start panel's count needs.
                QTimer::singleShot(0, this, [this] {
                    const PoemFileContents contents =
                        readPoemFile(findPoemFile(m_workingDirectory, m_programDirectory));
                    if (!contents.error)
                        m_startPanelPoems = contents.poems;
                    showDrillSetOnStartPanel();
                });
            });
        });
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::closeEvent(QCloseEvent *event)
{
    finish();
    event->accept();
}

void Form1::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // A 決まり字変化 run under way is booked as unfinished.
    m_kimarijiChange->finish();
    m_field->finish();
    // Whatever was answered is booked already; no pause or tone is waited for.
    m_session->close();
    // A box left up would keep the program running after its window.
    m_dialogHold->closeAll();
    // What goes wrong from here on is said in a box that outlives the window.
    if (m_ownNotifier)
        m_ownNotifier->standAlone();
    // A length typed but not yet confirmed counts, as it does when the field is left.
    m_startPanel->confirmTypedJudgedLength();
    m_log->closeLog();
    // A save after an answer still under way must not land after this one.
    m_scoreKeeper->waitForSave();
    saveScores(scoreFilePath(m_programDirectory), currentScores(), *m_notifier);
}

Scores Form1::currentScores() const
{
    Scores scores;
    scores.weights = m_engine->weight();
    scores.settings = ScoreSettings{m_engine->questionLength(), m_engine->judgedLengthIndex(),
                                    m_engine->logEnabled()};
    return scores;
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
    // Assistive technology and the tests follow the drill by it; the 決まり字変化 screen, while
    // it lies over the drill, is what the learner is in.
    setAccessibleDescription(m_kimarijiChange && m_kimarijiChange->isOpen()
                                 ? QStringLiteral("決まり字変化")
                                 : drillStateName(state));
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

void Form1::dialogHeld(bool held)
{
    m_dialogsOpen += held ? 1 : -1;
    if (!m_session)
        return;
    if (m_dialogsOpen > 0) {
        m_session->hold(HoldReason::Dialog);
        return;
    }
    m_session->release(HoldReason::Dialog);
    refocusAnswerBox();
}

void Form1::keepInputFromWindow(bool keep)
{
    if (!m_clientArea || m_clientArea->isEnabled() == !keep)
        return;
    if (keep)
        m_focusBeforeBoxes = focusWidget();
    m_clientArea->setEnabled(!keep);
    // A box of the load may come before the menus are made.
    if (m_menus)
        m_menus->menuBar()->setEnabled(!keep);
    // Esc is the window's own, in no menu.
    for (QAction *action : actions())
        action->setEnabled(!keep);
    if (!keep && m_focusBeforeBoxes && !m_engine->started())
        m_focusBeforeBoxes->setFocus(Qt::OtherFocusReason);
}

void Form1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        followFocus();
    QWidget::changeEvent(event);
}

void Form1::followFocus()
{
    if (!m_session)
        return;
    // Away when another program has the keys, or another window of this one; a popup menu
    // closing may leave no window active for a moment, and that is no other window.
    const QWidget *active = QApplication::activeWindow();
    const bool away =
        QGuiApplication::applicationState() != Qt::ApplicationActive || (active && active != this);
    if (away) {
        m_session->hold(HoldReason::FocusAway);
        return;
    }
    if (!m_session->holds().has(HoldReason::FocusAway))
        return;
    // An Enter released in another window was never seen here.
    m_enterRepeat.forget();
    m_session->release(HoldReason::FocusAway);
    refocusAnswerBox();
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

void Form1::refocusAnswerBox()
{
    if (!m_engine->started() || !isActiveWindow() || QApplication::activeModalWidget())
        return;
    if (m_kimarijiChange->isOpen())
        return;
    // The review keeps the keys while it is open: the question behind it is out of sight.
    if (m_reviewPanel && m_reviewPanel->isVisible()) {
        if (!m_reviewPanel->isAncestorOf(QApplication::focusWidget()))
            m_reviewPanel->takeFocus();
        return;
    }
    m_answerBox->setFocus(Qt::OtherFocusReason);
}

void Form1::showGuide()
{
    // Its own scrolling box, since the guide is longer than a message box holds at a large font.
    auto *guide = new GuideDialog(usageGuide(QDir::toNativeSeparators(m_programDirectory),
                                             QDir::toNativeSeparators(m_workingDirectory)),
                                  this);
    guide->setAttribute(Qt::WA_DeleteOnClose);
    m_dialogHold->watch(guide);
    guide->show();
}

void Form1::showAbout()
{
    m_notifier->notify(aboutText());
}

void Form1::chooseDrillSet()
{
    const QString path = findPoemFile(m_workingDirectory, m_programDirectory);
    const PoemFileContents contents = readPoemFile(path);
    if (contents.error) {
        m_notifier->notify(poemFileMessage(*contents.error, path));
        refocusAnswerBox();
        return;
    }
    const DrillSetContext context{contents.poems, m_engine->weight(), m_engine->mistakenThisRun(),
                                  m_preferences->preferences().weakCardCount,
                                  m_engine->judgedLength()};
    auto *dialog = new DrillSetDialog(context, m_engine->drillSet(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        m_preferences->keepWeakCardCount(dialog->weakCount());
        applyDrillSet(dialog->choice());
    });
    // Held until it closes; the window goes on meanwhile, taking no input.
    m_dialogHold->watch(dialog);
    dialog->show();
}

void Form1::applyDrillSet(const DrillSetChoice &choice)
{
    // What the start panel counts is what the drill draws, now and at the next start.
    const DrillSetChoice drilled = narrowedChoice(choice);
    m_preferences->keepDrillSet(drilled);
    m_engine->setDrillSet(drilled, m_preferences->preferences().weakCardCount);
    showDrillSetOnStartPanel();
    // Another set is another drill in the history.
    if (m_engine->started())
        m_history->drillStarted(drillRecord());
}

void Form1::hideStartPanel()
{
    m_startPanel->hide();
    m_menus->setStartPanelShown(false);
    m_drillPanel->takeKeys();
}

bool Form1::answerBoxKeystroke(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // A release that went to another widget is never seen, so Enter counts as up on return.
        m_enterRepeat.forget();
        return false;
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            m_enterRepeat.release(key->isAutoRepeat(), key->timestamp());
        return false;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // A held Enter judges once, however long it is held and whatever it held over.
            if (!m_enterRepeat.press(key->isAutoRepeat(), key->timestamp()))
                return true;
            return !m_session->admitKey(KeyKind::Enter);
        }
        // Esc opens the review; neither it nor a bare modifier nor an editing key starts an
        // answer.
        const bool typed = !key->text().isEmpty() && !key->text().front().isNonCharacter() &&
                           key->text().front().isPrint();
        return !m_session->admitKey(typed ? KeyKind::Typing : KeyKind::Editing);
    }
    case QEvent::InputMethod: {
        const auto *im = static_cast<QInputMethodEvent *>(event);
        const bool typed = !im->preeditString().isEmpty() || !im->commitString().isEmpty();
        if (m_session->admitKey(typed ? KeyKind::Typing : KeyKind::Editing))
            return false;
        // Dropped: whatever the input method was composing goes too.
        if (typed)
            QGuiApplication::inputMethod()->reset();
        return true;
    }
    default:
        return false;
    }
}

void Form1::showReview()
{
    // Under the 決まり字変化 screen the drill is out of reach, F2 included.
    if (m_kimarijiChange->isOpen())
        return;
    if (!m_reviewPanel) {
        // Made when first asked for, so the start panel's first frame does not wait for it.
        m_reviewPanel = new ReviewPanel(m_clientArea);
        connect(m_reviewPanel, &ReviewPanel::closeRequested, this, &Form1::closeReview);
        connect(m_reviewPanel, &ReviewPanel::practiseMistakesRequested, this,
                &Form1::practiseMistakes);
    }
    const RunSummary summary = m_runReview->summary(m_engine->askedCount());
    m_session->hold(HoldReason::Review);
    m_reviewPanel->showReview(reviewText(summary, m_engine->poems()), !summary.mistakes.isEmpty());
    showOverlay(m_reviewPanel);
}

void Form1::closeReview()
{
    if (m_reviewPanel)
        m_reviewPanel->hide();
    m_session->release(HoldReason::Review);
    refocusAnswerBox();
}

void Form1::practiseMistakes()
{
    closeReview();
    applyDrillSet(DrillSetChoice{{DrillSet::mistakes()}});
}

void Form1::showKimarijiChange()
{
    if (m_kimarijiChange->isOpen())
        return;
    // The poem file is read as the ranking reads it: now, and said when it cannot be used.
    const QString path = findPoemFile(m_workingDirectory, m_programDirectory);
    const PoemFileContents contents = readPoemFile(path);
    if (contents.error) {
        m_notifier->notify(poemFileMessage(*contents.error, path));
        refocusAnswerBox();
        return;
    }
    // The screen replaces whatever lay over the drill; closing it comes back to the drill.
    if (m_session->state() == DrillState::Ranking)
        hideRanking();
    if (m_reviewPanel && m_reviewPanel->isVisible()) {
        m_reviewPanel->hide();
        m_session->release(HoldReason::Review);
    }
    m_session->hold(HoldReason::KimarijiChange);
    // Nothing under the screen takes a key or the focus meanwhile.
    m_startPanel->setEnabled(false);
    m_drillPanel->setEnabled(false);
    m_kimarijiChange->open(contents.poems, m_answerBox->romajiInput());
    setAccessibleDescription(QStringLiteral("決まり字変化"));
}

void Form1::showField()
{
    if (m_field->isOpen() || m_kimarijiChange->isOpen())
        return;
    const QString path = findPoemFile(m_workingDirectory, m_programDirectory);
    const PoemFileContents contents = readPoemFile(path);
    if (contents.error) {
        m_notifier->notify(poemFileMessage(*contents.error, path));
        return;
    }
    if (m_session->state() == DrillState::Ranking)
        hideRanking();
    // The drill waits under the screen as under 決まり字変化's, and takes no key.
    m_session->hold(HoldReason::KimarijiChange);
    m_startPanel->setEnabled(false);
    m_drillPanel->setEnabled(false);
    m_field->open(contents.poems);
    m_history->readFullKimarijiTakes(
        [this](const QHash<int, QList<qint64>> &takes) { m_field->setEarlierTakes(takes); });
    setAccessibleDescription(QStringLiteral("一人取り"));
}

void Form1::kimarijiChangeClosed()
{
    m_startPanel->setEnabled(true);
    m_drillPanel->setEnabled(true);
    setAccessibleDescription(drillStateName(m_session->state()));
    m_session->release(HoldReason::KimarijiChange);
    if (m_engine->started())
        refocusAnswerBox();
    else
        m_startPanel->setFocus(Qt::OtherFocusReason);
}
