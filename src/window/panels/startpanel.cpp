// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panels/startpanel.h"

#include "drill/judgedlength.h"
#include "drill/sets/startpaneltext.h"
#include "store/scorefile.h"
#include "window/controls/artwork.h"
#include "window/controls/formcontrols.h"
#include "window/controls/twipslayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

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
    return ok && isJudgedLength(length) ? length : 0;
}

} // namespace

StartPanel::StartPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame1"));
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);

    m_titlePicture = place(new QLabel(this), QStringLiteral("Image1"), twips(180, 240, 2340, 1755));
    m_titlePicture->setPixmap(titlePicture(m_titlePicture->size(), devicePixelRatioF()));

    m_modePrompt = label(this, QStringLiteral("Label3"), twips(2940, 240, 2655, 375),
                         QStringLiteral("ゲームモードを選んでください"));

    const QStringList modeNames{QStringLiteral("上の句モード"), QStringLiteral("下の句モード")};
    // Alt+U and Alt+L: upper and lower, clear of the menu bar's P, V, S and H.
    const QStringList modeKeys{QStringLiteral("(&U)"), QStringLiteral("(&L)")};
    const int modeTops[2] = {720, 1740};
    for (int index = 0; index < 2; ++index) {
        m_modeButtons[index] =
            button(this, QStringLiteral("Command2"), twips(2940, modeTops[index], 4155, 375),
                   modeNames[index] + modeKeys[index]);
        m_modeButtons[index]->setAccessibleName(modeNames[index]);
        m_modeButtons[index]->setProperty("index", index);
        connect(m_modeButtons[index], &QPushButton::clicked, this,
                [this, index] { emit modeChosen(static_cast<Mode>(index)); });
    }

    // In the right margin under the 友札 hint, where the settings panel never covers it.
    m_passButton = button(this, QStringLiteral("passButton"), twips(7200, 2160, 1395, 315),
                          QStringLiteral("札流し(&N)…"));
    m_passButton->setAccessibleName(QStringLiteral("札流し"));
    connect(m_passButton, &QPushButton::clicked, this, &StartPanel::passRequested);

    m_questionLengthCaption = label(this, QStringLiteral("Label6"), twips(4740, 1200, 495, 255),
                                    QStringLiteral("出題："));

    m_questionLengthList =
        place(new QComboBox(this), QStringLiteral("Combo1"), twips(5280, 1140, 1815, 300));
    m_questionLengthList->addItems(questionLengthNames());
    m_questionLengthList->setCurrentIndex(0);

    m_settingsButton = button(this, QStringLiteral("Command1"), twips(180, 2040, 1095, 315),
                              QStringLiteral("設定"));

    // Where the mode buttons end: what the drill will draw from, and the hint under it.
    m_drillSetLine =
        label(this, QStringLiteral("drillSetLine"), twips(2940, 2160, 4155, 255), QString());
    m_drillSetLine->setAccessibleName(QStringLiteral("出題範囲"));
    // Beside the modes, in the panel's right margin, so that the panel keeps its size with it.
    m_tomofudaHint =
        label(this, QStringLiteral("tomofudaHint"), twips(7200, 240, 1395, 1380),
              QStringLiteral("この範囲には友札があります。友札判定をオンにしますか？"));
    m_tomofudaHint->setWordWrap(true);
    m_tomofudaHint->setToolTip(tomofudaHintText());
    m_tomofudaHint->hide();
    m_tomofudaHintButton = button(this, QStringLiteral("tomofudaHintButton"),
                                  twips(7200, 1740, 1335, 375), QStringLiteral("オンにする(&T)"));
    m_tomofudaHintButton->setAccessibleName(QStringLiteral("友札判定をオンにする"));
    m_tomofudaHintButton->setAccessibleDescription(tomofudaHintText());
    m_tomofudaHintButton->hide();
    connect(m_tomofudaHintButton, &QPushButton::clicked, this,
            &StartPanel::tomofudaJudgingRequested);

    // In the same margin as the hint, which a beginner could not yet use.
    m_firstStartLine =
        label(this, QStringLiteral("firstStartLine"), twips(7200, 240, 1395, 1875),
              QStringLiteral("はじめての方へ：上の句モードを押すと上の句が出ます。下の句を"
                             "ひらがなで打って Enter。くわしくはヘルプ＞使い方（Alt+H, U）。"));
    m_firstStartLine->setAccessibleName(QStringLiteral("はじめての方へ"));
    m_firstStartLine->setWordWrap(true);
    m_firstStartLine->hide();

    m_judgedLengthIndex = ::judgedLengthIndex(5);
    connect(m_settingsButton, &QPushButton::clicked, this, &StartPanel::openSettings);
    connect(m_questionLengthList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            emit questionLengthChosen(static_cast<QuestionLength>(index));
    });
    layOut();
}

void StartPanel::hideEvent(QHideEvent *event)
{
    if (m_firstStart && !event->spontaneous())
        showFirstStart(false);
    QFrame::hideEvent(event);
}

void StartPanel::showFirstStart(bool first)
{
    m_firstStart = first;
    m_firstStartLine->setVisible(first);
    m_tomofudaHint->setVisible(!first && m_tomofudaHintWanted);
    m_tomofudaHintButton->setVisible(!first && m_tomofudaHintWanted);
}

void StartPanel::makeSettingsPanel()
{
    if (m_settingsPanel)
        return;
    m_settingsPanel = place(new QGroupBox(QStringLiteral("設定"), this), QStringLiteral("Frame2"),
                            twips(60, 120, 2595, 2295));
    m_settingsPanel->setAutoFillBackground(true);
    m_settingsPanel->hide();

    // Every control has an access key, clear of the menu bar's and the start panel's. The
    // captions stay as designed, since a 「(&Z)」 would not fit their places at the usual font:
    // the key is in each control's tool tip and accessible description instead.
    m_settingsCloseButton = button(m_settingsPanel, QStringLiteral("Command4"),
                                   twips(2160, 0, 435, 375), QStringLiteral("X"));
    m_settingsCloseButton->setAccessibleName(QStringLiteral("設定を閉じる"));
    m_resetButton = button(m_settingsPanel, QStringLiteral("Command3"), twips(120, 480, 2295, 375),
                           QStringLiteral("スコアの初期化"));
    m_resetButton->setAccessibleName(QStringLiteral("スコアの初期化"));

    // Its edit field comes with the panel's first opening (`readySettingsPanel`): made here it
    // would lay its text out, and load the digits' glyphs, for a first frame that hides it.
    m_judgedLengthList = place(new QComboBox(m_settingsPanel), QStringLiteral("Combo2"),
                               twips(120, 1020, 1095, 300));
    for (int length = shortestJudgedLength; length <= longestJudgedLength; ++length)
        m_judgedLengthList->addItem(QString::number(length));
    m_judgedLengthList->setCurrentIndex(m_judgedLengthIndex);

    m_judgedLengthList->setAccessibleName(QStringLiteral("文字判定"));
    m_judgedLengthCaption = label(m_settingsPanel, QStringLiteral("Label4"),
                                  twips(1260, 1080, 975, 255), QStringLiteral("文字判定"));
    // It wraps, as the start panel's lines do, at a font too large for a small screen.
    m_judgedLengthCaption->setWordWrap(true);
    m_rankingButton = button(m_settingsPanel, QStringLiteral("Command5"),
                             twips(120, 1440, 1935, 315), QStringLiteral("得意札・苦手札チェック"));
    m_rankingButton->setAccessibleName(QStringLiteral("得意札・苦手札チェック"));
    m_logCheck = place(new QCheckBox(QStringLiteral("ログをとる"), m_settingsPanel),
                       QStringLiteral("Check2"), twips(120, 1800, 1275, 375));
    m_logCheck->setAccessibleName(QStringLiteral("ログをとる"));
    m_logCheck->setChecked(m_logEnabled);

    const struct
    {
        QWidget *control;
        Qt::Key key;
    } accessKeys[] = {{m_settingsCloseButton, Qt::Key_X},
                      {m_resetButton, Qt::Key_Z},
                      {m_judgedLengthList, Qt::Key_J},
                      {m_rankingButton, Qt::Key_K},
                      {m_logCheck, Qt::Key_G}};
    for (const auto &[control, key] : accessKeys) {
        const QKeySequence sequence(Qt::ALT | key);
        const QString name = sequence.toString(QKeySequence::NativeText);
        control->setToolTip(name);
        control->setAccessibleDescription(QStringLiteral("アクセスキー ") + name);
        if (auto *b = qobject_cast<QAbstractButton *>(control)) {
            b->setShortcut(sequence);
        } else {
            // A list has no shortcut of its own: the key takes the focus to it.
            // Held by the settings panel, so that it works only while the panel shows.
            auto *shortcut = new QShortcut(sequence, m_settingsPanel);
            shortcut->setObjectName(QStringLiteral("accessKey"));
            QWidget *focused = control;
            connect(shortcut, &QShortcut::activated, focused,
                    [focused] { focused->setFocus(Qt::ShortcutFocusReason); });
        }
    }
    connect(m_settingsCloseButton, &QPushButton::clicked, this, [this] {
        m_settingsPanel->hide();
        // The keys go back to the button that opened it, no longer under the panel.
        m_settingsButton->setFocus(Qt::OtherFocusReason);
    });
    connect(m_resetButton, &QPushButton::clicked, this, &StartPanel::resetRequested);
    connect(m_rankingButton, &QPushButton::clicked, this, &StartPanel::rankingRequested);
    connect(m_judgedLengthList, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            emit judgedLengthIndexChosen(index);
    });
    connect(m_logCheck, &QCheckBox::toggled, this, &StartPanel::logToggled);

    // Every control at its designed place, grown with the panel around it.
    auto *settingsLayout =
        new TwipsLayout(m_settingsPanel, m_settingsPanel->size(), TwipsLayout::Room::Fill);
    for (QWidget *control :
         std::initializer_list<QWidget *>{m_settingsCloseButton, m_resetButton, m_judgedLengthList,
                                          m_judgedLengthCaption, m_rankingButton, m_logCheck})
        settingsLayout->addWidgetAt(control, control->geometry());
    // Made last, it lies over the start panel's other controls, as designed.
    m_layout->addWidgetAt(m_settingsPanel, m_settingsPanel->geometry());
    orderKeys();
}

void StartPanel::layOut()
{
    // Every control at its designed place, all of them grown by what the font needs; the
    // settings panel joins them when it is made.
    m_layout = new TwipsLayout(this, twips(0, 0, 8655, 2520).size(), TwipsLayout::Room::Centre);
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_titlePicture, m_modePrompt, m_modeButtons[0], m_questionLengthCaption,
             m_questionLengthList, m_modeButtons[1], m_settingsButton, m_passButton, m_drillSetLine,
             m_tomofudaHint, m_tomofudaHintButton, m_firstStartLine})
        m_layout->addWidgetAt(control, control->geometry());
    m_titlePicture->setAlignment(Qt::AlignCenter);
    m_titlePicture->installEventFilter(this);
    // At a font too large for a small screen the panel keeps to the screen's width, and the lines
    // wrap in the room their places have; at the usual font each fits on one line. 出題：, too
    // short to wrap, takes the room free beside it.
    for (QLabel *line : {m_modePrompt, m_drillSetLine})
        line->setWordWrap(true);

    orderKeys();
}

void StartPanel::readySettingsPanel()
{
    if (m_judgedLengthList->isEditable())
        return;
    m_judgedLengthList->setEditable(true);
    m_judgedLengthList->setInsertPolicy(QComboBox::NoInsert);
    // Completing "1" to "10" would judge on a length the learner did not type.
    m_judgedLengthList->setCompleter(nullptr);
    connect(m_judgedLengthList->lineEdit(), &QLineEdit::editingFinished, this,
            &StartPanel::judgedLengthEdited);
    // The edit field takes the list's place in the order of the keys.
    orderKeys();
}

void StartPanel::orderKeys()
{
    // The keys go from the top of the panel down, then into the settings panel when it is open.
    const QList<QWidget *> order{m_modeButtons[0],
                                 m_questionLengthList,
                                 m_modeButtons[1],
                                 m_settingsButton,
                                 m_passButton,
                                 m_tomofudaHintButton,
                                 m_settingsCloseButton,
                                 m_resetButton,
                                 m_judgedLengthList,
                                 m_rankingButton,
                                 m_logCheck};
    m_tabOrder.clear();
    for (QWidget *control : order) {
        if (control)
            m_tabOrder.append(control);
    }
    for (qsizetype i = 1; i < m_tabOrder.size(); ++i)
        setTabOrder(m_tabOrder[i - 1], m_tabOrder[i]);
}

bool StartPanel::eventFilter(QObject *watched, QEvent *event)
{
    // At the usual font the picture keeps the one drawn at build time; a larger one is rendered.
    if (watched == m_titlePicture && event->type() == QEvent::Resize &&
        m_titlePicture->pixmap().deviceIndependentSize().toSize() != m_titlePicture->size())
        m_titlePicture->setPixmap(titlePicture(m_titlePicture->size(), devicePixelRatioF()));
    return QFrame::eventFilter(watched, event);
}

void StartPanel::showDrillSet(const QString &line, bool tomofudaHint)
{
    m_drillSetLine->setText(line);
    m_tomofudaHintWanted = tomofudaHint;
    m_tomofudaHint->setVisible(tomofudaHint && !m_firstStart);
    m_tomofudaHintButton->setVisible(tomofudaHint && !m_firstStart);
}

void StartPanel::openSettings()
{
    makeSettingsPanel();
    readySettingsPanel();
    m_settingsPanel->show();
    // The keys start on a control where no key does harm: never on スコアの初期化.
    m_judgedLengthList->setFocus(Qt::OtherFocusReason);
}

bool StartPanel::focusNextPrevChild(bool next)
{
    // Tab goes round what shows: a control under the open settings panel is passed by.
    QList<QWidget *> chain;
    const bool settingsOpen = m_settingsPanel && m_settingsPanel->isVisibleTo(this);
    for (QWidget *w : std::as_const(m_tabOrder)) {
        if (!w->isVisibleTo(this) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (settingsOpen && !m_settingsPanel->isAncestorOf(w) &&
            w->geometry().intersects(m_settingsPanel->geometry()))
            continue;
        chain.append(w);
    }
    if (chain.isEmpty())
        return false;
    qsizetype at = -1;
    QWidget *focused = focusWidget();
    for (qsizetype i = 0; i < chain.size(); ++i) {
        if (chain[i] == focused || chain[i]->isAncestorOf(focused))
            at = i;
    }
    const qsizetype count = chain.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void StartPanel::showSettings(const ScoreSettings &settings)
{
    const QSignalBlocker questionLength(m_questionLengthList);
    m_questionLengthList->setCurrentIndex(static_cast<int>(settings.questionLength));
    if (settings.judgedLengthIndex >= 0 && settings.judgedLengthIndex < judgedLengthCount)
        m_judgedLengthIndex = settings.judgedLengthIndex;
    m_logEnabled = settings.logEnabled;
    if (!m_settingsPanel)
        return;
    const QSignalBlocker judgedLength(m_judgedLengthList);
    const QSignalBlocker log(m_logCheck);
    m_judgedLengthList->setCurrentIndex(m_judgedLengthIndex);
    m_logCheck->setChecked(m_logEnabled);
}

QuestionLength StartPanel::questionLength() const
{
    return static_cast<QuestionLength>(m_questionLengthList->currentIndex());
}

int StartPanel::judgedLengthIndex() const
{
    return m_judgedLengthList ? m_judgedLengthList->currentIndex() : m_judgedLengthIndex;
}

bool StartPanel::logEnabled() const
{
    return m_logCheck ? m_logCheck->isChecked() : m_logEnabled;
}

void StartPanel::chooseJudgedLengthIndex(int index)
{
    m_judgedLengthList->setCurrentIndex(index);
}

void StartPanel::confirmTypedJudgedLength()
{
    if (m_judgedLengthList && m_judgedLengthList->currentText() !=
                                  m_judgedLengthList->itemText(m_judgedLengthList->currentIndex()))
        judgedLengthEdited();
}

void StartPanel::focusRankingButton()
{
    makeSettingsPanel();
    m_rankingButton->setFocus(Qt::OtherFocusReason);
}

void StartPanel::judgedLengthEdited()
{
    if (const int length = typedJudgedLength(m_judgedLengthList->currentText()))
        m_judgedLengthList->setCurrentIndex(::judgedLengthIndex(length));
    // Anything else goes back to the entry that stays selected.
    m_judgedLengthList->setEditText(
        m_judgedLengthList->itemText(m_judgedLengthList->currentIndex()));
}
