// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/panels/answerbox.h"

#include "qstringprinter.h"
#include "windowtesting.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFont>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One key that types `text`, as a keyboard layout that has the character sends it.
void typeKey(QWidget *box, const QString &text)
{
    // `text` must not be empty, as its first character decides the route. An ASCII letter or digit
    // goes as its real key, with Shift for upper case. Anything else, such as か, a space or a
    // full-width ｋ, has no such key here and goes as an unknown key that carries the text.
    const QChar c = text.front();
    if (c.unicode() < 0x80 && c.isLetterOrNumber())
        QTest::keyClick(box, c.toLatin1(), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    else
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text, Qt::NoModifier);
}

// Sends one key for each UTF-16 unit, so a character outside the basic plane would arrive as two
// halves.
void typeKeys(QWidget *box, const QString &keys)
{
    for (const QChar c : keys)
        typeKey(box, QString(c));
}

// Delivers finished text as an input method does, with no key press and no composition before it.
// The event is handled before this returns, so the box can be checked at once.
void commit(QWidget *box, const QString &text)
{
    QInputMethodEvent committing;
    committing.setCommitString(text);
    QCoreApplication::sendEvent(box, &committing);
}

// Overwrites the application's clipboard, then pastes by the shortcut, so the text passes through
// the box's key handling as well as its paste.
void paste(QWidget *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

using Input = std::function<void(AnswerBox *)>;

// The builders from here on only describe an input; nothing reaches a box until expectAll or a
// loop like it calls the result. The argument is captured by value because it is gone by then.
Input keys(const QString &k)
{
    return [k](AnswerBox *box) { typeKeys(box, k); };
}
Input key(Qt::Key k)
{
    return [k](AnswerBox *box) { QTest::keyClick(box, k); };
}
Input committed(const QString &text)
{
    return [text](AnswerBox *box) { commit(box, text); };
}
Input pasted(const QString &text)
{
    return [text](AnswerBox *box) { paste(box, text); };
}

// `inputs` run in order on one box, and `text` is the whole content expected after the last of
// them, not after each.
struct Case
{
    const char *name;
    std::vector<Input> inputs;
    QString text;
};

// GoogleTest makes a new fixture for each test, so no box is shared between tests. Within a test
// the one box serves every case.
class AnswerBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box.setRomajiInput(true);
        box.show();
    }

    // Runs each case from an empty box in the given mode. A mismatch is reported under the case's
    // name and the remaining cases still run.
    void expectAll(std::initializer_list<Case> cases, bool romaji)
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // Must also drop letters that wait for a kana: the case ending in "きょうこそky" is
            // followed by one that types "KyOU" and expects just きょう.
            box.clear();
            box.setRomajiInput(romaji);
            for (const Input &input : c.inputs)
                input(&box);
            EXPECT_EQ(box.text(), c.text);
        }
    }

    AnswerBox box;
};

TEST(AnswerBoxMaking, MadeInAPanelItHasThePanelsFaceAndTheApplicationKeepsItsOwn)
{
    // A copy taken before the box exists, to compare with at the end.
    const QFont application = QGuiApplication::font();
    QWidget panel;
    QFont face(u"IPAPGothic"_qs);
    // Three points larger than the application's font, so the two faces differ in size even where
    // the named family is not installed.
    face.setPointSizeF(application.pointSizeF() + 3);
    face.setStyleStrategy(QFont::NoFontMerging);
    panel.setFont(face);
    AnswerBox *box = AnswerBox::madeIn(&panel);
    EXPECT_EQ(box->parentWidget(), &panel);
    EXPECT_EQ(box->font(), panel.font());
    EXPECT_EQ(QGuiApplication::font(), application);
    // A widget made afterwards without a face of its own has the application's.
    QWidget later;
    EXPECT_EQ(later.font(), application);
}

TEST_F(AnswerBoxTest, TypedRomajiBecomesHiraganaAsItComes)
{
    // The cases fix when a letter still waits. "kosok" pasted leaves こそk, and a following "a"
    // completes it to こそか. After "k", Left and End bring the cursor back to the same place, yet
    // the k no longer waits, so "a" makes あ by itself and the text is kあ.
    expectAll(
        {
            {"a whole answer", {keys("kyoukosowa")}, u"きょうこそわ"_qs},
            {"letters that make no kana yet wait", {keys("kyoukosoky")}, u"きょうこそky"_qs},
            {"upper case", {keys("KyOU")}, u"きょう"_qs},
            {"full-width letters", {keys(u"ｋａ"_qs)}, u"か"_qs},
            {"Backspace takes a waiting letter", {keys("kaky"), key(Qt::Key_Backspace)}, u"かk"_qs},
            {"and then the kana before it",
             {keys("kak"), key(Qt::Key_Backspace), key(Qt::Key_Backspace)},
             u""_qs},
            {"a letter after Backspace goes on from what waits",
             {keys("ky"), key(Qt::Key_Backspace), keys("a")},
             u"か"_qs},
            {"katakana", {keys(u"ｶﾞｯｺｳ"_qs)}, u"がっこう"_qs},
            {"a mark joins kana typed before the box lost track",
             {keys(u"ｶ"_qs), key(Qt::Key_Left), key(Qt::Key_End), keys(u"ﾞ"_qs)},
             u"が"_qs},
            {"digits and spaces as typed", {keys("ka 12")}, u"か 12"_qs},
            {"moving the cursor leaves waiting letters as typed",
             {keys("k"), key(Qt::Key_Left), key(Qt::Key_End), keys("a")},
             u"kあ"_qs},
            {"typing in the middle", {keys("kako"), key(Qt::Key_Left), keys("ki")}, u"かきこ"_qs},
            {"typing over a selection",
             {keys("kako"), [](AnswerBox *b) { b->setSelection(0, 1); }, keys("su")},
             u"すこ"_qs},
            {"pasted romaji converts as if typed", {pasted("kyoukosowa")}, u"きょうこそわ"_qs},
            {"a pasted tail waits for the next key", {pasted("kosok"), keys("a")}, u"こそか"_qs},
            {"input-method commits pass through", {committed(u"今日こそ"_qs)}, u"今日こそ"_qs},
            {"also ASCII ones", {committed(u"kyou"_qs)}, u"kyou"_qs},
            {"katakana commits become hiragana", {committed(u"キョウ"_qs)}, u"きょう"_qs},
            {"a commit ends the waiting letters", {keys("k"), committed(u"あ"_qs)}, u"kあ"_qs},
        },
        true);
}

TEST_F(AnswerBoxTest, WithRomajiInputOffTheBoxKeepsWhatComes)
{
    // With the mode off the width and kind of kana stay too: ｶﾞ remains two half-width characters
    // and a committed キ is not turned into hiragana.
    expectAll(
        {
            {"letters", {keys("kyou"), key(Qt::Key_Backspace)}, u"kyo"_qs},
            {"pasted letters", {pasted("kyou")}, u"kyou"_qs},
            {"katakana", {keys(u"ｶﾞ"_qs), committed(u"キ"_qs)}, u"ｶﾞキ"_qs},
        },
        false);
}

TEST_F(AnswerBoxTest, EnterEndsALoneNBeforeItIsJudged)
{
    QStringList judged;
    // The text is read inside the signal, so a conversion that came only after the signal would be
    // caught.
    QObject::connect(&box, &AnswerBox::enterPressed, &box, [&] { judged += box.text(); });
    typeKeys(&box, "hon");
    QTest::keyClick(&box, Qt::Key_Return);
    typeKeys(&box, "ky");
    QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
    // "hon" stands as ほn until Enter makes it ほん. The box is not emptied by Enter, so "ky" lands
    // behind it; those letters are no lone n and stay as they are.
    EXPECT_EQ(judged, (QStringList{u"ほん"_qs, u"ほんky"_qs}));

    box.clear();
    box.setRomajiInput(false);
    typeKeys(&box, "hon");
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(judged.back(), u"hon"_qs);
}

TEST_F(AnswerBoxTest, ControlCharactersNeverGetIn)
{
    // Seven control characters between eight kana: line feed, carriage return, tab, NUL, U+0085,
    // Delete and Escape. Each must vanish without leaving a gap or cutting off what follows.
    const QString controls = u"か\nき\rく\tけ"_qs + QChar(0) + u"こ\u0085さ\u007Fし\u001Bす"_qs;
    for (const bool romaji : {true, false}) {
        expectAll(
            {
                {"pasted", {pasted(controls)}, u"かきくけこさしす"_qs},
                {"committed", {committed(controls)}, u"かきくけこさしす"_qs},
                {"inserted by the program",
                 {[](AnswerBox *b) { b->insert(u"あ\nい"_qs); }},
                 u"あい"_qs},
            },
            romaji);
    }
    box.clear();
    box.setRomajiInput(true);
    // The break has to go before the spelling is read: "ky" and "oto" then join as "kyoto", which
    // gives きょと. If the break ended the spelling, the "ky" would be left as letters.
    paste(&box, "ky\noto");
    EXPECT_EQ(box.text(), u"きょと"_qs) << "a line break dropped inside a spelling";
}

TEST_F(AnswerBoxTest, AFullWidthSpaceIsTheHalfWidthOne)
{
    for (const bool romaji : {true, false}) {
        // Each wide space becomes exactly one ordinary space, so two in a row stay two. In the
        // last case the romaji mode types "ka" and the other mode か, to reach the same text.
        expectAll(
            {
                {"committed", {committed(u"あきのたの　かりほ"_qs)}, u"あきのたの かりほ"_qs},
                {"typed", {keys(u"あ　い"_qs)}, u"あ い"_qs},
                {"pasted", {pasted(u"あ　　い"_qs)}, u"あ  い"_qs},
                {"typed after it",
                 {committed(u"あ　"_qs), keys(romaji ? u"ka"_qs : u"か"_qs)},
                 u"あ か"_qs},
            },
            romaji);
    }
}

TEST_F(AnswerBoxTest, DecomposedKanaIsComposed)
{
    for (const bool romaji : {true, false}) {
        // The last case also checks the cursor. After かく and Left it stands behind か; the
        // committed mark turns か into が, and the next い must land right behind that, giving がいく.
        expectAll(
            {
                {"committed", {committed(u"か\u3099き"_qs)}, u"がき"_qs},
                {"pasted", {pasted(u"は\u309Aひ\u3099"_qs)}, u"ぱび"_qs},
                {"the mark typed after", {keys(u"か\u3099"_qs)}, u"が"_qs},
                {"in the middle",
                 {keys(u"かく"_qs), key(Qt::Key_Left), committed(u"\u3099"_qs), keys(u"い"_qs)},
                 u"がいく"_qs},
            },
            romaji);
    }
}

TEST_F(AnswerBoxTest, TheLengthLimitHoldsWhileConverting)
{
    const int limit = box.maxLength();
    // The cases are computed from the limit, but the size of the long paste was chosen for this
    // value, so another limit stops the test here.
    ASSERT_EQ(limit, 32767);
    struct LimitCase
    {
        const char *name;
        qsizetype filled;
        std::vector<Input> inputs;
        QString end;
    };
    // What counts is the length after conversion. With one place left, "k" takes it and "a" still
    // gets in, because the two become one か. The long paste has 1,048,576 letters; cut to the
    // limit before converting, it would give only about half the kana needed to fill the box.
    const LimitCase cases[] = {
        {"a waiting letter in the last place turns into its kana",
         limit - 1,
         {keys("k"), keys("a")},
         u"か"_qs},
        {"a kana of two characters in the last two places", limit - 2, {keys("kya")}, u"きゃ"_qs},
        {"nothing goes in a full box", limit, {keys("ka"), pasted("ka")}, u"あ"_qs},
        {"a long paste fills the box", 0, {pasted(QString("ka").repeated(1 << 19))}, u"か"_qs},
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces whatever the case before left, so no clear() is needed.
        box.setText(QString(u'あ').repeated(c.filled));
        for (const Input &input : c.inputs)
            input(&box);
        // Size and ending are compared rather than the whole text, which keeps a failure message
        // short.
        EXPECT_EQ(box.text().size(), limit);
        EXPECT_EQ(box.text().right(c.end.size()), c.end);
    }
}

TEST_F(AnswerBoxTest, TheContextMenuPastesConverted)
{
    QApplication::clipboard()->setText("kyou");
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5),
                                box.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&box, &menuEvent);
    QMenu *menu = nullptr;
    // The menu is a window of its own, so it is looked for among the application's top-level
    // widgets while it is still open.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *m = qobject_cast<QMenu *>(w); m && m->isVisible())
            menu = m;
    }
    ASSERT_NE(menu, nullptr);
    QAction *paste = nullptr;
    for (QAction *action : menu->actions()) {
        // Compared by its beginning, since Qt may add the shortcut to the action's text, and
        // through QLineEdit's own translation, so the match holds in other languages.
        if (action->text().startsWith(QLineEdit::tr("&Paste")))
            paste = action;
    }
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menu->close();
    EXPECT_EQ(box.text(), u"きょう"_qs);
}

// The drill is asked of every key, composition and edit; what it refuses never reaches the box,
// and a held Enter's repeats never reach the drill.
TEST_F(AnswerBoxTest, TheDrillIsAskedOfEachKeyAndWhatItRefusesNeverGetsIn)
{
    QList<KeyKind> asked;
    bool admitting = true;
    // The callback holds references to `asked` and `admitting`, so changing `admitting` below
    // changes the answer without setting a new callback.
    box.setKeyAdmission([&](KeyKind kind) {
        asked.append(kind);
        return admitting;
    });
    int enters = 0;
    QObject::connect(&box, &AnswerBox::enterPressed, &box, [&] { ++enters; });

    typeKey(&box, u"あ"_qs);
    QTest::keyClick(&box, Qt::Key_Left);
    commit(&box, u"い"_qs);
    // An admitted key or commit asks twice, hence two Typing entries for あ, one Editing for Left
    // and two Typing for い. A refused one asks just once, as the shorter list further down shows.
    EXPECT_EQ(asked, (QList<KeyKind>{KeyKind::Typing, KeyKind::Typing, KeyKind::Editing,
                                     KeyKind::Typing, KeyKind::Typing}));
    EXPECT_EQ(box.text(), u"いあ"_qs);

    admitting = false;
    asked.clear();
    typeKey(&box, u"う"_qs);
    commit(&box, u"え"_qs);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.text(), u"いあ"_qs);
    EXPECT_EQ(enters, 0);
    EXPECT_EQ(asked,
              (QList<KeyKind>{KeyKind::Typing, KeyKind::Typing, KeyKind::Editing, KeyKind::Enter}));

    // Held down: the window system repeats the press; the drill hears of it once.
    admitting = true;
    asked.clear();
    QTest::keyPress(&box, Qt::Key_Return);
    for (int repeat = 0; repeat < 3; ++repeat) {
        // Built by hand to set its last argument, the auto-repeat flag, which marks the press as a
        // repeat of a held key.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(&box, &press);
    }
    QTest::keyRelease(&box, Qt::Key_Return);
    EXPECT_EQ(asked, QList<KeyKind>{KeyKind::Enter});
    EXPECT_EQ(enters, 1);
    // Released in another window: the next press is a fresh one.
    QTest::keyPress(&box, Qt::Key_Return);
    box.forgetEnter();
    QTest::keyPress(&box, Qt::Key_Return);
    // One from the held Enter and one from each of the two presses since; the refused Enter
    // earlier added none.
    EXPECT_EQ(enters, 3);
}

} // namespace

// The box's face, given before it is first drawn, is the one its text is laid out and drawn in
// from its first paint on, as in a line edit that took the face at once.
TEST(AnswerBoxFace, AFaceGivenBeforeTheFirstPaintIsTheOneItsTextTakes)
{
    QFont face = QApplication::font();
    // Far larger than the default, so text laid out or drawn in the application's font would not
    // match.
    face.setPointSizeF(face.pointSizeF() * 2.5);
    AnswerBox box;
    QLineEdit plain;
    // Both edits get the same calls in the same order, which makes the plain one the reference for
    // layout and pixels.
    for (QLineEdit *edit : std::initializer_list<QLineEdit *>{&box, &plain}) {
        edit->setFont(face);
        edit->resize(400, 60);
        edit->setText(QStringLiteral("あきのたのかりほのいほの"));
    }
    EXPECT_EQ(box.font(), face);
    // grab() paints a widget that was never shown, so this is the box's first paint.
    const QImage boxDrawn = box.grab().toImage();
    const QImage plainDrawn = plain.grab().toImage();
    // The cursor stands at the end of the text, so its rectangle shows the width the text was laid
    // out with, apart from how it was drawn.
    EXPECT_EQ(box.inputMethodQuery(Qt::ImCursorRectangle),
              plain.inputMethodQuery(Qt::ImCursorRectangle));
    EXPECT_EQ(boxDrawn, plainDrawn);
}
