// SPDX-License-Identifier: GPL-3.0-or-later
// The 決まり字変化 screen on its own, on the offscreen platform, over the committed poem file: a
// seeded match answered from the keyboard, its judgements and its results, the field of 25 + 25,
// and the seed box.

#include "window/kimariji/kimarijichangepanel.h"

#include "drill/match/kimarijitexts.h"
#include "drill/match/matchdeal.h"

#include "drillfakes.h"
#include "fakeclock.h"
#include "panelfinding.h"
#include "qstringprinter.h"
#include "windowtesting.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace {

QList<PoemRecord> committedPoems()
{
    PoemFileContents read = readPoemFile(QStringLiteral(MIROKASA_SOURCE_DIR "/data/100all.dat"));
    EXPECT_FALSE(read.error.has_value());
    return read.poems;
}

// Types `text` key by key into the focused widget, as a keyboard that has each character would.
void typeText(const QString &text)
{
    for (const QChar c : text) {
        QWidget *focus = QApplication::focusWidget();
        if (c.unicode() < 0x80)
            QTest::keyClick(focus, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// The first seed whose match, read `reads` cards far under `options`, brings a change at each
// of the reads flagged in `withChanges`.
quint64 seedWithChanges(const QList<PoemRecord> &poems, KimarijiDrill::Options options,
                        const QList<bool> &withChanges)
{
    for (quint64 seed = 1;; ++seed) {
        KimarijiDrill drill(poems, seed, options);
        bool fits = true;
        for (bool wanted : withChanges) {
            const std::optional<KimarijiRead> read = drill.readNext();
            if (!read || (wanted && read->changes.isEmpty())) {
                fits = false;
                break;
            }
            drill.answerCount(0, 0);
            drill.answerPicked({}, 0);
            drill.answerTyped({}, 0);
        }
        if (fits)
            return seed;
    }
}

// The panel in a window the size of the client area, shown and active, with the results of its
// runs kept.
struct Host
{
    explicit Host(QList<PoemRecord> poems)
    {
        window.resize(577, 168);
        panel = new KimarijiChangePanel(std::move(poems), random, &clock, &window);
        panel->setGeometry(window.rect());
        QObject::connect(panel, &KimarijiChangePanel::finished, panel,
                         [this](const KimarijiRunResults &r) { results.append(r); });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Types `seed` into the seed box, chooses the options from the keyboard and starts.
    void start(quint64 seed, KimarijiDrill::Options options)
    {
        press(Qt::Key_D, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), byAccessibleName<QLineEdit>(*panel, u"シード"_qs));
        press(Qt::Key_A, Qt::ControlModifier);
        typeText(QString::number(seed));
        auto *fieldBox = byAccessibleName<QCheckBox>(*panel, u"場の札だけ"_qs);
        if (fieldBox->isChecked() != options.fieldMode)
            QTest::keyClick(fieldBox, Qt::Key_Space);
        const char16_t *levels[] = {u"決まり字を入力", u"札を選ぶ", u"枚数だけ"};
        auto *level = byAccessibleName<QRadioButton>(
            *panel, QString::fromUtf16(levels[static_cast<int>(options.level)]));
        level->setFocus();
        QTest::keyClick(level, Qt::Key_Space);
        EXPECT_TRUE(level->isChecked());
        press(Qt::Key_Return);
    }

    QLabel *judgementLabel() const
    {
        return panel->findChild<QLabel *>(QStringLiteral("judgementLabel"));
    }
    QString judgement() const { return judgementLabel()->text(); }

    ScriptedRandom random;
    FakeClock clock;
    QWidget window;
    KimarijiChangePanel *panel{nullptr};
    QList<KimarijiRunResults> results;
};

TEST(KimarijiChangePanel, ASeededMatchOfFiveReadsAnsweredFromTheKeyboard)
{
    const QList<PoemRecord> poems = committedPoems();
    const KimarijiDrill::Options options{false, ChangeAnswerLevel::Typed};
    // Changes at the first three reads: one caught, one missed, one with a wrong answer beside.
    const quint64 seed = seedWithChanges(poems, options, {true, true, true, false, false});
    KimarijiDrill expected(poems, seed, options);

    Host host(poems);
    // The start part says the rule, with its example and the last card left.
    EXPECT_TRUE(showsText(*host.panel, kimarijiRuleText()));
    QSignalSpy started(host.panel, &KimarijiChangePanel::runStarted);
    host.start(seed, options);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0][0].value<quint64>(), seed);
    auto *box = byAccessibleName<QLineEdit>(*host.panel, u"新しい決まり字"_qs);
    ASSERT_NE(box, nullptr);

    enum class Answer
    {
        Right,
        Nothing,
        RightAndAWrongOne,
    };
    const Answer answers[] = {Answer::Right, Answer::Nothing, Answer::RightAndAWrongOne,
                              Answer::Right, Answer::Right};
    int caught = 0;
    int missed = 0;
    qint64 ticks = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const std::optional<KimarijiRead> read = expected.readNext();
        ASSERT_TRUE(read.has_value());
        // The card just read, its number and its kimariji at the read, and where the run is.
        const PoemRecord &card = poems[read->poem];
        EXPECT_TRUE(showsText(*host.panel, u"%1 / 100 枚目"_qs.arg(i + 1)));
        EXPECT_TRUE(showsText(*host.panel, card.kaminoku));
        EXPECT_TRUE(showsText(*host.panel, u"決まり字 "_qs + read->kimariji));
        EXPECT_EQ(QApplication::focusWidget(), box);

        QStringList typed;
        for (const KimarijiChange &change : read->changes)
            typed.append(change.after);
        if (answers[i] == Answer::Nothing)
            typed.clear();
        if (answers[i] == Answer::RightAndAWrongOne)
            typed.append(u"ん"_qs);
        typeText(typed.join(u' '));
        host.clock.advance(10 * (i + 1));
        ticks += i + 1;
        press(Qt::Key_Return);

        const ReadJudgement judged = *expected.answerTyped(typed, i + 1);
        caught += judged.caught;
        missed += judged.missed;
        const QString shown = host.judgement();
        EXPECT_EQ(shown.startsWith(u"正解！"_qs), judged.right()) << shown.toStdString();
        // A screen reader hears the verdict with the label's name.
        EXPECT_EQ(host.judgementLabel()->accessibleName(),
                  u"判定："_qs + shown.section(u'\n', 0, 0));
        // Each change, old and new kimariji side by side; a miss named as one.
        for (const KimarijiChange &change : read->changes) {
            const QString oldAndNew = change.before + u" → "_qs + change.after;
            EXPECT_TRUE(shown.contains(oldAndNew)) << shown.toStdString();
        }
        EXPECT_EQ(shown.contains(u"見逃し"_qs), answers[i] == Answer::Nothing && judged.missed > 0);
        EXPECT_EQ(shown.contains(u"誤り　ん：どの札の決まり字でもありません"_qs),
                  answers[i] == Answer::RightAndAWrongOne);
        // The answer cannot be changed once judged; a held Enter does not go on.
        EXPECT_TRUE(box->isReadOnly());
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(box, &repeated);
        EXPECT_TRUE(showsText(*host.panel, u"%1 / 100 枚目"_qs.arg(i + 1)));
        if (i < 4)
            press(Qt::Key_Return);
    }
    ASSERT_GT(missed, 0);
    EXPECT_TRUE(host.results.isEmpty());

    // Esc ends the match early, with the results of the five answered.
    press(Qt::Key_Escape);
    ASSERT_EQ(host.results.size(), 1);
    const KimarijiRunResults &r = host.results[0];
    EXPECT_EQ(r.seed, seed);
    EXPECT_EQ(r.reads, 5);
    EXPECT_FALSE(r.complete());
    EXPECT_EQ(r.caught, caught);
    EXPECT_EQ(r.missed, missed);
    EXPECT_EQ(r.mistaken, 1);
    EXPECT_EQ(r.ticks, ticks);
    EXPECT_EQ(r.missedChanges, expected.results().missedChanges);
    for (const QString &figure :
         {u"決まり字変化 途中で終了（決まり字を入力）"_qs, u"読んだ札 5 / 100"_qs,
          u"当てた変化 %1 / %2"_qs.arg(caught).arg(caught + missed),
          u"見逃した変化 %1"_qs.arg(missed), u"誤った答え 1"_qs, u"シード %1"_qs.arg(seed),
          r.missedChanges[0].before + u" → "_qs + r.missedChanges[0].after}) {
        SCOPED_TRACE(figure.toStdString());
        EXPECT_TRUE(showsText(*host.panel, figure));
    }

    // もう一度 comes back to the start with the match's seed, ready to replay it.
    QSignalSpy closes(host.panel, &KimarijiChangePanel::closeRequested);
    press(Qt::Key_A, Qt::AltModifier);
    auto *seedBox = byAccessibleName<QLineEdit>(*host.panel, u"シード"_qs);
    EXPECT_TRUE(QTest::qWaitFor([&] { return seedBox->isVisible(); }, 2000));
    EXPECT_EQ(seedBox->text(), QString::number(seed));
    EXPECT_EQ(closes.size(), 0);
    press(Qt::Key_Escape);
    EXPECT_EQ(closes.size(), 1);
}

TEST(KimarijiChangePanel, TheFieldOfTwentyFiveAndTwentyFiveAndPickedCards)
{
    const QList<PoemRecord> poems = committedPoems();
    const KimarijiDrill::Options options{true, ChangeAnswerLevel::Picked};
    const quint64 seed = seedWithChanges(poems, options, {true});
    KimarijiDrill expected(poems, seed, options);
    const KimarijiRead read = *expected.readNext();

    Host host(poems);
    host.start(seed, options);
    auto *own = byAccessibleName<QGroupBox>(*host.panel, u"自陣"_qs);
    auto *opponent = byAccessibleName<QGroupBox>(*host.panel, u"敵陣"_qs);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(opponent, nullptr);
    const auto cardsOf = [](const QGroupBox *side) {
        QList<int> cards;
        for (const QPushButton *b : side->findChildren<QPushButton *>())
            cards.append(b->property("poem").toInt());
        return cards;
    };
    EXPECT_EQ(cardsOf(own).size(), 25);
    EXPECT_EQ(cardsOf(opponent).size(), 25);
    EXPECT_EQ(cardsOf(own), expected.deal().own);
    EXPECT_EQ(cardsOf(opponent), expected.deal().opponent);

    // Each card shows its kimariji as it was before this read; the card read has left the field.
    QStringList before(poems.size());
    for (int i = 0; i < poems.size(); ++i)
        before[i] = poems[i].kimariji;
    QPushButton *changed = nullptr;
    for (QPushButton *b :
         own->findChildren<QPushButton *>() + opponent->findChildren<QPushButton *>()) {
        const int poem = b->property("poem").toInt();
        SCOPED_TRACE(poem);
        EXPECT_EQ(b->isVisible(), poem != read.poem);
        EXPECT_TRUE(b->text().endsWith(u'\n' + before[poem])) << b->text().toStdString();
        EXPECT_TRUE(b->accessibleName().startsWith(u"%1番"_qs.arg(poem + 1)));
        if (poem == read.changes[0].poem)
            changed = b;
    }
    ASSERT_NE(changed, nullptr);

    // Space picks a card, Enter judges: one change caught, the rest of this read's missed.
    changed->setFocus();
    press(Qt::Key_Space);
    EXPECT_TRUE(changed->isChecked());
    press(Qt::Key_Return);
    const ReadJudgement judged = *expected.answerPicked({read.changes[0].poem}, 0);
    EXPECT_EQ(host.judgement().startsWith(u"正解！"_qs), judged.right());
    EXPECT_TRUE(changed->text().endsWith(u'\n' + read.changes[0].after));

    // The next read: a card picked that did not change is a mistake that names it.
    press(Qt::Key_Return);
    const KimarijiRead next = *expected.readNext();
    QPushButton *unchanged = nullptr;
    for (QPushButton *b : own->findChildren<QPushButton *>()) {
        const int poem = b->property("poem").toInt();
        bool changes = false;
        for (const KimarijiChange &c : next.changes)
            changes = changes || c.poem == poem;
        if (b->isVisible() && !changes) {
            unchanged = b;
            break;
        }
    }
    ASSERT_NE(unchanged, nullptr);
    QTest::keyClick(unchanged, Qt::Key_Space);
    press(Qt::Key_Return);
    EXPECT_TRUE(host.judgement().contains(unchanged->accessibleName() + u" は変わっていません"_qs))
        << host.judgement().toStdString();
}

TEST(KimarijiChangePanel, TheCountLevelAsksHowManyChanged)
{
    const QList<PoemRecord> poems = committedPoems();
    const KimarijiDrill::Options options{false, ChangeAnswerLevel::Count};
    const quint64 seed = seedWithChanges(poems, options, {true});
    KimarijiDrill expected(poems, seed, options);
    const KimarijiRead read = *expected.readNext();

    Host host(poems);
    host.start(seed, options);
    EXPECT_TRUE(showsText(*host.panel, u"決まり字が変わった札は何枚？"_qs));
    EXPECT_EQ(QApplication::focusWidget(),
              byAccessibleName<QSpinBox>(*host.panel, u"決まり字が変わった札の枚数"_qs));
    // One more than there were: wrong, and the changes are shown.
    typeText(QString::number(read.changes.size() + 1));
    press(Qt::Key_Return);
    EXPECT_TRUE(host.judgement().startsWith(
        u"不正解： 決まり字が変わった札は %1 枚でした。"_qs.arg(read.changes.size())))
        << host.judgement().toStdString();
    EXPECT_TRUE(
        host.judgement().contains(read.changes[0].before + u" → "_qs + read.changes[0].after));
    press(Qt::Key_Escape);
    ASSERT_EQ(host.results.size(), 1);
    EXPECT_EQ(host.results[0].mistaken, 1);
    EXPECT_EQ(host.results[0].caught, read.changes.size());
}

TEST(KimarijiChangePanel, TheSeedBox)
{
    Host host(committedPoems());
    host.random.fractions = {0.5};
    QSignalSpy started(host.panel, &KimarijiChangePanel::runStarted);
    QSignalSpy closes(host.panel, &KimarijiChangePanel::closeRequested);
    auto *seedBox = byAccessibleName<QLineEdit>(*host.panel, u"シード"_qs);
    ASSERT_NE(seedBox, nullptr);

    // A seed that is not a number is said on the panel, naming what was typed; nothing starts.
    struct Case
    {
        QString typed;
        std::optional<quint64> seed;
    };
    const Case cases[] = {
        {u"12a"_qs, std::nullopt},
        {u"-3"_qs, std::nullopt},
        {u"１２３"_qs, 123},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        host.panel->showStart();
        seedBox->setFocus();
        seedBox->selectAll();
        typeText(c.typed);
        press(Qt::Key_Return);
        const qsizetype before = started.size();
        if (c.seed) {
            ASSERT_EQ(started.size(), 1);
            EXPECT_EQ(started.last()[0].value<quint64>(), *c.seed);
        } else {
            EXPECT_EQ(started.size(), before);
            EXPECT_TRUE(seedBox->isVisible());
            EXPECT_TRUE(showsText(*host.panel, u"シード「"_qs + c.typed + u"」は使えません"_qs));
        }
    }

    // 新しいシード draws one; Esc on the start leaves the screen, and the window's own Esc is
    // left alone.
    host.panel->showStart(7);
    EXPECT_EQ(seedBox->text(), u"7"_qs);
    QAction windowEscape(&host.window);
    windowEscape.setShortcut(Qt::Key_Escape);
    host.window.addAction(&windowEscape);
    QSignalSpy windowEscapes(&windowEscape, &QAction::triggered);
    host.random.fractions = {0.25};
    QTest::keyClick(byAccessibleName<QPushButton>(*host.panel, u"新しいシード"_qs), Qt::Key_Space);
    EXPECT_EQ(seedBox->text(), u"250000000"_qs);
    press(Qt::Key_Escape);
    EXPECT_EQ(closes.size(), 1);
    EXPECT_EQ(windowEscapes.size(), 0);
}

TEST(KimarijiChangePanel, ItsOwnClockRunsOnlyWhileAQuestionIsOpen)
{
    ScriptedRandom random;
    KimarijiChangePanel panel(committedPoems(), random);
    auto *timer = panel.findChild<QTimer *>(QStringLiteral("kimarijiTickTimer"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    panel.show();
    byAccessibleName<QPushButton>(panel, u"始める"_qs)->click();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 10);
    byAccessibleName<QPushButton>(panel, u"判定"_qs)->click();
    EXPECT_FALSE(timer->isActive());
    byAccessibleName<QPushButton>(panel, u"次へ"_qs)->click();
    EXPECT_TRUE(timer->isActive());
    byAccessibleName<QPushButton>(panel, u"やめる"_qs)->click();
    EXPECT_FALSE(timer->isActive());
    ASSERT_NE(panel.drill(), nullptr);
    EXPECT_EQ(panel.drill()->results().reads, 1);
}

} // namespace
