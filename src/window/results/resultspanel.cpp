// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/results/resultspanel.h"

#include "window/results/resultscontent.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Makes a label and hands it to the layout, whose widget becomes its parent and deletes it, so
// callers need not keep it. It is returned only for those that change its font. Plain text keeps a
// line with angle brackets or ampersands from being read as markup.
QLabel *addLabel(QVBoxLayout *layout, const QString &text, const QString &objectName = {})
{
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    // Lines too long for the panel scroll sideways: wrapping every label costs five times the
    // layout.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return label;
}

// Works on a copy of the label's own font, so the family and size stay as they were and only the
// weight changes.
QFont boldened(QFont font)
{
    font.setBold(true);
    return font;
}

// A card that went wrong as the card: its number and how it went wrong, then each phrase in
// kanji over its kana.
QFrame *cardFrame(const MissedCardText &card)
{
    // Made without a parent: showResults() adds the frame to the page's layout, and the page owns
    // it from then on.
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("missedCard"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAccessibleName(card.number);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->setSpacing(1);
    QLabel *head = addLabel(layout, card.number + QStringLiteral("　") + card.ways);
    head->setFont(boldened(head->font()));
    // One label holds two lines, the kanji of both phrases and, after the line break, their kana,
    // so a card costs two labels rather than four.
    addLabel(layout, card.upperWritten + QStringLiteral("　") + card.lowerWritten + u'\n' +
                         card.upperKana + QStringLiteral("　") + card.lowerKana);
    return frame;
}

// The visible text carries a mnemonic such as (&A), so the name for assistive tools is passed
// separately without it.
QPushButton *button(const QString &text, const QString &accessibleName, const QString &objectName,
                    QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setAccessibleName(accessibleName);
    // Outside a dialog a button takes Enter only when it is told to.
    b->setAutoDefault(true);
    return b;
}

} // namespace

// Builds the fixed frame once: the scroll area on the left and the column of buttons on the right.
// The scroll area stays empty until showResults() gives it a page.
ResultsPanel::ResultsPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("resultsPanel"));
    setAccessibleName(QStringLiteral("結果"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    m_figures = new QScrollArea(this);
    m_figures->setObjectName(QStringLiteral("resultsFigures"));
    m_figures->setAccessibleName(QStringLiteral("結果の数字と札"));
    // The page follows the viewport's size but is not squeezed below its minimum, which is when
    // the scroll bars come into use.
    m_figures->setWidgetResizable(true);
    m_figures->setFrameShape(QFrame::NoFrame);
    // Always there, so that a long list shows it goes on below.
    m_figures->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_figures->setFocusPolicy(Qt::StrongFocus);
    m_againButton = button(QStringLiteral("もう一度(&A)"), QStringLiteral("もう一度"),
                           QStringLiteral("againButton"), this);
    m_mistakesButton =
        button(QStringLiteral("間違えた札だけ(&M)"), QStringLiteral("間違えた札だけ"),
               QStringLiteral("mistakesButton"), this);
    m_finishButton = button(QStringLiteral("終わる(&E)"), QStringLiteral("終わる"),
                            QStringLiteral("finishButton"), this);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_againButton);
    buttons->addWidget(m_mistakesButton);
    buttons->addWidget(m_finishButton);
    // The stretch takes the spare height, so the buttons stay together at the top.
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_figures, 1);
    layout->addLayout(buttons);
    // focusNextPrevChild() walks its own list in this same order; a control added to the panel has
    // to go into both.
    setTabOrder(m_figures, m_againButton);
    setTabOrder(m_againButton, m_mistakesButton);
    setTabOrder(m_mistakesButton, m_finishButton);

    // The presses are passed straight on as the panel's signals. The panel does not hide itself on
    // any of them, so whoever receives the signal has to take it away.
    connect(m_againButton, &QPushButton::clicked, this, &ResultsPanel::againRequested);
    connect(m_mistakesButton, &QPushButton::clicked, this, &ResultsPanel::mistakesRequested);
    connect(m_finishButton, &QPushButton::clicked, this, &ResultsPanel::finishRequested);
}

// Builds a new page for each call rather than refilling the old one, so nothing of earlier results
// can remain. The page gets its layout and labels before setWidget(), because a scroll area does
// not show a widget properly when the layout comes later.
void ResultsPanel::showResults(const ResultsContent &content)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("resultsPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    QLabel *heading = addLabel(layout, content.heading, QStringLiteral("resultsHeading"));
    heading->setFont(boldened(heading->font()));
    for (const QString &figure : content.figures)
        addLabel(layout, figure, QStringLiteral("resultsFigure"));
    for (const ResultsSection &section : content.sections) {
        QLabel *caption = addLabel(layout, section.caption, QStringLiteral("resultsCaption"));
        caption->setFont(boldened(caption->font()));
        for (const QString &line : section.lines)
            addLabel(layout, line, QStringLiteral("resultsLine"));
    }
    if (!content.cards.isEmpty()) {
        QLabel *caption = addLabel(layout, content.cardsCaption, QStringLiteral("resultsCaption"));
        caption->setFont(boldened(caption->font()));
        for (const MissedCardText &card : content.cards)
            layout->addWidget(cardFrame(card));
    }
    // When the content is shorter than the viewport, the stretch takes up the rest instead of the
    // labels being spread apart.
    layout->addStretch();
    // The old page goes with its labels.
    m_figures->setWidget(page);
    // The scroll bar belongs to the scroll area and outlives the page, so it could still stand
    // where the last results were left.
    m_figures->verticalScrollBar()->setValue(0);
    // Set on every call, since the button keeps its state from the results shown before. While
    // disabled it is also skipped by focusNextPrevChild().
    m_mistakesButton->setEnabled(content.mistakesToDrill);

    show();
    raise();
    m_figures->setFocus(Qt::OtherFocusReason);
}

void ResultsPanel::showSession(const SessionResultTexts &texts)
{
    showResults(sessionResultsContent(texts));
}

// Qt asks with ShortcutOverride before it looks for a matching shortcut. Accepting it here makes
// Esc arrive as an ordinary key press, which keyPressEvent() then turns into finishRequested();
// without this a window shortcut on Esc would take the key first.
bool ResultsPanel::event(QEvent *event)
{
    // Esc is this panel's 終わる, even where the window keeps Esc as a shortcut of its own.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QFrame::event(event);
}

// Receives the keys that the focused child leaves unhandled, since those travel up to the panel.
void ResultsPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // A held Esc asks to finish once; its repeats are swallowed here and do not travel on to
        // the parent.
        if (!event->isAutoRepeat())
            emit finishRequested();
        return;
    }
    // PageUp and PageDown scroll the figures wherever the focus is in the panel.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        // Moves by the bar's page step and stops at either end of its range.
        m_figures->verticalScrollBar()->triggerAction(event->key() == Qt::Key_PageUp
                                                          ? QAbstractSlider::SliderPageStepSub
                                                          : QAbstractSlider::SliderPageStepAdd);
        return;
    }
    QFrame::keyPressEvent(event);
}

// Qt calls this for Tab and Shift+Tab. It lists the controls that can take the focus now, finds
// the one that has it and moves one place on or back, wrapping at the ends. Returning true says
// the move is done, so Qt does not look for a next widget outside the panel.
bool ResultsPanel::focusNextPrevChild(bool next)
{
    QList<QWidget *> chain;
    for (QWidget *w :
         {static_cast<QWidget *>(m_figures), static_cast<QWidget *>(m_againButton),
          static_cast<QWidget *>(m_mistakesButton), static_cast<QWidget *>(m_finishButton)}) {
        // isVisibleTo() asks whether the control would show with the panel, so the answer does not
        // depend on the panel itself being on screen.
        if (w->isVisibleTo(this) && w->isEnabled())
            chain.append(w);
    }
    if (chain.isEmpty())
        return false;
    qsizetype at = -1;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        // The second test counts a focused widget inside the scrolled page as the figures.
        if (chain[i] == focusWidget() || chain[i]->isAncestorOf(focusWidget()))
            at = i;
    }
    const qsizetype count = chain.size();
    // Stepping back adds count - 1 because -1 % count would be negative. With four controls,
    // Shift+Tab from 0 gives (0 + 3) % 4 = 3; with 間違えた札だけ disabled there are three, and Tab from
    // 2 gives 3 % 3 = 0. If none has the focus, Tab starts at the first and Shift+Tab at the last.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    chain[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Adds to the present size just what the page lacks in the viewport, so margins, buttons and
// scroll bar are accounted for already. A viewport of 300 x 200 and a page wanting 280 x 500 add 0
// x 300. The result is never smaller than the present size.
QSize ResultsPanel::wantedSize() const
{
    QSize wanted = size();
    if (const QWidget *page = m_figures->widget()) {
        const QSize missing =
            (page->sizeHint() - m_figures->viewport()->size()).expandedTo(QSize(0, 0));
        wanted += missing;
    }
    return wanted.expandedTo(sizeHint());
}
