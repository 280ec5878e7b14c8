// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/kana/judgedform.h"

#include "drill/kana/chikan.h"

#include <algorithm>

qsizetype agreedLength(QStringView typed, QStringView expected, int length)
{
    const qsizetype n = std::min({qsizetype(std::max(length, 0)), typed.size(), expected.size()});
    qsizetype k = 0;
    while (k < n) {
        // あう read as おう: the first kana may be typed お, and then the second お as well.
        if (expected[k] == u'あ' && k + 1 < expected.size() && expected[k + 1] == u'う' &&
            typed[k] == u'お') {
            ++k;
            if (k < n && (typed[k] == u'う' || typed[k] == u'お'))
                ++k;
            else if (k < n)
                break;
            continue;
        }
        if (typed[k] != expected[k])
            break;
        ++k;
    }
    return k;
}

bool answerMatches(QStringView typed, QStringView expected, int length)
{
    const qsizetype t = std::min<qsizetype>(typed.size(), length);
    const qsizetype e = std::min<qsizetype>(expected.size(), length);
    return t == e && agreedLength(typed, expected, length) == e;
}

TrackedText kanashoriTracked(const QString &typed)
{
    TrackedText t{typed, {}};
    t.source.reserve(typed.size());
    for (qsizetype i = 0; i < typed.size(); ++i)
        t.source.append(i);
    // The same rules as kanashori, in its order, so that the tracked form gives the same text.
    for (const KanaRule &rule : kanashoriRules()) {
        const QString mae = QString::fromUtf16(rule.mae);
        const QString ato = QString::fromUtf16(rule.ato);
        // As Chikan: the search goes on where a replacement could have formed a new occurrence.
        qsizetype from = 0;
        int count = 0;
        for (qsizetype p; (p = t.text.indexOf(mae, from)) >= 0 && count <= chikanLimit; ++count) {
            const qsizetype origin = t.source[p];
            t.text.replace(p, mae.size(), ato);
            t.source.remove(p, mae.size());
            t.source.insert(p, ato.size(), origin);
            from = std::max<qsizetype>(0, p - mae.size() + 1);
        }
    }
    return t;
}
