// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/kimariji/kimarijichangepanel.h"

#include "drill/match/kimarijichange.h"
#include "drill/match/kimarijitexts.h"
#include "drill/match/matchdeal.h"
#include "window/panels/answerbox.h"
#include "window/results/resultscontent.h"
#include "window/results/resultspanel.h"
#include "window/system/eventloopclock.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Cards in a row of the field's groups: a side of 25 as five rows of five, every card ten a row.
constexpr int sideColumns = 5;
constexpr int allColumns = 10;

// The button has no parent yet; the page's layout takes it over when it is added. `text` may hold
// an access key such as (&N), so the accessible name is passed apart from it, free of the mark.
QPushButton *actionButton(const QString &text, const QString &accessibleName,
                          const QString &objectName)
{
    auto *b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setAccessibleName(accessibleName);
    // Outside a dialog a button takes Enter only when it is told to.
    b->setAutoDefault(true);
    return b;
}

// Plain text is forced because Qt would otherwise guess the format: the seed message quotes what
// the learner typed, and markup in it has to show as typed.
QLabel *wrappedLabel(const QString &objectName)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The order of the body matters: the run needs a clock, and showStart() at the end needs both the
// run and the widgets of the start page. `poems` has been moved from by then, so the body reads
// `m_poems`.
KimarijiChangePanel::KimarijiChangePanel(QList<PoemRecord> poems, RandomSource &random,
                                         DrillClock *clock, QWidget *parent)
    : QFrame(parent), m_poems(std::move(poems)), m_random(random)
{
    // The run gets the clock by reference. `m_ownClock` is declared before `m_run`, so on
    // destruction the run goes first and never outlives a clock made here.
    if (!clock) {
        m_ownClock = std::make_unique<EventLoopClock>(this);
        clock = m_ownClock.get();
    }
    m_run = std::make_unique<KimarijiRun>(m_poems, *clock);
    // This callback is the one way to the results page: stop() and nextRead() change no page
    // themselves but leave it to the run to report its end.
    m_run->onOver = [this](const KimarijiRunResults &results) { showResults(results); };

    setObjectName(QStringLiteral("kimarijiChangePanel"));
    setAccessibleName(QStringLiteral("決まり字変化"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    m_pages = new QStackedWidget(this);
    m_startPage = buildStartPage();
    m_runPage = buildRunPage();
    m_resultsPanel = new ResultsPanel;
    m_pages->addWidget(m_startPage);
    m_pages->addWidget(m_runPage);
    m_pages->addWidget(m_resultsPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    // The seed is copied into the optional argument before showStart() resets the run, so the same
    // match is offered again.
    connect(m_resultsPanel, &ResultsPanel::againRequested, this,
            [this] { showStart(m_run->seed()); });
    connect(m_resultsPanel, &ResultsPanel::finishRequested, this,
            &KimarijiChangePanel::closeRequested);
    showStart();
}

// Defined here because the header merely forward-declares DrillClock, and the unique_ptr needs the
// complete type to delete it.
KimarijiChangePanel::~KimarijiChangePanel() = default;

// Called once, from the constructor. The seed box stays empty here; showStart() fills it each time
// the page comes up, while the level and the field mode keep their last choice between runs.
QWidget *KimarijiChangePanel::buildStartPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("kimarijiStartPage"));

    m_seedBox = new QLineEdit;
    m_seedBox->setObjectName(QStringLiteral("seedBox"));
    m_seedBox->setAccessibleName(QStringLiteral("シード"));
    // Longer than the 18 digits the refusal message allows, so a number somewhat too long reaches
    // parseMatchSeed() whole instead of being cut to a different seed.
    m_seedBox->setMaxLength(40);
    auto *seedCaption = new QLabel(QStringLiteral("シード(&D)："));
    seedCaption->setBuddy(m_seedBox);
    m_newSeedButton = actionButton(QStringLiteral("新しいシード(&N)"),
                                   QStringLiteral("新しいシード"), QStringLiteral("newSeedButton"));
    m_seedMessage = wrappedLabel(QStringLiteral("seedMessage"));
    m_seedMessage->setAccessibleName(QStringLiteral("シードについての知らせ"));
    m_ruleLabel = wrappedLabel(QStringLiteral("ruleLabel"));
    m_ruleLabel->setText(kimarijiRuleText());
    m_ruleLabel->setAccessibleName(QStringLiteral("決まり字変化のきまり"));

    m_fieldModeBox = new QCheckBox(QStringLiteral("場の札だけ（自陣25枚・敵陣25枚）(&F)"));
    m_fieldModeBox->setObjectName(QStringLiteral("fieldModeBox"));
    m_fieldModeBox->setAccessibleName(QStringLiteral("場の札だけ"));

    auto *levels = new QGroupBox(QStringLiteral("答え方"));
    levels->setObjectName(QStringLiteral("levelGroup"));
    levels->setAccessibleName(QStringLiteral("答え方"));
    m_levelGroup = new QButtonGroup(this);
    auto *levelLayout = new QHBoxLayout(levels);
    // The suffix is kept apart from the name so that a screen reader gets the bare name, while the
    // visible text has the access key as well.
    const struct
    {
        ChangeAnswerLevel level;
        const char16_t *more; // said after the name, with the access key
    } choices[] = {
        {ChangeAnswerLevel::Typed, u"(&T)"},
        {ChangeAnswerLevel::Picked, u"(&I)"},
        {ChangeAnswerLevel::Count, u"（何枚変わったか）(&K)"},
    };
    for (const auto &choice : choices) {
        const QString name = changeLevelName(choice.level);
        auto *b = new QRadioButton(name + QString::fromUtf16(choice.more));
        b->setAccessibleName(name);
        b->setObjectName(QStringLiteral("levelButton"));
        // The button's id is the enum value itself; startRun() casts checkedId() straight back to
        // the level.
        m_levelGroup->addButton(b, static_cast<int>(choice.level));
        levelLayout->addWidget(b);
    }
    // One level has to be checked from the beginning: with none, checkedId() would be -1, which is
    // no level. The group is exclusive, so a click can move the choice but not clear it.
    m_levelGroup->button(static_cast<int>(ChangeAnswerLevel::Typed))->setChecked(true);

    m_startButton = actionButton(QStringLiteral("始める(&B)"), QStringLiteral("始める"),
                                 QStringLiteral("startButton"));
    m_closeButton = actionButton(QStringLiteral("閉じる(&C)"), QStringLiteral("閉じる"),
                                 QStringLiteral("closeButton"));

    auto *seedRow = new QHBoxLayout;
    seedRow->addWidget(seedCaption);
    seedRow->addWidget(m_seedBox, 1);
    seedRow->addWidget(m_newSeedButton);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_startButton);
    buttonRow->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(3);
    layout->addWidget(m_ruleLabel);
    layout->addLayout(seedRow);
    layout->addWidget(m_seedMessage);
    layout->addWidget(m_fieldModeBox);
    layout->addWidget(levels);
    layout->addStretch();
    layout->addLayout(buttonRow);

    connect(m_newSeedButton, &QPushButton::clicked, this, [this] {
        // A new seed also clears the refusal of the earlier one, which no longer applies to what
        // the box holds.
        m_seedBox->setText(QString::number(newMatchSeed(m_random)));
        m_seedMessage->clear();
    });
    connect(m_startButton, &QPushButton::clicked, this, &KimarijiChangePanel::startRun);
    connect(m_closeButton, &QPushButton::clicked, this, &KimarijiChangePanel::closeRequested);
    return page;
}

// The page holds the answer widgets of every level at once. startRun() shows those the chosen
// level needs, and showRead() and judge() swap 判定 and 次へ.
QWidget *KimarijiChangePanel::buildRunPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("kimarijiRunPage"));

    m_progressLabel = wrappedLabel(QStringLiteral("progressLabel"));
    // Wrapping is turned off again so that the progress stays on one line beside the read label,
    // which takes the spare width.
    m_progressLabel->setWordWrap(false);
    m_readLabel = wrappedLabel(QStringLiteral("readLabel"));
    QFont bold = m_readLabel->font();
    bold.setBold(true);
    m_readLabel->setFont(bold);
    m_promptLabel = wrappedLabel(QStringLiteral("promptLabel"));

    m_typedBox = new AnswerBox;
    m_typedBox->setObjectName(QStringLiteral("typedKimarijiBox"));
    m_typedBox->setAccessibleName(QStringLiteral("新しい決まり字"));
    m_typedBox->setMaxLength(200);
    // A held Enter is told apart before the box takes it; a fresh one, any romaji finished.
    m_typedBox->installEventFilter(this);
    // Enter in the box comes by this signal; Enter that another widget leaves unhandled comes
    // through keyPressEvent(). Both end in enter().
    connect(m_typedBox, &AnswerBox::enterPressed, this, &KimarijiChangePanel::enter);
    m_countBox = new QSpinBox;
    m_countBox->setObjectName(QStringLiteral("changeCountBox"));
    m_countBox->setAccessibleName(QStringLiteral("決まり字が変わった札の枚数"));
    // Zero is a valid answer, that nothing changed, and also the value each read starts from.
    m_countBox->setRange(0, poemCount);
    m_countBox->setSuffix(QStringLiteral(" 枚"));
    // Its text and its buddy are set in startRun(), as they depend on the level.
    m_answerCaption = new QLabel;
    m_answerCaption->setObjectName(QStringLiteral("answerCaption"));

    m_judgeButton = actionButton(QStringLiteral("判定(&J)"), QStringLiteral("判定"),
                                 QStringLiteral("judgeButton"));
    m_nextButton = actionButton(QStringLiteral("次へ(&N)"), QStringLiteral("次へ"),
                                QStringLiteral("nextButton"));
    m_stopButton = actionButton(QStringLiteral("やめる(&Q)"), QStringLiteral("やめる"),
                                QStringLiteral("stopButton"));
    m_judgementLabel = wrappedLabel(QStringLiteral("judgementLabel"));
    m_judgementLabel->setAccessibleName(QStringLiteral("判定"));

    m_fieldArea = new QScrollArea;
    m_fieldArea->setObjectName(QStringLiteral("fieldArea"));
    m_fieldArea->setAccessibleName(QStringLiteral("札"));
    m_fieldArea->setWidgetResizable(true);
    // The scroll area itself is no stop for the Tab key; the cards inside take the focus where
    // they can be picked.
    m_fieldArea->setFocusPolicy(Qt::NoFocus);

    auto *readRow = new QHBoxLayout;
    readRow->setSpacing(12);
    readRow->addWidget(m_progressLabel);
    readRow->addWidget(m_readLabel, 1);
    auto *answerRow = new QHBoxLayout;
    answerRow->addWidget(m_answerCaption);
    answerRow->addWidget(m_typedBox, 1);
    answerRow->addWidget(m_countBox);
    answerRow->addStretch();
    answerRow->addWidget(m_judgeButton);
    answerRow->addWidget(m_nextButton);
    answerRow->addWidget(m_stopButton);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    layout->addLayout(readRow);
    layout->addWidget(m_promptLabel);
    layout->addLayout(answerRow);
    layout->addWidget(m_judgementLabel);
    layout->addWidget(m_fieldArea, 1);

    connect(m_judgeButton, &QPushButton::clicked, this, &KimarijiChangePanel::judge);
    connect(m_nextButton, &QPushButton::clicked, this, &KimarijiChangePanel::nextRead);
    connect(m_stopButton, &QPushButton::clicked, this, &KimarijiChangePanel::stop);
    return page;
}

// Used for the first showing, for a replay and for a fresh start. It drops the run's state without
// reporting any results; stopRun() is the way to end a run with them.
void KimarijiChangePanel::showStart(std::optional<quint64> seed)
{
    // Read before reset() puts the run back, or a return from a run could not be told from the
    // first showing.
    const bool again = m_run->stage() != Stage::Start;
    m_run->reset();
    // The test is whether a seed was given, not its value, so a given seed of 0 is kept and does
    // not cause a new draw.
    m_seedBox->setText(QString::number(seed ? *seed : newMatchSeed(m_random)));
    m_seedMessage->clear();
    m_pages->setCurrentWidget(m_startPage);
    m_seedBox->setFocus(Qt::OtherFocusReason);
    m_seedBox->selectAll();
    // Emitted last, when the start page is already up, because the listener resizes the window to
    // fit what is shown.
    if (again)
        emit startShown();
}

void KimarijiChangePanel::stopRun()
{
    stop();
}

void KimarijiChangePanel::setRomajiInput(bool on)
{
    m_typedBox->setRomajiInput(on);
}

// Needs a started run, since it reads the level from drill(). The button joins `m_cardButtons` in
// the order of the calls, which is the order showRead() searches for the first card to focus.
QPushButton *KimarijiChangePanel::cardButton(int poem)
{
    auto *b = new QPushButton;
    b->setObjectName(QStringLiteral("cardButton"));
    // The card's index into `m_poems`; showCardKimariji() and judge() read it back to know which
    // card a button stands for.
    b->setProperty("poem", poem);
    b->setAccessibleName(cardName(poem, m_poems));
    b->setCheckable(drill()->options().level == ChangeAnswerLevel::Picked);
    // Only a card that can be picked takes the focus; otherwise the field is there to be read.
    b->setFocusPolicy(b->isCheckable() ? Qt::StrongFocus : Qt::NoFocus);
    b->setMinimumWidth(40);
    m_cardButtons.append(b);
    return b;
}

// Builds the cards anew for each run, without their text, which showCardKimariji() sets at the
// first read. What appears depends on the options: both sides in field mode at any level,
// otherwise all cards for the picked level, otherwise none.
void KimarijiChangePanel::buildField()
{
    // These pointers belong to the previous field, which the scroll area deletes when it gets the
    // new one below, so they must not stay in the list.
    m_cardButtons.clear();
    const KimarijiDrill::Options options = drill()->options();
    auto *field = new QWidget;
    field->setObjectName(QStringLiteral("field"));
    auto *layout = new QHBoxLayout(field);
    layout->setContentsMargins(0, 0, 0, 0);
    auto addGroup = [&](const QString &name, const QString &objectName, const QList<int> &cards,
                        int columns) {
        auto *group = new QGroupBox(name);
        group->setObjectName(objectName);
        group->setAccessibleName(name);
        auto *grid = new QGridLayout(group);
        grid->setSpacing(2);
        grid->setContentsMargins(3, 3, 3, 3);
        // Fills row by row: with five columns, card 7 counted from 0 lands in row 7 / 5 = 1,
        // column 7 % 5 = 2.
        for (qsizetype i = 0; i < cards.size(); ++i)
            grid->addWidget(cardButton(cards[i]), int(i / columns), int(i % columns));
        layout->addWidget(group);
    };
    if (options.fieldMode) {
        addGroup(QStringLiteral("自陣"), QStringLiteral("ownSide"), drill()->deal().own,
                 sideColumns);
        addGroup(QStringLiteral("敵陣"), QStringLiteral("opponentSide"), drill()->deal().opponent,
                 sideColumns);
    } else if (options.level == ChangeAnswerLevel::Picked) {
        // Cards are named by their index in `m_poems`, so the whole set is simply 0 up to the size
        // less one.
        QList<int> all(m_poems.size());
        for (qsizetype i = 0; i < all.size(); ++i)
            all[i] = int(i);
        addGroup(QStringLiteral("札"), QStringLiteral("allCards"), all, allColumns);
    }
    // The old field goes with its buttons.
    m_fieldArea->setWidget(field);
    // Without field mode, the typed and count levels have no cards, and the empty area is hidden.
    m_fieldArea->setVisible(!m_cardButtons.isEmpty());
}

// `kimariji` is indexed by poem, not by place in the field. showRead() calls this before the
// question and judge() after the answer, so the same buttons show both states.
void KimarijiChangePanel::showCardKimariji(const QStringList &kimariji)
{
    const QList<bool> &read = drill()->readCards();
    for (QPushButton *b : std::as_const(m_cardButtons)) {
        const int poem = b->property("poem").toInt();
        // A card read leaves the field, as it is taken in a match.
        b->setVisible(!read.value(poem));
        // The text is the part of the card's name before the first 番, with the kimariji under it:
        // a name beginning 12番 would give 12 on the top line. value() yields an empty string for
        // an index outside the list.
        b->setText(cardName(poem, m_poems).section(u'番', 0, 0) + u'\n' + kimariji.value(poem));
    }
}

// Reached from 始める and from Enter on the start page. A seed that cannot be parsed leaves the run
// untouched and the learner on the start page, with the text selected for retyping.
void KimarijiChangePanel::startRun()
{
    if (m_run->stage() != Stage::Start)
        return;
    const std::optional<quint64> seed = parseMatchSeed(m_seedBox->text());
    if (!seed) {
        m_seedMessage->setText(
            QStringLiteral("シード「%1」は使えません。18桁までの数字を入れてください。")
                .arg(m_seedBox->text().trimmed()));
        m_seedBox->setFocus(Qt::OtherFocusReason);
        m_seedBox->selectAll();
        return;
    }
    KimarijiDrill::Options options;
    options.fieldMode = m_fieldModeBox->isChecked();
    options.level = static_cast<ChangeAnswerLevel>(m_levelGroup->checkedId());
    // From here on drill() can be used, which buildField() and cardButton() depend on; the check
    // below keeps the start page up if there is none.
    m_run->start(*seed, options);
    if (!drill())
        return;
    buildField();
    m_typedBox->setVisible(options.level == ChangeAnswerLevel::Typed);
    m_countBox->setVisible(options.level == ChangeAnswerLevel::Count);
    m_answerCaption->setVisible(options.level != ChangeAnswerLevel::Picked);
    // The other branch also runs for the picked level, where it has no visible effect because the
    // caption was hidden just above.
    if (options.level == ChangeAnswerLevel::Typed) {
        m_answerCaption->setText(QStringLiteral("新しい決まり字(&A)："));
        m_answerCaption->setBuddy(m_typedBox);
    } else {
        m_answerCaption->setText(QStringLiteral("枚数(&A)："));
        m_answerCaption->setBuddy(m_countBox);
    }
    // Going on would put the run page over the page shown for the run's end, and showRead() would
    // ask for a read in a run that is over.
    if (m_run->stage() == Stage::Over)
        return;
    m_pages->setCurrentWidget(m_runPage);
    // Emitted before showRead(), so the cards have no text yet while the listeners run; one that
    // measures the field has to wait until this call is over.
    emit runStarted(*seed, options);
    showRead();
}

void KimarijiChangePanel::nextRead()
{
    // When the run has no further read there is nothing to draw here, as its end is shown through
    // showResults().
    if (m_run->next() && m_run->stage() == Stage::Asking)
        showRead();
}

// Sets the page for a new question and undoes what judge() left: read-only boxes, the verdict and
// the swapped buttons. It dereferences the current read, so both callers first make sure the run
// is not over.
void KimarijiChangePanel::showRead()
{
    const KimarijiRead &read = *m_run->read();
    const ChangeAnswerLevel level = drill()->options().level;
    // The results count the reads before this one: with 3 counted, the label is given 4.
    m_progressLabel->setText(
        readProgressText(drill()->results().reads + 1, int(drill()->deal().order.size())));
    m_readLabel->setText(readText(read, m_poems, drill()->options().fieldMode, drill()->deal()));
    m_promptLabel->setText(changePromptText(level));
    // The cards show the kimariji the learner keeps in mind: as they were before this read.
    showCardKimariji(m_run->shownKimariji());
    // Picks from the previous read would otherwise be handed in again with this one.
    for (QPushButton *b : std::as_const(m_cardButtons))
        b->setChecked(false);
    m_typedBox->clear();
    m_typedBox->setReadOnly(false);
    m_countBox->setValue(0);
    m_countBox->setReadOnly(false);
    m_judgementLabel->clear();
    m_judgementLabel->setAccessibleName(QStringLiteral("判定"));
    m_judgementLabel->setAccessibleDescription(QString());
    m_judgeButton->setVisible(true);
    // If 次へ had the focus, hiding it sends the focus elsewhere; the setFocus() below settles where
    // it ends up, so it has to come after this.
    m_nextButton->setVisible(false);

    QWidget *answer = m_typedBox;
    if (level == ChangeAnswerLevel::Count) {
        answer = m_countBox;
    } else if (level == ChangeAnswerLevel::Picked) {
        // The fallback when no card is left to pick. Otherwise the first card still in the field
        // gets the focus.
        answer = m_judgeButton;
        for (QPushButton *b : std::as_const(m_cardButtons)) {
            // Asks whether the card itself is hidden within the page. isVisible() would also be
            // false whenever the panel as a whole is not on the screen.
            if (b->isVisibleTo(m_runPage)) {
                answer = b;
                break;
            }
        }
    }
    answer->setFocus(Qt::OtherFocusReason);
    // With the 0 selected, the first digit typed replaces it.
    if (level == ChangeAnswerLevel::Count)
        m_countBox->selectAll();
}

// Reached from 判定 and from Enter. The guard on the stage keeps a second call from answering the
// same read twice.
void KimarijiChangePanel::judge()
{
    if (m_run->stage() != Stage::Asking)
        return;
    std::optional<ReadJudgement> judgement;
    switch (drill()->options().level) {
    case ChangeAnswerLevel::Typed:
        judgement = m_run->answerTyped(m_typedBox->text());
        break;
    case ChangeAnswerLevel::Picked: {
        // The set may stay empty, and is handed over like any other pick, as the answer that no
        // card changed.
        QSet<int> picked;
        for (const QPushButton *b : std::as_const(m_cardButtons)) {
            if (b->isChecked() && b->isVisibleTo(m_runPage))
                picked.insert(b->property("poem").toInt());
        }
        judgement = m_run->answerPicked(picked);
        break;
    }
    case ChangeAnswerLevel::Count:
        // Takes in what was typed but not yet committed, so that value() agrees with the text in
        // the box.
        m_countBox->interpretText();
        judgement = m_run->answerCount(m_countBox->value());
        break;
    }
    // Without a judgement the page stays as it is, with the answer still open to editing.
    if (!judgement)
        return;
    const ChangeAnswerLevel level = drill()->options().level;
    // Fetched once the answer is in, and used for both the judgement's text and the cards so that
    // the two agree.
    const QStringList shown = m_run->shownKimariji();
    m_judgementLabel->setText(judgementText(*judgement, *m_run->read(), level, shown, m_poems));
    // A screen reader hears the verdict with the label's name, and the rest as its description.
    m_judgementLabel->setAccessibleName(QStringLiteral("判定：") + verdictText(*judgement, level));
    m_judgementLabel->setAccessibleDescription(m_judgementLabel->text());
    showCardKimariji(shown);
    // The focus stays in the answer, so that the next Enter goes on to the next read through the
    // panel, where a held Enter is told apart; only 判定 pressed hands it to 次へ.
    const bool judgedByButton = m_judgeButton->hasFocus();
    // Read-only instead of disabled: a disabled box would lose the focus, and the next Enter with
    // it.
    m_typedBox->setReadOnly(true);
    m_countBox->setReadOnly(true);
    // 次へ has to be visible before it can take the focus, and 判定 is hidden last, so that the focus
    // has already moved on when its holder goes.
    m_nextButton->setVisible(true);
    if (judgedByButton)
        m_nextButton->setFocus(Qt::OtherFocusReason);
    m_judgeButton->setVisible(false);
}

// The page is not changed here; the results come back through the run's onOver callback.
void KimarijiChangePanel::stop()
{
    m_run->stop();
}

void KimarijiChangePanel::showResults(const KimarijiRunResults &results)
{
    m_pages->setCurrentWidget(m_resultsPanel);
    m_resultsPanel->showResults(kimarijiResultsContent(results, m_poems));
    // Told after the results page is up, so a listener finds the panel in its final state.
    emit finished(results);
}

// One key leads through the whole run: it starts it, judges the answer, then goes to the next
// read. On the results it does nothing here, as that page has its own buttons.
void KimarijiChangePanel::enter()
{
    switch (m_run->stage()) {
    case Stage::Start:
        startRun();
        break;
    case Stage::Asking:
        judge();
        break;
    case Stage::Judged:
        nextRead();
        break;
    case Stage::Over:
        break;
    }
}

bool KimarijiChangePanel::eventFilter(QObject *watched, QEvent *event)
{
    // A held Enter would run through the reads unseen: the answer box never sees its repeats.
    if (watched == m_typedBox && event->type() == QEvent::KeyPress) {
        // Return is the main key and Enter the one on the keypad. A fresh press passes on to the
        // box, which reports it through enterPressed().
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->isAutoRepeat())
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

bool KimarijiChangePanel::event(QEvent *event)
{
    // Esc belongs to this screen while it is shown, even where the window keeps it as a shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            // Accepting the override makes Qt deliver Esc as an ordinary key press instead of
            // firing a shortcut, and keyPressEvent() then acts on it.
            event->accept();
            return true;
        }
    }
    return QFrame::event(event);
}

// Gets the keys the focused child did not use. Card buttons are not made to take Enter, so Enter
// on a card comes here and judges, while Space checks the card.
void KimarijiChangePanel::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as plain
    // Enter. With Shift, Ctrl or Alt held the key is not handled here.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QFrame::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Escape) {
        // A held Esc acts once; its repeats are swallowed.
        if (event->isAutoRepeat())
            return;
        // Esc leaves the screen from the start page alone. During a run it ends the run and brings
        // up the results, so what was answered is not lost.
        if (m_run->stage() == Stage::Start)
            emit closeRequested();
        else
            stop();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A held Enter would run through the reads unseen: only a fresh press counts.
        if (event->isAutoRepeat())
            return;
        enter();
        return;
    }
    QFrame::keyPressEvent(event);
}
