// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/settings/judgedlengthdialog.h"

#include "drill/judgedlength.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Offers the judged lengths in a list and reports the picked one by its index, not by the length
// itself. The list runs from shortestJudgedLength upwards in steps of one, so index 2 stands for
// shortestJudgedLength + 2, and both the constructor's argument and the chosen signal count that
// way. The dialog changes no setting itself; the receiver of chosen has to apply it.
JudgedLengthDialog::JudgedLengthDialog(int judgedLengthIndex, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("judgedLengthDialog"));
    // Shown, never run: it goes once closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("文字判定"));
    m_list = new QComboBox;
    m_list->setObjectName(QStringLiteral("judgedLengthList"));
    m_list->setAccessibleName(QStringLiteral("文字判定"));
    for (int length = shortestJudgedLength; length <= longestJudgedLength; ++length)
        m_list->addItem(QString::number(length));
    m_list->setCurrentIndex(judgedLengthIndex);
    auto *caption = new QLabel(QStringLiteral("文字判定(&J)"));
    // The buddy makes the caption's Alt+J move the focus to the list.
    caption->setBuddy(m_list);
    auto *note = new QLabel(QStringLiteral("次の問題から変わります。"));
    note->setObjectName(QStringLiteral("judgedLengthNote"));
    note->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル(&C)"));
    // The index is told before accept() closes the dialog. Cancel and Esc go through reject(), so
    // they emit nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        emit chosen(m_list->currentIndex());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(caption, m_list);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    // The keys start on the list, where Enter keeps the length shown.
    m_list->setFocus(Qt::OtherFocusReason);
}
