// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/field/fieldpanel.h"

#include "window/field/fieldview.h"

#include "drill/match/matchdeal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Runs the one-player card game on three stacked pages: setup, the run itself and its results.
// startRun() checks the seed and starts m_run; clicks and keys become touches on it, and touched()
// turns each outcome into words for the status line. The run reports back through two callbacks:
// onChanged redraws by way of refresh(), and onOver emits finished and then builds the results
// page. The page index and the run's stage together decide what a key or a redraw does, so they
// must change in step.
QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    // A screen reader should not speak the mnemonic's marker: "始める(&B)" is named "始める(B)".
    b->setAccessibleName(b->text().remove(u'&'));
    return b;
}

// Two decimals are kept: 1234 milliseconds give "1.23秒".
QString seconds(double milliseconds)
{
    return QStringLiteral("%1秒").arg(milliseconds / 1000.0, 0, 'f', 2);
}

} // namespace

// The parameter has been moved from by the time the run and the rule are made, so both are given
// the member m_poems. That member therefore has to be initialised before them.
FieldPanel::FieldPanel(QList<PoemRecord> poems, RandomSource &random, DrillClock &clock,
                       ReadAloud &voice, QWidget *parent)
    : QFrame(parent), m_poems(std::move(poems)), m_random(random),
      m_run(std::make_unique<FieldRun>(m_poems, clock, voice)), m_rule(m_poems)
{
    setObjectName(QStringLiteral("fieldPanel"));
    setAccessibleName(QStringLiteral("一人取り"));
    setAutoFillBackground(true);
    setFrameShape(QFrame::NoFrame);

    // The order of adding fixes the page numbers used elsewhere: 0 is the setup, 1 the run, 2 the
    // results.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildSetupPage());
    m_pages->addWidget(buildRunPage());
    m_pages->addWidget(buildResultsPage());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);

    // Set after the pages are built, because refresh() and showResults() write into their widgets.
    m_run->onChanged = [this] { refresh(); };
    m_run->onOver = [this](const FieldRunResults &results) {
        emit finished(results);
        showResults(results);
    };
    showSetup();
}

// m_run is a member and is destroyed after this body, so its callbacks are cut first; otherwise a
// run still going could call into a panel half taken down.
FieldPanel::~FieldPanel()
{
    // The results are not told from a panel going away.
    m_run->onChanged = nullptr;
    m_run->onOver = nullptr;
}

QWidget *FieldPanel::buildSetupPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("fieldSetupPage"));
    auto *title = new QLabel(QStringLiteral("一人取り"), page);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);
    auto *about = new QLabel(
        QStringLiteral("札を並べ、読まれた札をできるだけ速く取ります。反応は決まり字の音が"
                       "鳴ってからの時間です。クリックか、矢印キーとEnterで取ります。"
                       "Spaceで一時停止、Escで終わります。"),
        page);
    about->setWordWrap(true);

    m_sizeBox = new QComboBox(page);
    m_sizeBox->setObjectName(QStringLiteral("fieldSizeBox"));
    m_sizeBox->setAccessibleName(QStringLiteral("場"));
    // Each entry carries its FieldSize as an int, which startRun() casts back. The wording and
    // order of the entries can change freely, the data cannot.
    m_sizeBox->addItem(QStringLiteral("自陣25枚・敵陣25枚（試合と同じ）"), int(FieldSize::Match));
    m_sizeBox->addItem(QStringLiteral("自陣だけ10枚"), int(FieldSize::Own10));
    m_sizeBox->addItem(QStringLiteral("自陣だけ15枚"), int(FieldSize::Own15));
    m_sizeBox->addItem(QStringLiteral("自陣だけ25枚"), int(FieldSize::Own25));
    m_seedBox = new QLineEdit(page);
    m_seedBox->setObjectName(QStringLiteral("fieldSeedBox"));
    m_seedBox->setAccessibleName(QStringLiteral("シード"));
    m_seedMessage = new QLabel(page);
    m_seedMessage->setAccessibleName(QStringLiteral("シードについての知らせ"));
    m_sendBox = new QCheckBox(QStringLiteral("敵陣から取ったら送り札をする(&O)"), page);
    m_sendBox->setObjectName(QStringLiteral("sendCardBox"));
    m_sendBox->setAccessibleName(QStringLiteral("送り札をする"));
    m_sendBox->setChecked(true);

    auto *form = new QFormLayout;
    auto *sizeLabel = new QLabel(QStringLiteral("場(&F)："), page);
    sizeLabel->setBuddy(m_sizeBox);
    auto *seedLabel = new QLabel(QStringLiteral("シード(&E)："), page);
    seedLabel->setBuddy(m_seedBox);
    form->addRow(sizeLabel, m_sizeBox);
    form->addRow(seedLabel, m_seedBox);
    form->addRow(QString(), m_seedMessage);
    form->addRow(QString(), m_sendBox);

    m_startButton = button(QStringLiteral("始める(&B)"), QStringLiteral("fieldStartButton"), page);
    m_startButton->setDefault(true);
    auto *close = button(QStringLiteral("閉じる(&C)"), QStringLiteral("fieldCloseButton"), page);
    connect(m_startButton, &QPushButton::clicked, this, [this] { startRun(); });
    // Enter in the seed box starts the run just as the button does, with the same check of the
    // seed.
    connect(m_seedBox, &QLineEdit::returnPressed, this, [this] { startRun(); });
    connect(close, &QPushButton::clicked, this, &FieldPanel::closeRequested);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_startButton);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addWidget(about);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

QWidget *FieldPanel::buildRunPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("fieldRunPage"));
    m_status = new QLabel(page);
    m_status->setObjectName(QStringLiteral("fieldStatus"));
    m_status->setAccessibleName(QStringLiteral("読み"));
    m_view = new FieldView(m_poems, page);
    // The run decides what a click means; the view only says which poem's card was hit.
    connect(m_view, &FieldView::cardClicked, this,
            [this](int poem) { touched(m_run->touch(poem)); });
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(m_status);
    layout->addWidget(m_view, 1);
    return page;
}

QWidget *FieldPanel::buildResultsPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("fieldResultsPage"));
    page->setAccessibleName(QStringLiteral("結果"));
    auto *title = new QLabel(QStringLiteral("結果"), page);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);
    m_results = new QTextEdit(page);
    m_results->setObjectName(QStringLiteral("fieldResults"));
    m_results->setAccessibleName(QStringLiteral("一人取りの結果"));
    m_results->setReadOnly(true);
    m_againButton =
        button(QStringLiteral("もう一度(&A)"), QStringLiteral("fieldAgainButton"), page);
    auto *close = button(QStringLiteral("終わる(&E)"), QStringLiteral("fieldEndButton"), page);
    connect(m_againButton, &QPushButton::clicked, this, [this] { showSetup(); });
    connect(close, &QPushButton::clicked, this, &FieldPanel::closeRequested);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_againButton);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(title);
    layout->addWidget(m_results, 1);
    layout->addLayout(buttons);
    return page;
}

void FieldPanel::showSetup()
{
    m_run->reset();
    // A fresh seed is drawn when the box is empty or the setup page is already showing, as it is
    // on construction. Coming back from the results keeps the seed, so that the same field can be
    // played again.
    if (m_seedBox->text().trimmed().isEmpty() || m_pages->currentIndex() == 0)
        m_seedBox->setText(QString::number(newMatchSeed(m_random)));
    m_seedMessage->clear();
    m_pages->setCurrentIndex(0);
    m_seedBox->setFocus(Qt::OtherFocusReason);
    m_seedBox->selectAll();
}

bool FieldPanel::startRun()
{
    // A seed that cannot be parsed leaves the setup page up with a message, and neither the run
    // nor the last touch is altered.
    const std::optional<quint64> seed = parseMatchSeed(m_seedBox->text());
    if (!seed) {
        m_seedMessage->setText(QStringLiteral("シードは18桁までの数字で入れてください。"));
        m_seedBox->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The old touch is cleared and the run page brought up before the start, so that whatever the
    // run reports while starting is drawn without a trace of the run before.
    m_lastTouch.clear();
    m_run->reset();
    m_pages->setCurrentIndex(1);
    m_run->start(*seed, FieldSize(m_sizeBox->currentData().toInt()), m_sendBox->isChecked());
    m_view->setFocus(Qt::OtherFocusReason);
    emit runStarted(*seed);
    return true;
}

// Does not change the page itself: the results appear when the run calls onOver.
void FieldPanel::stopRun()
{
    m_run->stop();
}

// The poem number is an index into m_poems. One outside the list yields a default record instead
// of failing.
QString FieldPanel::cardName(int poem) const
{
    return m_poems.value(poem).kimariji;
}

void FieldPanel::touched(FieldRun::Touch touch)
{
    // A reference into the run's own results, read after the touch was made. The Taken case relies
    // on the run having appended the take already, since last() needs a list that is not empty.
    const QList<FieldTake> &takes = m_run->results().takes;
    switch (touch) {
    case FieldRun::Touch::Ignored:
        // Leaves the status line with the outcome of the touch before.
        return;
    case FieldRun::Touch::Taken:
        m_lastTouch = QStringLiteral("取り　%1").arg(seconds(double(takes.last().reaction)));
        break;
    case FieldRun::Touch::TakenEarly:
        m_lastTouch = QStringLiteral("取り（決まる前）");
        break;
    case FieldRun::Touch::Otetsuki:
        m_lastTouch = QStringLiteral("お手つき");
        break;
    case FieldRun::Touch::NoEffect:
        m_lastTouch = QStringLiteral("その札ではありません");
        break;
    case FieldRun::Touch::Sent:
        m_lastTouch = QStringLiteral("送りました");
        break;
    }
    // Has no effect if the touch ended the run, as refresh() returns outside the reading stage and
    // leaves the results page alone.
    refresh();
}

void FieldPanel::refresh()
{
    // Callbacks may come while no cards are being read, and the field is then left as last drawn.
    if (m_run->stage() != FieldRun::Stage::Reading)
        return;
    m_view->showField(m_run->field(), m_run->missedCard());
    QString status;
    if (m_run->paused())
        status = QStringLiteral("一時停止中（Spaceで続ける）");
    else if (m_run->phase() == FieldRun::Phase::Prelude)
        status = QStringLiteral("序歌");
    else
        status = QStringLiteral("%1枚目").arg(m_run->readCount());
    if (m_run->sendOffered())
        status += QStringLiteral("　送る札を自陣から選んでください");
    // A negative number stands for no missed card, so poem 0 still counts as one.
    if (m_run->missedCard() >= 0)
        status += QStringLiteral("　取れなかった札があります");
    const FieldRunResults &results = m_run->results();
    status += QStringLiteral("　取り %1枚　お手つき %2　")
                  .arg(results.takes.size())
                  .arg(results.fouls.size());
    status += m_lastTouch;
    m_status->setText(status);
    m_status->setAccessibleDescription(status);
}

void FieldPanel::showResults(const FieldRunResults &results)
{
    // The earlier takes are used as they stand now; those handed over after this page is built do
    // not change it.
    const FieldFigures figures = fieldFigures(results, m_earlier);
    QString html;
    html +=
        QStringLiteral("<p>シード %1（同じシードで同じ場と読みになります）</p>").arg(results.seed);
    html += QStringLiteral("<p>読んだ札 %1枚、場の札 %2枚、取った札 %3枚（うち決まる前 %4枚）、"
                           "お手つき %5回、取れなかった札 %6枚</p>")
                .arg(results.reads)
                .arg(results.cards)
                .arg(results.takes.size())
                .arg(figures.earlyTakes)
                .arg(results.fouls.size())
                .arg(results.missed.size());
    // The median is optional and its line is left out when there is none. The lists below likewise
    // drop their heading when empty.
    if (figures.medianAll)
        html += QStringLiteral("<p>反応の中央値 %1</p>").arg(seconds(*figures.medianAll));
    if (!figures.medianByLength.isEmpty()) {
        html += QStringLiteral("<p>決まり字の長さごとの反応（中央値）</p><ul>");
        for (auto it = figures.medianByLength.cbegin(); it != figures.medianByLength.cend(); ++it)
            html += QStringLiteral("<li>%1字決まり：%2（%3枚）</li>")
                        .arg(it.key())
                        .arg(seconds(it.value()))
                        .arg(figures.takesByLength.value(it.key()));
        html += QStringLiteral("</ul>");
    }
    if (!results.takes.isEmpty()) {
        html += QStringLiteral("<p>取った札</p><ul>");
        for (const FieldTake &take : results.takes) {
            QString line = cardName(take.poem);
            // A take made before the card was decided gets no time, only the remark that it was
            // early.
            if (take.early)
                line += QStringLiteral("　決まる前");
            else
                line += QStringLiteral("　") + seconds(double(take.reaction));
            // Shows how the deciding length shrank during the run: a card that needs 3 characters
            // at first and 1 when taken adds "3字→1字".
            if (take.changed())
                line += QStringLiteral("　（決まり字 %1字→%2字）")
                            .arg(take.fullLength)
                            .arg(take.kimarijiLength);
            // The line is put together as plain text and escaped once as a whole, so a card's name
            // cannot be read as markup by setHtml().
            html += QStringLiteral("<li>%1</li>").arg(line.toHtmlEscaped());
        }
        html += QStringLiteral("</ul>");
    }
    if (!figures.changed.isEmpty()) {
        html += QStringLiteral("<p>決まり字が変わっていた札</p><ul>");
        for (const ChangedTake &changed : figures.changed) {
            QString line =
                QStringLiteral("%1→%2　%3")
                    .arg(cardName(changed.take.poem),
                         m_rule.printedOpening(changed.take.poem, changed.take.kimarijiLength),
                         seconds(double(changed.take.reaction)));
            // The difference is dereferenced on the strength of the earlier median alone, so
            // fieldFigures() has to set the two together. Its sign picks the word and its size the
            // time: -120 gives "速い 0.12秒", 120 gives "遅い 0.12秒", and 0 counts as 速い.
            if (changed.earlierMedian)
                line += QStringLiteral("　変わる前の取り %1（%2%3）")
                            .arg(seconds(*changed.earlierMedian),
                                 *changed.difference <= 0 ? QStringLiteral("速い ")
                                                          : QStringLiteral("遅い "),
                                 seconds(std::abs(*changed.difference)));
            else
                line += QStringLiteral("　変わる前の取りはまだありません");
            html += QStringLiteral("<li>%1</li>").arg(line.toHtmlEscaped());
        }
        html += QStringLiteral("</ul>");
    }
    if (!results.fouls.isEmpty()) {
        html += QStringLiteral("<p>お手つき</p><ul>");
        // A foul on a dead card, one read but not on the field, is worded differently from a touch
        // on the wrong side. Both wordings take the card read first and the card touched second.
        for (const FieldFoul &foul : results.fouls)
            html += QStringLiteral("<li>%1</li>")
                        .arg((foul.dead ? QStringLiteral("空札「%1」のとき「%2」に触れた")
                                        : QStringLiteral("「%1」のとき敵味方の違う「%2」に触れた"))
                                 .arg(cardName(foul.read), cardName(foul.touched))
                                 .toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    if (!results.missed.isEmpty()) {
        html += QStringLiteral("<p>取れなかった札</p><ul>");
        for (const FieldMiss &miss : results.missed)
            html += QStringLiteral("<li>%1</li>").arg(cardName(miss.poem).toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    m_results->setHtml(html);
    m_pages->setCurrentIndex(2);
    // The view that had the focus is now on a hidden page, so the focus is moved to a control the
    // learner can see.
    m_againButton->setFocus(Qt::OtherFocusReason);
}

bool FieldPanel::event(QEvent *event)
{
    // Qt asks with this event before it runs a shortcut; accepting it makes the key arrive as an
    // ordinary key press instead. Combinations with Alt, Ctrl or Shift are passed on, which keeps
    // the buttons' Alt mnemonics working. The keypad flag is masked out so that keypad keys count
    // as plain.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Every plain key belongs to the screen: none reaches the drill under it (F2 included).
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QFrame::event(event);
}

void FieldPanel::keyPressEvent(QKeyEvent *event)
{
    // Modified keys are left to the base class, so that Ctrl+Space, for one, does not pause the
    // run.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QFrame::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const bool running = m_run->stage() == FieldRun::Stage::Reading;
    // The first press ends a run, the next one closes the panel. Repeats are dropped, or holding
    // the key down a little too long would do both.
    if (key == Qt::Key_Escape) {
        if (event->isAutoRepeat())
            return;
        if (running)
            stopRun();
        else
            emit closeRequested();
        return;
    }
    if (!running) {
        QFrame::keyPressEvent(event);
        return;
    }
    switch (key) {
    case Qt::Key_Space:
        // Each press flips between pause and resume, so the repeats of a held key would make the
        // reading stutter.
        if (!event->isAutoRepeat())
            m_run->paused() ? m_run->resume() : m_run->pause();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Repeats are let through here, so a held arrow keeps the cursor moving.
        m_view->moveCursor(key);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A held Enter takes nothing more: only a fresh press counts.
        if (!event->isAutoRepeat() && m_view->cursorCard() >= 0)
            touched(m_run->touch(m_view->cursorCard()));
        // Reached with nothing done when the key repeats or the cursor is on no card, which the
        // view reports as a negative number.
        return;
    default:
        // Nothing else is taken while the cards are read.
        return;
    }
}
