// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panels/drillsetdialog.h"

#include "base/facts.h"
#include "window/boxes/keyboardtaking.h"
#include "window/controls/flowlayout.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QGroupBox *group(QVBoxLayout *column, const QString &title)
{
    auto *box = new QGroupBox(title);
    column->addWidget(box);
    return box;
}

// Scrolls up and down only, and is never narrower than the widest row of its page that cannot
// wrap, with room for the vertical bar: no part of a row is ever hidden at the side.
class VerticalScrollArea : public QScrollArea
{
public:
    VerticalScrollArea() { setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); }

    QSize minimumSizeHint() const override
    {
        QSize least = QScrollArea::minimumSizeHint();
        if (widget()) {
            m_leastWidth = leastWidth();
            least.setWidth(m_leastWidth);
        }
        return least;
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // Polished and shown, the page and the bar have their true sizes: the least width is
        // asked again when it was counted before they had.
        if (widget() && leastWidth() != m_leastWidth)
            updateGeometry();
    }

private:
    int leastWidth() const
    {
        const QScrollBar *scrollBar = verticalScrollBar();
        // Once shown, the bar as it is drawn; before, the style's word for it.
        const int bar = scrollBar->isVisible()
                            ? scrollBar->width()
                            : std::max(scrollBar->sizeHint().width(),
                                       scrollBar->style()->pixelMetric(QStyle::PM_ScrollBarExtent,
                                                                       nullptr, scrollBar));
        return widget()->minimumSizeHint().width() + bar + 2 * frameWidth();
    }

    mutable int m_leastWidth{0};
};

} // namespace

DrillSetDialog::DrillSetDialog(const DrillSetContext &context, const DrillSetChoice &choice,
                               QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("drillSetDialog"));
    setWindowTitle(QStringLiteral("出題範囲"));
    // Modeless: Qt refuses the close button of a window under a modal dialog, and a close ends
    // the program whatever is open. The window keeps its input from the learner meanwhile.
    takeKeyboardWhenShown(this);

    auto *sets = new QWidget;
    auto *column = new QVBoxLayout(sets);
    QVBoxLayout *groupLayout = nullptr;
    FlowLayout *list = nullptr;
    DrillSet::Kind kindShown = DrillSet::Kind::All;
    DrillSet::Kind lastKind = DrillSet::Kind::All;
    for (const DrillSet &set : offeredSets(context.poems)) {
        using Kind = DrillSet::Kind;
        if (set.kind == Kind::Weak || set.kind == Kind::Mistakes)
            continue; // they sit with the number range in the last group
        // One group per kind; the confusable pairs join the 友札 families.
        const Kind groupKind = set.kind == Kind::Confusable ? Kind::Tomofuda : set.kind;
        if (!groupLayout || groupKind != kindShown) {
            static const QMap<Kind, QString> titles{
                // Each group's access key takes the keys to its first box.
                {Kind::All, QStringLiteral("全体(&A)")},
                {Kind::KimarijiLength, QStringLiteral("決まり字の長さ(&K)")},
                {Kind::FirstSound, QStringLiteral("頭の音(&F)")},
                {Kind::Tomofuda, QStringLiteral("友札(&T)")},
                {Kind::Colour, QStringLiteral("五色百人一首(&G)")},
            };
            groupLayout = new QVBoxLayout(group(column, titles.value(groupKind)));
            kindShown = groupKind;
            list = nullptr;
        }
        // The confusable pairs start a list of their own below the families.
        if (!list || set.kind != lastKind) {
            const int columns = groupKind == Kind::FirstSound ? 9
                                : groupKind == Kind::Tomofuda ? 5
                                                              : 6;
            list = new FlowLayout(columns);
            groupLayout->addLayout(list);
        }
        lastKind = set.kind;
        addSetBox(list, set);
    }

    auto *own = group(column, QStringLiteral("番号と成績(&B)"));
    auto *ownGrid = new QGridLayout(own);
    m_rangeBox = new QCheckBox(QStringLiteral("番号で選ぶ(&N)"));
    m_rangeBox->setObjectName(QStringLiteral("rangeBox"));
    m_rangeFrom = new QSpinBox;
    m_rangeFrom->setObjectName(QStringLiteral("rangeFrom"));
    m_rangeFrom->setAccessibleName(QStringLiteral("最初の番号"));
    m_rangeTo = new QSpinBox;
    m_rangeTo->setObjectName(QStringLiteral("rangeTo"));
    m_rangeTo->setAccessibleName(QStringLiteral("最後の番号"));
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
    m_boxes.append({DrillSet::weak(), m_weakBox});
    m_weakCount = new QSpinBox;
    m_weakCount->setObjectName(QStringLiteral("weakCount"));
    m_weakCount->setAccessibleName(QStringLiteral("苦手札の枚数"));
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

    auto *scroll = new VerticalScrollArea;
    scroll->setObjectName(QStringLiteral("setsScroll"));
    scroll->setAccessibleName(QStringLiteral("出題範囲の一覧"));
    scroll->setWidget(sets);
    scroll->setWidgetResizable(true);

    m_countLabel = new QLabel;
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->setAccessibleName(QStringLiteral("この範囲の札の数"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    m_okButton->setText(QStringLiteral("OK"));
    // OK is Enter and キャンセル Esc, as in every dialog; the access key is for the mouse-minded.
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル(&C)"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_countLabel);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addLayout(bottom);
    // As wide as every list unwrapped and as tall as every group, but never larger than the
    // screen; what does not fit scrolls up and down.
    const QSize unscrolled = (sets->sizeHint() - scroll->sizeHint()).expandedTo(QSize(0, 0));
    QSize size = sizeHint() + unscrolled;
    if (const QScreen *shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() * 9 / 10);
    resize(size.expandedTo(minimumSizeHint()));

    // Tick what the choice holds; the whole hundred is ticked as 全札.
    for (const auto &[set, box] : std::as_const(m_boxes))
        box->setChecked(choice.isAll() ? set == DrillSet::all() : choice.sets.contains(set));
    for (const DrillSet &set : choice.sets) {
        if (set.kind == DrillSet::Kind::NumberRange) {
            m_rangeBox->setChecked(true);
            m_rangeFrom->setValue(set.number);
            m_rangeTo->setValue(set.last);
            break;
        }
    }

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

QCheckBox *DrillSetDialog::addSetBox(QLayout *list, const DrillSet &set)
{
    auto *box = new QCheckBox(boxText(set));
    // The set's key names the box, so it can be found by what it picks.
    box->setObjectName(set.key());
    if (set.kind == DrillSet::Kind::Confusable) {
        box->setToolTip(
            QStringLiteral("%1文字の判定では区別できない組").arg(m_context.judgedLength));
    }
    list->addWidget(box);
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
    return QStringLiteral("%1（%2）").arg(name).arg(poemsCounted(poemsInSet(set, m_context)));
}

DrillSetChoice DrillSetDialog::choice() const
{
    DrillSetChoice chosen;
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
    m_rangeTo->setMinimum(m_rangeFrom->value());
    m_context.weakCount = m_weakCount->value();
    m_weakBox->setText(boxText(DrillSet::weak()));
    const int count = chosenCount();
    m_countLabel->setText(QStringLiteral("この範囲の札：%1枚").arg(count));
    m_okButton->setEnabled(count > 0);
}
