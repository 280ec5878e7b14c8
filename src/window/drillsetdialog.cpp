// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/drillsetdialog.h"

#include "base/facts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Lets the learner tick which poems to drill and shows at once how many cards that makes. The
// constructor turns the offered sets into check boxes grouped by kind and keeps each set beside
// its box in m_boxes, from which choice() reads the ticks back. m_context is shared state:
// boxText() and chosenCount() count poems with it, so update() writes the weak count into it
// before calling them. The given choice is restored before the signals are connected, and a single
// update() then brings the texts and the OK button into line.
QGroupBox *group(QVBoxLayout *column, const QString &title)
{
    auto *box = new QGroupBox(title);
    column->addWidget(box);
    return box;
}

} // namespace

DrillSetDialog::DrillSetDialog(const DrillSetContext &context, const DrillSetChoice &choice,
                               QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("drillSetDialog"));
    setWindowTitle(QStringLiteral("出題範囲"));
    setModal(true);

    auto *sets = new QWidget;
    auto *column = new QVBoxLayout(sets);
    QGridLayout *grid = nullptr;
    DrillSet::Kind kindShown = DrillSet::Kind::All;
    DrillSet::Kind lastKind = DrillSet::Kind::All;
    int at = 0; // the place of the next box in the group's grid
    for (const DrillSet &set : offeredSets(context.poems)) {
        using Kind = DrillSet::Kind;
        if (set.kind == Kind::Weak || set.kind == Kind::Mistakes)
            continue; // they sit with the number range in the last group
        // One group per kind; the confusable pairs join the 友札 families.
        const Kind groupKind = set.kind == Kind::Confusable ? Kind::Tomofuda : set.kind;
        // A new group opens whenever the kind differs from the one before, so the sets of one kind
        // must come one after another; a kind that came back later would get a second group with
        // the same title.
        if (!grid || groupKind != kindShown) {
            static const QMap<Kind, QString> titles{
                {Kind::All, QStringLiteral("全体")},
                {Kind::KimarijiLength, QStringLiteral("決まり字の長さ")},
                {Kind::FirstSound, QStringLiteral("頭の音")},
                {Kind::Tomofuda, QStringLiteral("友札")},
                {Kind::Colour, QStringLiteral("五色百人一首")},
            };
            grid = new QGridLayout(group(column, titles.value(groupKind)));
            kindShown = groupKind;
            at = 0;
        }
        // The position counts on through the whole group and is split into row and column. With 5
        // columns, if the families end at position 7, the first confusable pair moves on by 5 - 2
        // = 3 to position 10, which is row 2, column 0.
        const int columns = groupKind == Kind::FirstSound ? 9 : groupKind == Kind::Tomofuda ? 5 : 6;
        // The confusable pairs start a row of their own below the families.
        if (set.kind != lastKind && at % columns != 0)
            at += columns - at % columns;
        lastKind = set.kind;
        addSetBox(grid, set, at / columns, at % columns);
        ++at;
    }

    auto *own = group(column, QStringLiteral("番号と成績"));
    auto *ownGrid = new QGridLayout(own);
    m_rangeBox = new QCheckBox(QStringLiteral("番号で選ぶ"));
    m_rangeBox->setObjectName(QStringLiteral("rangeBox"));
    m_rangeFrom = new QSpinBox;
    m_rangeFrom->setObjectName(QStringLiteral("rangeFrom"));
    m_rangeTo = new QSpinBox;
    m_rangeTo->setObjectName(QStringLiteral("rangeTo"));
    m_rangeFrom->setRange(1, poemCount);
    m_rangeTo->setRange(1, poemCount);
    m_rangeTo->setValue(poemCount);
    ownGrid->addWidget(m_rangeBox, 0, 0);
    ownGrid->addWidget(m_rangeFrom, 0, 1);
    ownGrid->addWidget(new QLabel(QStringLiteral("番から")), 0, 2);
    ownGrid->addWidget(m_rangeTo, 0, 3);
    ownGrid->addWidget(new QLabel(QStringLiteral("番まで")), 0, 4);

    m_weakBox = new QCheckBox;
    m_weakBox->setObjectName(DrillSet::weak().key());
    // This entry also marks where choice() puts the number range, so the weak set must stay in
    // m_boxes exactly once. The box has no text yet: update() writes it, because its count changes
    // with the spin box below.
    m_boxes.append({DrillSet::weak(), m_weakBox});
    m_weakCount = new QSpinBox;
    m_weakCount->setObjectName(QStringLiteral("weakCount"));
    m_weakCount->setRange(1, poemCount);
    m_weakCount->setValue(std::clamp(context.weakCount, 1, poemCount));
    m_weakCount->setSuffix(QStringLiteral("枚"));
    ownGrid->addWidget(m_weakBox, 1, 0);
    ownGrid->addWidget(m_weakCount, 1, 1);
    auto *mistakes = new QCheckBox(boxText(DrillSet::mistakes()));
    mistakes->setObjectName(DrillSet::mistakes().key());
    m_boxes.append({DrillSet::mistakes(), mistakes});
    ownGrid->addWidget(mistakes, 2, 0, 1, 5);
    column->addStretch();

    // The scroll area takes ownership of the sets widget, which was created without a parent.
    auto *scroll = new QScrollArea;
    scroll->setWidget(sets);
    scroll->setWidgetResizable(true);

    m_countLabel = new QLabel;
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    m_okButton->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_countLabel);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addLayout(bottom);
    resize(820, 600);

    // Tick what the choice holds; the whole hundred is ticked as 全札.
    for (const auto &[set, box] : std::as_const(m_boxes))
        box->setChecked(choice.isAll() ? set == DrillSet::all() : choice.sets.contains(set));
    // The two spin boxes can show a single range, so the first one in the choice is taken. The
    // start is set before the end, while the end's minimum is still 1, so neither value is changed
    // by the other.
    for (const DrillSet &set : choice.sets) {
        if (set.kind == DrillSet::Kind::NumberRange) {
            m_rangeBox->setChecked(true);
            m_rangeFrom->setValue(set.number);
            m_rangeTo->setValue(set.last);
            break;
        }
    }

    // Connected only now, so that restoring the choice above does not run update() for every box
    // on half-set values.
    for (const auto &[set, box] : std::as_const(m_boxes))
        connect(box, &QCheckBox::toggled, this, &DrillSetDialog::update);
    connect(m_rangeBox, &QCheckBox::toggled, this, &DrillSetDialog::update);
    connect(m_rangeFrom, &QSpinBox::valueChanged, this, &DrillSetDialog::update);
    connect(m_rangeTo, &QSpinBox::valueChanged, this, &DrillSetDialog::update);
    connect(m_weakCount, &QSpinBox::valueChanged, this, &DrillSetDialog::update);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    update();
}

// Appends to m_boxes in the order of display, which is also the order in which choice() lists the
// ticked sets.
QCheckBox *DrillSetDialog::addSetBox(QGridLayout *grid, const DrillSet &set, int row, int column)
{
    auto *box = new QCheckBox(boxText(set));
    // The set's key names the box, so it can be found by what it picks.
    box->setObjectName(set.key());
    if (set.kind == DrillSet::Kind::Confusable) {
        box->setToolTip(
            QStringLiteral("%1文字の判定では区別できない組").arg(m_context.judgedLength));
    }
    grid->addWidget(box, row, column);
    m_boxes.append({set, box});
    return box;
}

QString DrillSetDialog::boxText(const DrillSet &set) const
{
    QString name;
    switch (set.kind) {
    case DrillSet::Kind::FirstSound:
    case DrillSet::Kind::Tomofuda:
    case DrillSet::Kind::Colour:
        name = set.text; // the group's title says what kind it is
        break;
    default:
        name = set.name();
    }
    // The count comes from m_context as it is at the time of the call, so a text already set on a
    // box does not follow later changes of the context.
    return QStringLiteral("%1（%2）").arg(name).arg(poemsCounted(poemsInSet(set, m_context)));
}

DrillSetChoice DrillSetDialog::choice() const
{
    DrillSetChoice chosen;
    // The range has no entry of its own in m_boxes. It is added when the loop reaches the weak
    // set, whether or not that one is ticked, and so stands after the offered sets and before the
    // weak and mistaken ones.
    for (const auto &[set, box] : m_boxes) {
        if (set == DrillSet::weak() && m_rangeBox->isChecked())
            chosen.sets.append(DrillSet::numberRange(m_rangeFrom->value(), m_rangeTo->value()));
        if (box->isChecked())
            chosen.sets.append(set);
    }
    return chosen;
}

int DrillSetDialog::weakCount() const
{
    return m_weakCount->value();
}

int DrillSetDialog::chosenCount() const
{
    const DrillSetChoice chosen = choice();
    // Here no tick at all is no poem, not the whole hundred.
    if (chosen.sets.isEmpty())
        return 0;
    return poemsCounted(poemsInChoice(chosen, m_context));
}

void DrillSetDialog::update()
{
    // Keeps the range from running backwards. If the start goes to 30 while the end is 20, the end
    // is raised to 30, and its valueChanged runs update() once more inside this call; that inner
    // call finds the minimum already set and goes no deeper.
    m_rangeTo->setMinimum(m_rangeFrom->value());
    // Must come before the weak box's text and the count below, which both read it from the
    // context.
    m_context.weakCount = m_weakCount->value();
    m_weakBox->setText(boxText(DrillSet::weak()));
    const int count = chosenCount();
    m_countLabel->setText(QStringLiteral("この範囲の札：%1枚").arg(count));
    // With no poem in the choice the dialog can only be cancelled, so an accepted choice holds at
    // least one.
    m_okButton->setEnabled(count > 0);
}
