// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/results/passdialog.h"

#include "window/boxes/keyboardtaking.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Gathers the learner's choices for a pass and starts nothing itself. The constructor fills the
// controls from the settings and mode it is given, and the two getters read the controls back when
// called, so the widgets are the only store of the choice. PassScreens shows the dialog without
// blocking, calls both getters when it finishes, and keeps the settings and starts the pass only
// if it was accepted.
PassDialog::PassDialog(const PassSettings &settings, Mode mode, const QString &setLine,
                       QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("passDialog"));
    setWindowTitle(QStringLiteral("札流し"));
    setAccessibleName(QStringLiteral("札流し"));
    auto *layout = new QVBoxLayout(this);

    auto *setLabel = new QLabel(setLine, this);
    setLabel->setObjectName(QStringLiteral("passSetLine"));
    layout->addWidget(setLabel);

    auto *modes = new QHBoxLayout;
    // The same access keys as the start panel's mode buttons.
    m_upperButton = new QRadioButton(QStringLiteral("上の句モード(&U)"), this);
    m_upperButton->setObjectName(QStringLiteral("passUpperMode"));
    // Both radio buttons have the dialog as parent, so Qt keeps them exclusive and mode() need
    // test only one.
    m_lowerButton = new QRadioButton(QStringLiteral("下の句モード(&L)"), this);
    m_lowerButton->setObjectName(QStringLiteral("passLowerMode"));
    (mode == Mode::LowerPhrase ? m_lowerButton : m_upperButton)->setChecked(true);
    modes->addWidget(m_upperButton);
    modes->addWidget(m_lowerButton);
    layout->addLayout(modes);

    auto *form = new QFormLayout;
    m_countList = new QComboBox(this);
    m_countList->setObjectName(QStringLiteral("passCountList"));
    m_countList->setAccessibleName(QStringLiteral("枚数"));
    // The count travels as item data, apart from its label: 20 would read 20枚 and carry 20, while
    // 0 stands for the whole set.
    for (const int count : passCountChoices) {
        m_countList->addItem(count == 0 ? QStringLiteral("すべて（全部を一度ずつ）")
                                        : QStringLiteral("%1枚").arg(count),
                             count);
    }
    // findData gives -1 for a kept count that is not among the choices; the entry for 0 is then
    // selected instead.
    const int chosen = m_countList->findData(settings.count);
    m_countList->setCurrentIndex(chosen >= 0 ? chosen : m_countList->findData(0));
    auto *countCaption = new QLabel(QStringLiteral("枚数(&C)："), this);
    // The caption's access key moves the focus to its buddy, the list.
    countCaption->setBuddy(m_countList);
    form->addRow(countCaption, m_countList);
    layout->addLayout(form);

    m_repeatBox = new QCheckBox(QStringLiteral("間違えた札をもう一度(&R)"), this);
    m_repeatBox->setObjectName(QStringLiteral("passRepeatMistakes"));
    m_repeatBox->setChecked(settings.repeatMistakes);
    layout->addWidget(m_repeatBox);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *start =
        buttons->addButton(QStringLiteral("始める(&B)"), QDialogButtonBox::AcceptRole);
    start->setObjectName(QStringLiteral("passStartButton"));
    // Enter presses this button unless another push button has the focus.
    start->setDefault(true);
    QPushButton *cancel =
        buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("passCancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_upperButton->setFocus();
    takeKeyboardWhenShown(this);
}

PassSettings PassDialog::settings() const
{
    // With no entry selected, currentData() is invalid and toInt() gives 0, the whole set.
    return PassSettings{m_countList->currentData().toInt(), m_repeatBox->isChecked()};
}

Mode PassDialog::mode() const
{
    return m_lowerButton->isChecked() ? Mode::LowerPhrase : Mode::UpperPhrase;
}
