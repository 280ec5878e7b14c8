// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/facts.h"
#include "drill/answerevent.h"
#include "drill/answertally.h"
#include "drill/engine/readingpace.h"
#include "drill/judgedlength.h"
#include "drill/kana/wronganswermemory.h"
#include "drill/poems/poemfile.h"
#include "drill/sets/drillsetchoice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>

class AnswerListener;
class MatchReading;
class AnswerLog;
class DrillView;
class Notifier;
class QuestionOrder;
class RandomSource;
class ReadAloud;
class Sound;

/// Everything outside the engine that it talks to.
struct DrillSurroundings
{
    DrillView &view;
    Sound &sound;
    RandomSource &random;
    Notifier &notifier;
    AnswerLog &log;
};

/// The state of one run and the rules of the drill: weighted choice of questions, judging of
/// typed answers, and the weights that make weak poems come up more often.
class DrillEngine
{
public:
    explicit DrillEngine(DrillSurroundings surroundings);
    ~DrillEngine();
    DrillEngine(const DrillEngine &) = delete;
    DrillEngine &operator=(const DrillEngine &) = delete;

    /// At window load, after the settings are set: seeds the generator, zeroes the counters and
    /// takes the 100 saved weights as live weights, saved scores and running sums.
    void startUp(const QList<double> &savedWeights);

    /// One timer period: counts a tick, and in a paced reading shows the next kana when it is due.
    void tick();

    /// Takes `count` ticks back from the current question's time, never below 0: a stretch that
    /// turned out to be no answering time, such as a minute without a key.
    void takeBackTicks(qint64 count) { m_ticks = std::max<qint64>(0, m_ticks - count); }

    /// The first keystroke of an answer (a key or an input method's first composition). Returns
    /// false when it came before the deciding kana was read: that is お手つき, the box is emptied
    /// and the key must not reach it. Later keystrokes of the same question change nothing.
    bool firstKeystroke();

    /// Starts `mode` with the poem file at `poemFilePath`. When the file cannot be used, nothing
    /// changes, no log is touched, and the reason is returned. A mode starts once per run.
    std::optional<PoemFileError> startMode(Mode mode, const QString &poemFilePath);

    /// Draws the next question by weight and shows it; with a question order set, asks the
    /// poem it gives instead.
    void Que();
    /// Hands the choice of questions to `order` from the next question on (null: the weighted
    /// draw, as always).
    void setQuestionOrder(QuestionOrder *order)
    {
        m_order = order;
        m_drawnAhead.reset();
    }
    /// Ends the drill: the log is closed, and a mode may start again; the weights stay.
    void endMode();

    /// The Enter key in the answer box with `text` in it: judges it, or passes on an empty box.
    /// Plays the answer's tones without waiting for them and returns how the answer ended;
    /// nothing when the text is too short to judge, or before the next question was drawn.
    /// A text shorter than the judged length is not judged: the result line says how many
    /// characters are missing, and the text stays in the box.
    std::optional<AnswerResult> enterAnswer(const QString &text);
    /// The answer's feedback is over: after a correct answer or a pass, clears the result line
    /// and asks the next question; after a wrong answer the question stays.
    void endFeedback();
    /// Whether an answer is waiting for its feedback to end before the next question is drawn.
    bool nextQuestionDue() const { return m_nextQuestionDue; }
    /// How long the tones of an answer that ended so last, in milliseconds.
    static int feedbackMilliseconds(AnswerResult result);
    /// The two tones of a correct answer, back to back; the tone of a wrong one and お手つき.
    static constexpr int correctTonesMilliseconds = 250 + 300;
    static constexpr int wrongToneMilliseconds = 400;

    /// Adds one that is told of every answer, after those added before it.
    void addAnswerListener(AnswerListener *listener) { m_listeners.append(listener); }

    /// Sets every weight and every saved score back to the never-played value and rebuilds the
    /// sums, so that the next draw and the next ranking both go by the reset scores.
    void resetScores();

    // Settings of the start panel.
    QuestionLength questionLength() const { return m_questionLength; }
    void setQuestionLength(QuestionLength length) { m_questionLength = length; }
    /// The judged length chosen, which during a drill may wait for the next question.
    int judgedLengthIndex() const { return m_nextJudgedLengthIndex.value_or(m_judgedLengthIndex); }
    /// The judged length from now on, the question on screen included.
    void setJudgedLengthIndex(int index);
    /// The learner's choice: before a drill at once; during one from the next question on, the
    /// one on screen judged by the length it opened with.
    void chooseJudgedLengthIndex(int index);
    /// The judged length the question on screen is judged by.
    int judgedLength() const { return judgedLengthAt(m_judgedLengthIndex); }
    bool logEnabled() const { return m_logEnabled; }
    void setLogEnabled(bool on) { m_logEnabled = on; }
    /// 練習 > 読み上げ表示: upper-phrase questions appear kana by kana from the next question on.
    bool readingPace() const { return m_readingPace; }
    void setReadingPace(bool on) { m_readingPace = on; }
    /// The pace of the reading, in ticks from one kana to the next.
    int ticksPerKana() const { return m_ticksPerKana; }
    void setTicksPerKana(int ticks) { m_ticksPerKana = ticks; }
    /// 練習 > 試合の順に読む: while the reading is on, the next questions read the hundred in a
    /// match's order, each decided by its kimariji over the cards read before it in the match,
    /// and a new match follows the last card. Off, questions are drawn by weight again.
    bool matchOrder() const { return m_matchOrder; }
    void setMatchOrder(bool on) { m_matchOrder = on; }
    /// 練習 > 音声で読み上げる: each question is read aloud by `voice` from the next one on, in
    /// both modes; in upper-phrase mode the answer is timed from the deciding sound, and a key
    /// before it is お手つき. Null or off: silent, as without a voice.
    void setReadAloud(ReadAloud *voice) { m_voice = voice; }
    bool readingAloud() const { return m_readingAloud; }
    void setReadingAloud(bool on) { m_readingAloud = on; }
    /// 練習 > 文字を隠す: while the questions are read aloud, from the next one on, the question
    /// is only heard: the screen shows `hiddenQuestionText()` instead of its text or its reveal
    /// until it is answered, passed or answered wrong.
    bool hideText() const { return m_hideText; }
    void setHideText(bool on) { m_hideText = on; }
    static QString hiddenQuestionText();
    /// The 序歌 as read aloud before a match's first card: a practice reading that decides no
    /// card.
    static QStringList johka();
    /// In a match's order, the pause between the card before's lower phrase and the next upper.
    static constexpr int matchPauseMilliseconds = 1000;
    /// The match being read in order; null while none is.
    const MatchReading *matchReading() const { return m_matchReading.get(); }

    // State of the run.
    bool started() const { return m_mode.has_value(); }
    /// The mode of the drill; none before a mode has started.
    std::optional<Mode> mode() const { return m_mode; }
    int current() const { return m_current; }
    qint64 ticks() const { return m_ticks; }
    /// Ticks to the first keystroke of the current question, once there was one.
    std::optional<qint64> firstKeyTicks() const { return m_firstKeyTicks; }
    /// Whether the current question is still being read and its deciding kana not yet shown.
    bool revealing() const;
    /// The current question's reading, while its kana are still being shown or answered.
    const std::optional<RevealSchedule> &reading() const { return m_reading; }
    int askedCount() const { return m_askedCount; }
    int correctCount() const { return m_correctCount; }
    /// The drill's answers counted as the caption, the review and the results count them.
    const AnswerTally &tally() const { return m_tally; }
    const QList<PoemRecord> &poems() const { return m_lists.poems; }
    const QStringList &questionText() const { return m_lists.questionText; }
    const QStringList &answerText() const { return m_lists.answerText; }
    const QList<double> &weight() const { return m_weight; }
    const QList<double> &cumWeight() const { return m_cumWeight; }
    double totalWeight() const { return m_totalWeight; }
    const QList<double> &savedScore() const { return m_savedScore; }

    /// The caption once the drill has counted answers: title, the cards right at the first try
    /// and the cards asked (`tally`), the retries answered right apart, then the set's name in
    /// brackets when the draw is limited to a set.
    QString progressCaption() const;

    // The set of poems drilled.
    /// Limits the draw to the poems of `choice` (苦手札 holding `weakCount` poems). They are
    /// worked out now when a drill runs, so the next question comes from them, else at the start
    /// of the mode. A choice that holds no poem then drills all hundred.
    void setDrillSet(const DrillSetChoice &choice, int weakCount);
    const DrillSetChoice &drillSet() const { return m_drillSet; }
    /// Whether each poem can be drawn.
    const QList<bool> &eligible() const { return m_eligible; }
    /// True when the draw is limited to fewer poems than the whole hundred's choice.
    bool limited() const { return m_limited; }
    /// The poems answered wrong or passed in this run, each once, in the order of the first time.
    const QList<int> &mistakenThisRun() const { return m_mistakenThisRun; }

    // Judging that tells 友札 apart.
    bool tomofudaJudging() const { return m_tomofudaJudging; }
    void setTomofudaJudging(bool on) { m_tomofudaJudging = on; }
    /// The characters a poem's answer is judged on: N, or with 友札 judging on, at least as many
    /// as tell its answer from every other poem's in this mode.
    int judgedLengthOf(int poem) const;

private:
    void rebuildSums();
    void drawByWeight();
    int weightedDraw();
    void drawAhead();
    void chooseEligible();
    /// The judged length chosen during the drill, from the question about to open on.
    void takeNextJudgedLength();
    void noteMistake();
    QString wrongAnswerLine(const QString &text, const QString &typed, int judged,
                            qsizetype firstWrong) const;
    QString otherPhraseText() const;
    AnswerResult pass();
    std::optional<AnswerResult> judge(const QString &text);
    void count(AnswerResult result, bool repeat = false);
    void tellListeners(const AnswerEvent &event);
    bool decided() const;
    void otetsuki();
    void endReading();
    void readAloud(std::optional<int> matchKimarijiLength, int previous);
    bool followVoice();
    void stopVoice();
    QString correctLine() const;
    /// On the result line of a correct answer: the other poems whose answers begin with the same
    /// judged characters, as 友札判定 off does not tell them apart; empty when there are none.
    QString sharedJudgedNote() const;
    /// In a match's order: how far the match has gone and what decided the card, e.g.
    /// 「（試合 12 / 100：今の決まり字 あさ）」; empty otherwise.
    QString matchNote() const;

    DrillSurroundings m_out;
    QList<AnswerListener *> m_listeners;
    QuestionOrder *m_order{nullptr};
    WrongAnswerMemory m_wrongAnswers; ///< of the card on screen

    QuestionLength m_questionLength{QuestionLength::Full};
    int m_judgedLengthIndex{2};
    std::optional<int> m_nextJudgedLengthIndex;
    bool m_logEnabled{true};
    bool m_readingPace{false};
    int m_ticksPerKana{::readingPace(defaultReadingPaceIndex).ticksPerKana};
    bool m_matchOrder{false};
    std::unique_ptr<MatchReading> m_matchReading;
    QString m_matchKimariji;  ///< the card's kimariji of the moment in a match; empty for the last
    QStringList m_matchReads; ///< the match's cards read so far, by their kimariji at the read
    ReadAloud *m_voice{nullptr};
    bool m_readingAloud{false};
    bool m_timedByVoice{false}; ///< the question on screen is decided by the voice's sound
    bool m_heardDecided{false}; ///< the deciding sound of the question on screen was heard
    bool m_hideText{false};
    bool m_hiding{false};            ///< the question on screen is only heard
    std::optional<int> m_drawnAhead; ///< the next question, drawn as the feedback began

    std::optional<Mode> m_mode;
    QuestionLists m_lists;
    int m_current{0};
    qint64 m_ticks{0};
    bool m_nextQuestionDue{false};
    std::optional<qint64> m_firstKeyTicks;
    std::optional<qint64> m_reactionTicks;
    std::optional<RevealSchedule> m_reading;
    qint64 m_readingTicks{0};
    QList<double> m_weight = QList<double>(poemCount, unplayedWeight);
    QList<double> m_cumWeight = QList<double>(poemCount, 0.0);
    double m_totalWeight{0};
    QList<double> m_savedScore = QList<double>(poemCount, unplayedWeight);
    int m_askedCount{0};
    int m_correctCount{0};
    AnswerTally m_tally;

    DrillSetChoice m_drillSet;
    int m_weakCount{10};
    QList<bool> m_eligible = QList<bool>(poemCount, true);
    bool m_limited{false};
    QList<int> m_mistakenThisRun;
    bool m_tomofudaJudging{false};
    QList<int> m_distinguishingLength; ///< per poem, from the answer lists at the mode's start
};
