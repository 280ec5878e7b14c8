// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/chikan.h"

#include "drill/notifier.h"

#include <QStringView>

#include <algorithm>
#include <array>

namespace {

// The text being rewritten, kept as the part already passed over (`done`) and the part of the
// original not yet reached (`rest`, from `restPos`). Restarting the search at the beginning after
// every replacement would be quadratic; but the prefix before the replacement held no occurrence,
// so only a match that starts less than one pattern length before the replaced place can be new.
// Searching from there finds exactly the occurrences a restart would find.
class Rewriter
{
public:
    Rewriter(const QString &text, const QString &pattern) : m_rest(text), m_pattern(pattern) {}

    // Replaces the leftmost occurrence at or after the scan start; false when there is none.
    bool replaceNext(const QString &replacement)
    {
        const qsizetype m = m_pattern.size();

        // 1. Wholly inside `done`.
        qsizetype p = m_done.indexOf(m_pattern, m_scanStart);
        if (p >= 0) {
            m_done.replace(p, m, replacement);
            return finish(p);
        }
        // 2. Across the join of `done` and `rest`.
        for (p = std::max(m_scanStart, m_done.size() - m + 1); p < m_done.size(); ++p) {
            const qsizetype inDone = m_done.size() - p;
            if (m_restPos + (m - inDone) > m_rest.size())
                break;
            if (QStringView(m_done).sliced(p) == QStringView(m_pattern).first(inDone) &&
                QStringView(m_rest).sliced(m_restPos, m - inDone) ==
                    QStringView(m_pattern).sliced(inDone)) {
                m_restPos += m - inDone;
                m_done.truncate(p);
                m_done += replacement;
                return finish(p);
            }
        }
        // 3. Wholly inside `rest`.
        const qsizetype q = m_rest.indexOf(m_pattern, m_restPos);
        if (q < 0)
            return false;
        m_done += QStringView(m_rest).sliced(m_restPos, q - m_restPos);
        p = m_done.size();
        m_done += replacement;
        m_restPos = q + m;
        return finish(p);
    }

    QString text() const { return m_done + m_rest.sliced(m_restPos); }

private:
    bool finish(qsizetype replacedAt)
    {
        m_scanStart = std::max<qsizetype>(0, replacedAt - m_pattern.size() + 1);
        return true;
    }

    QString m_done;
    const QString &m_rest;
    qsizetype m_restPos{0};
    qsizetype m_scanStart{0};
    const QString &m_pattern;
};

// Order matters: the two-kana rules must see their ふ before rule 8 turns it into う.
constexpr std::array<KanaRule, 17> kanaRules{{
    {u"おおさか", u"おうさか"},
    {u"あふさか", u"おうさか"},
    {u"がふ", u"ごう"},
    {u"けふ", u"きょう"},
    {u"てふ", u"ちょう"},
    {u"は", u"わ"},
    {u"ひ", u"い"},
    {u"ふ", u"う"},
    {u"へ", u"え"},
    {u"ほ", u"お"},
    {u"ぢ", u"じ"},
    {u"づ", u"ず"},
    {u"む", u"ん"},
    {u"ゐ", u"い"},
    {u"ゑ", u"え"},
    {u"を", u"お"},
    {u" ", u""},
}};

} // namespace

const std::array<KanaRule, 17> &kanashoriRules()
{
    return kanaRules;
}

QString Chikan(const QString &Txt, const QString &Mae, const QString &Ato, Notifier *notifier)
{
    Q_ASSERT(!Mae.isEmpty());
    if (Mae.isEmpty())
        return Txt;
    Rewriter rewriter(Txt, Mae);
    int count = 0;
    while (rewriter.replaceNext(Ato)) {
        if (++count > chikanLimit) {
            if (notifier)
                notifier->notify(QString::fromUtf16(chikanLimitMessage));
            break;
        }
    }
    return count == 0 ? Txt : rewriter.text();
}

QString kanashori(const QString &Txt, Notifier *notifier)
{
    QString text = Txt;
    for (const KanaRule &rule : kanaRules)
        text = Chikan(text, QString::fromUtf16(rule.mae), QString::fromUtf16(rule.ato), notifier);
    return text;
}
