#include "window/form1.h"

#include "drill/drillengine.h"
#include "drill/poemfile.h"
#include "drill/randomsource.h"
#include "drill/ranking.h"
#include "drill/tatelayout.h"
#include "store/answerlogfile.h"
#include "store/scorefile.h"
#include "window/answerbox.h"
#include "window/artwork.h"
#include "window/messageboxnotifier.h"
#include "window/programfiles.h"
#include "sound/pulsesound.h"
#include "window/questioner.h"
#include "window/rankingitem.h"
#include "window/terminationwatcher.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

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
        m_ownSound = std::make_unique<PulseSound>(PulseSound::Connect::OnRequest);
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
    m_engine = std::make_unique<DrillEngine>(
        DrillSurroundings{*this, *m_sound, *m_random, *m_notifier, *m_log});

    const QString title = QString::fromUtf16(programTitle);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(title);
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(clientWidthTwips / twipsPerPixel, clientHeightTwips / twipsPerPixel);
    setFont(controlFont());

    // Load, in its order: the two setting lists, the score file, the engine, the start panel.
    buildControls();
    connectControls();
    loadScoreFile();
    placeStartPanel();

    if (environment.closeOnTerminationSignals) {
        auto *watcher = new TerminationWatcher(this);
        connect(watcher, &TerminationWatcher::terminationRequested, this, &QWidget::close);
    }
    if (m_ownSound)
        m_frame1->installEventFilter(this);
    m_timer1->start();
}

Form1::~Form1()
{
    finish();
}

void Form1::buildControls()
{
    m_label1 = label(this, QStringLiteral("Label1"), twips(120, 120, 8475, 1635),
                     QStringLiteral("なにはづに　さくやこのはな　ふゆごもり"));
    m_label1->setFont(msMincho(14.25, true));
    m_label1->setWordWrap(true);

    m_label5 = label(this, QStringLiteral("Label5"), twips(60, 1740, 8475, 315), QString());
    m_label5->setFont(msPMincho(9.75));

    m_text1 = place(new AnswerBox(this), QStringLiteral("Text1"), twips(60, 2100, 8535, 375));
    m_text1->setFont(msPMincho(14.25));
    // Under the start panel the answer box must not catch keys; it takes them once a drill starts.
    m_text1->setFocusPolicy(Qt::NoFocus);

    m_frame1 = place(new QFrame(this), QStringLiteral("Frame1"), QRect());
    m_frame1->setFrameShape(QFrame::NoFrame);
    m_frame1->setAutoFillBackground(true);

    m_image1 = place(new QLabel(m_frame1), QStringLiteral("Image1"), twips(180, 240, 2340, 1755));
    m_image1->setPixmap(titlePicture(m_image1->size(), devicePixelRatioF()));

    m_label3 = label(m_frame1, QStringLiteral("Label3"), twips(2940, 240, 2655, 375),
                     QStringLiteral("ゲームモードを選んでください"));

    const QStringList modeNames{QStringLiteral("上の句モード"), QStringLiteral("下の句モード")};
    const int modeTops[2] = {720, 1740};
    for (int index = 0; index < 2; ++index) {
        m_command2[index] = button(m_frame1, QStringLiteral("Command2"),
                                   twips(2940, modeTops[index], 4155, 375), modeNames[index]);
        m_command2[index]->setProperty("index", index);
    }

    m_label6 = label(m_frame1, QStringLiteral("Label6"), twips(4740, 1200, 495, 255),
                     QStringLiteral("出題："));

    m_combo1 =
        place(new QComboBox(m_frame1), QStringLiteral("Combo1"), twips(5280, 1140, 1815, 300));
    m_combo1->addItems(questionLengthNames());
    m_combo1->setCurrentIndex(0);

    m_command1 = button(m_frame1, QStringLiteral("Command1"), twips(180, 2040, 1095, 315),
                        QStringLiteral("設定"));

    m_frame2 = place(new QGroupBox(QStringLiteral("設定"), m_frame1), QStringLiteral("Frame2"),
                     twips(60, 120, 2595, 2295));
    m_frame2->setAutoFillBackground(true);
    m_frame2->hide();

    m_command4 =
        button(m_frame2, QStringLiteral("Command4"), twips(2160, 0, 435, 375), QStringLiteral("X"));
    m_command3 = button(m_frame2, QStringLiteral("Command3"), twips(120, 480, 2295, 375),
                        QStringLiteral("スコアの初期化"));

    m_combo2 =
        place(new QComboBox(m_frame2), QStringLiteral("Combo2"), twips(120, 1020, 1095, 300));
    m_combo2->setEditable(true);
    m_combo2->setInsertPolicy(QComboBox::NoInsert);
    // Completing "1" to "10" would judge on a length the learner did not type.
    m_combo2->setCompleter(nullptr);
    for (int length = 3; length < 3 + judgedLengthEntries; ++length)
        m_combo2->addItem(QString::number(length));
    m_combo2->setCurrentIndex(2);

    m_label4 = label(m_frame2, QStringLiteral("Label4"), twips(1260, 1080, 975, 255),
                     QStringLiteral("文字判定"));
    m_command5 = button(m_frame2, QStringLiteral("Command5"), twips(120, 1440, 1935, 315),
                        QStringLiteral("得意札・苦手札チェック"));
    m_check2 = place(new QCheckBox(QStringLiteral("ログをとる"), m_frame2),
                     QStringLiteral("Check2"), twips(120, 1800, 1275, 375));

    // The ranking view lies above the start panel, so it is made after it.
    m_text2 = place(new QPlainTextEdit(this), QStringLiteral("Text2"), twips(0, 0, 2775, 2535));
    m_text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text2->hide();
    m_command6 =
        button(this, QStringLiteral("Command6"), twips(0, 0, 435, 315), QStringLiteral("X"));
    m_command6->hide();

    m_list1 = place(new QListWidget(this), QStringLiteral("List1"), QRect());
    m_list1->setSortingEnabled(true);
    m_list1->hide();

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setTimerType(Qt::PreciseTimer);
    m_timer1->setInterval(timerPeriodMs);
}

void Form1::connectControls()
{
    connect(m_timer1, &QTimer::timeout, this, [this] { m_engine->tick(); });
    connect(m_command1, &QPushButton::clicked, m_frame2, &QWidget::show);
    connect(m_command4, &QPushButton::clicked, m_frame2, &QWidget::hide);
    for (int index = 0; index < 2; ++index) {
        connect(m_command2[index], &QPushButton::clicked, this,
                [this, index] { startModeClicked(index); });
    }
    connect(m_command3, &QPushButton::clicked, this, &Form1::resetScores);
    connect(m_command5, &QPushButton::clicked, this, &Form1::showRanking);
    connect(m_command6, &QPushButton::clicked, this, &Form1::hideRanking);
    connect(m_text1, &AnswerBox::enterPressed, this,
            [this] { m_engine->enterAnswer(m_text1->text()); });

    // The settings live in the controls and in the engine alike, and change only before a drill.
    connect(m_combo1, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_engine->started() && index >= 0)
            m_engine->setQuestionLength(index);
    });
    connect(m_combo2, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_engine->started() && index >= 0)
            m_engine->setJudgedLengthIndex(index);
    });
    connect(m_combo2->lineEdit(), &QLineEdit::editingFinished, this, &Form1::judgedLengthEdited);
    connect(m_check2, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_engine->started())
            m_engine->setLogEnabled(on);
    });
}

void Form1::loadScoreFile()
{
    const Scores scores = loadScores(scoreFilePath(m_programDirectory), *m_notifier);
    const ScoreSettings &settings = scores.settings;
    if (settings.questionLength >= 0 && settings.questionLength < m_combo1->count())
        m_combo1->setCurrentIndex(settings.questionLength);
    if (settings.judgedLengthIndex >= 0 && settings.judgedLengthIndex < m_combo2->count())
        m_combo2->setCurrentIndex(settings.judgedLengthIndex);
    m_check2->setChecked(settings.logEnabled);
    // Selecting an entry that was already selected sends no signal, so hand all three over here.
    m_engine->setQuestionLength(m_combo1->currentIndex());
    m_engine->setJudgedLengthIndex(m_combo2->currentIndex());
    m_engine->setLogEnabled(m_check2->isChecked());

    QList<double> weights = scores.weights;
    weights.resize(poemCount, unplayedWeight);
    m_engine->startUp(weights);
}

void Form1::placeStartPanel()
{
    m_frame1->setGeometry(0, 0, width(), height());
    m_frame1->raise();
    m_text2->raise();
    m_command6->raise();
    m_frame1->show();
}

void Form1::startModeClicked(int index)
{
    if (m_engine->started())
        return;
    const QString path = findPoemFile(m_workingDirectory, m_programDirectory);
    const std::optional<PoemFileError> error = m_engine->startMode(index, path);
    if (error)
        m_notifier->notify(poemFileMessage(*error, path));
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
    m_list1->clear();
    int unplayed = 0;
    const QString path = findPoemFile(m_workingDirectory, m_programDirectory);
    const PoemFileContents contents = readPoemFile(path);
    if (contents.error) {
        m_notifier->notify(poemFileMessage(*contents.error, path));
        return;
    }
    const QList<double> &savedScore = m_engine->savedScore();
    for (int i = 0; i < poemCount; ++i) {
        if (savedScore[i] != unplayedWeight)
            m_list1->addItem(new RankingItem(rankingLine(savedScore[i], contents.poems[i])));
        else
            ++unplayed;
    }
    if (m_list1->count() < rankingMinimumPlayed) {
        m_notifier->notify(QString::fromUtf16(rankingTooFewPlayed));
        return;
    }
    QStringList lines;
    lines.reserve(m_list1->count());
    for (int row = 0; row < m_list1->count(); ++row)
        lines.append(m_list1->item(row)->text());

    m_text2->show();
    m_text2->setPlainText(rankingText(lines, unplayed));
    m_command6->show();
    m_text2->setGeometry(0, 0, width(), height());
    m_command6->move(m_text2->x() + m_text2->width() - m_command6->width() -
                         closeButtonRightInsetTwips / twipsPerPixel,
                     m_text2->y() + closeButtonTopInsetTwips / twipsPerPixel);
    m_text2->raise();
    m_command6->raise();
}

void Form1::hideRanking()
{
    m_text2->hide();
    m_command6->hide();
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
    if (const int length = typedJudgedLength(m_combo2->currentText()))
        m_combo2->setCurrentIndex(length - 3);
    // Anything else goes back to the entry that stays selected.
    m_combo2->setEditText(m_combo2->itemText(m_combo2->currentIndex()));
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_frame1 && event->type() == QEvent::Paint) {
        m_frame1->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { m_ownSound->connect(); });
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
    m_timer1->stop();
    m_log->closeLog();
    Scores scores;
    scores.weights = m_engine->weight();
    scores.settings = ScoreSettings{m_engine->questionLength(), m_engine->judgedLengthIndex(),
                                    m_engine->logEnabled()};
    saveScores(scoreFilePath(m_programDirectory), scores, *m_notifier);
}

void Form1::setCaption(const QString &caption)
{
    setWindowTitle(caption);
}

void Form1::setResultLine(const QString &text)
{
    m_label5->setText(text);
}

void Form1::repaintResultLine()
{
    m_label5->repaint();
}

void Form1::showQuestion(const QString &question, int mode)
{
    if (mode == 1)
        m_label1->setText(
            tatelayout(question).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else
        m_label1->setText(question);
}

void Form1::clearAnswer()
{
    m_text1->clear();
}

void Form1::hideStartPanel()
{
    m_frame1->hide();
    m_text1->setFocusPolicy(Qt::StrongFocus);
    m_text1->setFocus(Qt::OtherFocusReason);
}
