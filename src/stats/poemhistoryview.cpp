// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/poemhistoryview.h"

#include "history/historystatistics.h"
#include "stats/timesline.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

// Shows one poem's answers under a title, with a line of recent correct times above a table. The
// constructor builds an empty view holding a hint, and each setPoem call replaces the title, the
// line and all the rows. Input runs oldest first and is reversed for the table alone. Ticks are
// hundredths of a second, so 87 reads 0.87秒.
QString secondsText(double ticks)
{
    return QStringLiteral("%1秒").arg(ticks / 100, 0, 'f', 2);
}

QColor otetsukiRowColour()
{
    return QColor(0xfd, 0xdb, 0xc7);
}

// Builds the widgets once; until the first setPoem the title holds the hint on how to choose a
// card.
PoemHistoryView::PoemHistoryView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_title = new QLabel(
        QStringLiteral(
            "札をクリックするか、矢印キーで選んで Enter を押すと、その札の答えの履歴が出ます。"),
        this);
    m_title->setObjectName(QStringLiteral("poemTitle"));
    m_title->setAccessibleName(QStringLiteral("選んだ札"));
    // A title holding characters such as < is shown as it stands, not parsed as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_times = new TimesLine(this);
    m_times->setObjectName(QStringLiteral("lastTimes"));
    m_times->setToolTip(QStringLiteral("最近20回の正解の時間"));
    // The six columns must match the order and number of the cells built in setPoem.
    m_answers = new QTableWidget(0, 6, this);
    m_answers->setObjectName(QStringLiteral("poemAnswers"));
    m_answers->setAccessibleName(QStringLiteral("札の答えの履歴"));
    m_answers->setHorizontalHeaderLabels({QStringLiteral("日時"), QStringLiteral("モード"),
                                          QStringLiteral("結果"), QStringLiteral("時間"),
                                          QStringLiteral("反応"), QStringLiteral("入力")});
    m_answers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_answers->verticalHeader()->hide();
    m_answers->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_title);
    layout->addWidget(m_times);
    layout->addWidget(m_answers, 1);
}

void PoemHistoryView::setPoem(const QString &title, const QList<PoemAnswer> &answers)
{
    m_title->setText(title);
    m_times->setTimes(lastCorrectTimes(answers));
    m_answers->setRowCount(int(answers.size()));
    // Newest first, as a learner reads a history.
    for (int row = 0; row < answers.size(); ++row) {
        // With five answers, row 0 takes index 4 and row 4 takes index 0.
        const PoemAnswer &a = answers[answers.size() - 1 - row];
        const QStringList cells{
            a.answered.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")),
            a.mode == Mode::UpperPhrase ? QStringLiteral("上の句") : QStringLiteral("下の句"),
            answerResultLabel(a.result),
            secondsText(double(a.ticks)),
            a.reactionTicks ? secondsText(double(*a.reactionTicks)) : QStringLiteral("—"),
            a.typed};
        const bool early = a.result == AnswerResult::Otetsuki;
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            // An お手つき stands out from the plain wrong answers around it.
            if (early) {
                item->setBackground(otetsukiRowColour());
                item->setToolTip(QStringLiteral("決まり字が読まれる前に打ち始めました"));
            }
            // The table owns the item and deletes the one it replaces, so no colour or tooltip of
            // an earlier poem stays behind.
            m_answers->setItem(row, column, item);
        }
    }
    m_answers->resizeColumnsToContents();
}
