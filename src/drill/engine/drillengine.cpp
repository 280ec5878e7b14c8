// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/engine/drillengine.h"

#include "drill/answerlog.h"
#include "drill/drillview.h"
#include "drill/kana/answerfeedback.h"
#include "drill/kana/chikan.h"
#include "drill/kana/judgedform.h"
#include "drill/kana/lowerreading.h"
#include "drill/kana/tomofuda.h"
#include "drill/kana/upperreading.h"
#include "drill/kana/weightrules.h"
#include "drill/match/matchreading.h"
#include "drill/notifier.h"
#include "drill/poems/writtenphrases.h"
#include "drill/questionorder.h"
#include "drill/randomsource.h"
#include "drill/readaloud.h"
#include "drill/sets/drillsets.h"
#include "drill/sound.h"
#include "drill/tickseconds.h"

DrillEngine::DrillEngine(DrillSurroundings surroundings) : m_out(surroundings) {}

DrillEngine::~DrillEngine() = default;

void DrillEngine::startUp(const QList<double> &savedWeights)
{
    Q_ASSERT(savedWeights.size() == poemCount);
    m_out.random.seedFromClock();
    m_askedCount = 0;
    m_correctCount = 0;
    m_out.view.setCaption(QString::fromUtf16(programTitle));
    m_ticks = 0;
    m_totalWeight = 0;
    for (int i = 0; i < poemCount; ++i) {
        const double saved = i < savedWeights.size() ? savedWeights[i] : unplayedWeight;
        m_savedScore[i] = saved;
        m_weight[i] = saved;
        m_totalWeight += saved;
        m_cumWeight[i] = m_totalWeight;
    }
}

std::optional<PoemFileError> DrillEngine::startMode(Mode mode, const QString &poemFilePath)
{
    if (started())
        return std::nullopt;
    // The poem file is read before the log is opened, so that a start that fails leaves no trace.
    QuestionListsResult built =
        buildQuestionLists(poemFilePath, mode, m_questionLength, &m_out.notifier);
    if (built.error)
        return built.error;

    m_mode = mode;
    // A drill started again after the start panel counts from nothing.
    m_askedCount = 0;
    m_correctCount = 0;
    m_tally.clear();
    m_nextQuestionDue = false;
    m_out.log.openLog(mode);
    m_lists = std::move(built.lists);
    m_distinguishingLength = distinguishingLengths(m_lists.answerText);
    chooseEligible();
    m_out.view.showDrill();
    m_out.log.writeHeader(mode, questionLengthName(m_questionLength));
    // The first question's time is its own too: the start panel is no answering time.
    m_ticks = 0;
    Que();
    return std::nullopt;
}

void DrillEngine::endMode()
{
    if (!started())
        return;
    m_mode.reset();
    takeNextJudgedLength();
    m_nextQuestionDue = false;
    m_reading.reset();
    m_hiding = false;
    m_drawnAhead.reset();
    stopVoice();
    m_out.log.closeLog();
    m_out.view.setResultLine(QString());
    m_out.view.clearAnswer();
}

void DrillEngine::drawByWeight()
{
    const int ordered = m_order ? m_order->nextPoem() : -1;
    if (ordered >= 0 && ordered < poemCount) {
        m_current = ordered;
    } else if (m_drawnAhead) {
        m_current = *m_drawnAhead;
    } else {
        m_current = weightedDraw();
    }
    m_drawnAhead.reset();
}

int DrillEngine::weightedDraw()
{
    const double r = std::floor(m_totalWeight * m_out.random.fraction());
    // Poems outside the set add nothing to the sums, so the scan lands on one inside; only
    // r = 0 with nothing weighed before it falls through, to the set's first poem.
    int drawn = static_cast<int>(std::max<qsizetype>(m_eligible.indexOf(true), 0));
    for (int i = poemCount - 1; i >= 0; --i) {
        if (r > m_cumWeight[i]) {
            drawn = i + 1;
            break;
        }
    }
    return drawn;
}

void DrillEngine::drawAhead()
{
    // Read aloud, the next card is drawn as the feedback begins, from the same weights and the
    // same draw the next question would make, so that its phrase is made during the pause.
    m_drawnAhead.reset();
    const bool matchRead = m_readingPace && m_mode == Mode::UpperPhrase && m_matchOrder;
    if (!m_readingAloud || !m_voice || !m_voice->available() || m_order || matchRead)
        return;
    m_drawnAhead = weightedDraw();
    const PoemRecord &poem = m_lists.poems.value(*m_drawnAhead);
    m_voice->prepare(m_mode == Mode::UpperPhrase ? spokenUpperPhrase(poem.kaminoku)
                                                 : spokenLowerPhrase(poem.shimonoku));
}

void DrillEngine::setJudgedLengthIndex(int index)
{
    m_nextJudgedLengthIndex.reset();
    m_judgedLengthIndex = index;
}

void DrillEngine::chooseJudgedLengthIndex(int index)
{
    if (started() && index != m_judgedLengthIndex)
        m_nextJudgedLengthIndex = index;
    else
        setJudgedLengthIndex(index);
}

void DrillEngine::takeNextJudgedLength()
{
    if (!m_nextJudgedLengthIndex)
        return;
    m_judgedLengthIndex = *m_nextJudgedLengthIndex;
    m_nextJudgedLengthIndex.reset();
    // The sets drawn from may go by the judged length (the groups it cannot tell apart).
    if (started())
        chooseEligible();
}

void DrillEngine::Que()
{
    takeNextJudgedLength();
    const bool paced = m_readingPace && m_mode == Mode::UpperPhrase;
    // In a match's order the reading decides a card by its kimariji of the moment.
    std::optional<int> matchKimarijiLength;
    const int previous = m_current;
    if (paced && m_matchOrder && m_lists.poems.size() == poemCount) {
        if (!m_matchReading)
            m_matchReading = std::make_unique<MatchReading>(m_lists.poems);
        m_drawnAhead.reset();
        const MatchReading::Read read = m_matchReading->next(m_out.random);
        m_current = read.card;
        matchKimarijiLength = read.kimarijiLength;
    } else {
        // The match read so far is left; turned on again, the reading starts a new one.
        m_matchReading.reset();
        drawByWeight();
    }
    m_wrongAnswers.clear();
    m_out.view.clearAnswer();
    m_firstKeyTicks.reset();
    m_reactionTicks.reset();
    m_reading.reset();
    // Only heard: neither the text nor its reveal shows until the answer.
    m_hiding = m_hideText && m_readingAloud && m_voice && m_voice->available();
    const QString &question = m_lists.questionText.value(m_current);
    if (paced) {
        // The kimariji is counted in kana; a space in it would be no kana the reader reads.
        const QString kimariji = m_lists.poems.value(m_current).kimariji;
        const int kimarijiLength =
            matchKimarijiLength.value_or(int(kimariji.size() - kimariji.count(u' ')));
        m_reading = revealSchedule(question, kimarijiLength, m_ticksPerKana);
        m_readingTicks = 0;
        if (matchKimarijiLength) {
            // What decides the card now, said after its answer.
            m_matchKimariji = *matchKimarijiLength == 0
                                  ? QString()
                                  : question.left(m_reading->decidingIndex + 1).remove(u' ');
            // The match's reads so far, each by what decided it when it was read.
            if (m_matchReading->readCount() == 1)
                m_matchReads.clear();
            m_matchReads.append(m_matchKimariji);
        }
        m_out.view.showQuestion(m_hiding ? hiddenQuestionText() : m_reading->shownText(0),
                                Mode::UpperPhrase);
        if (m_reading->decidingTick() == 0)
            m_ticks = 0;
    } else {
        m_out.view.showQuestion(m_hiding ? hiddenQuestionText() : question,
                                m_mode.value_or(Mode::UpperPhrase));
    }
    readAloud(matchKimarijiLength, previous);
    ++m_askedCount;
    if (m_order || m_matchReading)
        m_out.view.setCaption(progressCaption());
}

void DrillEngine::tick()
{
    ++m_ticks;
    // Read aloud, the answer's time runs from the deciding sound, as from the deciding kana.
    if (m_timedByVoice && !m_heardDecided) {
        const ReadAloud::Deciding deciding = m_voice->deciding();
        const qint64 now = m_voice->now();
        if (deciding.state == ReadAloud::Deciding::State::Known && now >= deciding.at) {
            m_heardDecided = true;
            m_ticks = (now - deciding.at) / 10;
        }
    }
    if (!m_reading || m_readingTicks >= m_reading->endTick())
        return;
    if (followVoice())
        return;
    ++m_readingTicks;
    if (!m_hiding &&
        m_reading->shownLength(m_readingTicks) != m_reading->shownLength(m_readingTicks - 1))
        m_out.view.showQuestion(m_reading->shownText(m_readingTicks), Mode::UpperPhrase);
    // The answer's time runs from the deciding kana, so a long kimariji costs no reading time.
    if (m_readingTicks == m_reading->decidingTick())
        m_ticks = 0;
}

bool DrillEngine::followVoice()
{
    if (!m_timedByVoice)
        return false;
    const ReadAloud::Deciding heard = m_voice->deciding();
    if (heard.state == ReadAloud::Deciding::State::Silent)
        return false; // the reveal goes on at its own pace
    if (heard.state == ReadAloud::Deciding::State::Pending)
        return true; // waits for the voice
    // Each kana shows as its mora begins: the leading characters up to the last mora begun.
    const qint64 now = m_voice->now();
    qsizetype begun = 0;
    while (begun < heard.moraAt.size() && heard.moraAt[begun] <= now)
        ++begun;
    const QString &question = m_reading->question;
    qsizetype length = 0;
    for (qsizetype kana = 0; length < question.size(); ++length) {
        if (question[length] == u' ')
            continue;
        if (kana == begun)
            break;
        ++kana;
    }
    if (length == 0)
        return true;
    const qint64 readingTick = m_reading->appearsAt(int(length - 1));
    if (readingTick <= m_readingTicks)
        return true;
    m_readingTicks = readingTick;
    if (!m_hiding)
        m_out.view.showQuestion(m_reading->shownText(m_readingTicks), Mode::UpperPhrase);
    return true;
}

bool DrillEngine::revealing() const
{
    return started() && !decided();
}

bool DrillEngine::decided() const
{
    return !m_reading || m_readingTicks >= m_reading->decidingTick();
}

QStringList DrillEngine::johka()
{
    return {u"なにわずにさくやこのはなふゆごもり"_qs, u"いまおはるべとさくやこのはな"_qs};
}

void DrillEngine::readAloud(std::optional<int> matchKimarijiLength, int previous)
{
    m_timedByVoice = false;
    m_heardDecided = false;
    if (!m_readingAloud || !m_voice || !m_voice->available() || !m_mode)
        return;
    const PoemRecord &poem = m_lists.poems.value(m_current);
    if (m_mode == Mode::UpperPhrase) {
        const QString &kimariji = poem.kimariji;
        const int length =
            matchKimarijiLength.value_or(int(kimariji.size() - kimariji.count(u' ')));
        // The last card of a match is decided as its reading begins.
        const QString spoken = spokenUpperPhrase(poem.kaminoku);
        const int deciding = std::max(length - 1, 0);
        if (matchKimarijiLength && m_matchReading) {
            // As a match is read: the card before's lower phrase (the 序歌 before the first),
            // a pause, then this card's upper phrase.
            const QStringList before =
                m_matchReading->readCount() <= 1
                    ? johka()
                    : QStringList{spokenLowerPhrase(m_lists.poems.value(previous).shimonoku)};
            m_voice->readInMatch(before, matchPauseMilliseconds, spoken, deciding);
        } else {
            m_voice->read(spoken, deciding);
        }
        m_timedByVoice = true;
    } else {
        m_voice->read(spokenLowerPhrase(poem.shimonoku), -1);
    }
}

void DrillEngine::stopVoice()
{
    m_timedByVoice = false;
    if (m_voice && m_readingAloud)
        m_voice->stop();
}

bool DrillEngine::firstKeystroke()
{
    if (!started() || m_firstKeyTicks)
        return true;
    // A reveal that follows the voice is decided by the voice's clock, not by the last tick.
    const bool voiceLeads =
        m_timedByVoice && m_voice->deciding().state != ReadAloud::Deciding::State::Silent;
    if (!voiceLeads && !decided()) {
        otetsuki();
        return false;
    }
    // Read aloud, the reaction runs from the moment the deciding sound is heard, to the
    // millisecond of the voice's clock; a voice that fell silent decides nothing.
    std::optional<qint64> heardReaction;
    if (m_timedByVoice) {
        const ReadAloud::Deciding deciding = m_voice->deciding();
        const qint64 now = m_voice->now();
        if (deciding.state == ReadAloud::Deciding::State::Pending ||
            (deciding.state == ReadAloud::Deciding::State::Known && now < deciding.at)) {
            otetsuki();
            return false;
        }
        if (deciding.state == ReadAloud::Deciding::State::Known)
            heardReaction = (now - deciding.at + 5) / 10;
    }
    if (heardReaction && !m_heardDecided) {
        // Heard since the last tick.
        m_heardDecided = true;
        m_ticks = *heardReaction;
    }
    m_firstKeyTicks = m_ticks;
    if (heardReaction)
        m_reactionTicks = heardReaction;
    else if (m_reading)
        m_reactionTicks = m_ticks;
    return true;
}

void DrillEngine::otetsuki()
{
    // The tone would wait for the phrase to end: the reading stops, and the card is no longer
    // decided by ear.
    stopVoice();
    m_out.view.setResultLine(QStringLiteral("お手つき！"));
    m_out.sound.Beep(350, wrongToneMilliseconds);
    const double before = m_weight[m_current];
    m_weight[m_current] = raisedWeight(before);
    m_out.view.clearAnswer();
    noteMistake();
    count(AnswerResult::Otetsuki);
    // The answer log has no row for it; the listeners keep it.
    tellListeners({m_current, AnswerResult::Otetsuki, QString(), m_ticks, m_ticks, std::nullopt,
                   before, m_weight[m_current]});
}

QString DrillEngine::hiddenQuestionText()
{
    return QStringLiteral("（音声のみ）");
}

void DrillEngine::endReading()
{
    if (m_hiding) {
        // The answer shows what was heard.
        m_hiding = false;
        if (!m_reading)
            m_out.view.showQuestion(m_lists.questionText.value(m_current),
                                    m_mode.value_or(Mode::UpperPhrase));
    }
    if (!m_reading)
        return;
    m_out.view.showDecidedQuestion(m_reading->question, m_reading->decidingIndex + 1);
    m_reading.reset();
}

QString DrillEngine::correctLine() const
{
    QString time = tickSeconds(m_ticks) + QStringLiteral("秒");
    if (m_reactionTicks)
        time = QStringLiteral("反応 ") + tickSeconds(*m_reactionTicks) + QStringLiteral("秒 ／ ") +
               time;
    return QStringLiteral("正解！ ") + time + QStringLiteral(" - ") + m_lists.poems[m_current].uta +
           sharedJudgedNote() + matchNote();
}

QString DrillEngine::matchNote() const
{
    if (!m_matchReading)
        return QString();
    const QString decided = m_matchKimariji.isEmpty()
                                ? QStringLiteral("最後の一枚、読む前に決まり")
                                : QStringLiteral("今の決まり字 ") + m_matchKimariji;
    // The cards read before this one, the latest last; the earliest left out past a few, so that
    // the line stays a line or two.
    constexpr qsizetype shownReads = 10;
    const QStringList before = m_matchReads.mid(0, std::max<qsizetype>(0, m_matchReads.size() - 1));
    QString reads;
    if (!before.isEmpty()) {
        const qsizetype left = std::max<qsizetype>(0, before.size() - shownReads);
        reads = QStringLiteral("（読んだ札：") +
                (left > 0 ? QStringLiteral("ほか %1 枚・").arg(left) : QString()) +
                before.mid(left).join(u'・') + QStringLiteral("）");
    }
    return reads + QStringLiteral("（試合 %1 / %2：%3）")
                       .arg(m_matchReading->readCount())
                       .arg(m_lists.poems.size())
                       .arg(decided);
}

QString DrillEngine::sharedJudgedNote() const
{
    // With 友札判定 on, the judged length already tells them apart.
    if (m_tomofudaJudging)
        return QString();
    const int n = judgedLength();
    // Compared as views: this runs after every correct answer, over every answer of the mode.
    const QStringView judged = QStringView(m_lists.answerText[m_current]).left(n);
    // Three names at most, so that the line stays a line; the rest are counted.
    constexpr qsizetype named = 3;
    QStringList names;
    qsizetype sharing = 0;
    for (int i = 0; i < m_lists.answerText.size(); ++i) {
        if (i == m_current || QStringView(m_lists.answerText[i]).left(n) != judged)
            continue;
        if (++sharing <= named && i < m_lists.poems.size())
            names.append(m_lists.poems[i].id.printed() + QStringLiteral("番"));
    }
    if (sharing == 0)
        return QString();
    QString listed = names.join(u'・');
    if (sharing > named)
        listed += QStringLiteral("ほか %1 首").arg(sharing - named);
    const QString phrase =
        m_mode == Mode::LowerPhrase ? QStringLiteral("上の句") : QStringLiteral("下の句");
    return QStringLiteral("（この%1文字は%2の%3とも同じです）").arg(n).arg(listed, phrase);
}

QString DrillEngine::progressCaption() const
{
    QString caption = QStringLiteral("%1 - %2 / %3問")
                          .arg(QString::fromUtf16(programTitle))
                          .arg(m_tally.right())
                          .arg(m_tally.asked()) +
                      retriedRightText(m_tally.retriedRight());
    if (m_limited)
        caption += QStringLiteral(" ［%1］").arg(m_drillSet.shortName());
    if (m_order && !m_order->progressText().isEmpty())
        caption += QStringLiteral(" 札流し %1").arg(m_order->progressText());
    if (m_matchReading)
        caption += QStringLiteral(" 試合 %1 / %2")
                       .arg(m_matchReading->readCount())
                       .arg(m_lists.poems.size());
    return caption;
}

void DrillEngine::setDrillSet(const DrillSetChoice &choice, int weakCount)
{
    m_drawnAhead.reset();
    m_drillSet = choice;
    m_weakCount = weakCount;
    if (!started())
        return;
    chooseEligible();
    m_out.view.setCaption(progressCaption());
}

void DrillEngine::chooseEligible()
{
    const DrillSetContext context{m_lists.poems, m_weight, m_mistakenThisRun, m_weakCount,
                                  judgedLength()};
    QList<bool> eligible = poemsInChoice(m_drillSet, context);
    m_limited = !m_drillSet.isAll() && poemsCounted(eligible) > 0;
    if (!m_limited)
        eligible = QList<bool>(poemCount, true);
    // The whole hundred chosen again keeps the sums of the last rebuild, as the draw always has.
    if (eligible != m_eligible) {
        m_eligible = eligible;
        rebuildSums();
    }
}

int DrillEngine::judgedLengthOf(int poem) const
{
    const int n = judgedLength();
    if (!m_tomofudaJudging)
        return n;
    return std::max(n, m_distinguishingLength.value(poem, n));
}

void DrillEngine::noteMistake()
{
    if (!m_mistakenThisRun.contains(m_current))
        m_mistakenThisRun.append(m_current);
}

QString DrillEngine::otherPhraseText() const
{
    // The phrase the learner was to type, as written and as read.
    const PoemRecord &poem = m_lists.poems[m_current];
    const QStringList written = writtenPhrases(poem.uta);
    const bool lower = m_mode == Mode::LowerPhrase;
    const QString &kana = lower ? poem.kaminoku : poem.shimonoku;
    // A poem written without its five parts has no phrase to cut out: the kana say it all.
    if (written.value(1).isEmpty())
        return kana;
    return QStringLiteral("%1（%2）").arg(written.value(lower ? 0 : 1), kana);
}

QString DrillEngine::wrongAnswerLine(const QString &text, const QString &typed, int judged,
                                     qsizetype firstWrong) const
{
    QString line = QStringLiteral("不正解！");
    const std::optional<int> other = poemAnswered(m_lists.answerText, m_current, typed, judged);
    if (other) {
        const RecordItem &id = m_lists.poems[*other].id;
        // The typed phrase is the other poem's answer: its lower phrase when the upper is asked.
        line += QStringLiteral("（%1番の%2）")
                    .arg(id.printed(), m_mode == Mode::LowerPhrase ? u"上の句"_qs : u"下の句"_qs);
    }
    if (firstWrong < text.size())
        line += QStringLiteral(" 「%1」から違います").arg(text.mid(firstWrong, 1));
    line += QStringLiteral(" 正解：") + otherPhraseText();
    return line;
}

std::optional<AnswerResult> DrillEngine::enterAnswer(const QString &text)
{
    if (!started() || m_nextQuestionDue)
        return std::nullopt;
    if (text.isEmpty())
        return pass();
    return judge(text);
}

void DrillEngine::endFeedback()
{
    if (!m_nextQuestionDue)
        return;
    m_nextQuestionDue = false;
    m_out.view.setResultLine(QString());
    Que();
    // The answered question's time is its own: the next one starts at 0.
    m_ticks = 0;
}

AnswerResult DrillEngine::pass()
{
    stopVoice();
    endReading();
    const QString &expected = m_lists.answerText[m_current];
    m_out.view.setResultLine(QStringLiteral("パス！ - ") + otherPhraseText() + matchNote());
    count(AnswerResult::Pass);
    m_out.log.writePassRow(m_lists.poems[m_current].id, m_lists.questionText[m_current], expected,
                           m_ticks);
    noteMistake();
    const double weight = m_weight[m_current];
    tellListeners({m_current, AnswerResult::Pass, QString(), m_ticks, m_firstKeyTicks,
                   m_reactionTicks, weight, weight});
    m_nextQuestionDue = true;
    drawAhead();
    return AnswerResult::Pass;
}

std::optional<AnswerResult> DrillEngine::judge(const QString &text)
{
    const int judged = judgedLengthOf(m_current);
    const AnswerCheck check = checkAnswer(text, m_lists.answerText[m_current], judged);
    if (check.verdict == AnswerCheck::Verdict::Short) {
        // Never ignored: the learner is told what is missing, and the text stays to be finished.
        QString line = stillNeededText(check.missing);
        const QString deciding = decidingLengthText(judgedLength(), judged);
        if (!deciding.isEmpty())
            line += QStringLiteral("（%1）").arg(deciding);
        m_out.view.setResultLine(line);
        return std::nullopt;
    }
    stopVoice();
    endReading();
    if (m_logEnabled) {
        m_out.log.writeAnswerRow(m_lists.poems[m_current].id, m_lists.questionText[m_current], text,
                                 m_lists.answerText[m_current], m_ticks);
    }
    const QString typed = kanashori(text, &m_out.notifier);
    const bool correct = check.verdict == AnswerCheck::Verdict::Right;

    if (correct) {
        m_out.view.setResultLine(correctLine());
        ++m_correctCount;
        count(AnswerResult::Correct);
        const double before = m_weight[m_current];
        m_weight[m_current] = averagedWeight(before, m_ticks);
        m_out.sound.Beep(1600, 250);
        m_out.sound.Beep(700, 300);
        rebuildSums();
        tellListeners({m_current, AnswerResult::Correct, text, m_ticks, m_firstKeyTicks,
                       m_reactionTicks, before, m_weight[m_current]});
        m_nextQuestionDue = true;
        drawAhead();
        return AnswerResult::Correct;
    }
    {
        QString line = wrongAnswerLine(text, typed, judged, check.firstWrong);
        const QString deciding = decidingLengthText(judgedLength(), judged);
        if (!deciding.isEmpty())
            line += QStringLiteral("　") + deciding;
        m_out.view.setResultLine(line);
        if (check.firstWrong < text.size())
            m_out.view.markAnswerAt(check.firstWrong);
        m_out.sound.Beep(350, wrongToneMilliseconds);
        const double before = m_weight[m_current];
        // The same wrong text entered again is one mistake, not two.
        const bool repeat = !m_wrongAnswers.raises(typed, judged);
        if (!repeat)
            m_weight[m_current] = raisedWeight(before);
        noteMistake();
        count(AnswerResult::Wrong, repeat);
        AnswerEvent event{m_current,       AnswerResult::Wrong, text,   m_ticks,
                          m_firstKeyTicks, m_reactionTicks,     before, m_weight[m_current]};
        event.repeat = repeat;
        tellListeners(event);
        return AnswerResult::Wrong;
    }
}

int DrillEngine::feedbackMilliseconds(AnswerResult result)
{
    switch (result) {
    case AnswerResult::Correct:
        return correctTonesMilliseconds;
    case AnswerResult::Wrong:
    case AnswerResult::Otetsuki:
        return wrongToneMilliseconds;
    case AnswerResult::Pass:
        break;
    }
    return 0;
}

void DrillEngine::count(AnswerResult result, bool repeat)
{
    // Every answer counts at once, so the caption says what the review and the results will.
    AnswerEvent event;
    event.poem = m_current;
    event.result = result;
    event.repeat = repeat;
    m_tally.add(event);
    m_out.view.setCaption(progressCaption());
}

void DrillEngine::tellListeners(const AnswerEvent &event)
{
    for (AnswerListener *listener : std::as_const(m_listeners))
        listener->answered(event);
}

void DrillEngine::rebuildSums()
{
    m_totalWeight = 0;
    for (int i = 0; i < poemCount; ++i) {
        if (m_eligible[i])
            m_totalWeight += m_weight[i];
        m_cumWeight[i] = m_totalWeight;
    }
}

void DrillEngine::resetScores()
{
    m_drawnAhead.reset();
    m_weight.fill(unplayedWeight);
    m_savedScore.fill(unplayedWeight);
    rebuildSums();
}
