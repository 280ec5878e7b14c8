// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panels/rankingpanel.h"

#include "window/controls/formcontrols.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Command6 sits this far inside the text's right edge and below its top.
constexpr int closeButtonRightInsetTwips = 450;
constexpr int closeButtonTopInsetTwips = 150;

} // namespace

RankingPanel::RankingPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("rankingPanel"));
    m_text = place(new QPlainTextEdit(this), QStringLiteral("Text2"), twips(0, 0, 2775, 2535));
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setReadOnly(true);
    m_text->setAccessibleName(QStringLiteral("得意札・苦手札"));
    // The text holds the focus while the panel is open, so key events go to it first; the filter
    // lets the panel see them before the text does.
    m_text->installEventFilter(this);
    // Made after the text, so that it lies above it.
    m_closeButton =
        button(this, QStringLiteral("Command6"), twips(0, 0, 435, 315), QStringLiteral("X"));
    m_closeButton->setAccessibleName(QStringLiteral("閉じる"));
    // The empty rectangle is enough: the list is never shown or laid out here, it only holds
    // lines.
    m_lines = place(new QListWidget(this), QStringLiteral("List1"), QRect());
    m_lines->hide();
    connect(m_closeButton, &QPushButton::clicked, this, &RankingPanel::closeRequested);
    hide();
}

int RankingPanel::holdLines(const QStringList &lines)
{
    m_lines->clear();
    m_lines->addItems(lines);
    return m_lines->count();
}

void RankingPanel::showRanking(const QString &text)
{
    m_text->setPlainText(text);
    // The parent's size is read at this moment, so the panel needs a parent, and a later resize of
    // it is not followed here. The new size reaches the text and the X through `resizeEvent`.
    setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    show();
    raise();
    // Without the focus on the text, Esc and Enter would not pass through `eventFilter`.
    m_text->setFocus(Qt::OtherFocusReason);
}

void RankingPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The text goes first, since `placeCloseButton` measures from its edges.
    m_text->setGeometry(rect());
    placeCloseButton();
}

void RankingPanel::placeCloseButton()
{
    // The larger of hint and present size in each direction, so the X can grow but never shrinks:
    // a hint of 40×20 over a present 29×21 gives 40×21.
    const QSize size = m_closeButton->sizeHint().expandedTo(m_closeButton->size());
    m_closeButton->setGeometry(
        m_text->x() + m_text->width() - size.width() - closeButtonRightInsetTwips / twipsPerPixel,
        m_text->y() + closeButtonTopInsetTwips / twipsPerPixel, size.width(), size.height());
}

bool RankingPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_text ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    // Taken before the window's Esc shortcut can see it.
    event->accept();
    // One press can arrive twice, as ShortcutOverride and then as KeyPress; only the second asks
    // to close, so the signal goes out once.
    if (event->type() == QEvent::KeyPress)
        emit closeRequested();
    return true;
}
