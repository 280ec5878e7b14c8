// SPDX-License-Identifier: GPL-3.0-or-later
// 練習 > 決まり字変化 in the window, in process on the offscreen platform with the real history
// module and the committed poem file: the screen over the client area grown for the field, the
// drill under it held and out of reach of F2 and Esc, a poem file that cannot be read, a seeded
// run kept in the history as a session, and 試合の順に読む kept in mirokasa.ini.

#include "window/boxes/kimarijihelp.h"
#include "window/form1.h"
#include "window/kimariji/kimarijichangepanel.h"
#include "window/kimariji/kimarijichangescreen.h"
#include "window/panels/answerbox.h"

#include "drill/engine/drillengine.h"
#include "drill/match/kimarijidrill.h"
#include "drill/session/drillsession.h"
#include "history/historyfile.h"
#include "store/preferences.h"

#include "drillfakes.h"
#include "panelfinding.h"
#include "windowbench.h"
#include "windowtesting.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// The window under test reads a copy of this file and the seeded test's own KimarijiDrill reads
// the file itself, so both work from the same poems.
const QString committedPoemFile = QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat");

// The rows of `sql` in the history at `path`, columns parted by "|", through the sqlite3 tool, so
// that this process itself never loads Qt Sql.
QStringList sqliteRows(const QString &path, const QString &sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {path, sql});
    // A tool that fails or takes over ten seconds comes back as one row holding its error text, so
    // a comparison of rows fails with the reason in view.
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return {QStringLiteral("sqlite3 failed: ") +
                QString::fromUtf8(tool.readAllStandardError())};
    // The output ends in a newline, and skipping empty parts drops the empty string after it:
    // "1|1\n" gives the one row "1|1", and a query without rows gives an empty list.
    return QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// EXPECT rather than ASSERT, because a googletest ASSERT needs a function that returns void. After
// a read error the caller still gets whatever poems were read.
QList<PoemRecord> committedPoemsOf(const QString &path)
{
    PoemFileContents read = readPoemFile(path);
    EXPECT_FALSE(read.error.has_value());
    return read.poems;
}

// Hiragana of the plain and voiced rows as typed in romaji (し si, ち ti, つ tu, ふ hu, を wo);
// empty for a text with any other character.
QString romajiOf(const QString &hiragana)
{
    static const QString kana = u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ"
                                u"まみむめもやゆよらりるれろわゐゑをがぎぐげござじずぜぞだぢづで"
                                u"どばびぶべぼぱぴぷぺぽ"_qs;
    static const QStringList letters = {
        "a",  "i",  "u",  "e",  "o",  "ka", "ki", "ku", "ke", "ko", "sa", "si", "su", "se", "so",
        "ta", "ti", "tu", "te", "to", "na", "ni", "nu", "ne", "no", "ha", "hi", "hu", "he", "ho",
        "ma", "mi", "mu", "me", "mo", "ya", "yu", "yo", "ra", "ri", "ru", "re", "ro", "wa", "wi",
        "we", "wo", "ga", "gi", "gu", "ge", "go", "za", "zi", "zu", "ze", "zo", "da", "di", "du",
        "de", "do", "ba", "bi", "bu", "be", "bo", "pa", "pi", "pu", "pe", "po"};
    QString typed;
    for (const QChar c : hiragana) {
        const qsizetype at = kana.indexOf(c);
        if (at < 0)
            return {};
        typed += letters[at];
    }
    return typed;
}

class WindowKimarijiTest : public ::testing::Test, protected WindowBench
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(foldersReady());
        ASSERT_TRUE(showWindow());
        clientArea = form->findChild<QWidget *>(QStringLiteral("clientArea"));
        ASSERT_NE(clientArea, nullptr);
    }
    void TearDown() override { form.reset(); }

    QAction *action(const char *name) const
    {
        return form->findChild<QAction *>(QString::fromLatin1(name));
    }
    // Looked up afresh at each call, and null while no screen has been made, which is how a test
    // sees that nothing opened.
    KimarijiChangePanel *screen() const
    {
        return byAccessibleName<KimarijiChangePanel>(*form, u"決まり字変化"_qs);
    }
    QWidget *startPanel() const { return form->findChild<QWidget *>(QStringLiteral("Frame1")); }
    QLineEdit *answerBox() const { return form->findChild<QLineEdit *>(QStringLiteral("Text1")); }
    // Sent to whatever holds the focus instead of a named widget, so a test also proves that the
    // focus is where the learner's keys are needed. Something must hold the focus.
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // Mode button 0 starts the drill, and the wait returns once its question is up. A failed
    // ASSERT here leaves only this helper, not the test that called it.
    void startDrill()
    {
        QTest::mouseClick(modeButtonOf(*form, 0), Qt::LeftButton);
        ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    }

    // Belongs to the window's widget tree and is found in SetUp only. It is invalid once form is
    // reset, so a test that makes a second window must find it again before using it.
    QWidget *clientArea{nullptr};
};

TEST_F(WindowKimarijiTest, TheMenuLaysTheScreenOverTheGrownClientAreaAndEscComesBackToTheStart)
{
    // Both sizes are taken before the screen opens, since closing it has to restore exactly these.
    const QSize ownSize = clientArea->size();
    const QSize windowSize = form->size();
    QAction *entry = action("kimarijiChangeAction");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), u"決まり字変化(&K)..."_qs);
    entry->trigger();

    KimarijiChangePanel *panel = screen();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(form->accessibleDescription(), u"決まり字変化"_qs);
    // Grown for the field as far as it asks, and the window with it; the screen covers it all.
    EXPECT_GT(clientArea->height(), ownSize.height());
    // Only the height must grow: the client area may already be wide enough for the field.
    EXPECT_GE(clientArea->width(), ownSize.width());
    // The client area is checked at once, but the top-level window's new size may arrive only
    // through the event loop, so it is waited for, here and after Esc.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->height() > windowSize.height(); }));
    // A child's geometry is in its parent's coordinates, so equality means that the panel starts
    // at 0,0 and leaves no edge of the client area uncovered.
    EXPECT_EQ(panel->geometry(), clientArea->rect());
    EXPECT_FALSE(startPanel()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), byAccessibleName<QLineEdit>(*panel, u"シード"_qs));
    // Asked again while open, nothing new opens.
    entry->trigger();
    EXPECT_EQ(form->findChildren<KimarijiChangePanel *>().size(), 1);

    press(Qt::Key_Escape);
    EXPECT_FALSE(form->kimarijiChange().isOpen());
    EXPECT_EQ(form->accessibleDescription(), u"開始画面"_qs);
    EXPECT_EQ(clientArea->size(), ownSize);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->size() == windowSize; }));
    EXPECT_TRUE(startPanel()->isEnabled());
    EXPECT_TRUE(startPanel()->isVisible());
    // A hold left behind would keep the next drill from counting its time.
    EXPECT_FALSE(form->session().holds().has(HoldReason::KimarijiChange));
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(u'\n').toStdString();
}

TEST_F(WindowKimarijiTest, TheDrillUnderTheScreenWaitsAndNeitherF2NorEscReachesIt)
{
    startDrill();
    action("kimarijiChangeAction")->trigger();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(form->accessibleDescription(), u"決まり字変化"_qs);
    EXPECT_TRUE(form->session().holds().has(HoldReason::KimarijiChange));
    EXPECT_FALSE(form->session().counting());
    EXPECT_FALSE(answerBox()->isEnabled());
    // The count is taken under the hold and must be the same after 120 ms. The last check of this
    // test compares with it again, to see the time go on from there.
    const qint64 ticks = form->engine().ticks();
    QTest::qWait(120);
    EXPECT_EQ(form->engine().ticks(), ticks);

    // F2 opens no review over the screen; Esc is the screen's, and leaves it from its start.
    press(Qt::Key_F2);
    // Null passes as well as hidden, since the review panel need not exist before it is first
    // opened.
    const QWidget *review = form->findChild<QWidget *>(QStringLiteral("reviewPanel"));
    EXPECT_TRUE(review == nullptr || !review->isVisible());
    EXPECT_TRUE(screen()->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(form->kimarijiChange().isOpen());
    EXPECT_TRUE(review == nullptr || !review->isVisible());

    // Back in the held question, with the keys, and its time runs again.
    EXPECT_EQ(form->accessibleDescription(), u"出題中"_qs);
    EXPECT_EQ(QApplication::focusWidget(), answerBox());
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->engine().ticks() > ticks; }));
}

TEST_F(WindowKimarijiTest, APoemFileThatCannotBeReadIsSaidByNameAndNoScreenOpens)
{
    // Removed after the window is up: the screen needs the file at the moment it is opened, not
    // only at the start.
    ASSERT_TRUE(QFile::remove(workingDir.filePath("100all.dat")));
    action("kimarijiChangeAction")->trigger();
    EXPECT_EQ(screen(), nullptr);
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].contains(u"100all.dat"_qs))
        << notifier.messages[0].toStdString();
    // The message has to name the program's folder too, although the file was removed from the
    // working folder.
    EXPECT_TRUE(notifier.messages[0].contains(QDir::toNativeSeparators(programDir.path())));
    EXPECT_EQ(form->accessibleDescription(), u"開始画面"_qs);
    EXPECT_TRUE(startPanel()->isEnabled());
}

TEST_F(WindowKimarijiTest, ASeededRunOfFiveReadsIsKeptInTheHistoryAsASession)
{
    const QString history = historyFilePath(programDir.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(history); }, 5000));
    constexpr quint64 seed = 20261224;
    const KimarijiDrill::Options options{false, ChangeAnswerLevel::Count};
    KimarijiDrill expected(committedPoemsOf(committedPoemFile), seed, options);

    action("kimarijiChangeAction")->trigger();
    KimarijiChangePanel *panel = screen();
    ASSERT_NE(panel, nullptr);
    byAccessibleName<QLineEdit>(*panel, u"シード"_qs)->setText(QString::number(seed));
    byAccessibleName<QRadioButton>(*panel, u"枚数だけ"_qs)->click();
    byAccessibleName<QLineEdit>(*panel, u"シード"_qs)->setFocus();
    press(Qt::Key_Return);
    auto *count = byAccessibleName<QSpinBox>(*panel, u"決まり字が変わった札の枚数"_qs);
    ASSERT_TRUE(count->isVisible());
    for (int i = 0; i < 5; ++i) {
        const std::optional<KimarijiRead> read = expected.readNext();
        ASSERT_TRUE(read);
        // The second read answered one too many.
        const int answer = int(read->changes.size()) + (i == 1 ? 1 : 0);
        count->setValue(answer);
        press(Qt::Key_Return);
        ASSERT_TRUE(expected.answerCount(answer, 0));
        if (i < 4)
            press(Qt::Key_Return);
    }
    // Esc ends the run with the five answered; the results, then 終わる.
    press(Qt::Key_Escape);
    const KimarijiRunResults &results = expected.results();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // A history still being made or written answers with an error: asked again.
            const QStringList rows =
                sqliteRows(history, "SELECT id FROM session WHERE kind = 'kimariji'");
            return !rows.isEmpty() && !rows[0].startsWith(u"sqlite3 failed"_qs);
        },
        5000));
    EXPECT_EQ(sqliteRows(history, "SELECT seed, field_mode, level, planned, asked, finished,"
                                  " changes, caught, missed, mistaken FROM session"),
              QStringList({u"%1|0|count|100|5|0|%2|%3|%4|%5"_qs.arg(seed)
                               .arg(results.asked)
                               .arg(results.caught)
                               .arg(results.missed)
                               .arg(results.mistaken)}));
    EXPECT_EQ(results.mistaken, 1);
    const QStringList times =
        sqliteRows(history, "SELECT started <= ended, total_ticks >= 0 FROM session");
    EXPECT_EQ(times, QStringList({"1|1"}));
    EXPECT_TRUE(screen()->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(form->kimarijiChange().isOpen());
    EXPECT_EQ(form->accessibleDescription(), u"開始画面"_qs);
    EXPECT_TRUE(notifier.messages.isEmpty()) << notifier.messages.join(u'\n').toStdString();
}

TEST_F(WindowKimarijiTest, TheKimarijiTypedInRomajiIsJudgedAsKana)
{
    // ローマ字入力 is on, as it is on a first start; the screen's box converts as the drill's does.
    const auto *drillBox = form->findChild<AnswerBox *>(QStringLiteral("Text1"));
    ASSERT_NE(drillBox, nullptr);
    ASSERT_TRUE(drillBox->romajiInput());
    // A seed whose first read changes kimariji that can all be typed in romaji.
    const QList<PoemRecord> poems = committedPoemsOf(committedPoemFile);
    const KimarijiDrill::Options options{false, ChangeAnswerLevel::Typed};
    quint64 seed = 1;
    QStringList typed;
    for (;; ++seed) {
        KimarijiDrill drill(poems, seed, options);
        const KimarijiRead read = *drill.readNext();
        typed.clear();
        for (const KimarijiChange &change : read.changes)
            typed.append(romajiOf(change.after));
        if (!typed.isEmpty() && !typed.contains(QString()))
            break;
    }

    action("kimarijiChangeAction")->trigger();
    KimarijiChangePanel *panel = screen();
    ASSERT_NE(panel, nullptr);
    byAccessibleName<QLineEdit>(*panel, u"シード"_qs)->setText(QString::number(seed));
    byAccessibleName<QLineEdit>(*panel, u"シード"_qs)->setFocus();
    press(Qt::Key_Return);
    auto *box = byAccessibleName<AnswerBox>(*panel, u"新しい決まり字"_qs);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClicks(box, typed.join(u' '));
    EXPECT_FALSE(box->text().contains(u'a')) << box->text().toStdString();
    press(Qt::Key_Return);
    const QString judgement = panel->findChild<QLabel *>(QStringLiteral("judgementLabel"))->text();
    EXPECT_TRUE(judgement.startsWith(u"正解！"_qs)) << typed.join(u' ').toStdString() << "\n"
                                                    << judgement.toStdString();
}

TEST_F(WindowKimarijiTest, AWindowClosedDuringARunKeepsItAsUnfinished)
{
    const QString history = historyFilePath(programDir.path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(history); }, 5000));
    action("kimarijiChangeAction")->trigger();
    KimarijiChangePanel *panel = screen();
    ASSERT_NE(panel, nullptr);
    byAccessibleName<QLineEdit>(*panel, u"シード"_qs)->setText(u"20261224"_qs);
    byAccessibleName<QLineEdit>(*panel, u"シード"_qs)->setFocus();
    press(Qt::Key_Return);
    // Two reads answered, the third asked when the window closes.
    for (int i = 0; i < 2; ++i) {
        press(Qt::Key_Return);
        press(Qt::Key_Return);
    }
    ASSERT_EQ(panel->run().stage(), KimarijiRun::Stage::Asking);
    form->close();
    form.reset();
    EXPECT_EQ(sqliteRows(history, "SELECT seed, level, planned, asked, finished FROM session"
                                  " WHERE kind = 'kimariji'"),
              QStringList({u"20261224|typed|100|2|0"_qs}));
}

TEST_F(WindowKimarijiTest, MatchOrderIsAnEntryKeptInThePreferencesAndTheGuideExplainsTheScreen)
{
    QAction *matchOrder = action("matchOrderAction");
    ASSERT_NE(matchOrder, nullptr);
    EXPECT_EQ(matchOrder->text(), u"試合の順に読む(&M)"_qs);
    EXPECT_TRUE(matchOrder->isCheckable());
    EXPECT_FALSE(matchOrder->isChecked());
    matchOrder->trigger();
    EXPECT_TRUE(form->engine().matchOrder());
    EXPECT_TRUE(loadPreferences(preferencesFilePath(programDir.path())).matchOrderReading);

    action("guideAction")->trigger();
    auto *guide = form->findChild<QTextBrowser *>(QStringLiteral("guideText"));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->toPlainText().contains(kimarijiChangeHelpText()));
    EXPECT_TRUE(guide->toPlainText().contains(u"試合の順に読む"_qs));

    // A window started again begins with it on.
    form.reset();
    form = std::make_unique<Form1>(environment());
    EXPECT_TRUE(action("matchOrderAction")->isChecked());
    EXPECT_TRUE(form->engine().matchOrder());
}

} // namespace

namespace {

TEST_F(WindowKimarijiTest, AFieldModeRunGrowsTheWindowForItsFieldOfFiftyCards)
{
    action("kimarijiChangeAction")->trigger();
    KimarijiChangePanel *panel = screen();
    ASSERT_NE(panel, nullptr);
    const QSize atStart = clientArea->size();
    byAccessibleName<QCheckBox>(*panel, u"場の札だけ"_qs)->setChecked(true);
    byAccessibleName<QLineEdit>(*panel, u"シード"_qs)->setFocus();
    press(Qt::Key_Return);
    const QWidget *own = panel->findChild<QWidget *>(QStringLiteral("ownSide"));
    const QWidget *opponent = panel->findChild<QWidget *>(QStringLiteral("opponentSide"));
    ASSERT_NE(own, nullptr);
    ASSERT_NE(opponent, nullptr);
    // Room for both sides: wider and taller than at the start, and the field's height shows
    // whole (its width scrolls only where the screen is too narrow for it).
    EXPECT_TRUE(QTest::qWaitFor([&] { return clientArea->width() > atStart.width(); }));
    EXPECT_GT(clientArea->height(), atStart.height());
    EXPECT_EQ(panel->geometry(), clientArea->rect());
    auto *area = panel->findChild<QScrollArea *>(QStringLiteral("fieldArea"));
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return area->verticalScrollBar()->maximum() == 0; }));
    EXPECT_GE(area->viewport()->width(),
              std::min(area->widget()->sizeHint().width(),
                       form->screen()->availableGeometry().width() - 2 * own->width()));
    EXPECT_TRUE(opponent->isVisibleTo(panel));

    // Ended, and もう一度 from the results: the start part takes back the size it had, not the
    // field's.
    const QSize grown = clientArea->size();
    press(Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    auto *seed = byAccessibleName<QLineEdit>(*panel, u"シード"_qs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seed->isVisible(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clientArea->size() == atStart; }))
        << clientArea->width() << "x" << clientArea->height() << " grown " << grown.width() << "x"
        << grown.height() << " at the start " << atStart.width() << "x" << atStart.height();
    EXPECT_EQ(panel->geometry(), clientArea->rect());
}

} // namespace
