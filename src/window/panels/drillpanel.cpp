// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panels/drillpanel.h"

#include <algorithm>

#include "drill/poems/tatelayout.h"
#include "window/controls/formcontrols.h"
#include "window/panels/answerbox.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace {

// The design, in pixels at the usual font: the panel 577 × 168; the question 8 in and 8 down;
// the result line and the answer box 4 in; the answer box 3 above the bottom and the result line
// 3 above it; the question reaching 1 into the result line.
constexpr QSize designSize(577, 168);
constexpr int questionInset = 8;
constexpr int lineInset = 4;
constexpr int bottomGap = 3;
constexpr int resultGap = 3;
constexpr int designResultHeight = 21;
constexpr int designAnswerHeight = 25;
constexpr int answerFrameRoom = 2;

int scaled(int pixels)
{
    return int(std::ceil(pixels * fontScale() - 0.001));
}

} // namespace

DrillPanel::DrillPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("drillPanel"));
    setGeometry(0, 0, parent->width(), parent->height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_questionLabel = label(this, QStringLiteral("Label1"), twips(120, 120, 8475, 1635),
                            QStringLiteral("なにはづに　さくやこのはな　ふゆごもり"));
    m_questionLabel->setFont(msMincho(14.25, true));
    m_questionLabel->setWordWrap(true);

    m_resultLine = label(this, QStringLiteral("Label5"), twips(60, 1740, 8475, 315), QString());
    m_resultLine->setFont(msPMincho(9.75));
    // 反応 and the poem may be longer than the line: it wraps, and the panel gives it the room.
    m_resultLine->setWordWrap(true);

    m_answerBox =
        place(AnswerBox::madeIn(this), QStringLiteral("Text1"), twips(60, 2100, 8535, 375));
    m_answerBox->setFont(msPMincho(14.25));
    // Under the start panel the answer box must not catch keys; it takes them once a drill starts.
    m_answerBox->setFocusPolicy(Qt::NoFocus);
}

QSize DrillPanel::sizeHint() const
{
    return minimumSizeHint();
}

QSize DrillPanel::minimumSizeHint() const
{
    // Never wider than a small screen: the question and the result line wrap.
    const int width =
        std::max(designSize.width(), std::min(scaled(designSize.width()), widestPanel(this)));
    return QSize(width, std::max(scaled(designSize.height()), neededHeight(width)));
}

int DrillPanel::answerBoxHeight() const
{
    // At the design's font the design's height; else its line of text and the frame around it
    // (the style's own hint is a little taller than the design). Measured only when it matters,
    // as the face of an empty box is not loaded before its first text.
    if (fontScale() == 1.0)
        return designAnswerHeight;
    return std::max(scaled(designAnswerHeight),
                    m_answerBox->fontMetrics().height() + 2 * answerFrameRoom);
}

int DrillPanel::resultLineHeight(int panelWidth) const
{
    if (m_resultLine->text().isEmpty())
        return scaled(designResultHeight);
    const int width = panelWidth - 3 * scaled(lineInset);
    return std::max(scaled(designResultHeight), m_resultLine->heightForWidth(width));
}

int DrillPanel::neededHeight(int panelWidth) const
{
    // The question keeps at least three of its lines, and all of a card, whatever the result
    // line takes.
    // Until the first question the label lies hidden under the start panel: its Mincho face is
    // not loaded for it before the first frame.
    const int questionLeast =
        m_questionShown
            ? std::max(3 * QFontMetrics(m_questionLabel->font()).lineSpacing(),
                       m_questionLabel->heightForWidth(panelWidth - 3 * scaled(lineInset)))
            : 0;
    const int answerHeight = answerBoxHeight();
    return scaled(questionInset) + questionLeast + resultLineHeight(panelWidth) +
           scaled(resultGap) + answerHeight + scaled(bottomGap);
}

void DrillPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void DrillPanel::layOut()
{
    const int w = width();
    const int answerHeight = answerBoxHeight();
    const int answerTop = height() - scaled(bottomGap) - answerHeight;
    m_answerBox->setGeometry(scaled(lineInset), answerTop, w - 2 * scaled(lineInset), answerHeight);
    const int resultHeight = resultLineHeight(w);
    const int resultTop = answerTop - scaled(resultGap) - resultHeight;
    m_resultLine->setGeometry(scaled(lineInset), resultTop, w - 3 * scaled(lineInset),
                              resultHeight);
    const int questionTop = scaled(questionInset);
    m_questionLabel->setGeometry(questionTop, questionTop, w - 3 * scaled(lineInset),
                                 std::max(0, resultTop + 1 - questionTop));
}

void DrillPanel::showQuestion(const QString &question, Mode mode)
{
    if (mode != m_mode) {
        m_mode = mode;
        showPrompt();
    }
    m_questionShown = true;
    m_questionLabel->setTextFormat(Qt::PlainText);
    if (mode == Mode::LowerPhrase) {
        QString card = tatelayout(question).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // The last line's break would only add an empty line under the card.
        if (card.endsWith(u'\n'))
            card.chop(1);
        m_questionLabel->setText(card);
    } else {
        m_questionLabel->setText(question);
    }
    relayOut();
}

void DrillPanel::showDecidedQuestion(const QString &question, int decidedLength)
{
    m_questionShown = true;
    // The only markup the label ever shows, built from escaped text.
    m_questionLabel->setTextFormat(Qt::RichText);
    m_questionLabel->setText(
        QStringLiteral("<span style=\"color:#b00000; text-decoration:underline\">%1</span>%2")
            .arg(question.left(decidedLength).toHtmlEscaped(),
                 question.mid(decidedLength).toHtmlEscaped()));
    relayOut();
}

void DrillPanel::setResultLine(const QString &text)
{
    m_resultLine->setText(text);
    relayOut();
}

void DrillPanel::relayOut()
{
    // A longer text may take another line, and the window may have to grow for it.
    layOut();
    updateGeometry();
}

void DrillPanel::showIdle(bool idle)
{
    if (idle && !m_resultBeforeIdle) {
        m_resultBeforeIdle = m_resultLine->text();
        m_resultLine->setText(QStringLiteral("一時停止中　キーを押すと再開"));
        relayOut();
    } else if (!idle && m_resultBeforeIdle) {
        m_resultLine->setText(*m_resultBeforeIdle);
        m_resultBeforeIdle.reset();
        relayOut();
    }
}

void DrillPanel::setAnswersBefore(int count)
{
    m_answers = count;
    showPrompt();
}

void DrillPanel::answered(const AnswerEvent & /*event*/)
{
    ++m_answers;
    showPrompt();
}

void DrillPanel::showPrompt()
{
    // A quiet line in the empty box, gone once it has been read often enough.
    QString prompt;
    if (m_answers < promptedAnswers)
        prompt =
            (m_mode == Mode::LowerPhrase ? QStringLiteral("上の句") : QStringLiteral("下の句")) +
            QStringLiteral("をひらがなで入力して Enter（パスは空のまま Enter）");
    m_answerBox->setPlaceholderText(prompt);
}

void DrillPanel::takeKeys()
{
    m_answerBox->setFocusPolicy(Qt::StrongFocus);
    m_answerBox->setFocus(Qt::OtherFocusReason);
}

void DrillPanel::setComposing(bool on)
{
    QInputMethod *inputMethod = QGuiApplication::inputMethod();
    if (on == m_answerBox->testAttribute(Qt::WA_InputMethodEnabled))
        return;
    // Keys that come while it is off reach the box raw, where the drill drops them.
    inputMethod->reset();
    m_answerBox->setAttribute(Qt::WA_InputMethodEnabled, on);
    inputMethod->update(Qt::ImEnabled);
    inputMethod->reset();
}
