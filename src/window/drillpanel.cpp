// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/drillpanel.h"

#include <algorithm>

#include "drill/tatelayout.h"
#include "window/answerbox.h"
#include "window/formcontrols.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>

DrillPanel::DrillPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("drillPanel"));
    setGeometry(0, 0, parent->width(), parent->height());

    m_questionLabel = label(this, QStringLiteral("Label1"), twips(120, 120, 8475, 1635),
                            QStringLiteral("なにはづに　さくやこのはな　ふゆごもり"));
    m_questionLabel->setFont(msMincho(14.25, true));
    m_questionLabel->setWordWrap(true);

    m_resultLine = label(this, QStringLiteral("Label5"), twips(60, 1740, 8475, 315), QString());
    m_resultLine->setFont(msPMincho(9.75));

    m_answerBox = place(new AnswerBox(this), QStringLiteral("Text1"), twips(60, 2100, 8535, 375));
    m_answerBox->setFont(msPMincho(14.25));
    // Under the start panel the answer box must not catch keys; it takes them once a drill starts.
    m_answerBox->setFocusPolicy(Qt::NoFocus);
}

void DrillPanel::showQuestion(const QString &question, Mode mode)
{
    m_questionLabel->setTextFormat(Qt::PlainText);
    if (mode == Mode::LowerPhrase)
        m_questionLabel->setText(
            tatelayout(question).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    else
        m_questionLabel->setText(question);
}

void DrillPanel::showDecidedQuestion(const QString &question, int decidedLength)
{
    // The only markup the label ever shows, built from escaped text.
    m_questionLabel->setTextFormat(Qt::RichText);
    m_questionLabel->setText(
        QStringLiteral("<span style=\"color:#b00000; text-decoration:underline\">%1</span>%2")
            .arg(question.left(decidedLength).toHtmlEscaped(),
                 question.mid(decidedLength).toHtmlEscaped()));
}

void DrillPanel::setResultLine(const QString &text)
{
    m_resultLine->setText(text);
    // A line that teaches (the answer in kanji and kana, the length that decides) may be longer
    // than the label: it wraps and grows upwards over the question, its bottom kept in place.
    const QRect line = twips(60, 1740, 8475, 315);
    const bool wraps = m_resultLine->fontMetrics().horizontalAdvance(text) > line.width();
    m_resultLine->setWordWrap(wraps);
    m_resultLine->setAutoFillBackground(wraps);
    if (!wraps) {
        m_resultLine->setGeometry(line);
        return;
    }
    const int height = std::max(line.height(), m_resultLine->heightForWidth(line.width()));
    m_resultLine->setGeometry(line.x(), line.bottom() + 1 - height, line.width(), height);
    m_resultLine->raise();
}

void DrillPanel::showIdle(bool idle)
{
    if (idle && !m_resultBeforeIdle) {
        m_resultBeforeIdle = m_resultLine->text();
        m_resultLine->setText(QStringLiteral("一時停止中　キーを押すと再開"));
    } else if (!idle && m_resultBeforeIdle) {
        m_resultLine->setText(*m_resultBeforeIdle);
        m_resultBeforeIdle.reset();
    }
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
