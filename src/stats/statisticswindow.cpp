// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/statisticswindow.h"

#include "stats/cardmap.h"
#include "stats/mapcolours.h"
#include "stats/poemhistoryview.h"
#include "stats/progresschart.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString weightText(double weight)
{
    return weight >= unplayedWeight ? QStringLiteral("未回答（%1）").arg(weight)
                                    : QString::number(weight);
}

QString shareText(int correct, int answers)
{
    return answers ? QStringLiteral("%1％").arg(100.0 * correct / answers, 0, 'f', 1)
                   : QStringLiteral("—");
}

QString medianText(const std::optional<double> &ticks)
{
    return ticks ? secondsText(*ticks) : QStringLiteral("—");
}

} // namespace

StatisticsWindow::StatisticsWindow(const StatisticsSource &source, QWidget *parent)
    : QWidget(parent, Qt::Window), m_source(source),
      m_history(std::make_unique<HistoryDatabase>(source.historyPath))
{
    setObjectName(QStringLiteral("statisticsWindow"));
    setWindowTitle(QStringLiteral("成績 - %1").arg(QString::fromUtf16(programTitle)));
    buildControls();
    reload();
}

StatisticsWindow::~StatisticsWindow() = default;

void StatisticsWindow::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("モード(&M):"), this));
    m_modeList = new QComboBox(this);
    m_modeList->setObjectName(QStringLiteral("statisticsMode"));
    m_modeList->addItems({QStringLiteral("上の句モード"), QStringLiteral("下の句モード")});
    static_cast<QLabel *>(top->itemAt(0)->widget())->setBuddy(m_modeList);
    top->addWidget(m_modeList);
    top->addStretch(1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statisticsStatus"));
    m_status->setTextFormat(Qt::PlainText);
    top->addWidget(m_status);
    layout->addLayout(top);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("statisticsTabs"));
    layout->addWidget(tabs, 1);

    auto *mapPage = new QWidget(tabs);
    auto *mapLayout = new QVBoxLayout(mapPage);
    auto *switches = new QHBoxLayout;
    m_byWeight = new QRadioButton(QStringLiteral("重みで色分け(&W)"), mapPage);
    m_byWeight->setObjectName(QStringLiteral("colourByWeight"));
    m_byWeight->setChecked(true);
    m_byTime = new QRadioButton(QStringLiteral("答えの時間で色分け(&T)"), mapPage);
    m_byTime->setObjectName(QStringLiteral("colourByTime"));
    auto *group = new QButtonGroup(mapPage);
    group->addButton(m_byWeight);
    group->addButton(m_byTime);
    switches->addWidget(m_byWeight);
    switches->addWidget(m_byTime);
    switches->addStretch(1);
    auto *legend =
        new QLabel(QStringLiteral("緑：強い　黄：中ほど　赤：弱い　灰色：未回答"), mapPage);
    switches->addWidget(legend);
    mapLayout->addLayout(switches);
    auto *splitter = new QSplitter(Qt::Vertical, mapPage);
    m_map = new CardMap(splitter);
    m_map->setObjectName(QStringLiteral("cardMap"));
    m_poemHistory = new PoemHistoryView(splitter);
    m_poemHistory->setObjectName(QStringLiteral("poemHistory"));
    splitter->addWidget(m_map);
    splitter->addWidget(m_poemHistory);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    mapLayout->addWidget(splitter, 1);
    tabs->addTab(mapPage, QStringLiteral("札の一覧(&C)"));

    m_chart = new ProgressChart(tabs);
    m_chart->setObjectName(QStringLiteral("progressChart"));
    tabs->addTab(m_chart, QStringLiteral("上達の推移(&P)"));

    m_groupTable = new QTableWidget(0, 7, tabs);
    m_groupTable->setObjectName(QStringLiteral("groupTable"));
    m_groupTable->setHorizontalHeaderLabels(
        {QStringLiteral("グループ"), QStringLiteral("札数"), QStringLiteral("回答数"),
         QStringLiteral("正解率"), QStringLiteral("時間の中央値"),
         QStringLiteral("反応時間の中央値"), QStringLiteral("お手つき")});
    m_groupTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_groupTable->verticalHeader()->hide();
    tabs->addTab(m_groupTable, QStringLiteral("グループ別(&G)"));

    connect(m_byWeight, &QRadioButton::toggled, this, &StatisticsWindow::showMap);
    connect(m_modeList, &QComboBox::currentIndexChanged, this, &StatisticsWindow::showMode);
    connect(m_map, &CardMap::poemClicked, this, &StatisticsWindow::showPoem);
    resize(760, 680);
}

void StatisticsWindow::reload()
{
    QString reason;
    m_facts = AnswerFacts{};
    if (!m_history->openForReading(&reason)) {
        m_status->setText(QStringLiteral("履歴ファイル「%1」を読めません（%2）")
                              .arg(QDir::toNativeSeparators(m_source.historyPath), reason));
    } else if (std::optional<AnswerFacts> facts = readAnswerFacts(m_history->database(), &reason)) {
        m_facts = std::move(*facts);
        QString status = QStringLiteral("答えの数：%1").arg(m_facts.answers.size());
        if (m_facts.skippedRows > 0)
            status += QStringLiteral("（読めない行 %1 件は除きました）").arg(m_facts.skippedRows);
        m_status->setText(status);
    } else {
        m_status->setText(QStringLiteral("履歴ファイル「%1」を読めません（%2）")
                              .arg(QDir::toNativeSeparators(m_source.historyPath), reason));
    }
    m_poemFigures = poemFigures(m_facts);

    QStringList labels;
    QStringList tips;
    for (int i = 0; i < poemCount; ++i) {
        const QString kimariji = m_source.poems.value(i).kimariji;
        labels.append(QStringLiteral("%1\n%2").arg(i + 1).arg(kimariji));
        const PoemFigures &f = m_poemFigures[i];
        QString tip = poemTitle(i);
        if (f.answers == 0) {
            tip += QStringLiteral("\nまだ答えていません");
        } else {
            tip += QStringLiteral("\n重み：%1\n時間の中央値：%2\n反応時間の中央値：%3"
                                  "\n正解：%4 / %5（%6）\nお手つき：%7回")
                       .arg(f.weight ? weightText(*f.weight) : QStringLiteral("—"),
                            medianText(f.medianTicks), medianText(f.medianReactionTicks))
                       .arg(f.correct)
                       .arg(f.answers)
                       .arg(shareText(f.correct, f.answers))
                       .arg(f.otetsuki);
        }
        tips.append(tip);
    }
    m_map->setCells(labels, tips, {});
    showMap();
    showMode();
}

QString StatisticsWindow::poemTitle(int poem) const
{
    const QString uta = m_source.poems.value(poem).uta;
    return uta.isEmpty() ? QStringLiteral("%1番").arg(poem + 1)
                         : QStringLiteral("%1番　%2").arg(poem + 1).arg(uta);
}

void StatisticsWindow::showMap()
{
    QList<std::optional<double>> values;
    const bool byWeight = m_byWeight->isChecked();
    for (const PoemFigures &f : std::as_const(m_poemFigures))
        values.append(f.answers == 0 ? std::nullopt : byWeight ? f.weight : f.medianTicks);
    m_map->setColours(cellColours(values));
}

void StatisticsWindow::showMode()
{
    const Mode mode = m_modeList->currentIndex() == 1 ? Mode::LowerPhrase : Mode::UpperPhrase;
    m_chart->setDays(dailyProgress(m_facts, mode));

    QStringList kimariji;
    for (const PoemRecord &poem : std::as_const(m_source.poems))
        kimariji.append(poem.kimariji);
    QList<GroupFigures> groups =
        groupFigures(m_facts, mode, kimarijiLengthGroups(kimariji), kimarijiLengthNames());
    // The 五色 rows, once the program has the table of colours.
    if (!m_source.colourOfPoem.isEmpty())
        groups += groupFigures(m_facts, mode, m_source.colourOfPoem, m_source.colourNames);

    m_groupTable->setRowCount(int(groups.size()));
    for (int row = 0; row < groups.size(); ++row) {
        const GroupFigures &g = groups[row];
        const QStringList cells{g.name,
                                QString::number(g.poems),
                                QString::number(g.answers),
                                shareText(g.correct, g.answers),
                                medianText(g.medianTicks),
                                medianText(g.medianReactionTicks),
                                QString::number(g.otetsuki)};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_groupTable->setItem(row, column, item);
        }
    }
    m_groupTable->resizeColumnsToContents();
}

void StatisticsWindow::showPoem(int poem)
{
    QString reason;
    std::optional<QList<PoemAnswer>> answers;
    if (m_history->isOpen())
        answers = readPoemAnswers(m_history->database(), poem, &reason);
    m_poemHistory->setPoem(poemTitle(poem), answers.value_or(QList<PoemAnswer>{}));
}
