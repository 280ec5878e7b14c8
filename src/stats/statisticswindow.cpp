// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats/statisticswindow.h"

#include "drill/sets/drillsets.h"
#include "drill/tickseconds.h"
#include "stats/cardmap.h"
#include "stats/historycsv.h"
#include "stats/mapcolours.h"
#include "stats/maplegend.h"
#include "stats/poemhistoryview.h"
#include "stats/progresschart.h"
#include "stats/reactiontrend.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Draws the statistics window: a colour map of the cards, a progress chart, tables, one poem's
// history and the CSV export. Data passes through two worker stages: reload reads a snapshot of
// the history, then figure reduces it under the chosen filter, and showFigures fills the widgets.
// The session and reaction tables come straight from the snapshot, so the filter leaves them
// alone. One poem's answers are read separately and filtered on display. These three jobs each
// have a watcher and a mark for requests that arrive while they run, so that many requests become
// one rerun.
QString weightText(double weight)
{
    return weight >= unplayedWeight ? QStringLiteral("未回答（%1）").arg(weight)
                                    : QString::number(weight);
}

// Zero answers give a dash, which also keeps the division from running on zero. 7 correct of 8
// gives 87.5％; the 100.0 makes the arithmetic floating point, where 7 / 8 in integers would be 0.
QString shareText(int correct, int answers)
{
    return answers ? QStringLiteral("%1％").arg(100.0 * correct / answers, 0, 'f', 1)
                   : QStringLiteral("—");
}

// An empty median means that there was nothing to take one from, and shows as a dash rather than
// as 0.00秒.
QString medianText(const std::optional<double> &ticks)
{
    return ticks ? secondsText(*ticks) : QStringLiteral("—");
}

QString programName()
{
    return QString::fromUtf16(programTitle);
}

// The mode list's entries, in order: both modes first, as the window opens.
enum ModeEntry
{
    // filter() compares the list's current index with these values, so their order must stay that
    // of the texts added to m_modeList in buildControls.
    BothModes,
    UpperMode,
    LowerMode,
};

} // namespace

// The order matters: the groupings and widgets are made first, the watchers are connected next,
// and reload comes last, so that no finished signal can arrive before its slot is connected. The
// window opens empty and fills when the first read ends.
StatisticsWindow::StatisticsWindow(const StatisticsSource &source, QWidget *parent)
    : QWidget(parent, Qt::Window), m_source(source)
{
    setObjectName(QStringLiteral("statisticsWindow"));
    setWindowTitle(QStringLiteral("成績 - %1").arg(programName()));
    setAccessibleName(QStringLiteral("成績"));

    QStringList kimariji;
    // Appended in file order, so the index in the list is the poem's number, as the groupings
    // need.
    for (const PoemRecord &poem : std::as_const(m_source.poems))
        kimariji.append(poem.kimariji);
    m_groupings.append({kimarijiLengthGroups(kimariji), kimarijiLengthNames()});
    // The 五色 rows, once the program has the table of colours.
    if (!m_source.colourOfPoem.isEmpty())
        m_groupings.append({m_source.colourOfPoem, m_source.colourNames});

    buildControls();
    connect(&m_reading, &QFutureWatcher<HistorySnapshot>::finished, this,
            &StatisticsWindow::snapshotRead);
    connect(&m_figuring, &QFutureWatcher<StatisticsFigures>::finished, this,
            &StatisticsWindow::figuresReady);
    connect(&m_poemReading, &QFutureWatcher<PoemRead>::finished, this, &StatisticsWindow::poemRead);
    connect(&m_exporting, &QFutureWatcher<QString>::finished, this, &StatisticsWindow::exportDone);
    reload();
}

// A read still running finishes on its worker, its result dropped with the watcher.
StatisticsWindow::~StatisticsWindow() = default;

// Builds every widget first and connects the signals near the end. Filling the lists and checking
// the first radio button change their state, and with the connections already made each change
// would start figuring or redraw the map before there is a snapshot.
void StatisticsWindow::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *modeLabel = new QLabel(QStringLiteral("モード(&M):"), this);
    top->addWidget(modeLabel);
    m_modeList = new QComboBox(this);
    m_modeList->setObjectName(QStringLiteral("statisticsMode"));
    m_modeList->setAccessibleName(QStringLiteral("モード"));
    m_modeList->addItems({QStringLiteral("両方のモード"), QStringLiteral("上の句モード"),
                          QStringLiteral("下の句モード")});
    // The buddy gives the label's Alt+M to the list, since a label takes no focus itself.
    modeLabel->setBuddy(m_modeList);
    top->addWidget(m_modeList);
    auto *setLabel = new QLabel(QStringLiteral("範囲(&R):"), this);
    top->addWidget(setLabel);
    m_setList = new QComboBox(this);
    m_setList->setObjectName(QStringLiteral("statisticsSet"));
    m_setList->setAccessibleName(QStringLiteral("範囲"));
    m_setList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setLabel->setBuddy(m_setList);
    fillSetList();
    top->addWidget(m_setList);
    m_afterReset = new QCheckBox(QStringLiteral("初期化の後だけ(&A)"), this);
    m_afterReset->setObjectName(QStringLiteral("afterResetOnly"));
    m_afterReset->setAccessibleName(QStringLiteral("初期化の後だけ"));
    m_afterReset->setToolTip(QStringLiteral("スコアを最後に初期化した後の答えだけを表示します"));
    // Until the history is read, and while it holds no reset, there is nothing to part.
    m_afterReset->setEnabled(false);
    top->addWidget(m_afterReset);
    top->addStretch(1);
    m_export = new QPushButton(QStringLiteral("CSVに書き出す(&E)…"), this);
    m_export->setObjectName(QStringLiteral("exportCsv"));
    m_export->setAccessibleName(QStringLiteral("CSVに書き出す"));
    top->addWidget(m_export);
    layout->addLayout(top);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statisticsStatus"));
    m_status->setAccessibleName(QStringLiteral("状態"));
    // The status can hold a file path or a database error, which must appear literally and not be
    // read as markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("statisticsTabs"));
    tabs->setAccessibleName(QStringLiteral("成績の表示"));
    tabs->tabBar()->setAccessibleName(QStringLiteral("表示の切り替え"));
    layout->addWidget(tabs, 1);

    // The card map, its legend and the open poem's history need more height than a small
    // screen has at a large font: the page scrolls up and down inside its tab, never sideways.
    auto *mapScroll = new QScrollArea(tabs);
    mapScroll->setObjectName(QStringLiteral("mapPageScroll"));
    mapScroll->setAccessibleName(QStringLiteral("札の一覧"));
    mapScroll->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the viewport, which goes together with the horizontal scroll
    // bar being off: it is the height alone that can overflow.
    mapScroll->setWidgetResizable(true);
    mapScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab passes over the scroll area and goes to the controls within it.
    mapScroll->setFocusPolicy(Qt::NoFocus);
    mapScroll->setWidget(buildMapPage(mapScroll));
    tabs->addTab(mapScroll, QStringLiteral("札の一覧(&C)"));

    m_chart = new ProgressChart(tabs);
    m_chart->setObjectName(QStringLiteral("progressChart"));
    // Gives the chart an empty state to show until the first figures are ready.
    m_chart->setDays({});
    tabs->addTab(m_chart, QStringLiteral("上達の推移(&P)"));

    // The seven columns are filled by position in showGroups; a column added here needs a cell
    // there at the same place.
    m_groupTable = new QTableWidget(0, 7, tabs);
    m_groupTable->setObjectName(QStringLiteral("groupTable"));
    m_groupTable->setAccessibleName(QStringLiteral("グループ別の成績"));
    m_groupTable->setHorizontalHeaderLabels(
        {QStringLiteral("グループ"), QStringLiteral("札数"), QStringLiteral("回答数"),
         QStringLiteral("正解率"), QStringLiteral("時間の中央値"),
         QStringLiteral("反応時間の中央値"), QStringLiteral("お手つき")});
    m_groupTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_groupTable->verticalHeader()->hide();
    tabs->addTab(m_groupTable, QStringLiteral("グループ別(&G)"));

    // Ten columns, filled by position from two places in showSessions, one for drills and one for
    // 決まり字変化 runs. Both lists of cells must keep this order.
    m_sessionTable = new QTableWidget(0, 10, tabs);
    m_sessionTable->setObjectName(QStringLiteral("sessionTable"));
    m_sessionTable->setAccessibleName(QStringLiteral("最近の練習"));
    m_sessionTable->setHorizontalHeaderLabels(
        {QStringLiteral("開始"), QStringLiteral("種類"), QStringLiteral("出題範囲"),
         QStringLiteral("モード"), QStringLiteral("正解"), QStringLiteral("不正解"),
         QStringLiteral("パス"), QStringLiteral("お手つき"), QStringLiteral("解答時間の合計"),
         QStringLiteral("中央値")});
    m_sessionTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_sessionTable->verticalHeader()->hide();
    tabs->addTab(m_sessionTable, QStringLiteral("最近の練習(&S)"));

    // The reaction by kimariji length, month by month: typed answers and 一人取り's takes.
    QStringList reactionHeaders{QStringLiteral("月")};
    // Each length adds two columns, typed and then taken, after the month. With n lengths the
    // table has 1 + 2n columns, and showReactions appends its cells in the same order.
    for (int length = 1; length <= reactionLengths; ++length)
        reactionHeaders << QStringLiteral("%1字 入力").arg(length)
                        << QStringLiteral("%1字 取り").arg(length);
    m_reactionTable = new QTableWidget(0, int(reactionHeaders.size()), tabs);
    m_reactionTable->setObjectName(QStringLiteral("reactionTable"));
    m_reactionTable->setAccessibleName(QStringLiteral("決まり字の長さ別の反応"));
    m_reactionTable->setHorizontalHeaderLabels(reactionHeaders);
    m_reactionTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_reactionTable->verticalHeader()->hide();
    tabs->addTab(m_reactionTable, QStringLiteral("反応の推移(&K)"));

    // Esc, and Ctrl+W as in other windows of the desktop, close it.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *shortcut = new QShortcut(keys, this);
        // With the window as context the keys work whichever child has the focus.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }

    // The two radio buttons exclude each other, so this one button's toggled signal reports a
    // change in either direction. The colouring is a matter of display, so it goes straight to
    // showMap without new figures.
    connect(m_byWeight, &QRadioButton::toggled, this, &StatisticsWindow::showMap);
    // The mode, the set and the reset box alter which answers count, so each goes through figure
    // and a worker instead of only redrawing.
    connect(m_modeList, &QComboBox::currentIndexChanged, this, &StatisticsWindow::figure);
    connect(m_setList, &QComboBox::currentIndexChanged, this, &StatisticsWindow::figure);
    connect(m_afterReset, &QCheckBox::toggled, this, &StatisticsWindow::figure);
    connect(m_map, &CardMap::poemClicked, this, &StatisticsWindow::showPoem);
    connect(m_export, &QPushButton::clicked, this, &StatisticsWindow::chooseExportFile);
    // A chart left undrawn while its page was hidden is caught up here; showChart returns at once
    // when nothing is stale.
    connect(tabs, &QTabWidget::currentChanged, this, &StatisticsWindow::showChart);

    // As large as its contents like, the map page unscrolled, but never larger than the screen
    // it opens on.
    const QSize mapPageGrowth =
        (mapScroll->widget()->sizeHint() - mapScroll->sizeHint()).expandedTo(QSize(0, 0));
    // The scroll area's own size hint is smaller than its page, so the difference is added. A page
    // of 900 by 1000 in an area hinting 500 by 400 adds 400 by 600; a negative difference was cut
    // to 0 above.
    QSize size = (sizeHint() + mapPageGrowth).expandedTo(QSize(760, 680));
    // On an available area of 1920 by 1080 the bound is 1728 by 972. It comes after the 760 by 680
    // floor, so a small screen wins over that floor.
    if (const QScreen *shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() * 9 / 10);
    // Applied last, so the least size the layout can work with takes precedence over both earlier
    // limits.
    resize(size.expandedTo(minimumSizeHint()));
}

// Builds the page with the colour switches, the legend, the map and the open poem's history. It
// sets m_byWeight, m_legend, m_map and m_poemHistory, which buildControls connects later, so it
// has to run before those connections.
QWidget *StatisticsWindow::buildMapPage(QWidget *parent)
{
    auto *mapPage = new QWidget(parent);
    auto *mapLayout = new QVBoxLayout(mapPage);
    auto *switches = new QHBoxLayout;
    m_byWeight = new QRadioButton(QStringLiteral("重みで色分け(&W)"), mapPage);
    m_byWeight->setObjectName(QStringLiteral("colourByWeight"));
    m_byWeight->setAccessibleName(QStringLiteral("重みで色分け"));
    m_byWeight->setChecked(true);
    m_byTime = new QRadioButton(QStringLiteral("答えの時間で色分け(&T)"), mapPage);
    m_byTime->setObjectName(QStringLiteral("colourByTime"));
    m_byTime->setAccessibleName(QStringLiteral("答えの時間で色分け"));
    // The group makes the two choices exclusive, so showMap can ask m_byWeight alone and take
    // unchecked to mean colouring by time.
    auto *group = new QButtonGroup(mapPage);
    group->addButton(m_byWeight);
    group->addButton(m_byTime);
    switches->addWidget(m_byWeight);
    switches->addWidget(m_byTime);
    switches->addStretch(1);
    mapLayout->addLayout(switches);
    m_legend = new MapLegend(mapPage);
    m_legend->setObjectName(QStringLiteral("mapLegend"));
    mapLayout->addWidget(m_legend);
    auto *splitter = new QSplitter(Qt::Vertical, mapPage);
    m_map = new CardMap(splitter);
    m_map->setObjectName(QStringLiteral("cardMap"));
    m_poemHistory = new PoemHistoryView(splitter);
    m_poemHistory->setObjectName(QStringLiteral("poemHistory"));
    splitter->addWidget(m_map);
    splitter->addWidget(m_poemHistory);
    // Spare height is shared three to two between the map and the poem's history.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // Dragging the handle cannot shrink either part to nothing.
    splitter->setChildrenCollapsible(false);
    mapLayout->addWidget(splitter, 1);
    return mapPage;
}

// Fills m_sets and the list side by side: entry n of the list is m_sets[n], which is how filter()
// finds the chosen set. Whatever is added to one must be added to the other at the same place.
void StatisticsWindow::fillSetList()
{
    // The sets the drill offers, but この回の間違い: 成績 belongs to no run.
    m_sets.clear();
    m_sets.append(DrillSet::all());
    const QList<DrillSet> offered = offeredSets(m_source.poems);
    for (const DrillSet &set : offered) {
        // The whole hundred was put first by hand above, so it is passed over here to avoid a
        // second entry.
        if (set.kind != DrillSet::Kind::All && set.kind != DrillSet::Kind::Mistakes)
            m_sets.append(set);
    }
    for (const DrillSet &set : std::as_const(m_sets))
        m_setList->addItem(set.name());
}

// Reads the controls and the present snapshot into a filter. It is evaluated anew by each display
// method, so it gives the state of the controls at that moment and must be called on the window's
// thread.
StatisticsFilter StatisticsWindow::filter() const
{
    StatisticsFilter filter;
    switch (m_modeList->currentIndex()) {
    case UpperMode:
        filter.mode = Mode::UpperPhrase;
        break;
    case LowerMode:
        filter.mode = Mode::LowerPhrase;
        break;
    // BothModes leaves the mode empty, which the filter takes as no restriction.
    default:
        break;
    }
    // Requiring a reset as well as the tick means that afterLastReset implies a non-empty list.
    // showChart and showPoemAnswers rely on this when they take the last reset without testing for
    // one.
    filter.afterLastReset = m_afterReset->isChecked() && !m_snapshot.resets.isEmpty();
    const DrillSet set = m_sets.value(m_setList->currentIndex());
    // For the whole hundred, or when the poem file does not hold exactly poemCount poems, the
    // flags stay empty, and an empty list holds every poem.
    if (set.kind != DrillSet::Kind::All && m_source.poems.size() == poemCount) {
        DrillSetContext context;
        context.poems = m_source.poems;
        // 苦手札 by the weights the history last recorded; a poem never played weighs most, as
        // does one not answered since the last reset, which set every weight back.
        for (int poem = 0; poem < poemCount; ++poem) {
            const std::optional<double> &weight =
                m_snapshot.facts.lastWeight[static_cast<size_t>(poem)];
            // Asked without a mode, because lastWeight is likewise the weight of the last answer
            // in either mode. The chosen mode therefore does not change which poems fall into a
            // set made by weight.
            const bool since = m_snapshot.answeredAfterReset(poem);
            context.weights.append(since ? weight.value_or(unplayedWeight) : unplayedWeight);
        }
        filter.poems = poemsInSet(set, context);
    }
    return filter;
}

// Starts a read on a worker, or notes that another is wanted. Ten answers recorded during one read
// lead to a single further read, which sees all ten.
void StatisticsWindow::reload()
{
    if (m_reading.isRunning()) {
        m_readAgain = true;
        return;
    }
    m_reading.setFuture(QtConcurrent::run(readHistorySnapshot, m_source.historyPath));
}

// Takes over a finished snapshot and refreshes what hangs on it. The session and reaction tables
// are filled at once, while the filtered views wait for figure.
void StatisticsWindow::snapshotRead()
{
    m_snapshot = m_reading.result();
    m_afterReset->setEnabled(!m_snapshot.resets.isEmpty());
    // The result was copied out above, since reload gives the watcher a new future. The flag is
    // cleared first so that the second read does not ask for a third. The snapshot just read is
    // still shown meanwhile.
    if (m_readAgain) {
        m_readAgain = false;
        reload();
    }
    figure();
    showSessions();
    showReactions();
    // The open poem may have gained an answer, so its history is read again too; -1 means that no
    // card was chosen yet.
    if (m_shownPoem >= 0)
        showPoem(m_shownPoem);
}

void StatisticsWindow::showSessions()
{
    // Drills, 札流し and 決まり字変化 runs in one list, the latest first.
    struct Listed
    {
        QDateTime started;
        QStringList cells;
    };
    QList<Listed> listed;
    for (const SessionRow &session : std::as_const(m_snapshot.sessions)) {
        const QString kind = session.kind == SessionKind::Pass
                                 ? (session.finished ? QStringLiteral("札流し")
                                                     : QStringLiteral("札流し（途中まで）"))
                                 : QStringLiteral("練習");
        const std::optional<SessionSummary> &f = session.figures;
        // Takes a pointer to a member, so one lambda serves the three counts. A session without
        // figures gives a dash, which keeps it apart from a true 0.
        const auto count = [&](int SessionSummary::*field) {
            return f ? QString::number((*f).*field) : QStringLiteral("—");
        };
        listed.append(
            {session.started,
             {
                 session.started.toString(QStringLiteral("yyyy/MM/dd HH:mm")),
                 kind,
                 session.setName.isEmpty() ? QStringLiteral("全札") : session.setName,
                 session.mode == Mode::LowerPhrase ? QStringLiteral("下の句")
                                                   : QStringLiteral("上の句"),
                 f ? QStringLiteral("%1 / %2").arg(f->right).arg(f->asked) : QStringLiteral("—"),
                 count(&SessionSummary::wrong),
                 count(&SessionSummary::passes),
                 count(&SessionSummary::otetsuki),
                 f ? tickSeconds(f->totalTicks) + QStringLiteral("秒") : QStringLiteral("—"),
                 f ? medianText(f->medianTicks) : QStringLiteral("—"),
             }});
    }
    // A run counts the changes: 正解 those caught of those there were, 不正解 those mistaken,
    // パス those let go; it has no set, mode or お手つき of a drill's kind.
    for (const KimarijiRunRow &run : std::as_const(m_snapshot.kimarijiRuns)) {
        const KimarijiRunResults &r = run.results;
        listed.append({run.started,
                       {
                           run.started.toString(QStringLiteral("yyyy/MM/dd HH:mm")),
                           r.complete() ? QStringLiteral("決まり字変化")
                                        : QStringLiteral("決まり字変化（途中まで）"),
                           QStringLiteral("—"),
                           QStringLiteral("—"),
                           QStringLiteral("%1 / %2").arg(r.caught).arg(r.asked),
                           QString::number(r.mistaken),
                           QString::number(r.missed),
                           QStringLiteral("—"),
                           tickSeconds(r.ticks) + QStringLiteral("秒"),
                           QStringLiteral("—"),
                       }});
    }
    // Newest first. The sort is stable, so of two entries with the same start a drill stays ahead
    // of a run, as they were appended.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed &a, const Listed &b) { return a.started > b.started; });
    // Each source was read up to this same limit, so together they can hold twice as many rows.
    // Cutting only after the merge keeps the latest of both; cutting before the sort would drop
    // runs merely for being appended last.
    if (listed.size() > recentSessionCount)
        listed.resize(recentSessionCount);

    m_sessionTable->setRowCount(int(listed.size()));
    for (int row = 0; row < listed.size(); ++row) {
        const QStringList &cells = listed[row].cells;
        for (int column = 0; column < cells.size(); ++column) {
            // Items are kept between refreshes and only their text changes. After setRowCount adds
            // rows their cells have no item yet, so null is the ordinary first case.
            QTableWidgetItem *item = m_sessionTable->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                // The first four columns are words and stay left; from 正解 on they are figures and
                // align right.
                if (column >= 4)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_sessionTable->setItem(row, column, item);
            }
            item->setText(cells[column]);
        }
    }
    m_sessionTable->resizeColumnsToContents();
}

// Fills the month table from the whole snapshot, whatever the filter says. The lengths are listed
// by poem number; without a poem file the list is empty, so typed answers drop out while takes,
// which carry their own length, remain.
void StatisticsWindow::showReactions()
{
    QList<int> lengths;
    for (const PoemRecord &poem : std::as_const(m_source.poems))
        lengths.append(int(poem.kimariji.size()));
    const QList<ReactionMonth> trend =
        reactionByLengthOverTime(m_snapshot.facts.answers, m_snapshot.fieldTakes, lengths);
    m_reactionTable->setRowCount(int(trend.size()));
    const auto cell = [](const QMap<int, double> &medians, const QMap<int, int> &counts,
                         int length) {
        // A length with no reaction that month is missing from the map; value() would turn it into
        // 0, which would read as an instant reaction.
        if (!medians.contains(length))
            return QStringLiteral("—");
        // Medians are in milliseconds here, not ticks: 1530 from 12 answers reads 1.53秒（12）.
        return QStringLiteral("%1秒（%2）")
            .arg(medians.value(length) / 1000.0, 0, 'f', 2)
            .arg(counts.value(length));
    };
    for (int row = 0; row < trend.size(); ++row) {
        const ReactionMonth &month = trend[row];
        QStringList cells{month.month.toString(QStringLiteral("yyyy/MM"))};
        for (int length = 1; length <= reactionLengths; ++length)
            cells << cell(month.typed, month.typedCount, length)
                  << cell(month.taken, month.takenCount, length);
        for (int column = 0; column < cells.size(); ++column) {
            QTableWidgetItem *item = m_reactionTable->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                if (column > 0)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_reactionTable->setItem(row, column, item);
            }
            item->setText(cells[column]);
        }
    }
    m_reactionTable->resizeColumnsToContents();
}

// Starts figuring on a worker, or notes that it must be done again. QtConcurrent::run copies its
// arguments, so the worker has its own snapshot, filter and groupings, and a later change to the
// controls or to m_snapshot cannot reach it.
void StatisticsWindow::figure()
{
    if (m_figuring.isRunning()) {
        m_figureAgain = true;
        return;
    }
    m_figuring.setFuture(QtConcurrent::run(statisticsFigures, m_snapshot, filter(), m_groupings));
}

// Shows a finished result unless something changed while it was computed. Dropping the old figures
// matters because the display methods ask filter() afresh: figures made for one set would be drawn
// with the bounds of another.
void StatisticsWindow::figuresReady()
{
    if (m_figureAgain) {
        // The filter or the history changed meanwhile: these figures are already old.
        m_figureAgain = false;
        figure();
        return;
    }
    m_figures = m_figuring.result();
    showFigures();
    emit figuresShown();
}

// Redraws everything that depends on the figures. With an unreadable history the status names the
// file and the reason, and the views below are still redrawn.
void StatisticsWindow::showFigures()
{
    if (!m_snapshot.error.isEmpty()) {
        m_status->setText(
            QStringLiteral("履歴ファイル「%1」を読めません（%2）")
                .arg(QDir::toNativeSeparators(m_source.historyPath), m_snapshot.error));
    } else {
        QString status = QStringLiteral("答えの数：%1").arg(m_figures.answers);
        if (!m_snapshot.resets.isEmpty()) {
            const QString last =
                m_snapshot.resets.last().at.toString(QStringLiteral("yyyy/MM/dd HH:mm"));
            status += m_afterReset->isChecked() ? QStringLiteral("（%1 の初期化の後）").arg(last)
                                                : QStringLiteral("（最後の初期化：%1）").arg(last);
        }
        if (m_snapshot.facts.skippedRows > 0) {
            status += QStringLiteral("（読めない行 %1 件は除きました）")
                          .arg(m_snapshot.facts.skippedRows);
        }
        m_status->setText(status);
    }
    // The tips go first: they hand the map its present colours back unchanged, and showMap then
    // sets the new ones.
    showTips();
    showMap();
    showPoemAnswers();
    // The chart is the dearest to redraw; behind another page it waits until it is shown.
    m_chartStale = true;
    if (m_chart->isVisible())
        showChart();
    showGroups();
}

// Draws the chart if it is out of date. Both showFigures and a change of tab come here, and the
// flag keeps the second call from repeating the work of the first.
void StatisticsWindow::showChart()
{
    if (!m_chartStale)
        return;
    m_chartStale = false;
    // Shown after the last reset, the chart reaches back to that reset alone.
    QList<QDateTime> resets;
    for (const ResetMark &reset : std::as_const(m_snapshot.resets))
        resets.append(reset.at);
    // The last entry exists whenever this is true, since filter() demands a reset. Earlier resets
    // would stretch the time axis back over days that have no points.
    if (filter().afterLastReset)
        resets = resets.last(1);
    m_chart->setDays(m_figures.days, resets);
}

void StatisticsWindow::showTips()
{
    const StatisticsFilter shown = filter();
    QStringList labels;
    QStringList tips;
    for (int i = 0; i < poemCount; ++i) {
        const QString kimariji = m_source.poems.value(i).kimariji;
        labels.append(QStringLiteral("%1\n%2").arg(i + 1).arg(kimariji));
        // value() gives empty figures for a number not in the list, as before the first result, so
        // the tip then says that there is no answer yet.
        const PoemFigures &f = m_figures.poems.value(i);
        QString tip = poemTitle(i);
        if (!shown.holds(i)) {
            tip += QStringLiteral("\n選んだ範囲の外です");
        } else if (f.answers == 0) {
            tip += QStringLiteral("\nまだ答えていません");
        } else {
            // The three texts go in with one arg call, filling %1 to %3 together; each later arg
            // fills the lowest number left, so the calls must stay in the order of %4 to %7.
            tip += QStringLiteral("\n重み：%1\n時間の中央値：%2\n反応時間の中央値：%3"
                                  "\n正解：%4 / %5（%6）\nお手つき：%7回")
                       .arg(f.weight ? weightText(*f.weight) : QStringLiteral("—"),
                            medianText(f.medianTicks), medianText(f.medianReactionTicks))
                       .arg(f.correct)
                       .arg(f.answers)
                       .arg(shareText(f.correct, f.answers))
                       .arg(f.otetsuki);
            if (f.correct == 0)
                tip += QStringLiteral("\nまだ正解していません");
        }
        tips.append(tip);
    }
    const QList<QColor> colours = m_map->colours();
    m_map->setCells(labels, tips, colours);
}

// Colours the cells from the figures at hand. The scale is computed over all values first, and the
// two special cases are painted over it afterwards, so that neither shifts its ends.
void StatisticsWindow::showMap()
{
    const StatisticsFilter shown = filter();
    QList<std::optional<double>> values;
    const bool byWeight = m_byWeight->isChecked();
    m_legend->setByWeight(byWeight);
    // A poem played but never answered right has no place on the scale; one only its passes
    // weigh is not slow, it is not yet known.
    QList<bool> notYetRight;
    for (int i = 0; i < poemCount; ++i) {
        const PoemFigures &f = m_figures.poems.value(i);
        const bool played = f.answers > 0;
        notYetRight.append(played && f.correct == 0);
        // An empty value takes no part in finding the smallest and largest. Poems outside the
        // filter have no answers and so are empty as well, which makes the colours compare only
        // poems of the chosen set.
        values.append(!played || f.correct == 0 ? std::nullopt
                      : byWeight                ? f.weight
                                                : f.medianTicks);
    }
    QList<QColor> colours = cellColours(values);
    for (int i = 0; i < poemCount; ++i) {
        // An invalid colour marks a cell outside the set, apart from the grey of a poem in the set
        // that was never played.
        if (!shown.holds(i))
            colours[i] = QColor();
        else if (notYetRight[i])
            colours[i] = notYetRightColour();
    }
    m_map->setColours(colours, notYetRight);
}

// Fills the group table in the order the figures come, one grouping after the other, reusing the
// items from the last refresh.
void StatisticsWindow::showGroups()
{
    const QList<GroupFigures> &groups = m_figures.groups;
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
            QTableWidgetItem *item = m_groupTable->item(row, column);
            if (!item) {
                item = new QTableWidgetItem;
                if (column > 0)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                m_groupTable->setItem(row, column, item);
            }
            item->setText(cells[column]);
        }
    }
    m_groupTable->resizeColumnsToContents();
}

// The number shown counts from 1 while poem counts from 0, so poem 0 is 1番. A poem whose text is
// not at hand gets its number alone.
QString StatisticsWindow::poemTitle(int poem) const
{
    const QString uta = m_source.poems.value(poem).uta;
    return uta.isEmpty() ? QStringLiteral("%1番").arg(poem + 1)
                         : QStringLiteral("%1番　%2").arg(poem + 1).arg(uta);
}

// Reads one poem's answers on a worker. While a read runs, only the latest wish is kept: clicks on
// poems 3, 7 and 9 during it lead to one further read, of 9. m_shownPoem is set in every case,
// since snapshotRead uses it to refresh the open poem.
void StatisticsWindow::showPoem(int poem)
{
    m_shownPoem = poem;
    if (m_poemReading.isRunning()) {
        m_poemAgain = poem;
        return;
    }
    m_poemReading.setFuture(QtConcurrent::run(readPoemHistory, m_source.historyPath, poem));
}

void StatisticsWindow::poemRead()
{
    // Another poem was asked for meanwhile, so this result is left unshown. The number is set back
    // to -1 before showPoem, or the next finish would read the same poem again without end.
    if (m_poemAgain >= 0) {
        const int poem = m_poemAgain;
        m_poemAgain = -1;
        showPoem(poem);
        return;
    }
    m_poem = m_poemReading.result();
    showPoemAnswers();
    emit poemShown(m_poem.poem);
}

// Filters the answers already read, so a change of mode needs no new read from the file. Mode and
// reset are applied but not the set: a card outside the set still shows its history when chosen.
void StatisticsWindow::showPoemAnswers()
{
    if (m_poem.poem < 0)
        return;
    const StatisticsFilter shown = filter();
    // Ids are compared, not times: if the last reset followed answer 120, then 121 is shown and
    // 120 is not. Without the reset filter the bound is 0.
    const qint64 lastBefore = shown.afterLastReset ? m_snapshot.resets.last().lastAnswer : 0;
    QList<PoemAnswer> answers;
    for (const PoemAnswer &answer : std::as_const(m_poem.answers)) {
        if ((!shown.mode || answer.mode == *shown.mode) && answer.id > lastBefore)
            answers.append(answer);
    }
    m_poemHistory->setPoem(poemTitle(m_poem.poem), answers);
}

// Opens the dialog without blocking; the choice comes back through fileSelected to exportTo. The
// dialog deletes itself on closing, so no pointer to it is kept.
void StatisticsWindow::chooseExportFile()
{
    auto *dialog = new QFileDialog(this, QStringLiteral("CSVに書き出す - %1").arg(programName()),
                                   QDir::home().filePath(QStringLiteral("mirokasa-history.csv")),
                                   QStringLiteral("CSV ファイル (*.csv)"));
    dialog->setObjectName(QStringLiteral("exportFileDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    // The question of replacing a file is asked in the program's own words, with いいえ first.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, &StatisticsWindow::exportTo);
    dialog->open();
}

// Decides whether the chosen path may be written, in a fixed order: refuse the program's own
// files, start at once for a new file, otherwise ask. Each refusal is reported through
// exportFinished with a non-empty text, since an empty one stands for success.
void StatisticsWindow::exportTo(const QString &path)
{
    // The program's own files are never the target, whatever the learner answers after.
    const QString refused = refusedCsvTarget(path, m_source.historyPath, m_source.poemFiles);
    if (!refused.isEmpty()) {
        showExportError(refused);
        emit exportFinished(refused);
        return;
    }
    if (!QFileInfo::exists(path)) {
        startExport(path);
        return;
    }
    auto *question = new QMessageBox(QMessageBox::Question, programName(),
                                     QStringLiteral("「%1」はすでにあります。置き換えますか？")
                                         .arg(QDir::toNativeSeparators(path)),
                                     QMessageBox::Yes | QMessageBox::No, this);
    question->setObjectName(QStringLiteral("overwriteQuestion"));
    question->button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    question->button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    // Enter and Esc both mean No, so an existing file is replaced only on a deliberate Yes.
    question->setDefaultButton(QMessageBox::No);
    question->setEscapeButton(QMessageBox::No);
    question->setAttribute(Qt::WA_DeleteOnClose);
    // The answer arrives after this method has returned, so the path is captured by value. With
    // this as the context object, the lambda is not called once the window is gone.
    connect(question, &QMessageBox::finished, this, [this, question, path](int) {
        if (question->clickedButton() == question->button(QMessageBox::Yes))
            startExport(path);
        else
            emit exportFinished(QStringLiteral("置き換えませんでした"));
    });
    question->open();
}

// Starts the export unless one is running. The button is disabled until exportDone, and the path
// is kept because the worker returns only a message and the success text has to name the file.
void StatisticsWindow::startExport(const QString &path)
{
    if (m_exporting.isRunning())
        return;
    m_exportPath = path;
    m_export->setEnabled(false);
    m_exporting.setFuture(QtConcurrent::run(exportHistoryCsv, m_source.historyPath, path));
}

// Enables the button again on success and failure alike, then reports. An empty message is
// success; its note stays in the status line until showFigures next writes there.
void StatisticsWindow::exportDone()
{
    m_export->setEnabled(true);
    const QString message = m_exporting.result();
    if (message.isEmpty()) {
        m_status->setText(
            QStringLiteral("「%1」に書き出しました").arg(QDir::toNativeSeparators(m_exportPath)));
    } else {
        showExportError(message);
    }
    emit exportFinished(message);
}

// Opens a box that does not block and deletes itself on closing; it serves both a refused target
// and a failed export.
void StatisticsWindow::showExportError(const QString &message)
{
    auto *box =
        new QMessageBox(QMessageBox::Warning, programName(), message, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("exportError"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
