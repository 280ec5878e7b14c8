// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panels/reviewpanel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a hidden child panel with read-only text on the left and two buttons on the right, then
// fills and reveals it on each `showReview`. Clicks are only passed on as signals: neither button
// hides the panel here.
ReviewPanel::ReviewPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("reviewPanel"));
    setFrameShape(QFrame::StyledPanel);
    // A child widget paints no background by default; without this the parent would show through
    // the margins and around the buttons.
    setAutoFillBackground(true);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("reviewText"));
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_practiseMistakesButton = new QPushButton(QStringLiteral("間違えた札だけ練習"), this);
    m_practiseMistakesButton->setObjectName(QStringLiteral("practiseMistakesButton"));
    m_closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    m_closeButton->setObjectName(QStringLiteral("reviewCloseButton"));

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_practiseMistakesButton);
    buttons->addWidget(m_closeButton);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    // Stretch 1 gives the text all spare width, while the buttons keep their own.
    layout->addWidget(m_text, 1);
    layout->addLayout(buttons);

    connect(m_practiseMistakesButton, &QPushButton::clicked, this,
            &ReviewPanel::practiseMistakesRequested);
    connect(m_closeButton, &QPushButton::clicked, this, &ReviewPanel::closeRequested);
    hide();
}

void ReviewPanel::showReview(const QString &text, bool hasMistakes)
{
    m_text->setPlainText(text);
    // Set on every showing, so no state lingers from the run before.
    m_practiseMistakesButton->setEnabled(hasMistakes);
    setGeometry(0, 0, parentWidget()->width(), parentWidget()->height());
    show();
    raise();
    m_closeButton->setFocus(Qt::OtherFocusReason);
}

void ReviewPanel::takeFocus()
{
    m_closeButton->setFocus(Qt::OtherFocusReason);
}
