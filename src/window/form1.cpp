// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form1.h"

#include "drill/drillengine.h"
#include "drill/drillsets.h"
#include "drill/goshiki.h"
#include "drill/poemfile.h"
#include "drill/randomsource.h"
#include "drill/ranking.h"
#include "drill/readingpace.h"
#include "drill/runreview.h"
#include "drill/tatelayout.h"
#include "history/drillrecord.h"
#include "history/historyfile.h"
#include "store/answerlogfile.h"
#include "store/preferences.h"
#include "store/scorefile.h"
#include "store/scorekeeper.h"
#include "window/answerbox.h"
#include "window/artwork.h"
#include "window/drillsetdialog.h"
#include "window/helptexts.h"
#include "window/historyaccess.h"
#include "window/mainmenus.h"
#include "window/messageboxnotifier.h"
#include "window/programfiles.h"
#include "window/questioner.h"
#include "window/reviewpanel.h"
#include "window/staleenterfilter.h"
#include "window/terminationwatcher.h"
#include "window/watchedsound.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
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

// The window is laid out in twips; at 96 dots per inch 15 twips make one pixel.
constexpr int twipsPerPixel = 15;
constexpr int clientWidthTwips = 8655;
constexpr int clientHeightTwips = 2520;
constexpr int timerPeriodMs = 10;
constexpr int judgedLengthEntries = 12;
// Command6 sits this far inside the ranking view's right edge and below its top.
constexpr int closeButtonRightInsetTwips = 450;
constexpr int closeButtonTopInsetTwips = 150;

QRect twips(int left, int top, int width, int height)
{
    return QRect(left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel,
                 height / twipsPerPixel);
}

QFont font(const QStringList &families, qreal pointSize, bool bold, QFont::StyleHint hint)
{
    QFont f;
    f.setFamilies(families);
    f.setStyleHint(hint);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

// "ＭＳ 明朝" where it exists, else a Mincho with Japanese glyph forms.
QFont msMincho(qreal pointSize, bool bold)
{
    return font({QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"),
                 QStringLiteral("Noto Serif CJK JP"), QStringLiteral("serif")},
                pointSize, bold, QFont::Serif);
}

// "ＭＳ Ｐ明朝", the proportional one, with the same kind of fallbacks.
QFont msPMincho(qreal pointSize)
{
    return font({QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"),
                 QStringLiteral("Noto Serif CJK JP"), QStringLiteral("serif")},
                pointSize, false, QFont::Serif);
}

// The face of every control that names none: the Japanese system's usual dialog font.
QFont controlFont()
{
    return font({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                 QStringLiteral("Noto Sans CJK JP"), QStringLiteral("sans-serif")},
                9, false, QFont::SansSerif);
}

template <typename W> W *place(W *widget, const QString &name, const QRect &geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QLabel *label(QWidget *parent, const QString &name, const QRect &geometry, const QString &text)
{
    auto *l = place(new QLabel(text, parent), name, geometry);
    // A poem or a message is never markup.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QPushButton *button(QWidget *parent, const QString &name, const QRect &geometry,
                    const QString &text)
{
    return place(new QPushButton(text, parent), name, geometry);
}

// The judged length typed into Combo2's edit field, half- or full-width digits; 0 when none.
int typedJudgedLength(const QString &typed)
{
    QString digits;
    for (const QChar c : typed.trimmed()) {
        const int value = c.digitValue();
        if (value < 0 || (c.unicode() > u'9' && (c.unicode() < u'０' || c.unicode() > u'９')))
            return 0;
        digits += QChar(u'0' + value);
    }
    bool ok = false;
    const int length = digits.toInt(&ok);
    return ok && length >= 3 && length <= 14 ? length : 0;
}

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
    if (!environment.notifier || !environment.questioner)
        m_ownNotifier = std::make_unique<MessageBoxNotifier>(this);
    m_notifier = environment.notifier ? environment.notifier : m_ownNotifier.get();
    m_questioner = environment.questioner ? environment.questioner : m_ownNotifier.get();
    if (environment.random) {
        m_random = environment.random;
    } else {
        m_ownRandom = std::make_unique<ClockSeededRandom>();
        m_random = m_ownRandom.get();
    }
    m_log = std::make_unique<AnswerLogFile>(m_workingDirectory, *m_notifier);
    m_enterFilter = new StaleEnterFilter(this);
    m_watchedSound =
        std::make_unique<WatchedSound>(*m_sound, [this] { m_enterFilter->blockEnded(); });
    m_engine = std::make_unique<DrillEngine>(
        DrillSurroundings{*this, *m_watchedSound, *m_random, *m_notifier, *m_log});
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
                   Qt::WindowCloseButtonHint);
    setFont(controlFont());

    // The menu bar sits above the client area, which keeps the size and every control its place;
    // the window takes the height of both and cannot be resized.
    m_clientArea = new QWidget(this);
    m_clientArea->setObjectName(QStringLiteral("clientArea"));
    m_clientArea->setFixedSize(clientWidthTwips / twipsPerPixel, clientHeightTwips / twipsPerPixel);
    m_preferences = loadPreferences(preferencesFilePath(m_programDirectory));
    m_menus = new MainMenus(m_preferences, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menus->menuBar());
    layout->addWidget(m_clientArea);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The set is worked out from the poem file when a mode starts, so nothing more loads here.
    m_engine->setDrillSet(DrillSetChoice::fromStringList(m_preferences.drillSet),
                          m_preferences.weakCardCount);
    m_engine->setTomofudaJudging(m_preferences.tomofudaJudging);
    applyReadingPreferences();

    // Load, in its order: the two setting lists, the score file, the engine, the start panel.
    buildControls();
    m_answerBox->setRomajiInput(m_preferences.romajiInput);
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
    m_tickTimer->start();
}

Form1::~Form1()
{
    finish();
}

void Form1::buildControls()
{
    m_questionLabel = label(m_clientArea, QStringLiteral("Label1"), twips(120, 120, 8475, 1635),
                            QStringLiteral("なにはづに　さくやこのはな　ふゆごもり"));
    m_questionLabel->setFont(msMincho(14.25, true));
    m_questionLabel->setWordWrap(true);

    m_resultLine =
        label(m_clientArea, QStringLiteral("Label5"), twips(60, 1740, 8475, 315), QString());
    m_resultLine->setFont(msPMincho(9.75));

    m_answerBox =
        place(new AnswerBox(m_clientArea), QStringLiteral("Text1"), twips(60, 2100, 8535, 375));
    m_answerBox->setFont(msPMincho(14.25));
    // Under the start panel the answer box must not catch keys; it takes them once a drill starts.
    m_answerBox->setFocusPolicy(Qt::NoFocus);
    m_answerBox->installEventFilter(m_enterFilter);

    m_startPanel = place(new QFrame(m_clientArea), QStringLiteral("Frame1"), QRect());
    m_startPanel->setFrameShape(QFrame::NoFrame);
    m_startPanel->setAutoFillBackground(true);

    m_titlePicture =
        place(new QLabel(m_startPanel), QStringLiteral("Image1"), twips(180, 240, 2340, 1755));
    m_titlePicture->setPixmap(titlePicture(m_titlePicture->size(), devicePixelRatioF()));

    m_modePrompt = label(m_startPanel, QStringLiteral("Label3"), twips(2940, 240, 2655, 375),
                         QStringLiteral("ゲームモードを選んでください"));

    const QStringList modeNames{QStringLiteral("上の句モード"), QStringLiteral("下の句モード")};
    const int modeTops[2] = {720, 1740};
    for (int index = 0; index < 2; ++index) {
        m_modeButtons[index] = button(m_startPanel, QStringLiteral("Command2"),
                                      twips(2940, modeTops[index], 4155, 375), modeNames[index]);
        m_modeButtons[index]->setProperty("index", index);
    }

    m_questionLengthCaption = label(m_startPanel, QStringLiteral("Label6"),
                                    twips(4740, 1200, 495, 255), QStringLiteral("出題："));

    m_questionLengthList =
        place(new QComboBox(m_startPanel), QStringLiteral("Combo1"), twips(5280, 1140, 1815, 300));
    m_questionLengthList->addItems(questionLengthNames());
    m_questionLengthList->setCurrentIndex(0);

    m_settingsButton = button(m_startPanel, QStringLiteral("Command1"), twips(180, 2040, 1095, 315),
                              QStringLiteral("設定"));

    m_settingsPanel = place(new QGroupBox(QStringLiteral("設定"), m_startPanel),
                            QStringLiteral("Frame2"), twips(60, 120, 2595, 2295));
    m_settingsPanel->setAutoFillBackground(true);
    m_settingsPanel->hide();

    m_settingsCloseButton = button(m_settingsPanel, QStringLiteral("Command4"),
                                   twips(2160, 0, 435, 375), QStringLiteral("X"));
    m_resetButton = button(m_settingsPanel, QStringLiteral("Command3"), twips(120, 480, 2295, 375),
                           QStringLiteral("スコアの初期化"));

    m_judgedLengthList = place(new QComboBox(m_settingsPanel), QStringLiteral("Combo2"),
                               twips(120, 1020, 1095, 300));
    m_judgedLengthList->setEditable(true);
    m_judgedLengthList->setInsertPolicy(QComboBox::NoInsert);
    // Completing "1" to "10" would judge on a length the learner did not type.
    m_judgedLengthList->setCompleter(nullptr);
    for (int length = 3; length < 3 + judgedLengthEntries; ++length)
        m_judgedLengthList->addItem(QString::number(length));
    m_judgedLengthList->setCurrentIndex(2);

    m_judgedLengthCaption = label(m_settingsPanel, QStringLiteral("Label4"),
                                  twips(1260, 1080, 975, 255), QStringLiteral("文字判定"));
    m_rankingButton = button(m_settingsPanel, QStringLiteral("Command5"),
                             twips(120, 1440, 1935, 315), QStringLiteral("得意札・苦手札チェック"));
    m_logCheck = place(new QCheckBox(QStringLiteral("ログをとる"), m_settingsPanel),
                       QStringLiteral("Check2"), twips(120, 1800, 1275, 375));

    // The ranking view lies above the start panel, so it is made after it.
    m_rankingText =
        place(new QPlainTextEdit(m_clientArea), QStringLiteral("Text2"), twips(0, 0, 2775, 2535));
    m_rankingText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rankingText->hide();
    m_rankingCloseButton = button(m_clientArea, QStringLiteral("Command6"), twips(0, 0, 435, 315),
                                  QStringLiteral("X"));
    m_rankingCloseButton->hide();

    m_rankingSorter = place(new QListWidget(m_clientArea), QStringLiteral("List1"), QRect());
    m_rankingSorter->hide();

    m_tickTimer = new QTimer(this);
    m_tickTimer->setObjectName(QStringLiteral("Timer1"));
    m_tickTimer->setTimerType(Qt::PreciseTimer);
    m_tickTimer->setInterval(timerPeriodMs);
}

void Form1::connectMenus()
{
    connect(m_menus, &MainMenus::quitRequested, this, &QWidget::close);
    connect(m_menus, &MainMenus::drillSetRequested, this, &Form1::chooseDrillSet);
    connect(m_menus, &MainMenus::reviewRequested, this, &Form1::showReview);
    connect(m_menus, &MainMenus::reviewToggleRequested, this, [this] {
        if (m_reviewPanel && m_reviewPanel->isVisible())
            closeReview();
        else if (m_engine->started())
            showReview();
    });
    connect(m_menus, &MainMenus::readingToggled, this, [this](bool on) {
        m_preferences.readingPace = on;
        applyReadingPreferences();
        savePreferences();
    });
    connect(m_menus, &MainMenus::readingPaceChosen, this, [this](int index) {
        m_preferences.readingPaceIndex = index;
        applyReadingPreferences();
        savePreferences();
    });
    connect(m_menus, &MainMenus::statisticsRequested, this, &Form1::showStatistics);
    connect(m_menus, &MainMenus::tomofudaJudgingToggled, this, &Form1::setTomofudaJudging);
    connect(m_menus, &MainMenus::romajiInputToggled, this, &Form1::setRomajiInput);
    connect(m_menus, &MainMenus::guideRequested, this, &Form1::showGuide);
    connect(m_menus, &MainMenus::aboutRequested, this, &Form1::showAbout);
    // Whatever a menu did, the learner goes on typing where they were.
    connect(m_menus, &MainMenus::menuClosed, this, &Form1::refocusAnswerBox);
}

void Form1::connectControls()
{
    connect(m_tickTimer, &QTimer::timeout, this, [this] { m_engine->tick(); });
    connect(m_settingsButton, &QPushButton::clicked, m_settingsPanel, &QWidget::show);
    connect(m_settingsCloseButton, &QPushButton::clicked, m_settingsPanel, &QWidget::hide);
    for (int index = 0; index < 2; ++index) {
        connect(m_modeButtons[index], &QPushButton::clicked, this,
                [this, index] { startModeClicked(static_cast<Mode>(index)); });
    }
    connect(m_resetButton, &QPushButton::clicked, this, &Form1::resetScores);
    connect(m_rankingButton, &QPushButton::clicked, this, &Form1::showRanking);
    connect(m_rankingCloseButton, &QPushButton::clicked, this, &Form1::hideRanking);
    connect(m_answerBox, &AnswerBox::enterPressed, this,
            [this] { m_engine->enterAnswer(m_answerBox->text()); });
    // Keys and compositions are seen before the box takes them; a paste or a drop only as an edit.
    m_answerBox->installEventFilter(this);
    connect(m_answerBox, &QLineEdit::textEdited, this, [this] { m_engine->firstKeystroke(); });

    // The settings live in the controls and in the engine alike, and change only before a drill.
    connect(m_questionLengthList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_engine->started() && index >= 0)
            m_engine->setQuestionLength(static_cast<QuestionLength>(index));
    });
    connect(m_judgedLengthList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_engine->started() && index >= 0)
            m_engine->setJudgedLengthIndex(index);
    });
    connect(m_judgedLengthList->lineEdit(), &QLineEdit::editingFinished, this,
            &Form1::judgedLengthEdited);
    connect(m_logCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_engine->started())
            m_engine->setLogEnabled(on);
    });
}

void Form1::loadScoreFile()
{
    const Scores scores = loadScores(scoreFilePath(m_programDirectory), *m_notifier);
    const ScoreSettings &settings = scores.settings;
    m_questionLengthList->setCurrentIndex(static_cast<int>(settings.questionLength));
    if (settings.judgedLengthIndex >= 0 && settings.judgedLengthIndex < m_judgedLengthList->count())
        m_judgedLengthList->setCurrentIndex(settings.judgedLengthIndex);
    m_logCheck->setChecked(settings.logEnabled);
    // Selecting an entry that was already selected sends no signal, so hand all three over here.
    m_engine->setQuestionLength(static_cast<QuestionLength>(m_questionLengthList->currentIndex()));
    m_engine->setJudgedLengthIndex(m_judgedLengthList->currentIndex());
    m_engine->setLogEnabled(m_logCheck->isChecked());

    QList<double> weights = scores.weights;
    weights.resize(poemCount, unplayedWeight);
    m_engine->startUp(weights);
}

void Form1::placeStartPanel()
{
    m_startPanel->setGeometry(0, 0, m_clientArea->width(), m_clientArea->height());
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
    const std::optional<PoemFileError> error = m_engine->startMode(mode, path);
    if (error)
        m_notifier->notify(poemFileMessage(*error, path));
    else
        m_history->drillStarted(drillRecord());
}

void Form1::startHistory()
{
    if (AnswerListener *recording = m_history->startRecording()) {
        m_engine->addAnswerListener(recording);
        if (m_engine->started())
            m_history->drillStarted(drillRecord());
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

    m_rankingText->show();
    m_rankingText->setPlainText(rankingText(ranked.lines, ranked.unplayedCount));
    m_rankingCloseButton->show();
    m_rankingText->setGeometry(0, 0, m_clientArea->width(), m_clientArea->height());
    m_rankingCloseButton->move(m_rankingText->x() + m_rankingText->width() -
                                   m_rankingCloseButton->width() -
                                   closeButtonRightInsetTwips / twipsPerPixel,
                               m_rankingText->y() + closeButtonTopInsetTwips / twipsPerPixel);
    m_rankingText->raise();
    m_rankingCloseButton->raise();
}

void Form1::hideRanking()
{
    m_rankingText->hide();
    m_rankingCloseButton->hide();
}

void Form1::resetScores()
{
    if (m_engine->started())
        return;
    const QString question = QStringLiteral("本当に初期化しますか？　完了後再起動が必要です。");
    if (m_questioner->askYesNoCancel(question) != QMessageBox::Yes)
        return;
    m_engine->resetWeights();
    m_notifier->notify(QStringLiteral("完了。再起動してください。"));
}

void Form1::judgedLengthEdited()
{
    if (const int length = typedJudgedLength(m_judgedLengthList->currentText()))
        m_judgedLengthList->setCurrentIndex(length - 3);
    // Anything else goes back to the entry that stays selected.
    m_judgedLengthList->setEditText(
        m_judgedLengthList->itemText(m_judgedLengthList->currentIndex()));
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_answerBox)
        return answerBoxKeystroke(event) || QWidget::eventFilter(watched, event);
    if (watched == m_startPanel && event->type() == QEvent::Paint) {
        m_startPanel->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            if (m_ownSound)
                m_ownSound->connect();
            // A turn later still: the history loads Qt Sql and SQLite and checks its file, and
            // the turn that follows the first frame stays as short as it was.
            QTimer::singleShot(0, this, [this] {
                startHistory();
                emit firstFrameShown();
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
    m_tickTimer->stop();
    // A length typed but not yet confirmed counts, as it does when the field is left.
    if (m_judgedLengthList->currentText() !=
        m_judgedLengthList->itemText(m_judgedLengthList->currentIndex()))
        judgedLengthEdited();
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
    m_resultLine->setText(text);
}

void Form1::repaintResultLine()
{
    m_resultLine->repaint();
}

void Form1::showQuestion(const QString &question, Mode mode)
{
    m_questionLabel->setTextFormat(Qt::PlainText);
    if (mode == Mode::LowerPhrase)
        m_questionLabel->setText(
            tatelayout(question).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else
        m_questionLabel->setText(question);
}

void Form1::showDecidedQuestion(const QString &question, int decidedLength)
{
    // The only markup the label ever shows, built from escaped text.
    m_questionLabel->setTextFormat(Qt::RichText);
    m_questionLabel->setText(
        QStringLiteral("<span style=\"color:#b00000; text-decoration:underline\">%1</span>%2")
            .arg(question.left(decidedLength).toHtmlEscaped(),
                 question.mid(decidedLength).toHtmlEscaped()));
}

void Form1::clearAnswer()
{
    m_answerBox->clear();
}

void Form1::setRomajiInput(bool on)
{
    m_preferences.romajiInput = on;
    m_answerBox->setRomajiInput(on);
    savePreferences();
}

void Form1::refocusAnswerBox()
{
    if (m_engine->started() && isActiveWindow() && !QApplication::activeModalWidget())
        m_answerBox->setFocus(Qt::OtherFocusReason);
}

void Form1::showGuide()
{
    m_notifier->notify(usageGuide(QDir::toNativeSeparators(m_programDirectory),
                                  QDir::toNativeSeparators(m_workingDirectory)));
    refocusAnswerBox();
}

void Form1::showAbout()
{
    m_notifier->notify(aboutText());
    refocusAnswerBox();
}

void Form1::savePreferences()
{
    const QString path = preferencesFilePath(m_programDirectory);
    if (::savePreferences(path, m_preferences) || m_preferencesFailureShown)
        return;
    // Said once: the drill goes on with the preference in use, and the scores are not at stake.
    m_preferencesFailureShown = true;
    m_notifier->notify(
        QStringLiteral("設定ファイル「%1」に保存できませんでした。変更はこの回だけ有効です。")
            .arg(QDir::toNativeSeparators(path)));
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
                                  m_preferences.weakCardCount, m_engine->judgedLength()};
    DrillSetDialog dialog(context, m_engine->drillSet(), this);
    if (dialog.exec() == QDialog::Accepted) {
        m_preferences.weakCardCount = dialog.weakCount();
        applyDrillSet(dialog.choice());
    }
    refocusAnswerBox();
}

void Form1::applyDrillSet(const DrillSetChoice &choice)
{
    m_preferences.drillSet = choice.toStringList();
    savePreferences();
    m_engine->setDrillSet(choice, m_preferences.weakCardCount);
    // Another set is another drill in the history.
    if (m_engine->started())
        m_history->drillStarted(drillRecord());
}

void Form1::setTomofudaJudging(bool on)
{
    m_preferences.tomofudaJudging = on;
    savePreferences();
    m_engine->setTomofudaJudging(on);
}

void Form1::hideStartPanel()
{
    m_startPanel->hide();
    m_answerBox->setFocusPolicy(Qt::StrongFocus);
    m_answerBox->setFocus(Qt::OtherFocusReason);
}

void Form1::applyReadingPreferences()
{
    m_engine->setReadingPace(m_preferences.readingPace);
    m_engine->setTicksPerKana(readingPace(m_preferences.readingPaceIndex).ticksPerKana);
}

bool Form1::answerBoxKeystroke(QEvent *event)
{
    bool typed = false;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter judges and Esc opens the review; neither starts an answer, nor does a bare
        // modifier or an editing key without text.
        typed = key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
                !key->text().isEmpty() && !key->text().front().isNonCharacter() &&
                key->text().front().isPrint();
    } else if (event->type() == QEvent::InputMethod) {
        const auto *im = static_cast<QInputMethodEvent *>(event);
        typed = !im->preeditString().isEmpty() || !im->commitString().isEmpty();
    }
    if (!typed || m_engine->firstKeystroke())
        return false;
    // お手つき: whatever the input method was composing goes too.
    if (event->type() == QEvent::InputMethod)
        QGuiApplication::inputMethod()->reset();
    return true;
}

void Form1::showReview()
{
    if (!m_reviewPanel) {
        // Made when first asked for, so the start panel's first frame does not wait for it.
        m_reviewPanel = new ReviewPanel(m_clientArea);
        connect(m_reviewPanel, &ReviewPanel::closeRequested, this, &Form1::closeReview);
        connect(m_reviewPanel, &ReviewPanel::practiseMistakesRequested, this,
                &Form1::practiseMistakes);
    }
    const RunSummary summary = m_runReview->summary(m_engine->askedCount());
    m_engine->holdTicks(true);
    m_reviewPanel->showReview(reviewText(summary, m_engine->poems()), !summary.mistakes.isEmpty());
}

void Form1::closeReview()
{
    if (m_reviewPanel)
        m_reviewPanel->hide();
    m_engine->holdTicks(false);
    refocusAnswerBox();
}

void Form1::practiseMistakes()
{
    closeReview();
    applyDrillSet(DrillSetChoice{{DrillSet::mistakes()}});
}
