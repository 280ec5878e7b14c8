// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/match/kimarijitexts.h"

#include "drill/match/kimarijidrill.h"
#include "drill/poems/poemfile.h"

// Builds the Japanese lines for the run's screen and its results out of plain values, keeping no
// state. The small pieces nest: cardName goes into changeLine and mistakenLine, and judgementText
// joins those under the line from verdictText. Card numbers passed in are indexes from 0, while
// the numbers shown count from 1 or come from the poem's own id.
QString changeLevelName(ChangeAnswerLevel level)
{
    switch (level) {
    case ChangeAnswerLevel::Typed:
        return QStringLiteral("決まり字を入力");
    case ChangeAnswerLevel::Picked:
        return QStringLiteral("札を選ぶ");
    case ChangeAnswerLevel::Count:
        return QStringLiteral("枚数だけ");
    }
    // Reached only by a value outside the enum, which gives an empty name. The switch has no
    // default, so a compiler can warn when a new level is not handled.
    return {};
}

QString fieldSideName(FieldSide side)
{
    switch (side) {
    case FieldSide::Own:
        return QStringLiteral("自陣");
    case FieldSide::Opponent:
        return QStringLiteral("敵陣");
    case FieldSide::Dead:
        return QStringLiteral("空札");
    }
    return {};
}

QString kimarijiRuleText()
{
    // The example is fixed text and does not depend on the poems in play.
    return QStringLiteral(
        "札が読まれるたびに、残った札の決まり字は短くなることがあります。たとえば 65番"
        "「うらみわび」が読まれると、74番「うかりける」の決まり字は うか → う になります。\n"
        "読まれるたびに、決まり字が変わった札を答えます。最後の一枚になった札は音の前に決まり"
        "（決まり字なし）、変化には数えません。");
}

QString cardName(int poem, const QList<PoemRecord> &poems)
{
    // An index outside the list still gets a name, by its place alone: 99 with a shorter list
    // gives 「100番」, without a phrase.
    if (poem < 0 || poem >= poems.size())
        return QStringLiteral("%1番").arg(poem + 1);
    const PoemRecord &p = poems[poem];
    const QString number = p.id.printed();
    // Skipping empty parts means that leading spaces in the upper phrase do not yield an empty
    // name.
    return number + QStringLiteral("番 ") +
           p.kaminoku.section(u' ', 0, 0, QString::SectionSkipEmpty);
}

QString changeLine(int poem, const QString &before, const QString &after,
                   const QList<PoemRecord> &poems)
{
    return cardName(poem, poems) + QStringLiteral("　") + before + QStringLiteral(" → ") + after;
}

QString mistakenLine(const QString &typed, int poem, const QString &current,
                     const QList<PoemRecord> &poems)
{
    // Without typed text the line starts straight at the card, with no stray colon.
    const QString head = typed.isEmpty() ? QString() : typed + QStringLiteral("：");
    // A negative index stands for an answer that matches no card, so there is no name or current
    // kimariji to show.
    if (poem < 0)
        return head + QStringLiteral("どの札の決まり字でもありません");
    return head + cardName(poem, poems) + QStringLiteral(" は変わっていません（") + current +
           QStringLiteral("）");
}

QString readProgressText(int read, int cards)
{
    return QStringLiteral("%1 / %2 枚目").arg(read).arg(cards);
}

QString readText(const KimarijiRead &read, const QList<PoemRecord> &poems, bool fieldMode,
                 const MatchDeal &deal)
{
    // Keeps only the part before the first half-width space, so 「74番 うかりける」 becomes 「74番」; the
    // whole upper phrase follows instead. A name without a space stays whole.
    QString text = cardName(read.poem, poems).section(u' ', 0, 0);
    if (read.poem >= 0 && read.poem < poems.size())
        text += QStringLiteral("　") + poems[read.poem].kaminoku;
    // An empty kimariji at the read means this was the last card left, so a note takes its place.
    text += QStringLiteral("　決まり字 ") +
            (read.kimariji.isEmpty() ? QStringLiteral("（最後の一枚）") : read.kimariji);
    if (fieldMode)
        text += QStringLiteral("（") + fieldSideName(deal.sideOf(read.poem)) + QStringLiteral("）");
    return text;
}

QString changePromptText(ChangeAnswerLevel level)
{
    switch (level) {
    case ChangeAnswerLevel::Typed:
        return QStringLiteral(
            "決まり字が変わった札の新しい決まり字を、空白で区切って入力してください"
            "（なければ空のまま Enter）。");
    case ChangeAnswerLevel::Picked:
        return QStringLiteral(
            "決まり字が変わった札を選んでください（Space で選ぶ、Enter で判定）。");
    case ChangeAnswerLevel::Count:
        return QStringLiteral("決まり字が変わった札は何枚？");
    }
    return {};
}

QString verdictText(const ReadJudgement &j, ChangeAnswerLevel level)
{
    // A right answer may also be that nothing changed, which gets its own wording rather than a
    // praise for 0 cards.
    if (j.right())
        return j.asked == 0 ? QStringLiteral("正解！ 決まり字が変わった札はありません。")
                            : QStringLiteral("正解！ %1 枚とも当たりです。").arg(j.asked);
    // A count names no cards, so only the true number is told, not how many were caught.
    if (level == ChangeAnswerLevel::Count)
        return QStringLiteral("不正解： 決まり字が変わった札は %1 枚でした。").arg(j.asked);
    if (j.mistaken == 0)
        return QStringLiteral("不正解： 当てた変化 %1 / %2").arg(j.caught).arg(j.asked);
    // Each arg fills the lowest placeholder left, so the order of the calls matters: 2 caught of 3
    // with 1 mistaken reads 「当てた変化 2 / 3、誤った答え 1」.
    return QStringLiteral("不正解： 当てた変化 %1 / %2、誤った答え %3")
        .arg(j.caught)
        .arg(j.asked)
        .arg(j.mistaken);
}

QString judgementText(const ReadJudgement &j, const KimarijiRead &read, ChangeAnswerLevel level,
                      const QStringList &shown, const QList<PoemRecord> &poems)
{
    QStringList lines{verdictText(j, level)};
    const bool count = level == ChangeAnswerLevel::Count;
    for (const KimarijiChange &change : read.changes) {
        // The count level comes first because a bare number cannot say which changes were caught.
        // At the other levels a change not listed as missed counts as caught.
        const QString how = count                              ? QStringLiteral("変化　")
                            : j.missedChanges.contains(change) ? QStringLiteral("見逃し　")
                                                               : QStringLiteral("当たり　");
        // The new kimariji as the field shows it, its sound beside where it could be mistaken.
        const QString now = shown.value(change.poem);
        // The shown text is used only if it begins with the new kimariji. When `shown` has no
        // entry for the card, value gives an empty string and the plain kimariji is used.
        const QString after = now.startsWith(change.after) ? now : change.after;
        lines.append(how + changeLine(change.poem, change.before, after, poems));
    }
    for (const MistakenAnswer &answer : j.mistakenAnswers)
        lines.append(QStringLiteral("誤り　") +
                     mistakenLine(answer.typed, answer.poem, answer.current, poems));
    lines.append(QStringLiteral("Enter で次の札へ。"));
    return lines.join(u'\n');
}
