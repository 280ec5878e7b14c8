// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/form1.h"

#include "window/controls/artwork.h"

#include "base/codepage932.h"
#include "drill/engine/drillengine.h"
#include "drill/sets/drillset.h"
#include "store/preferences.h"
#include "store/scorefile.h"
#include "window/boxes/messageboxnotifier.h"
#include "window/system/mirokasaapplication.h"

#include "drillfakes.h"
#include "poemfixture.h"
#include "scorefixture.h"
#include "terminationrequest.h"
#include "windowtesting.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <memory>

namespace {

// Poem 1's answer of the synthetic file shares its first five characters with poems 10 to 19
// and 100: with 友札判定 off the result line of a correct answer says so.
const QString poem0Shared = u"（この5文字は10番・11番・12番ほか 8 首の下の句とも同じです）"_qs;

// Types `text` key by key, as a keyboard layout that has each character would.
void typeText(QWidget *widget, const QString &text)
{
    // keyClick takes a Latin character and finds its key. Kana has no such key, so it is sent as
    // Key_unknown with the character as the event's text, which is what the box reads.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Poem 0 of the synthetic set: its question in upper-phrase mode and its expected answer.
const QString poem0Question = u"かみ の く1"_qs;
// Exactly five characters, the judged length on a first start, so the whole of it is compared and
// one character less is too short to judge.
const QString poem0Answer = u"しものく1"_qs;
// Poem 0's lower phrase as a card: one column on the right, its CR LF shown as line breaks (the
// last line's dropped).
const QString poem0Card = u"　　　　し\n　　　　も\n　　　　の\n　　　　く\n　　　　1"_qs;

// Opens a real Form1 on two temporary folders, one standing for the program's folder and one for
// the working directory, with sound, messages and random choice replaced by fakes. A test calls
// open() or startDrill() before it looks up a control, because the lookups go through the form.
// The fakes and the paint watcher are declared before the form, so they outlive it, and the
// journal comes before the sound that writes to it.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(workingDir.isValid());
    }

    // Destroys the window while the fakes and folders it was given still exist. Tests that open
    // several windows in turn reset the form themselves between rounds.
    void TearDown() override { form.reset(); }

    QString workingPoemFile() const { return workingDir.filePath("100all.dat"); }
    QString scoreFile() const { return scoreFilePath(programDir.path()); }
    QStringList logFiles() const
    {
        return QDir(workingDir.path()).entryList({"log_*.csv"}, QDir::Files);
    }

    void open(bool watchSignals = false)
    {
        form = std::make_unique<Form1>(testEnvironment(sound, notifier, random, programDir.path(),
                                                       workingDir.path(), watchSignals));
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // The settings panel is made some turns after the first frame. Waiting for it here lets
        // tests find Frame2, Combo2 and Check2 by name straight away.
        ASSERT_TRUE(waitForSettingsPanel(*form));
    }

    // Opens the window with the synthetic poems beside it and starts `mode`; the journal then
    // records only what the drill does next.
    void startDrill(int mode = 0, bool watchSignals = false)
    {
        // The poem file has to be in place before the click, since it is read when a mode starts.
        ASSERT_TRUE(writePoemFile(workingPoemFile(), syntheticPoems()));
        open(watchSignals);
        QTest::mouseClick(modeButton(mode), Qt::LeftButton);
        ASSERT_TRUE(engine().started());
        watchResultLine();
        // Lets paints still pending from the start reach the journal before it is cleared;
        // otherwise they would be counted among the effects of the first key.
        QCoreApplication::processEvents();
        journal.lines.clear();
    }

    template <typename T = QWidget> T *control(const char *name) const
    {
        // Gives null when no child has that name and type. The two mode buttons are both called
        // Command2, so they are fetched with modeButton() and their index instead.
        return form->findChild<T *>(QString::fromLatin1(name));
    }

    QPushButton *modeButton(int index) const { return modeButtonOf(*form, index); }

    QLineEdit *answerBox() const { return control<QLineEdit>("Text1"); }
    const DrillEngine &engine() const { return form->engine(); }

    // Records every paint of the result line, with the text it paints, in the journal, so that a
    // test sees whether the line was painted before a tone or a pause.
    void watchResultLine()
    {
        auto *label5 = control<QLabel>("Label5");
        label5->installEventFilter(&paintWatcher);
        // The label pointer is captured as it is, so it belongs to the present form. A new form
        // needs a new call, which startDrill and startTimedDrill make.
        paintWatcher.onPaint = [this, label5] { journal.add("paint " + label5->text()); };
    }

    struct PaintWatcher : QObject
    {
        std::function<void()> onPaint;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // The callback runs before the label handles its paint event, so the journal holds the
            // text about to be drawn. Handing the event on to the base class lets the label paint
            // as usual.
            if (event->type() == QEvent::Paint && onPaint)
                onPaint();
            return QObject::eventFilter(watched, event);
        }
    };

    QTemporaryDir programDir;
    QTemporaryDir workingDir;
    Journal journal;
    FakeSound sound{journal};
    ScriptedRandom random; // always poem 0
    FakeNotifier notifier;
    PaintWatcher paintWatcher;
    std::unique_ptr<Form1> form;
};

// ---- The window as it loads -------------------------------------------------------------------

struct ControlCase
{
    const char *name;
    int index; // of the Command2 array, else -1
    const char *kind;
    const char *parent;
    QRect geometry; // in pixels, 15 twips each
    QString text;
    bool shown; // at start, within its parent
    // When empty, none of the three font checks is made, so the 0 and false that follow it in
    // those rows carry no expectation.
    QString fontFamily;
    qreal fontPoints;
    bool bold;
};

// Gives one comparable string for each kind of control. Check boxes and push buttons share the
// QAbstractButton branch, and a combo box gives all its entries joined by commas, not the chosen
// one. Other kinds, such as a line edit or a plain frame, give a null string, which compares equal
// to the "" in the table.
QString controlText(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(w))
        return box->title();
    if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        return items.join(u',');
    }
    return QString();
}

TEST_F(WindowTest, EveryControlHasItsKindPlaceTextAndFont)
{
    open();
    const QString lengths = u"3,4,5,6,7,8,9,10,11,12,13,14"_qs;
    const ControlCase cases[] = {
        {"Label1",
         -1,
         "QLabel",
         "drillPanel",
         {8, 8, 565, 109},
         u"なにはづに　さくやこのはな　ふゆごもり"_qs,
         true,
         u"ＭＳ 明朝"_qs,
         14.25,
         true},
        {"Label5",
         -1,
         "QLabel",
         "drillPanel",
         {4, 116, 565, 21},
         "",
         true,
         u"ＭＳ Ｐ明朝"_qs,
         9.75,
         false},
        {"Text1",
         -1,
         "QLineEdit",
         "drillPanel",
         {4, 140, 569, 25},
         "",
         true,
         u"ＭＳ Ｐ明朝"_qs,
         14.25,
         false},
        {"Frame1", -1, "QFrame", "clientArea", {0, 0, 577, 168}, "", true, "", 0, false},
        {"Image1", -1, "QLabel", "Frame1", {12, 16, 156, 117}, "", true, "", 0, false},
        {"Label3",
         -1,
         "QLabel",
         "Frame1",
         {196, 16, 177, 25},
         u"ゲームモードを選んでください"_qs,
         true,
         "",
         0,
         false},
        {"Command2",
         0,
         "QPushButton",
         "Frame1",
         {196, 48, 277, 25},
         u"上の句モード(&U)"_qs,
         true,
         "",
         0,
         false},
        {"Label6", -1, "QLabel", "Frame1", {316, 80, 33, 17}, u"出題："_qs, true, "", 0, false},
        {"Combo1",
         -1,
         "QComboBox",
         "Frame1",
         {352, 76, 121, 20},
         u"フル,５文字,決まり字＋１,決まり字"_qs,
         true,
         "",
         0,
         false},
        {"Command2",
         1,
         "QPushButton",
         "Frame1",
         {196, 116, 277, 25},
         u"下の句モード(&L)"_qs,
         true,
         "",
         0,
         false},
        {"Command1",
         -1,
         "QPushButton",
         "Frame1",
         {12, 136, 73, 21},
         u"設定"_qs,
         true,
         "",
         0,
         false},
        {"Frame2", -1, "QGroupBox", "Frame1", {4, 8, 173, 153}, u"設定"_qs, false, "", 0, false},
        {"Command4", -1, "QPushButton", "Frame2", {144, 0, 29, 25}, "X", true, "", 0, false},
        {"Command3",
         -1,
         "QPushButton",
         "Frame2",
         {8, 32, 153, 25},
         u"スコアの初期化"_qs,
         true,
         "",
         0,
         false},
        {"Combo2", -1, "QComboBox", "Frame2", {8, 68, 73, 20}, lengths, true, "", 0, false},
        {"Label4", -1, "QLabel", "Frame2", {84, 72, 65, 17}, u"文字判定"_qs, true, "", 0, false},
        {"Command5",
         -1,
         "QPushButton",
         "Frame2",
         {8, 96, 129, 21},
         u"得意札・苦手札チェック"_qs,
         true,
         "",
         0,
         false},
        {"Check2",
         -1,
         "QCheckBox",
         "Frame2",
         {8, 120, 85, 25},
         u"ログをとる"_qs,
         true,
         "",
         0,
         false},
    };
    for (const ControlCase &c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1(%2)").arg(QLatin1String(c.name)).arg(c.index).toStdString());
        // An index of 0 or more picks one of the two buttons named Command2; -1 means that the
        // name alone is enough.
        QWidget *w = c.index >= 0 ? modeButton(c.index) : control(c.name);
        ASSERT_NE(w, nullptr);
        // inherits() also accepts a subclass, so a control may be of the program's own class as
        // long as it derives from the Qt kind named in the table.
        EXPECT_TRUE(w->inherits(c.kind));
        EXPECT_EQ(w->parentWidget()->objectName(), QLatin1String(c.parent));
        if (!c.geometry.isNull()) {
            EXPECT_EQ(w->geometry(), c.geometry);
        }
        EXPECT_EQ(controlText(w), c.text);
        // isHidden() tells of the widget's own state, where isVisible() would also depend on its
        // parents. The controls inside Frame2 count as shown although Frame2 itself starts hidden.
        EXPECT_EQ(!w->isHidden(), c.shown);
        if (!c.fontFamily.isEmpty()) {
            // Only the first family is compared here; the fallbacks that follow it are checked
            // after the loop.
            EXPECT_EQ(w->font().families().value(0), c.fontFamily);
            EXPECT_EQ(w->font().pointSizeF(), c.fontPoints);
            EXPECT_EQ(w->font().bold(), c.bold);
        }
    }

    // Linux without the MS fonts still gets a Mincho face.
    EXPECT_EQ(control("Label1")->font().families().mid(1),
              QStringList({"IPAMincho", "Noto Serif CJK JP", "serif"}));
    EXPECT_EQ(control("Text1")->font().families().mid(1),
              QStringList({"IPAPMincho", "Noto Serif CJK JP", "serif"}));
    // The start panel lies over the drill controls; the ranking's lie over it once it is asked
    // for (test_windowranking).
    const QObjectList &stack = control("clientArea")->children();
    // Qt keeps sibling widgets in stacking order in children(), the topmost last, so the greater
    // index means that Frame1 covers drillPanel.
    EXPECT_GT(stack.indexOf(control("Frame1")), stack.indexOf(control("drillPanel")));
    EXPECT_TRUE(control("drillPanel")->isAncestorOf(control("Text1")));
}

TEST_F(WindowTest, WindowStartsAtItsDesignedSizeWithTitleIconAndTimer)
{
    open();
    // At the usual font the client area has its designed size, the least the layout allows; the
    // menu bar adds its own height above it. The window may be made larger.
    QWidget *client = control("clientArea");
    EXPECT_EQ(client->size(), QSize(577, 168));
    EXPECT_EQ(client->mapTo(form.get(), QPoint(0, 0)), QPoint(0, control("menuBar")->height()));
    EXPECT_EQ(form->size(), QSize(577, 168 + control("menuBar")->height()));
    // The starting size is also the minimum, so the window can grow but never shrink below its
    // design.
    EXPECT_EQ(form->minimumSize(), form->size());
    EXPECT_GT(form->maximumWidth(), form->width());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(form->windowTitle(), u"ミロカサ"_qs);
    EXPECT_TRUE(form->windowIcon().availableSizes().contains(QSize(32, 32)));
    EXPECT_FALSE(control<QLabel>("Image1")->pixmap().isNull());

    auto *timer = form->findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    // One tick is 10 ms. The times the later tests expect rest on this: 180 ticks read as 1.80
    // seconds.
    EXPECT_EQ(timer->interval(), 10);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
    EXPECT_TRUE(timer->isActive());
    // The start panel is no answering time.
    EXPECT_EQ(form->accessibleDescription(), u"開始画面"_qs);
    // Long enough for the running timer to fire several times. The count must still be 0, because
    // no question is open.
    QTest::qWait(100);
    EXPECT_EQ(engine().ticks(), 0);
}

// Draws the SVG afresh and compares it pixel by pixel with the picture the program hands out, at
// single and double scale. At scale 2 the image is 312 by 234 pixels, while its device pixel ratio
// of 2 keeps the shown size at 156 by 117.
TEST(Artwork, TheTitlePictureDrawnAtBuildTimeIsTheSvgsPicture)
{
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const QSize size(156, 117);
        QImage expected(size * scale, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared first; the parts the SVG leaves
        // open would otherwise differ at random.
        expected.fill(Qt::transparent);
        QSvgRenderer renderer(QStringLiteral(":/mirokasa/title.svg"));
        QPainter painter(&expected);
        renderer.render(&painter);
        painter.end();
        // Both images are brought to one pixel format, since images of different formats do not
        // compare equal.
        const QImage shown = titlePicture(size, scale)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown.size(), size * scale);
        EXPECT_DOUBLE_EQ(shown.devicePixelRatio(), scale);
        // Compared pixel by pixel, whatever ratio the image carries.
        expected.setDevicePixelRatio(scale);
        EXPECT_EQ(shown, expected);
    }
}

// The sides drawn at build time and one that is not, rendered from the SVG when first asked for.
TEST(Artwork, TheIconAtEachSideIsTheSvgsPicture)
{
    const QIcon icon = programIcon();
    for (const int side : {16, 24, 32, 48, 64, 128, 256, 20}) {
        SCOPED_TRACE(side);
        QImage expected(side, side, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QSvgRenderer renderer(QStringLiteral(":/mirokasa/icon.svg"));
        QPainter painter(&expected);
        renderer.render(&painter);
        painter.end();
        // The ratio is fixed at 1.0, so the pixmap has exactly this many pixels a side, whatever
        // the screen's own scale.
        const QImage shown = icon.pixmap(QSize(side, side), 1.0)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown.size(), QSize(side, side));
        EXPECT_EQ(shown, expected);
    }
}

struct SettingsCase
{
    const char *name;
    // The row holds the index in Combo1, the index in Combo2 and the log flag. Combo2 starts at 3,
    // so "3,11,0" means the fourth question length, a judged length of 3 + 11 = 14, and no log.
    QByteArray settingsRow; // empty: no score file
    QString questionLength;
    QString judgedLength;
    bool logChecked;
};

TEST_F(WindowTest, StartPanelShowsTheSavedSettings)
{
    const SettingsCase cases[] = {
        {"first start", "", u"フル"_qs, "5", true},
        {"saved", "3,11,0", u"決まり字"_qs, "14", false},
        {"out of range", "7,-1,1", u"フル"_qs, "5", true},
    };
    for (const SettingsCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Opening a window creates the score file, so the one from the case before has to go;
        // otherwise the first-start case would find saved settings.
        QFile::remove(scoreFile());
        if (!c.settingsRow.isEmpty()) {
            ASSERT_TRUE(writeBytes(scoreFile(),
                                   scoreFileBytes(QList<double>(poemCount, 99999), c.settingsRow)));
        }
        open();
        EXPECT_EQ(control<QComboBox>("Combo1")->currentText(), c.questionLength);
        EXPECT_EQ(control<QComboBox>("Combo2")->currentText(), c.judgedLength);
        EXPECT_EQ(control<QCheckBox>("Check2")->isChecked(), c.logChecked);
        EXPECT_EQ(questionLengthName(engine().questionLength()), c.questionLength);
        EXPECT_EQ(QString::number(engine().judgedLength()), c.judgedLength);
        EXPECT_EQ(engine().logEnabled(), c.logChecked);
        EXPECT_TRUE(control("Frame1")->isVisible());
        EXPECT_TRUE(notifier.messages.isEmpty());
        form.reset();

        // 設定 opened before the turns after the first frame: the panel made then shows the same.
        form = std::make_unique<Form1>(
            testEnvironment(sound, notifier, random, programDir.path(), workingDir.path()));
        // Clicked without the wait that open() makes, so the settings panel has to be made by the
        // click itself and still show the saved values.
        control<QPushButton>("Command1")->click();
        ASSERT_TRUE(control("Frame2"));
        EXPECT_TRUE(control("Frame2")->isVisibleTo(control("Frame1")));
        EXPECT_EQ(control<QComboBox>("Combo2")->currentText(), c.judgedLength);
        EXPECT_EQ(control<QCheckBox>("Check2")->isChecked(), c.logChecked);
        EXPECT_EQ(QString::number(engine().judgedLength()), c.judgedLength);
        form.reset();
    }
}

// ---- Settings ---------------------------------------------------------------------------------

TEST_F(WindowTest, TypedJudgedLengthSelectsItsEntryOrGoesBack)
{
    struct Case
    {
        QString typed;
        QString selected; // after Enter, starting from 5
    };
    // Half-width and full-width digits are both taken, with or without spaces around them. 3 and
    // 14 are the ends of the range, so 2 and 15 are the nearest values refused; fractions, signs
    // and mixed text are refused too.
    const Case cases[] = {
        {"7", "7"},   {"3", "3"},  {"14", "14"},     {" 9 ", "9"}, {u"１２"_qs, "12"},
        {"2", "5"},   {"15", "5"}, {"0", "5"},       {"abc", "5"}, {"", "5"},
        {"5.5", "5"}, {"-4", "5"}, {u"１a"_qs, "5"},
    };
    open();
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    auto *combo = control<QComboBox>("Combo2");
    ASSERT_TRUE(combo->isVisible());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Entry 2 is 3 + 2 = 5, the value that refused input has to fall back to. Setting it again
        // for each case keeps an accepted number from carrying over into the next.
        combo->setCurrentIndex(2);
        combo->setFocus();
        combo->lineEdit()->selectAll();
        typeText(combo->lineEdit(), c.typed);
        if (c.typed.isEmpty())
            QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(combo->currentText(), c.selected);
        EXPECT_EQ(combo->lineEdit()->text(), c.selected);
        EXPECT_EQ(engine().judgedLength(), c.selected.toInt());
    }
    // Leaving the field counts as much as Enter.
    combo->lineEdit()->selectAll();
    typeText(combo->lineEdit(), "11");
    // Moving the focus to another control ends the edit, so 11 has to reach the engine without
    // Enter.
    control<QPushButton>("Command4")->setFocus();
    EXPECT_EQ(engine().judgedLength(), 11);
}

// Text still being edited in Combo2 has to be settled before the scores are written. 9 is saved as
// index 6 and 14 as index 11, while 99 is out of range and leaves index 2, the default of 5.
TEST_F(WindowTest, AJudgedLengthTypedButNotConfirmedIsAppliedAtClose)
{
    struct Case
    {
        QString typed;
        QByteArray settingsRow;
    };
    const Case cases[] = {{"9", "0,6,1"}, {u"１４"_qs, "0,11,1"}, {"99", "0,2,1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        open();
        QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
        auto *combo = control<QComboBox>("Combo2");
        combo->setFocus();
        combo->lineEdit()->selectAll();
        typeText(combo->lineEdit(), c.typed);
        // The field must still have the focus. Had it lost it, the value would already be applied,
        // and the close would no longer be what is tested.
        ASSERT_TRUE(combo->lineEdit()->hasFocus());

        form->close();
        EXPECT_EQ(readBytes(scoreFile()),
                  scoreFileBytes(QList<double>(poemCount, 99999), c.settingsRow));
        form.reset();
        // Removed so that the next case starts from the default length of 5 again, not from the
        // one just saved.
        QFile::remove(scoreFile());
    }
}

TEST_F(WindowTest, SettingsChosenOnTheStartPanelReachTheScoreFile)
{
    open();
    control<QComboBox>("Combo1")->setCurrentIndex(2);
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    auto *combo = control<QComboBox>("Combo2");
    combo->lineEdit()->selectAll();
    typeText(combo->lineEdit(), "8");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QTest::mouseClick(control<QCheckBox>("Check2"), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("Command4"), Qt::LeftButton);
    EXPECT_FALSE(control("Frame2")->isVisible());

    form->close();
    // Index 2 of Combo1, 8 as index 5 of Combo2, and 0 because the click cleared a box that is
    // checked by default. The weights stay at 99999, since nothing was played.
    EXPECT_EQ(readBytes(scoreFile()), scoreFileBytes(QList<double>(poemCount, 99999), "2,5,0"));
}

// ---- Start of a drill -------------------------------------------------------------------------

TEST_F(WindowTest, ModeButtonHidesStartPanelFocusesAnswerBoxAndShowsQuestion)
{
    struct Case
    {
        int mode;
        QString question; // as Label1 shows it
        QString logName;
    };
    const Case cases[] = {
        {0, poem0Question, "log_KA.csv"},
        {1, poem0Card, "log_SI.csv"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        startDrill(c.mode);
        EXPECT_FALSE(control("Frame1")->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), answerBox());
        EXPECT_EQ(control<QLabel>("Label1")->text(), c.question);
        EXPECT_EQ(engine().askedCount(), 1);
        // An exact list: the chosen mode's log exists as soon as the drill starts, and the other
        // mode's does not.
        EXPECT_EQ(logFiles(), QStringList{c.logName});
        form.reset();
        // The folder outlives the window, so the log is removed to let the next mode be checked
        // against a list of one.
        QFile::remove(workingDir.filePath(c.logName));
    }
}

// Places the poem file nowhere, in one of the two folders, or in the working directory with poems
// left out. A good file starts the drill without a message. A bad one keeps the start panel up,
// gives one message naming the file and the trouble, writes no log, and lets the same window try
// again.
TEST_F(WindowTest, PoemFileIsLookedUpInTheWorkingDirectoryThenBesideTheProgram)
{
    enum class Where
    {
        Nowhere,
        Working,
        Program,
        WorkingShort
    };
    struct Case
    {
        const char *name;
        Where where;
        bool starts;
        QString messagePart;
    };
    const Case cases[] = {
        {"missing", Where::Nowhere, false, u"見つかりません"_qs},
        {"short", Where::WorkingShort, false, u"50首目"_qs},
        {"working directory", Where::Working, true, ""},
        {"beside the program", Where::Program, true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are cleaned, because a file left from the case before would be found and
        // start the drill.
        for (const QTemporaryDir *d : {&workingDir, &programDir}) {
            QFile::remove(d->filePath("100all.dat"));
            QFile::remove(d->filePath("log_KA.csv"));
        }
        notifier.messages.clear();
        const QString poemPath =
            c.where == Where::Program ? programDir.filePath("100all.dat") : workingPoemFile();
        if (c.where != Where::Nowhere) {
            // With 49 poems the first one lacking is the fiftieth, which is the number the message
            // has to name.
            const int count = c.where == Where::WorkingShort ? 49 : poemCount;
            ASSERT_TRUE(writePoemFile(poemPath, syntheticPoems(count)));
        }
        open();
        QTest::mouseClick(modeButton(0), Qt::LeftButton);

        EXPECT_EQ(engine().started(), c.starts);
        EXPECT_EQ(control("Frame1")->isVisible(), !c.starts);
        if (c.starts) {
            EXPECT_TRUE(notifier.messages.isEmpty());
        } else {
            ASSERT_EQ(notifier.messages.size(), 1);
            EXPECT_TRUE(notifier.messages[0].contains(u"100all.dat"_qs))
                << notifier.messages[0].toStdString();
            EXPECT_TRUE(notifier.messages[0].contains(c.messagePart))
                << notifier.messages[0].toStdString();
            // A start that failed writes no log header.
            EXPECT_EQ(logFiles(), QStringList());

            // Mended, the file is taken at the next click.
            ASSERT_TRUE(writePoemFile(workingPoemFile(), syntheticPoems()));
            // The same window is clicked again, which shows that a failed read is not remembered
            // and that the file is read anew at each attempt.
            QTest::mouseClick(modeButton(0), Qt::LeftButton);
            EXPECT_TRUE(engine().started());
            EXPECT_FALSE(control("Frame1")->isVisible());
        }
        form.reset();
    }
}

// ---- Keys in the answer box -------------------------------------------------------------------

void commitThroughInputMethod(QWidget *box, const QString &text)
{
    // Mimics an input method in two steps: first a composition showing the first character, then
    // the commit of the whole text. sendEvent delivers at once, so the box has handled both events
    // when the call returns.
    QInputMethodEvent composing(text.left(1), {});
    QCoreApplication::sendEvent(box, &composing);
    QInputMethodEvent committing;
    committing.setCommitString(text);
    QCoreApplication::sendEvent(box, &committing);
}

TEST_F(WindowTest, EnterJudgesAndOtherKeysNever)
{
    const QString title = u"ミロカサ"_qs;
    struct Case
    {
        const char *name;
        std::function<void(QWidget *)> keys;
        QStringList effects; // paints of the result line, tones and pauses, in order
        QString caption;
        QString textLeft;
    };
    // Makes the key sequence for a case: type the text, then press one key. The returned function
    // copies its arguments, so it can be kept in the table and run later on a new window.
    const auto typeThenKey = [](const QString &text, Qt::Key key,
                                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [=](QWidget *box) {
            typeText(box, text);
            QTest::keyClick(box, key, modifiers);
        };
    };
    // The time on the result line follows the real timer here; the next test fixes it.
    // The tones start with the judging; the result line is painted in the frame that follows.
    const QStringList correct{"beep 1600 250", "beep 700 300",
                              u"paint 正解！ N秒 - 歌1"_qs + poem0Shared};
    const Case cases[] = {
        {"correct answer, Enter", typeThenKey(poem0Answer, Qt::Key_Return), correct,
         title + u" - 1 / 1問"_qs, ""},
        {"correct answer, keypad Enter",
         typeThenKey(poem0Answer, Qt::Key_Enter, Qt::KeypadModifier), correct,
         title + u" - 1 / 1問"_qs, ""},
        {"Enter in the empty box passes",
         typeThenKey("", Qt::Key_Return),
         {u"paint パス！ - しもの く1"_qs},
         title + u" - 0 / 1問"_qs,
         ""},
        {"wrong answer",
         typeThenKey(u"あいうえお"_qs, Qt::Key_Return),
         {"beep 350 400", u"paint 不正解！ 「あ」から違います 正解：しもの く1"_qs},
         title + u" - 0 / 1問"_qs, // the question counts from its first answer
         u"あいうえお"_qs},
        {"too short to judge", typeThenKey(u"しもの"_qs, Qt::Key_Return), {}, title, u"しもの"_qs},
        {"other keys",
         [](QWidget *box) {
             // The answer typed in full stays in the box unjudged. Backspace takes back the space
             // that the space key typed, and the final A becomes あ through romaji input, so the
             // box ends as the answer followed by あ.
             typeText(box, poem0Answer);
             // Esc ends the drill, which has a test of its own.
             for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_F1, Qt::Key_Down,
                                       Qt::Key_Backspace, Qt::Key_A})
                 QTest::keyClick(box, key);
         },
         {},
         title,
         poem0Answer + u"あ"_qs}, // romaji input is on from the first start
        {"Enter that commits a composition",
         [](QWidget *box) { commitThroughInputMethod(box, poem0Answer); },
         {},
         title,
         poem0Answer},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startDrill();
        c.keys(answerBox());
        // Counts the paints the case expects, so that the wait below knows when to stop. A case
        // without effects expects none and does not wait.
        const qsizetype paints = c.effects.filter(u"paint "_qs).size();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // The pattern asks for at least one character after "paint ", so a repaint of the
                // empty result line does not end the wait early.
                return journal.lines.filter(QRegularExpression(u"^paint ."_qs)).size() >= paints;
            },
            2000));
        // Copied before the wait that follows, since the journal goes on growing while the
        // feedback runs and the next question opens.
        QStringList effects = journal.lines;
        // Once the feedback is over, the next question or the same one is open again.
        EXPECT_TRUE(waitForState(*form, u"出題中"_qs));
        // Paints the event loop makes later on its own do not count; only the immediate ones do.
        effects.erase(std::remove_if(effects.begin(), effects.end(),
                                     [](const QString &l) { return l == "paint "; }),
                      effects.end());
        // Replaces the measured time, for instance 0.37秒, with N秒, since it varies from run to
        // run.
        effects.replaceInStrings(QRegularExpression(u"[0-9]+\\.[0-9]{2}秒"_qs), u"N秒"_qs);
        EXPECT_EQ(effects, c.effects);
        EXPECT_EQ(form->windowTitle(), c.caption);
        EXPECT_EQ(answerBox()->text(), c.textLeft);
        EXPECT_EQ(QApplication::focusWidget(), answerBox());
        form.reset();
        QFile::remove(workingDir.filePath("log_KA.csv"));
        // Cleared last, so that anything recorded while the window was going away is not taken for
        // an effect of the next case.
        journal.lines.clear();
    }
}

// ---- Answer times, the review and the reading -----------------------------------------------

// Stops Timer1 so that a test counts the ticks itself, `n` at a time.
class TimedWindowTest : public WindowTest
{
protected:
    QTimer *timer() const { return form->findChild<QTimer *>(QStringLiteral("Timer1")); }
    void stopTimer() { timer()->stop(); }
    void ticks(int n)
    {
        // Emits the timer's signal directly, so n ticks pass with no real waiting: 90 calls count
        // as 0.90 seconds. The real timer has to be stopped first, or its own ticks would add to
        // them.
        for (int i = 0; i < n; ++i)
            QMetaObject::invokeMethod(timer(), "timeout");
    }
    // As startDrill, with Timer1 stopped before the mode starts, so no tick of the real timer
    // counts in the first question.
    void startTimedDrill()
    {
        ASSERT_TRUE(writePoemFile(workingPoemFile(), syntheticPoems()));
        open();
        // Stopped before the mode is clicked. Stopping it afterwards would let a few real ticks
        // into the first question, which matters to a test that counts to the very tick.
        stopTimer();
        QTest::mouseClick(modeButton(0), Qt::LeftButton);
        ASSERT_TRUE(engine().started());
        watchResultLine();
        QCoreApplication::processEvents();
        journal.lines.clear();
    }
    QWidget *reviewPanel() const { return control("reviewPanel"); }
    // The review panel may not exist until it is first opened, so a test presses F2 before it
    // calls this.
    QString reviewShown() const { return control<QPlainTextEdit>("reviewText")->toPlainText(); }
    QString resultLine() const { return control<QLabel>("Label5")->text(); }
};

TEST_F(TimedWindowTest, TheResultLineShowsTheTimeCountedFromItsOwnQuestion)
{
    startDrill();
    // The few real ticks before this line fall into the first question, which is passed, so they
    // cannot change the 1.80 seconds of the answer checked below.
    stopTimer();
    ticks(40);
    QTest::keyClick(answerBox(), Qt::Key_Return); // a pass: its 40 ticks stay with it
    ticks(50);                                    // in the pause: no tick counts
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    ticks(90);
    // Only the first character is typed, after 90 ticks, which gives the 0.90 seconds to the first
    // key. The rest follows 90 ticks later, so the answer takes 180 ticks, or 1.80 seconds.
    typeText(answerBox(), poem0Answer.left(1));
    ticks(90);
    typeText(answerBox(), poem0Answer.mid(1));
    QTest::keyClick(answerBox(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return journal.lines.contains(u"paint 正解！ 1.80秒 - 歌1"_qs + poem0Shared);
    })) << journal.lines.join(u'|').toStdString();
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));

    QTest::keyClick(answerBox(), Qt::Key_F2);
    ASSERT_TRUE(reviewPanel()->isVisible());
    // The card passed and then answered is one question, answered right only on the retry; the
    // one on screen now has no answer and is not counted.
    EXPECT_TRUE(reviewShown().startsWith(
        u"出題 1問　正解 0（やり直しで正解 1）　不正解 0　パス 1　お手つき 0\n"
        "解答時間の中央値 1.80秒\n"
        "最初のキーまでの中央値 0.90秒\n"_qs))
        << reviewShown().toStdString();
    EXPECT_TRUE(reviewShown().contains(u"　1.80秒　1番 かみ\n"_qs));
    EXPECT_TRUE(reviewShown().contains(u"　1番 かみ　パス 1\n"_qs));
}

TEST_F(TimedWindowTest, F2OpensTheReviewWhichHoldsTheTimeAndEscClosesItBackToTheAnswerBox)
{
    // On the start panel Esc opens nothing.
    ASSERT_TRUE(writePoemFile(workingPoemFile(), syntheticPoems()));
    open();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    // Either state will do: the panel is not yet made, or it is made and hidden.
    EXPECT_TRUE(reviewPanel() == nullptr || !reviewPanel()->isVisible());
    form.reset();

    startDrill();
    stopTimer();
    typeText(answerBox(), u"あいうえお"_qs);
    QTest::keyClick(answerBox(), Qt::Key_Return); // wrong
    ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
    // Taken just before the review opens. The 300 ticks sent while it is open must leave this
    // number as it is, and the 3 sent after it closes must add exactly 3.
    const qint64 before = engine().ticks();
    QTest::keyClick(answerBox(), Qt::Key_F2);
    ASSERT_TRUE(reviewPanel()->isVisible());
    EXPECT_TRUE(control("practiseMistakesButton")->isEnabled());
    EXPECT_TRUE(reviewShown().contains(u"　1番 かみ　不正解 1\n"_qs));
    ticks(300);
    EXPECT_EQ(engine().ticks(), before);

    QTest::mouseClick(control<QPushButton>("reviewCloseButton"), Qt::LeftButton);
    EXPECT_FALSE(reviewPanel()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), answerBox());
    ticks(3);
    EXPECT_EQ(engine().ticks(), before + 3);
    EXPECT_EQ(answerBox()->text(), u"あいうえお"_qs);

    // Esc closes it again, and 間違えた札だけ練習 goes back to the drill too.
    QTest::keyClick(answerBox(), Qt::Key_F2);
    ASSERT_TRUE(reviewPanel()->isVisible());
    // Sent to whichever widget has the focus, as a real key would be, so it also shows that Esc
    // works from inside the review.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(reviewPanel()->isVisible());
    QTest::keyClick(answerBox(), Qt::Key_F2);
    QTest::mouseClick(control<QPushButton>("practiseMistakesButton"), Qt::LeftButton);
    EXPECT_FALSE(reviewPanel()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), answerBox());
    // この回の間違い is the drill set from now on, and is kept.
    EXPECT_TRUE(form->windowTitle().endsWith(u"［この回の間違い］"_qs))
        << form->windowTitle().toStdString();
    // Read back from disk while the window is still open, so the choice is saved when it is made
    // and not at the close.
    EXPECT_EQ(loadPreferences(preferencesFilePath(programDir.path())).drillSet,
              QStringList{DrillSet::mistakes().key()});
}

// Follows one question in tick steps. At 28 ticks, one short of the deciding kana, a key counts as
// お手つき: it sounds the tone, raises the weight and is not kept. Tick 29 shows かみ. The reaction is
// then measured from that moment to the first key, and the answer time from the same moment to
// Enter.
TEST_F(TimedWindowTest, ReadAtAPaceAnEarlyKeyIsOtetsukiAndALaterOneGivesAReaction)
{
    Preferences reading;
    reading.readingPace = true;
    // Saved before the window opens, because the window takes its reading settings from this file
    // as it starts.
    ASSERT_TRUE(savePreferences(preferencesFilePath(programDir.path()), reading));
    startTimedDrill();
    ASSERT_TRUE(control<QLabel>("Label1")->text() == u"か"_qs);

    // Poem 0's kimariji かみ is decided by its second kana, 29 ticks on at the usual pace.
    ticks(28);
    typeText(answerBox(), u"し"_qs);
    EXPECT_EQ(resultLine(), u"お手つき！"_qs);
    EXPECT_TRUE(journal.lines.contains("beep 350 400"));
    EXPECT_EQ(answerBox()->text(), QString());
    // 1.2 × 99999 is 119998.8, rounded down to 119998: the same rise as for a wrong answer.
    EXPECT_EQ(engine().weight()[0], std::floor(1.2 * 99999));
    // What comes during the お手つき's tone is dropped, and the reading waits meanwhile.
    commitThroughInputMethod(answerBox(), u"し"_qs);
    // These ticks fall within the tone and must not move the reading on. It stays at 28, so the
    // single tick further down is the 29th.
    ticks(5);
    EXPECT_EQ(journal.lines.count("beep 350 400"), 1);
    EXPECT_EQ(answerBox()->text(), QString());
    ASSERT_TRUE(waitForState(*form, u"読み上げ中"_qs));
    // An input method's composition counts as much as a key, and so does what it commits.
    commitThroughInputMethod(answerBox(), u"し"_qs);
    EXPECT_EQ(answerBox()->text(), QString());
    EXPECT_EQ(journal.lines.count("beep 350 400"), 2);
    ASSERT_TRUE(waitForState(*form, u"読み上げ中"_qs));

    ticks(1);
    EXPECT_EQ(control<QLabel>("Label1")->text(), u"かみ"_qs);
    // 42 ticks from the deciding kana to the first key make the reaction of 0.42 seconds. With the
    // 138 that follow, Enter comes at 180 ticks, or 1.80 seconds.
    ticks(42);
    typeText(answerBox(), poem0Answer);
    ticks(138);
    QTest::keyClick(answerBox(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return journal.lines.contains(u"paint 正解！ 反応 0.42秒 ／ 1.80秒 - 歌1"_qs + poem0Shared);
    })) << journal.lines.join(u'|').toStdString();
    QTest::keyClick(answerBox(), Qt::Key_F2);
    EXPECT_TRUE(reviewShown().contains(u"お手つき 2\n"_qs)) << reviewShown().toStdString();
    EXPECT_TRUE(reviewShown().contains(u"反応時間の中央値 0.42秒\n"_qs));
}

TEST_F(TimedWindowTest, TheReadingEntriesAreKeptInThePreferencesFile)
{
    open();
    auto *readingAction = form->findChild<QAction *>(QStringLiteral("readingAction"));
    auto *fastest = form->findChild<QAction *>(QStringLiteral("readingPace3"));
    ASSERT_NE(readingAction, nullptr);
    ASSERT_NE(fastest, nullptr);
    EXPECT_FALSE(readingAction->isChecked());
    EXPECT_TRUE(form->findChild<QAction *>(QStringLiteral("readingPace1"))->isChecked());
    EXPECT_EQ(readingAction->text(), u"読み上げ表示(&Y)"_qs);
    EXPECT_EQ(control<QMenu>("readingPaceMenu")->title(), u"読み上げの速さ(&E)"_qs);
    auto *review = form->findChild<QAction *>(QStringLiteral("reviewAction"));
    EXPECT_EQ(review->text(), u"この回の振り返り(&F)"_qs);
    EXPECT_EQ(review->shortcut(), QKeySequence(Qt::Key_F2));
    readingAction->trigger();
    fastest->trigger();
    // The file is read while the window is open, so both menu choices must have been written as
    // they were triggered.
    const Preferences saved = loadPreferences(preferencesFilePath(programDir.path()));
    EXPECT_TRUE(saved.readingPace);
    EXPECT_EQ(saved.readingPaceIndex, 3);
    EXPECT_TRUE(engine().readingPace());
    // The fastest pace takes 14 ticks a kana, or 0.14 seconds, against the 29 ticks of the usual
    // one.
    EXPECT_EQ(engine().ticksPerKana(), 14);
    // The window is closed and opened anew to show that the entries take their check marks from
    // the file.
    form.reset();
    open();
    EXPECT_TRUE(form->findChild<QAction *>(QStringLiteral("readingAction"))->isChecked());
    EXPECT_TRUE(form->findChild<QAction *>(QStringLiteral("readingPace3"))->isChecked());
}

// ---- Close ------------------------------------------------------------------------------------

TEST_F(WindowTest, AMegabytePastedIntoTheAnswerBoxIsJudgedWrong)
{
    startDrill();
    QString paste;
    // 1 << 20 is 1048576 characters. The phrase is added until that is reached, so the text may
    // end slightly longer.
    while (paste.size() < 1 << 20)
        paste += u"はなのいろは うつりにけりな "_qs;
    QApplication::clipboard()->setText(paste);
    QTest::keyClick(answerBox(), Qt::Key_V, Qt::ControlModifier);
    // Only asks that something arrived, because a line edit may cut a long paste to its maximum
    // length.
    ASSERT_FALSE(answerBox()->text().isEmpty());
    QTest::keyClick(answerBox(), Qt::Key_Return);
    EXPECT_TRUE(control<QLabel>("Label5")->text().startsWith(u"不正解！"_qs));
    EXPECT_EQ(engine().weight()[0], std::floor(1.2 * unplayedWeight));
}

TEST_F(WindowTest, ASaveThatFailsAtCloseIsSaidAndTheWindowStillCloses)
{
    open();
    // A folder where the score file should be: no save can replace it, not even as root.
    ASSERT_TRUE(QFile::remove(scoreFile()));
    ASSERT_TRUE(QDir().mkdir(scoreFile()));
    // Messages from opening the window are dropped, so the one counted below comes from the failed
    // save.
    notifier.messages.clear();
    form->close();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].contains(QDir::toNativeSeparators(scoreFile())));
    EXPECT_TRUE(notifier.messages[0].contains(u"保存できませんでした"_qs));
}

TEST_F(WindowTest, ClosingFromTheStartPanelWritesScoresOnceAndNoLog)
{
    // Weights and settings that differ from the defaults, so a close that wrote defaults would be
    // noticed.
    ASSERT_TRUE(writeBytes(scoreFile(), scoreFileBytes(QList<double>(poemCount, 1234), "1,3,1")));
    open();
    form->close();
    EXPECT_EQ(readBytes(scoreFile()), scoreFileBytes(QList<double>(poemCount, 1234), "1,3,1"));
    EXPECT_EQ(logFiles(), QStringList());

    // The close path ran once: the window going away later writes nothing more.
    ASSERT_TRUE(writeBytes(scoreFile(), "changed since"));
    form.reset();
    EXPECT_EQ(readBytes(scoreFile()), QByteArray("changed since"));
}

// Runs the same short drill twice, a right answer and then a pass, and ends it once by closing the
// window and once by a termination request. Both ways must leave the same log rows and save the
// lowered weight.
TEST_F(WindowTest, ClosingOrTerminatingADrillKeepsTheLogAndTheNewWeight)
{
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "SIGTERM in the middle of the drill" : "the window closed");
        // Each round counts the rows of its own drill, so the log of the round before has to be
        // gone.
        QFile::remove(workingDir.filePath("log_KA.csv"));
        startDrill(0, bySignal);
        typeText(answerBox(), poem0Answer);
        QTest::keyClick(answerBox(), Qt::Key_Return);
        ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
        QTest::keyClick(answerBox(), Qt::Key_Return);
        const double weight0 = engine().weight()[0];
        // A right answer must have lowered the weight. Otherwise the check of the score file could
        // pass with the untouched value.
        ASSERT_LT(weight0, unplayedWeight);
        if (bySignal) {
            ASSERT_TRUE(requestTermination());
            // The request is handled by the event loop some time later, so the test waits for the
            // window to hide; close() in the other branch is done when it returns.
            ASSERT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }, 5000));
        } else {
            form->close();
        }

        const QList<QByteArray> rows = readBytes(workingDir.filePath("log_KA.csv")).split('\n');
        // Splitting at each line feed leaves an empty piece after the last row, so four rows give
        // five parts. The answer is at index 2, after two heading rows, and the pass at index 3.
        ASSERT_EQ(rows.size(), 5); // four rows, each ended by CR LF
        EXPECT_TRUE(rows[0].startsWith("\"**\""));
        EXPECT_TRUE(rows[3].contains("\"*** pass !! ***\""));
        const QByteArray scores = readBytes(scoreFile());
        // The first line is poem 0's weight written without decimals. The second still holds
        // 99999, because poem 1 was never asked.
        EXPECT_TRUE(scores.startsWith(QByteArray::number(weight0, 'f', 0) + "\r\n99999\r\n"));
        form.reset();
    }
}

// Answers one question several times and reads the score file after each step with the window
// still open, so a weight is on disk before any close. The two wrong answers each multiply it by
// 1.2 and round down: 99999 becomes 119998, and that becomes 143997.
TEST_F(WindowTest, EveryAnswerThatChangesAWeightIsSavedBeforeTheClose)
{
    startDrill();
    // The file as it stands before any answer. Later steps expect it back with only the first line
    // changed.
    const QByteArray untouched = readBytes(scoreFile());
    struct Step
    {
        const char *name;
        QString typed;
        double weight0; // poem 0's weight in the file afterwards; 0 for the engine's own
    };
    const Step steps[] = {
        {"wrong", u"まちがいだ"_qs, 119998},
        {"wrong again, in other words", u"まちがいです"_qs, 143997},
        {"correct: the mean with the ticks", poem0Answer, 0},
        {"a pass changes no weight", QString(), 0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
        // Replaces the whole text, since a wrong answer stays in the box and typed keys would be
        // added to it.
        answerBox()->setText(step.typed);
        QTest::keyClick(answerBox(), Qt::Key_Return);
        const double weight0 = step.weight0 > 0 ? step.weight0 : engine().weight()[0];
        ASSERT_EQ(engine().weight()[0], weight0);
        // mid(7) drops the old first line, the five digits of 99999 and its CR LF, so the new
        // weight takes its place and the other lines stay byte for byte.
        const QByteArray expected = QByteArray::number(weight0, 'f', 0) + "\r\n" + untouched.mid(7);
        EXPECT_TRUE(QTest::qWaitFor([&] { return readBytes(scoreFile()) == expected; }, 5000))
            << readBytes(scoreFile()).left(30).toStdString();
    }
}

#ifndef _WIN32
TEST_F(WindowTest, TerminationSignalsCloseTheWindowThroughTheClosePath)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        QFile::remove(scoreFile());
        open(true);
        QFile::remove(scoreFile()); // made at load; it must come back from the close path
        // raise() returns before the window has closed. The close follows in the event loop, which
        // is why the next line waits.
        ASSERT_EQ(std::raise(signalNumber), 0);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }, 5000));
        EXPECT_EQ(readBytes(scoreFile()), scoreFileBytes(QList<double>(poemCount, 99999), "0,2,1"));
        form.reset();
    }
    // With the window gone, its handlers are gone too.
    struct sigaction current
    {
    };
    // With a null second argument sigaction changes nothing and only reports the handler in place.
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}
#endif

// ---- Menu bar ---------------------------------------------------------------------------------

QStringList actionTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *a : actions) {
        if (!a->isSeparator())
            texts.append(a->text());
    }
    return texts;
}

TEST_F(WindowTest, MenusSpeakJapaneseWithAccessKeys)
{
    open();
    auto *bar = control<QMenuBar>("menuBar");
    ASSERT_NE(bar, nullptr);
    const QStringList titles = actionTexts(bar->actions());
    // At least four, with the first and last titles fixed, so a menu may be added between them
    // without a change here.
    ASSERT_GE(titles.size(), 4);
    EXPECT_EQ(titles.first(), u"練習(&P)"_qs);
    EXPECT_TRUE(titles.contains(u"表示(&V)"_qs));
    EXPECT_TRUE(titles.contains(u"設定(&S)"_qs));
    EXPECT_EQ(titles.last(), u"ヘルプ(&H)"_qs);
    EXPECT_EQ(actionTexts(control<QMenu>("helpMenu")->actions()),
              (QStringList{u"使い方(&U)"_qs, u"ミロカサについて(&A)"_qs}));
    auto *quit = form->findChild<QAction *>(QStringLiteral("quitAction"));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->text(), u"終了(&X)"_qs);
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(control<QMenu>("practiceMenu")->actions().last(), quit);
}

TEST_F(WindowTest, HelpNamesTheFilesAndTheLicence)
{
    open();
    // The guide is a scrolling dialog of its own; ミロカサについて a message box.
    form->findChild<QAction *>(QStringLiteral("guideAction"))->trigger();
    auto *guide = form->findChild<QTextBrowser *>(QStringLiteral("guideText"));
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    const QString text = guide->toPlainText();
    EXPECT_TRUE(text.contains(u"上の句モード"_qs));
    EXPECT_TRUE(text.contains(u"score.dat"_qs));
    EXPECT_TRUE(text.contains(u"history.sqlite"_qs));
    EXPECT_TRUE(text.contains(u"ローマ字入力"_qs));
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(programDir.path())));
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(workingDir.path())));
    form->findChild<QAction *>(QStringLiteral("aboutAction"))->trigger();
    // Exactly one message: the about box went through the notifier, while the guide opened before
    // it did not.
    ASSERT_EQ(notifier.messages.size(), 1);
    EXPECT_TRUE(notifier.messages[0].contains(u"GPL-3.0-or-later"_qs));
    EXPECT_TRUE(notifier.messages[0].contains(QString::fromLatin1(qVersion())));
}

TEST_F(WindowTest, QuitInTheMiddleOfADrillTakesTheClosePath)
{
    startDrill();
    typeText(answerBox(), poem0Answer);
    QTest::keyClick(answerBox(), Qt::Key_Return);
    const double weight0 = engine().weight()[0];
    ASSERT_LT(weight0, unplayedWeight);
    // Sent to the window as the platform sends it, so that the shortcut map sees it first.
    QTest::keyClick(form->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(readBytes(scoreFile()).startsWith(QByteArray::number(weight0, 'f', 0) + "\r\n"));
    // Two heading rows and the one answer, each ended by CR LF.
    EXPECT_EQ(readBytes(workingDir.filePath("log_KA.csv")).count("\r\n"), 3);
}

TEST_F(WindowTest, AMenuClosedDuringADrillGivesTheKeysBackToTheAnswerBox)
{
    startDrill();
    typeText(answerBox(), u"しもの"_qs);
    for (const char *name : {"practiceMenu", "viewMenu", "settingsMenu", "helpMenu"}) {
        SCOPED_TRACE(name);
        auto *menu = control<QMenu>(name);
        // popup() returns at once, where exec() would block here until the menu closed and the
        // test could send no Esc.
        menu->popup(form->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
        // The question waits while the menu is up.
        EXPECT_EQ(form->accessibleDescription(), u"一時停止中"_qs);
        QTest::keyClick(menu, Qt::Key_Escape);
        // The offscreen platform leaves no window active once a popup has closed, where a
        // desktop gives the window back its activation.
        QTest::qWait(20);
        if (!form->isActiveWindow())
            form->activateWindow();
        ASSERT_TRUE(waitForState(*form, u"出題中"_qs));
        EXPECT_EQ(QApplication::focusWidget(), answerBox());
    }
    // The keys typed before and after reach the box, and Enter still judges.
    typeText(answerBox(), u"く1"_qs);
    QTest::keyClick(answerBox(), Qt::Key_Return);
    // しもの typed before the menus and く1 after them together make the full answer. One right out of
    // one shows that no key was lost and that none of the four Esc keys was judged or ended the
    // drill.
    EXPECT_EQ(form->windowTitle(), u"ミロカサ - 1 / 1問"_qs);
}

// Both the review and the menu hold the question. When the menu closes, the review is still open,
// so the drill must stay paused and the focus must go to the review. The full answer already waits
// in the hidden box, so an Enter that slipped through would show as a count in the title.
TEST_F(WindowTest, WithTheReviewOpenAClosedMenuGivesTheKeysToTheReviewNotTheHiddenQuestion)
{
    startDrill();
    typeText(answerBox(), poem0Answer);
    QTest::keyClick(answerBox(), Qt::Key_F2);
    QWidget *review = control("reviewPanel");
    ASSERT_TRUE(review->isVisible());
    auto *menu = control<QMenu>("helpMenu");
    menu->popup(form->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTest::qWait(20);
    if (!form->isActiveWindow())
        form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 2000));
    // Gives focus changes that are made a little after the menu closes time to happen before the
    // focus is checked.
    QTest::qWait(50);
    EXPECT_EQ(form->accessibleDescription(), u"一時停止中"_qs);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(review->isAncestorOf(QApplication::focusWidget()));
    // Even sent to the hidden box itself, nothing is judged.
    QTest::keyClick(answerBox(), Qt::Key_Return);
    EXPECT_EQ(form->windowTitle(), u"ミロカサ"_qs);
    EXPECT_EQ(engine().askedCount(), 1);
}

TEST_F(WindowTest, AnIdleQuestionSaysSoAndTheWakingKeyIsNotTyped)
{
    startDrill();
    typeText(answerBox(), u"しも"_qs);
    // The idle minute, run out at once.
    auto *idle = form->findChild<QTimer *>(QStringLiteral("idleTimer"));
    ASSERT_NE(idle, nullptr);
    ASSERT_TRUE(idle->isActive());
    // Emits the timeout directly, so the pause comes without waiting out the real interval. The
    // check above makes sure the timer was running.
    QMetaObject::invokeMethod(idle, "timeout");
    EXPECT_EQ(form->accessibleDescription(), u"一時停止中"_qs);
    EXPECT_EQ(control<QLabel>("Label5")->text(), u"一時停止中　キーを押すと再開"_qs);
    // With romaji input on, this key would type あ. The box must still hold just しも, because the
    // first key only resumes the question.
    QTest::keyClick(answerBox(), Qt::Key_A);
    EXPECT_EQ(form->accessibleDescription(), u"出題中"_qs);
    EXPECT_EQ(control<QLabel>("Label5")->text(), QString());
    EXPECT_EQ(answerBox()->text(), u"しも"_qs);
}

TEST_F(WindowTest, ADamagedPreferencesFileCostsNoScore)
{
    // The length is given because the data begins with a zero byte, where a plain string
    // constructor would stop and leave an empty file.
    ASSERT_TRUE(writeBytes(programDir.filePath("mirokasa.ini"), QByteArray("\x00\xff[[=\x85", 7)));
    ASSERT_TRUE(writeBytes(scoreFile(), scoreFileBytes(QList<double>(poemCount, 1234), "1,3,1")));
    open();
    EXPECT_TRUE(notifier.messages.isEmpty());
    form->close();
    EXPECT_EQ(readBytes(scoreFile()), scoreFileBytes(QList<double>(poemCount, 1234), "1,3,1"));
}

// ---- Message boxes ----------------------------------------------------------------------------

QStringList buttonTexts(QMessageBox *box)
{
    QStringList texts;
    for (QAbstractButton *b : box->buttons())
        texts.append(b->text());
    // Sorted, because the order of a message box's buttons differs between platforms.
    texts.sort();
    return texts;
}

// The box is up, modal and captioned when the call returns: nothing waited for it.
TEST(MessageBoxNotifierTest, BoxesAreUpWhenTheCallReturnsModalCaptionedAndSpeakJapanese)
{
    // The はい and いいえ expected below come from Qt's own Japanese texts; without them the buttons
    // would carry other words and each case would fail.
    ASSERT_TRUE(ApplicationEnvironment::app->hasJapaneseQtTexts());
    MessageBoxNotifier notifier;
    QList<QDialog *> opened;
    notifier.setBoxOpened([&](QDialog *box) { opened.append(box); });
    // Looks up the active modal box anew at each call and gives null when there is none, so the
    // same lambda also tells when a box has closed.
    const auto box = [] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); };

    notifier.notify(u"プレイ数が足りません。"_qs);
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(opened, QList<QDialog *>({box()}));
    EXPECT_EQ(box()->windowTitle(), u"ミロカサ"_qs);
    EXPECT_EQ(box()->accessibleName(), u"ミロカサ"_qs);
    EXPECT_EQ(box()->text(), u"プレイ数が足りません。"_qs);
    EXPECT_EQ(buttonTexts(box()), QStringList{"OK"});
    EXPECT_TRUE(box()->isModal());
    box()->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return box() == nullptr; }));

    // Every way out but はい says no.
    struct Case
    {
        const char *name;
        std::function<void(QMessageBox *)> answer;
        bool yes;
    };
    const Case cases[] = {
        {"はい", [](QMessageBox *b) { b->button(QMessageBox::Yes)->click(); }, true},
        {"いいえ", [](QMessageBox *b) { b->button(QMessageBox::No)->click(); }, false},
        {"Enter", [](QMessageBox *b) { QTest::keyClick(b, Qt::Key_Return); }, false},
        {"Esc", [](QMessageBox *b) { QTest::keyClick(b, Qt::Key_Escape); }, false},
        {"closed", [](QMessageBox *b) { b->reject(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<bool> answers;
        notifier.askYesNo(u"本当に初期化しますか？"_qs, [&](bool yes) { answers.append(yes); });
        ASSERT_NE(box(), nullptr);
        // askYesNo returns while the box is still up and the answer comes later through the
        // callback, so nothing may have been reported yet.
        EXPECT_TRUE(answers.isEmpty());
        EXPECT_EQ(box()->windowTitle(), u"ミロカサ"_qs);
        EXPECT_EQ(buttonTexts(box()), (QStringList{u"いいえ(&N)"_qs, u"はい(&Y)"_qs}));
        // いいえ is the default, so an Enter pressed without reading declines.
        EXPECT_EQ(box()->defaultButton(), box()->button(QMessageBox::No));
        c.answer(box());
        EXPECT_TRUE(QTest::qWaitFor([&] { return box() == nullptr; }));
        // Comparing the whole list also makes sure the callback ran exactly once.
        EXPECT_EQ(answers, QList<bool>{c.yes});
    }
}

// ---- Romaji input -----------------------------------------------------------------------------

TEST_F(WindowTest, RomajiTypedIntoTheAnswerBoxIsJudgedAndLoggedAsHiragana)
{
    struct Case
    {
        int mode;
        QString keys;
        QString logFile;
        QString answer; // as the log shows it
    };
    const Case cases[] = {
        {0, "shimonoku1", "log_KA.csv", u"しものく1"_qs},
        {0, "SIMONOKU1", "log_KA.csv", u"しものく1"_qs},
        // In lower-phrase mode the upper phrase is typed, its spaces as the learner likes.
        {1, "kami no ku1", "log_SI.csv", u"かみ の く1"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        QFile::remove(workingDir.filePath(c.logFile));
        startDrill(c.mode);
        typeText(answerBox(), c.keys);
        QTest::keyClick(answerBox(), Qt::Key_Return);
        // The time follows the real timer here.
        // In either mode poem 1's answer shares its first five characters with others'.
        const QRegularExpression painted(
            u"^paint 正解！ [0-9]+\\.[0-9]{2}秒 - 歌1（この5文字は.+の[上下]の句とも同じです）$"_qs);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !journal.lines.filter(painted).isEmpty(); }))
            << journal.lines.join(u'|').toStdString();
        // Closed before the log is read, so that its rows are on disk.
        form->close();
        const QStringList rows =
            codepage932::decode(readBytes(workingDir.filePath(c.logFile))).split(u"\r\n"_qs);
        ASSERT_GE(rows.size(), 3);
        // Row 2 is the first answer, after the two heading rows, and its third field holds the
        // answer in quotes. It must be the hiragana, not the keys typed: both shi and SI give し.
        EXPECT_EQ(rows[2].split(u',').value(2), u'"' + c.answer + u'"') << rows[2].toStdString();
        form.reset();
    }
}

TEST_F(WindowTest, RomajiInputIsASettingsEntryKeptInThePreferences)
{
    const QString ini = preferencesFilePath(programDir.path());
    Preferences off;
    off.romajiInput = false;
    ASSERT_TRUE(savePreferences(ini, off));
    startDrill();
    auto *entry = form->findChild<QAction *>(u"romajiInputAction"_qs);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), u"ローマ字入力(&R)"_qs);
    ASSERT_TRUE(entry->isCheckable());
    EXPECT_TRUE(control<QMenu>("settingsMenu")->actions().contains(entry));
    EXPECT_FALSE(entry->isChecked());
    typeText(answerBox(), "ka");
    // With the entry off the letters stay as typed. They are left in the box so that the next step
    // can show what switching on does to text already there.
    EXPECT_EQ(answerBox()->text(), u"ka"_qs);

    entry->trigger();
    EXPECT_TRUE(entry->isChecked());
    EXPECT_TRUE(loadPreferences(ini).romajiInput);
    typeText(answerBox(), "ka");
    // Only keys typed after the switch are converted. The earlier "ka" stays in Latin letters and
    // the new one becomes か.
    EXPECT_EQ(answerBox()->text(), u"kaか"_qs);

    entry->trigger();
    EXPECT_FALSE(loadPreferences(ini).romajiInput);
    form.reset();

    // On by default, on a first start.
    ASSERT_TRUE(QFile::remove(ini));
    open();
    EXPECT_TRUE(form->findChild<QAction *>(u"romajiInputAction"_qs)->isChecked());
}

} // namespace
